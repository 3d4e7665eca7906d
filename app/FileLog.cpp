/*
 * Takes over the engine's log while the object lives: the constructor opens the file and installs
 * write() as the sink, the destructor puts the previous sink back. A line goes to the file, and
 * also to standard error when asked for, when there is no file, or for errors.
 */
#include "app/FileLog.h"

#include <ctime>

namespace app {

namespace fs = std::filesystem;

FileLog::FileLog(const fs::path& dataDir, bool alsoStderr) : stderr_(alsoStderr) {
  fs::path path = dataDir / "vantorix.log";
  std::error_code ec;
  if (fs::exists(path, ec) && fs::file_size(path, ec) > (1u << 20)) fs::rename(path, dataDir / "vantorix.log.1", ec);
  file_ = std::fopen(path.c_str(), "a");
  previous_ = engine::setLogSink([this](engine::LogLevel level, std::string_view text) { write(level, text); });
  if (!file_) engine::logWarn("cannot open " + path.string() + "; logging to stderr only");
}

FileLog::~FileLog() {
  // Before fclose, so that a later log line is not sent to write() with a closed file.
  engine::setLogSink(std::move(previous_));
  if (file_) std::fclose(file_);
}

void FileLog::write(engine::LogLevel level, std::string_view text) {
  const char* name = engine::logLevelName(level);
  if (file_) {
    std::time_t now = std::time(nullptr);
    // localtime_r: worker threads (uploads, the connectivity probe) log too.
    std::tm local{};
    char stamp[32] = "0000-00-00 00:00:00";
    if (localtime_r(&now, &local)) std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    std::fprintf(file_, "%s %s %.*s\n", stamp, name, static_cast<int>(text.size()), text.data());
    // Flushed line by line, so lines already logged survive a crash of the game.
    std::fflush(file_);
  }
  if (stderr_ || !file_ || level == engine::LogLevel::Error)
    std::fprintf(stderr, "vantorix: %s: %.*s\n", name, static_cast<int>(text.size()), text.data());
}

}  // namespace app
