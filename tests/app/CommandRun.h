#pragma once
// The program's command line run in-process, with what it printed and its exit code.

#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace app_test {

struct CommandRun {
  int code;
  std::string out, err;
};

// `args` without the program's name.
inline CommandRun vantorix(std::vector<std::string> args) {
  args.insert(args.begin(), "vantorix");
  std::vector<char*> argv;
  argv.reserve(args.size());
  for (std::string& a : args) argv.push_back(a.data());
  std::ostringstream out, err;
  const int code = app::runCommandLine(static_cast<int>(argv.size()), argv.data(), out, err);
  return {code, out.str(), err.str()};
}

}  // namespace app_test
