#pragma once
// Parses the command line and runs what it asks for. Errors are one clear line on the
// error stream: exit 2 for bad usage, 1 for a failed tool run.

#include <iosfwd>

namespace app {

int runCommandLine(int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace app
