#pragma once
// The data folder of a headless command run without --data-dir: a fresh folder under the
// system's temporary folder, removed again when the command ends, so tools and scripts
// never read or change the player's own profile by accident.

#include <filesystem>
#include <ostream>

namespace app {

class ScratchDataDir {
 public:
  // Makes the folder and says so on `err` (one line); on failure says why and leaves
  // path() empty.
  explicit ScratchDataDir(std::ostream& err);
  ~ScratchDataDir();
  ScratchDataDir(const ScratchDataDir&) = delete;
  ScratchDataDir& operator=(const ScratchDataDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace app
