#pragma once
// Runs a program with its arguments as given, without a shell: no text in an argument can
// become another command. Injectable, so that tests see the command lines the desktop
// backend builds without running any of them.

#include <string>
#include <vector>

namespace engine {

class CommandRunner {
 public:
  virtual ~CommandRunner() = default;
  // argv[0] is looked up in PATH. The exit status, or -1 when the program could not be
  // started (not installed) or did not exit normally. Waits for it to end.
  virtual int run(const std::vector<std::string>& argv) = 0;
};

// posix_spawnp with standard input, output and error on /dev/null.
class SpawnCommandRunner final : public CommandRunner {
 public:
  int run(const std::vector<std::string>& argv) override;
};

}  // namespace engine
