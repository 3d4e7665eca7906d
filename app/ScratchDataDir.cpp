/*
 * Creates a uniquely named folder and ties its life to the object's.
 */
#include "app/ScratchDataDir.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

namespace app {

namespace fs = std::filesystem;

ScratchDataDir::ScratchDataDir(std::ostream& err) {
  std::error_code ec;
  fs::path base = fs::temp_directory_path(ec);
  if (ec) base = "/tmp";
  std::string pattern = (base / "vantorix-XXXXXX").string();
  // mkdtemp replaces the X's in place, so `pattern` must be writable and holds the real name
  // afterwards.
  if (!mkdtemp(pattern.data())) {
    err << "vantorix: cannot make a temporary data folder in " << base.string() << ": " << std::strerror(errno) << '\n';
    return;
  }
  // Set only after success, so the destructor never removes a folder this object did not make.
  path_ = pattern;
  err << "vantorix: no --data-dir given; using the fresh folder " << path_.string() << " (removed at the end)\n";
}

ScratchDataDir::~ScratchDataDir() {
  if (path_.empty()) return;
  std::error_code ec;
  fs::remove_all(path_, ec);
}

}  // namespace app
