#pragma once
// A fresh temporary data dir per test, and a capture of the log lines written meanwhile.
// Also the small tools the storage tests share: a hand-driven clock, raw SQL as a player's
// database tool would run it, and checks that run in a child process.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"

namespace storage_test {

inline std::string readAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Names in a folder, to show that nothing was added, moved or left behind.
inline std::set<std::string> namesIn(const std::filesystem::path& dir) {
  std::set<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) names.insert(entry.path().filename());
  return names;
}

// The database as the disk holds it at this moment, the store still open: the file and its
// WAL copied into `dir`, as if the game had died now. Returns the copy's path.
inline std::filesystem::path copyAsCrashed(const std::filesystem::path& file, const std::filesystem::path& dir) {
  namespace fs = std::filesystem;
  fs::create_directories(dir);
  fs::path copy = dir / file.filename();
  fs::copy_file(file, copy, fs::copy_options::overwrite_existing);
  const fs::path wal = fs::path(file) += "-wal";
  if (fs::exists(wal)) fs::copy_file(wal, fs::path(copy) += "-wal", fs::copy_options::overwrite_existing);
  return copy;
}

// What a player editing the file with a database tool would do.
inline void rawSql(const std::filesystem::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// Store options that open the file through another SQLite VFS.
inline engine::StoreOptions throughVfs(const char* vfs) {
  engine::StoreOptions options;
  options.vfs = vfs;
  return options;
}

// Store options of a tool that only reads.
inline engine::StoreOptions readingOnly() {
  engine::StoreOptions options;
  options.readOnly = true;
  return options;
}

// The retry clock of a store, moved by hand.
struct ManualClock {
  std::chrono::steady_clock::time_point now{};
  void advance(std::chrono::milliseconds by) { now += by; }
  std::function<std::chrono::steady_clock::time_point()> source() {
    return [this] { return now; };
  }
};

// Checks made where gtest cannot record them (a child process): failures as text.
struct Checks {
  std::string failures;
  bool expect(bool ok, const std::string& what) {
    if (!ok) failures += what + "\n";
    return ok;
  }
};

// Runs `body` in a forked child and returns what it reported; empty: every check held.
inline std::string inChild(const std::function<std::string()>& body) {
  int fds[2];
  if (pipe(fds) != 0) return "no pipe";
  const pid_t child = fork();
  if (child < 0) return "no fork";
  if (child == 0) {
    close(fds[0]);
    const std::string report = body();
    size_t done = 0;
    while (done < report.size()) {
      const ssize_t n = write(fds[1], report.data() + done, report.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    _exit(0);
  }
  close(fds[1]);
  std::string report;
  char buffer[4096];
  ssize_t n;
  while ((n = read(fds[0], buffer, sizeof buffer)) > 0) report.append(buffer, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) report += "child ended with status " + std::to_string(status);
  return report;
}

// For a child: from now on nothing below `dir` can be written. Root ignores file modes, so a
// root test run lets `dir` be read by everyone and drops to the user "nobody" instead.
inline bool loseWriteAccess(const std::filesystem::path& dir, std::string& error) {
  if (geteuid() != 0) {
    if (chmod(dir.c_str(), 0555) == 0) return true;
    error = "cannot make the folder read-only";
    return false;
  }
  std::error_code ec;
  chmod(dir.c_str(), 0755);
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    if (entry.is_regular_file(ec)) chmod(entry.path().c_str(), 0644);
  if (setgid(65534) != 0 || setuid(65534) != 0) {
    error = "cannot drop to the user nobody";
    return false;
  }
  return true;
}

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

  // Runs `body` in a child for which the data dir is read-only.
  std::string inReadOnlyFolder(const std::function<void(Checks&)>& body) {
    std::string report = inChild([&] {
      Checks checks;
      std::string error;
      if (!loseWriteAccess(dir_, error)) return error;
      body(checks);
      return checks.failures;
    });
    chmod(dir_.c_str(), 0700);
    return report;
  }

  int count(engine::LogLevel level) const {
    std::lock_guard lock(linesMutex_);
    int n = 0;
    for (const auto& line : lines_) n += line.first == level;
    return n;
  }
  std::string allLines() const {
    std::lock_guard lock(linesMutex_);
    std::string out;
    for (const auto& line : lines_) out += std::string(engine::logLevelName(line.first)) + ": " + line.second + "\n";
    return out;
  }

  std::filesystem::path dir_;
  mutable std::mutex linesMutex_;
  std::vector<std::pair<engine::LogLevel, std::string>> lines_;
  engine::ScopedLogSink sink_{[this](engine::LogLevel level, std::string_view text) {
    std::lock_guard lock(linesMutex_);
    lines_.emplace_back(level, std::string(text));
  }};
};

// Sets or clears the key variable of the verified store for one scope.
class EnvKey {
 public:
  static constexpr const char* kVariable = "VANTORIX_PREFS_KEY";
  explicit EnvKey(const char* value) {
    if (const char* old = getenv(kVariable)) old_ = old;
    if (value)
      setenv(kVariable, value, 1);
    else
      unsetenv(kVariable);
  }
  ~EnvKey() {
    if (old_)
      setenv(kVariable, old_->c_str(), 1);
    else
      unsetenv(kVariable);
  }
  EnvKey(const EnvKey&) = delete;
  EnvKey& operator=(const EnvKey&) = delete;

 private:
  std::optional<std::string> old_;
};

}  // namespace storage_test
