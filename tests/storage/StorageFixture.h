#pragma once
// A fresh temporary data dir per test, and a capture of the log lines written meanwhile.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace storage_test {

class StorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "vx-storage-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  std::filesystem::path dbPath() const { return dir_ / "prefs.db"; }

  int count(engine::LogLevel level) const {
    int n = 0;
    for (const auto& line : lines_) n += line.first == level;
    return n;
  }
  std::string allLines() const {
    std::string out;
    for (const auto& line : lines_) out += std::string(engine::logLevelName(line.first)) + ": " + line.second + "\n";
    return out;
  }

  std::filesystem::path dir_;
  std::vector<std::pair<engine::LogLevel, std::string>> lines_;
  engine::ScopedLogSink sink_{
      [this](engine::LogLevel level, std::string_view text) { lines_.emplace_back(level, std::string(text)); }};
};

}  // namespace storage_test
