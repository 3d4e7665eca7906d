#pragma once
// The game's own log file, vantorix.log in the data folder. It is rotated at start-up
// when it has grown past a megabyte, keeping one older file.

#include <cstdio>
#include <filesystem>
#include <string_view>

#include "engine/core/Log.h"

namespace app {

class FileLog {
 public:
  FileLog(const std::filesystem::path& dataDir, bool alsoStderr);
  ~FileLog();
  FileLog(const FileLog&) = delete;
  FileLog& operator=(const FileLog&) = delete;

 private:
  void write(engine::LogLevel level, std::string_view text);
  std::FILE* file_ = nullptr;
  bool stderr_;
  engine::LogSink previous_;
};

}  // namespace app
