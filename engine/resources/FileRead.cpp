#include "engine/resources/FileRead.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace engine {

namespace {

std::string lastError() { return std::error_code(errno, std::generic_category()).message(); }

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

FileText failed(std::string why) { return FileText{std::nullopt, std::move(why)}; }

}  // namespace

std::string describeSize(std::size_t bytes) {
  constexpr std::size_t KiB = 1024, MiB = KiB * 1024;
  if (bytes >= MiB && bytes % MiB == 0) return std::to_string(bytes / MiB) + " MiB";
  if (bytes >= KiB && bytes % KiB == 0) return std::to_string(bytes / KiB) + " KiB";
  return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

FileText readFileCapped(const std::filesystem::path& file, std::size_t maxBytes, std::chrono::milliseconds idle,
                        std::size_t padding) {
  if (file.empty()) return failed("no file name given");
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer forever.
  FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0) return failed(lastError());
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return failed(lastError());
  if (S_ISDIR(st.st_mode)) return failed("is a folder, not a file");
  const std::string tooLarge = "larger than " + describeSize(maxBytes);
  const bool regular = S_ISREG(st.st_mode);
  if (regular && static_cast<unsigned long long>(st.st_size) > maxBytes) return failed(tooLarge);

  std::string text;
  // One byte past the cap tells a file of exactly maxBytes from a longer one.
  const std::size_t limit = maxBytes + 1;
  if (regular) text.reserve(static_cast<std::size_t>(st.st_size) + 1 + padding);
  constexpr std::size_t kChunk = 1u << 20;
  while (text.size() < limit) {
    const std::size_t had = text.size();
    std::size_t want = std::min(kChunk, limit - had);
    // Fill the buffer reserved for the file before growing it: the read that finds the end
    // (or a file grown since) must not move the whole text.
    if (const std::size_t room = text.capacity() > had + padding ? text.capacity() - had - padding : 0; room > 0)
      want = std::min(want, room);
    text.resize(had + want);
    const ssize_t n = ::read(fd.get(), text.data() + had, want);
    text.resize(had + static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
    if (n > 0) continue;
    if (n == 0) return FileText{std::move(text), {}};
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return failed(lastError());
    // A pipe or device with a writer that has nothing yet: wait, but not forever.
    pollfd p{fd.get(), POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(std::clamp<long long>(idle.count(), 0, 1 << 30)));
    if (ready == 0) return failed("nothing arrived for " + std::to_string(idle.count()) + " ms");
    if (ready < 0 && errno != EINTR) return failed(lastError());
  }
  return failed(tooLarge);
}

}  // namespace engine
