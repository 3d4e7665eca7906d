// The desktop's side of sharing: the pictures folder and the handler that opens an address.

#include "engine/share/ScreenshotShare.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <thread>

extern char** environ;

namespace engine {

namespace fs = std::filesystem;

UrlOpener desktopUrlOpener() {
  return [](const std::string& url) {
    // posix_spawnp takes writable strings, so the name and the address are copied into locals that
    // outlive the call.
    char program[] = "xdg-open";
    std::string argument = url;
    char* argv[] = {program, argument.data(), nullptr};
    posix_spawn_file_actions_t files;
    if (posix_spawn_file_actions_init(&files) != 0) return false;
    // The child reads nothing from the game's terminal and prints nothing to it: descriptor 0
    // becomes an empty input, 1 and 2 discard output.
    for (int fd : {0, 1, 2})
      posix_spawn_file_actions_addopen(&files, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    pid_t pid = 0;
    // The error comes back as the return value, 0 meaning started; pid counts only then.
    const int failed = posix_spawnp(&pid, program, &files, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&files);
    if (failed) return false;
    // The handler may stay until the browser closes; it is reaped off the main thread.
    std::thread([pid] {
      int status = 0;
      // A signal can interrupt the wait, so EINTR tries again; giving up there would leave the
      // ended child a zombie.
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
    }).detach();
    return true;
  };
}

fs::path picturesFolder(const fs::path& fallback) {
  // A variable set to an empty string counts as unset.
  if (const char* xdg = std::getenv("XDG_PICTURES_DIR"); xdg && *xdg) return fs::path(xdg);
  if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / "Pictures";
  return fallback;
}

std::unique_ptr<ScreenshotShare> platformScreenshotShare(Renderer* renderer, const fs::path& dataDir,
                                                         std::function<double()> localNow) {
  return std::make_unique<DesktopScreenshotShare>(renderer, picturesFolder(dataDir), std::move(localNow),
                                                  desktopUrlOpener());
}

}  // namespace engine
