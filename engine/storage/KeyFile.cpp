#include "engine/storage/KeyFile.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string errnoText() { return std::strerror(errno); }

bool writeAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Writes, syncs and closes; false (errno kept) when any of it failed.
bool writeSynced(int fd, const std::string& bytes) {
  const bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
  const int saved = errno;
  ::close(fd);
  errno = saved;
  return ok;
}

// So that the new name itself survives a power loss, not only the bytes behind it.
void syncFolder(const fs::path& dir) {
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// A name no other thread or process picks at the same moment.
fs::path temporaryName(const fs::path& file) {
  static std::atomic<unsigned> counter{0};
  return fs::path(file) += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

// File systems without hard links: an exclusive create under the final name. It still
// never replaces a key, but a crash in the middle can leave a damaged one (then replaced).
KeyFileWrite createInPlace(const fs::path& file, const std::string& hex, std::string& error) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (errno == EEXIST) return KeyFileWrite::Existing;
    error = errnoText();
    return KeyFileWrite::Failed;
  }
  if (!writeSynced(fd, hex)) {
    error = errnoText();
    ::unlink(file.c_str());
    return KeyFileWrite::Failed;
  }
  syncFolder(file.parent_path());
  return KeyFileWrite::Created;
}

// Held while a damaged key file is replaced: flock on the folder itself, so no lock file is
// left behind. Without it (a folder that cannot be locked) the replacement goes ahead.
class FolderLock {
 public:
  explicit FolderLock(const fs::path& dir) {
    fd_ = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ >= 0)
      while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
      }
  }
  ~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_ = -1;
};

void keepPrivate(const fs::path& file) {
  // Someone widened the mode: the key is only ours to read.
  std::error_code ec;
  const fs::perms open = fs::perms::group_all | fs::perms::others_all;
  if ((fs::status(file, ec).permissions() & open) != fs::perms::none)
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, ec);
}

bool usable(const std::optional<std::vector<unsigned char>>& key) { return key && !key->empty(); }

std::vector<unsigned char> runOnly(const fs::path& file, const std::string& error, std::vector<unsigned char> key) {
  logError("preference store: cannot write " + file.string() + " (" + error +
           "); the digest key lasts for this run only");
  return key;
}

}  // namespace

std::optional<std::vector<unsigned char>> readKeyFile(const fs::path& file, size_t keyBytes) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  // A key file is 64 hex digits and a newline; anything much longer is not one.
  std::array<char, 256> buffer{};
  in.read(buffer.data(), buffer.size());
  std::string hex(buffer.data(), static_cast<size_t>(in.gcount()));
  while (!hex.empty() && (hex.back() == '\n' || hex.back() == '\r' || hex.back() == ' ')) hex.pop_back();
  std::vector<unsigned char> key(keyBytes);
  size_t length = 0;
  const char* end = nullptr;
  const bool ok = sodium_hex2bin(key.data(), key.size(), hex.data(), hex.size(), nullptr, &length, &end) == 0 &&
                  length == key.size() && end == hex.data() + hex.size();
  sodium_memzero(buffer.data(), buffer.size());
  sodium_memzero(hex.data(), hex.size());
  if (!ok) return std::vector<unsigned char>{};
  return key;
}

KeyFileWrite createKeyFile(const fs::path& file, std::span<const unsigned char> key, std::string& error) {
  std::string hex(key.size() * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), key.data(), key.size());
  hex.back() = '\n';
  struct Wipe {
    std::string& text;
    ~Wipe() { sodium_memzero(text.data(), text.size()); }
  } wipe{hex};

  const fs::path temp = temporaryName(file);
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = errnoText();
    return KeyFileWrite::Failed;
  }
  if (!writeSynced(fd, hex)) {
    error = errnoText();
    ::unlink(temp.c_str());
    return KeyFileWrite::Failed;
  }
  // link() fails with EEXIST instead of replacing, which rename() would do.
  const int linked = ::link(temp.c_str(), file.c_str());
  const int linkErrno = errno;
  ::unlink(temp.c_str());
  if (linked == 0) {
    syncFolder(file.parent_path());
    return KeyFileWrite::Created;
  }
  if (linkErrno == EEXIST) return KeyFileWrite::Existing;
  if (linkErrno == EPERM || linkErrno == ENOTSUP || linkErrno == EOPNOTSUPP || linkErrno == EMLINK ||
      linkErrno == ENOSYS)
    return createInPlace(file, hex, error);
  error = std::strerror(linkErrno);
  return KeyFileWrite::Failed;
}

std::vector<unsigned char> loadOrCreateKeyFile(const fs::path& file, size_t keyBytes,
                                               std::vector<unsigned char> (*makeKey)()) {
  std::optional<std::vector<unsigned char>> stored = readKeyFile(file, keyBytes);
  if (usable(stored)) {
    keepPrivate(file);
    return *stored;
  }
  std::error_code ec;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  std::string error;
  if (!stored) {
    std::vector<unsigned char> key = makeKey();
    switch (createKeyFile(file, key, error)) {
      case KeyFileWrite::Created: return key;
      case KeyFileWrite::Failed: return runOnly(file, error, std::move(key));
      case KeyFileWrite::Existing:
        // Another start made it first: its key is the one.
        stored = readKeyFile(file, keyBytes);
        if (usable(stored)) return *stored;
        break;
    }
  }
  FolderLock lock(file.parent_path());
  // Another start may have replaced it while this one waited for the lock.
  stored = readKeyFile(file, keyBytes);
  if (usable(stored)) return *stored;
  if (stored) {
    logWarn("preference store: " + file.string() +
            " is damaged; replacing it with a new key (values written before no longer verify)");
    ::unlink(file.c_str());
  }
  std::vector<unsigned char> key = makeKey();
  switch (createKeyFile(file, key, error)) {
    case KeyFileWrite::Created: return key;
    case KeyFileWrite::Failed: return runOnly(file, error, std::move(key));
    case KeyFileWrite::Existing:
      stored = readKeyFile(file, keyBytes);
      if (usable(stored)) return *stored;
      return runOnly(file, "it is damaged and in use", std::move(key));
  }
  return key;
}

}  // namespace engine
