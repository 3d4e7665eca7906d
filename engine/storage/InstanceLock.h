#pragma once
// One running game per data folder: an advisory lock (flock) on "<dataDir>/instance.lock",
// held for as long as the object lives (the app keeps it for the life of the process) and
// dropped by the system when the process dies, so a crash never leaves it stuck.
//
// flock belongs to the open file description: a second InstanceLock in the same process
// opens the file again and conflicts like another process would. A forked child shares
// its parent's description and so its lock; exec'd programs do not inherit it.
//
// In the browser page it is a Web Lock named after the folder instead, one per tab, asked
// for when the durable folder opens (WebInstanceLock.cpp).

#include <filesystem>
#include <string>

namespace engine {

class InstanceLock {
 public:
  static constexpr const char* kFileName = "instance.lock";

  enum class Result {
    Acquired,     // this object holds the lock
    HeldByOther,  // another process (or another InstanceLock) holds it
    Unavailable,  // no lock can be had here (read-only folder without the file, a file
                  // system without locks): run without one
  };

  InstanceLock() = default;
  ~InstanceLock();
  InstanceLock(InstanceLock&& other) noexcept;
  InstanceLock& operator=(InstanceLock&& other) noexcept;
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // Takes the lock without waiting; a held lock is released first.
  Result acquire(const std::filesystem::path& dataDir);
  void release();
  bool held() const { return fd_ >= 0; }
  // Why the last acquire did not succeed; empty after Acquired.
  const std::string& reason() const { return reason_; }

 private:
  int fd_ = -1;
  std::string reason_;
};

const char* instanceLockResultName(InstanceLock::Result result);

}  // namespace engine
