#include "engine/storage/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

void InstanceLock::release() {
  if (fd_ < 0) return;
  // Closing the only descriptor of this open file description drops the lock.
  ::close(fd_);
  fd_ = -1;
}

InstanceLock::Result InstanceLock::acquire(const std::filesystem::path& dataDir) {
  release();
  reason_.clear();
  const std::filesystem::path file = dataDir / kFileName;
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  // A read-only folder or file: a lock file that is already there can still be locked.
  if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    reason_ = "cannot open " + file.string() + ": " + std::strerror(errno);
    return Result::Unavailable;
  }
  int rc;
  while ((rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  if (rc != 0) {
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) {
      reason_ = file.string() + " is held by another instance";
      return Result::HeldByOther;
    }
    reason_ = "cannot lock " + file.string() + ": " + std::strerror(error);
    return Result::Unavailable;
  }
  fd_ = fd;
  return Result::Acquired;
}

}  // namespace engine
