// Whole-file reads of whatever a path names: the cap holds for files, devices and pipes,
// and nothing that never ends or never starts can keep the program waiting.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/resources/FileRead.h"
#include "engine/resources/ResourceStore.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class FileReadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("vx-fileread-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
    return dir_ / name;
  }
  fs::path dir_;
};

TEST_F(FileReadTest, FilesUpToTheCapAreReadWholeAndNothingElseIs) {
  ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  struct Case {
    fs::path file;
    std::optional<std::string> text;
    std::string error;
  };
  const Case cases[] = {
      {write("empty", ""), "", ""},
      {write("full", std::string(16, 'a')), std::string(16, 'a'), ""},
      {write("over", std::string(17, 'a')), std::nullopt, "larger than 16 bytes"},
      {write("nul", std::string("a\0b", 3)), std::string("a\0b", 3), ""},
      {"/dev/zero", std::nullopt, "larger than 16 bytes"},
      {"/dev/null", "", ""},
      {dir_ / "fifo", "", ""},  // no writer: an empty file, at once
      {dir_, std::nullopt, "is a folder, not a file"},
      {dir_ / "missing", std::nullopt, "No such file or directory"},
      {"", std::nullopt, "no file name given"},
  };
  for (const Case& c : cases) {
    const auto start = std::chrono::steady_clock::now();
    FileText read = readFileCapped(c.file, 16);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s) << c.file;
    EXPECT_EQ(read.text, c.text) << c.file;
    EXPECT_EQ(read.error, c.error) << c.file;
  }
}

TEST_F(FileReadTest, APipeIsReadToItsEndAndAStalledOneIsGivenUp) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ASSERT_EQ(::write(fds[1], "abc", 3), 3);
  const fs::path reader = "/proc/self/fd/" + std::to_string(fds[0]);
  // The writer is still open and sends nothing more: the read must give up, not hang.
  FileText stalled = readFileCapped(reader, 16, 100ms);
  EXPECT_FALSE(stalled.text);
  EXPECT_EQ(stalled.error, "nothing arrived for 100 ms");
  ASSERT_EQ(::write(fds[1], "def", 3), 3);
  ::close(fds[1]);
  FileText done = readFileCapped(reader, 16, 100ms);
  EXPECT_EQ(done.text, "def") << done.error;  // what the first read took is gone from the pipe
  ::close(fds[0]);
}

TEST_F(FileReadTest, AssetsAndOverriddenTextsKeepTheirCap) {
  std::string logged;
  ScopedLogSink capture([&](LogLevel, std::string_view text) { logged += std::string(text) + "\n"; });
  write("LevelsData.txt", std::string(40, 'x'));
  ResourceStore store(dir_);
  EXPECT_EQ(store.loadText("LevelsData", 40), std::string(40, 'x'));
  EXPECT_FALSE(store.loadText("LevelsData", 39));
  EXPECT_NE(logged.find("LevelsData.txt: larger than 39 bytes"), std::string::npos) << logged;
  store.overrideText("LevelsData", "/dev/zero");
  fs::path where;
  FileText read = store.readText("LevelsData", 1024, &where);
  EXPECT_EQ(where, "/dev/zero");
  EXPECT_EQ(read.error, "larger than 1 KiB");
  EXPECT_FALSE(readFile(dir_));
  EXPECT_NE(logged.find("is a folder, not a file"), std::string::npos) << logged;
}

// A parser's padding appended to a text asset must not move it (a 60 MB level file was
// copied twice on the way in).
TEST_F(FileReadTest, TextAssetsComeWithRoomForTheParsersPadding) {
  for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{(1u << 20) - 1}, std::size_t{(3u << 20) + 7}}) {
    const fs::path file = write("pad.txt", std::string(size, 'x'));
    ResourceStore store(file.parent_path());
    FileText read = store.readText("pad", size + 10);
    ASSERT_TRUE(read.text) << read.error;
    EXPECT_EQ(read.text->size(), size);
    const char* before = read.text->data();
    read.text->append(kTextPadding, '\0');
    EXPECT_EQ(read.text->data(), before) << size << " bytes";
  }
}

// The program finds its resources beside itself, one folder up (the build tree), or where
// an install puts them (share/vantorix beside bin), in that order.
TEST_F(FileReadTest, TheResourcesAreFoundBesideTheProgramInTheBuildOrInstalled) {
  const char* env = std::getenv("VANTORIX_RESOURCES");
  const std::string saved = env ? env : "";
  ::unsetenv("VANTORIX_RESOURCES");
  struct Layout {
    std::vector<std::string> folders;
    std::string found;
  };
  const std::vector<Layout> layouts = {
      {{"bin/resources", "resources", "share/vantorix/resources"}, "bin/resources"},
      {{"resources", "share/vantorix/resources"}, "bin/../resources"},
      {{"share/vantorix/resources"}, "bin/../share/vantorix/resources"},
  };
  for (const Layout& layout : layouts) {
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "bin");
    for (const std::string& f : layout.folders) fs::create_directories(dir_ / f);
    EXPECT_EQ(ResourceStore::locateRoot(dir_ / "bin"), dir_ / layout.found);
  }
  if (env) ::setenv("VANTORIX_RESOURCES", saved.c_str(), 1);
}

}  // namespace
}  // namespace engine
