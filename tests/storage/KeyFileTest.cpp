// verify.key is made atomically: never replaced once there, no temporary file left behind,
// and starts racing for it (threads or processes, for a new key or to replace a damaged
// one) all end up with the one key on disk.

#include "engine/storage/KeyFile.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "engine/storage/VerifiedPreferenceStore.h"
#include "tests/storage/StorageFixture.h"

namespace {

namespace fs = std::filesystem;
using engine::KeyFileWrite;
using engine::LogLevel;
using engine::VerifiedPreferenceStore;
using Key = std::vector<unsigned char>;

constexpr int kThreads = 8;
constexpr int kProcesses = 6;
// Who wins a race depends on timing, so each race is run this many times.
constexpr int kRounds = 8;

class KeyFileTest : public storage_test::StorageTest {
 protected:
  // A folder for each round, so no earlier key settles the race. The races for a new key leave
  // creating it to loadKey.
  fs::path folder(int round) const { return dir_ / ("data" + std::to_string(round)); }

  // Every key the same, the same as the file's, and nothing but the key file left.
  void expectOneKey(const std::vector<Key>& keys, const fs::path& dir) {
    // Guards keys[0] below. A failed ASSERT leaves this helper only, not the test that called it.
    ASSERT_FALSE(keys.empty());
    for (const Key& key : keys) EXPECT_EQ(key, keys[0]);
    // Callers could agree on a key that never reached the disk; comparing with the file rules that
    // out.
    EXPECT_EQ(engine::readKeyFile(dir / "verify.key", 32), keys[0]);
    EXPECT_EQ(storage_test::namesIn(dir), std::set<std::string>{"verify.key"});
  }

  std::vector<Key> raceThreads(const fs::path& dir) {
    // Sized before the threads start: each writes its own element, so no lock is needed and
    // nothing moves under them.
    std::vector<Key> keys(kThreads);
    std::latch start(kThreads);
    std::vector<std::thread> threads;
    threads.reserve(kThreads);
    for (int i = 0; i < kThreads; ++i)
      threads.emplace_back([&, i] {
        // Holds each thread until all eight have arrived, so the loadKey calls overlap instead of
        // following the order of thread creation.
        start.arrive_and_wait();
        keys[i] = VerifiedPreferenceStore::loadKey(dir);
      });
    for (std::thread& t : threads) t.join();
    return keys;
  }

  storage_test::EnvKey noKeyInEnvironment_{nullptr};
};

TEST_F(KeyFileTest, CreatingNeverReplacesAKeyThatIsThere) {
  const fs::path file = dir_ / "verify.key";
  const Key first(32, 0x01), second(32, 0x02);
  std::string error;
  EXPECT_EQ(engine::createKeyFile(file, first, error), KeyFileWrite::Created) << error;
  // Existing, not Failed: a caller that lost the race learns there is a key to read.
  EXPECT_EQ(engine::createKeyFile(file, second, error), KeyFileWrite::Existing);
  EXPECT_EQ(engine::readKeyFile(file, 32), first);
  // Exactly read and write for the owner; a key that group or others could read fails here.
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(storage_test::namesIn(dir_), std::set<std::string>{"verify.key"});

  // Unlike loadKey, createKeyFile does not make the folder.
  EXPECT_EQ(engine::createKeyFile(dir_ / "missing" / "verify.key", first, error), KeyFileWrite::Failed);
  EXPECT_FALSE(error.empty());
}

TEST_F(KeyFileTest, ThreadsRacingForANewKeyAllGetTheOneOnDisk) {
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    expectOneKey(raceThreads(folder(round)), folder(round));
  }
  // Losing the race is ordinary, so nothing is logged, by winner or loser.
  EXPECT_EQ(lines_.size(), 0u) << allLines();
}

TEST_F(KeyFileTest, ProcessesRacingForANewKeyAllGetTheOneOnDisk) {
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const fs::path dir = folder(round);
    // One pipe holds the children back, the other brings their keys home.
    int go[2], results[2];
    ASSERT_EQ(pipe(go), 0);
    ASSERT_EQ(pipe(results), 0);
    std::vector<pid_t> children;
    for (int i = 0; i < kProcesses; ++i) {
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        // A child that kept its copy of this end would never see the pipe close and would wait
        // forever.
        close(go[1]);
        close(results[0]);
        char c;
        while (read(go[0], &c, 1) > 0) {
        }  // every child starts when the parent closes the pipe
        const Key key = VerifiedPreferenceStore::loadKey(dir);
        // A pipe write this short is atomic, so the children's keys cannot interleave. _exit skips
        // the cleanup of the test process that fork copied.
        _exit(write(results[1], key.data(), key.size()) == static_cast<ssize_t>(key.size()) ? 0 : 1);
      }
      children.push_back(child);
    }
    close(go[0]);
    // Without this the parent's own copy would keep the read loop below from reaching end of file.
    close(results[1]);
    // The last write end goes here, and every waiting read returns 0.
    close(go[1]);
    std::vector<Key> keys;
    Key key(32);
    while (read(results[0], key.data(), key.size()) == static_cast<ssize_t>(key.size())) keys.push_back(key);
    close(results[0]);
    for (pid_t child : children) {
      int status = 0;
      waitpid(child, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(keys.size(), static_cast<size_t>(kProcesses));
    expectOneKey(keys, dir);
  }
}

TEST_F(KeyFileTest, StartsRacingToReplaceADamagedKeyAgreeOnOne) {
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // Lets the warning be counted for this round alone.
    lines_.clear();
    fs::create_directories(folder(round));
    std::ofstream(folder(round) / "verify.key") << "not a key";
    expectOneKey(raceThreads(folder(round)), folder(round));
    // One of the eight threads replaces the file and warns; the others take the new key without a
    // word.
    EXPECT_EQ(count(LogLevel::Warn), 1) << "replaced once: " << allLines();
  }
}

TEST_F(KeyFileTest, ReadOnlyFolderGivesAKeyForThisRunWithOneLine) {
  const std::string report = inReadOnlyFolder([&](storage_test::Checks& c) {
    const Key key = VerifiedPreferenceStore::loadKey(dir_);
    c.expect(key.size() == 32, "a key all the same");
    // The failure to store the key is told as an error, once, though the caller still gets a
    // usable key.
    c.expect(count(LogLevel::Error) == 1, "one line: " + allLines());
  });
  EXPECT_EQ(report, "");
  // Neither a key nor a temporary file was left by the attempt.
  EXPECT_TRUE(storage_test::namesIn(dir_).empty());
}

}  // namespace
