// The browser page's instance lock: a Web Lock named after the data folder, asked for by
// openDurableFolder before the game starts (WebDurableFolder.cpp). Tabs of the same site
// share IndexedDB but each has its own copy of the folder in memory, so a second tab must
// leave the stored one alone. acquire() reads the answer; release() lets the lock go.

#include <emscripten.h>

#include "engine/storage/InstanceLock.h"

namespace engine {

void InstanceLock::release() {
  if (fd_ < 0) return;
  EM_ASM({
    var lock = Module["vxInstanceLock"];
    if (lock && lock.release) {
      lock.release();
      lock.release = null;
      lock.state = "released";
    }
  });
  fd_ = -1;
}

InstanceLock::Result InstanceLock::acquire(const std::filesystem::path& dataDir) {
  release();
  reason_.clear();
  // 1: this page holds it, 2: another tab does, 0: no lock was had.
  const int state = EM_ASM_INT({
    var lock = Module["vxInstanceLock"];
    if (!lock) return 0;
    return lock.state == "acquired" ? 1 : lock.state == "held" ? 2 : 0;
  });
  if (state == 1) {
    fd_ = 0;  // held: the page's lock stands for the descriptor
    return Result::Acquired;
  }
  if (state == 2) {
    reason_ = dataDir.string() + " is held by another tab";
    return Result::HeldByOther;
  }
  reason_ = "the browser gives no lock for " + dataDir.string();
  return Result::Unavailable;
}

}  // namespace engine
