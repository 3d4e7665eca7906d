// Several keys, and their digests, commit in one SQLite transaction or not at all: the
// listener hears them only after the commit, in write order; the body reads its own
// writes; a failed commit, a body that says no, or an exception store nothing; and a
// process killed anywhere inside leaves all of a transaction or none of it.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <set>
#include <stdexcept>
#include <string>

#include "engine/storage/PreferenceStore.h"
#include "engine/storage/VerifiedPreferenceStore.h"
#include "tests/storage/FaultVfs.h"
#include "tests/storage/StorageFixture.h"

namespace {

namespace fs = std::filesystem;
using engine::PreferenceStore;
using engine::PrefValue;
using engine::VerifiedPreferenceStore;
using storage_test::ArmedFaults;
using storage_test::FaultPlan;
using storage_test::FaultVfs;

using namespace std::string_literals;
using Heard = std::vector<std::pair<std::string, PrefValue>>;

const std::vector<unsigned char> kKey(32, 0x5a);

class TransactionTest : public storage_test::StorageTest {
 protected:
  void listen(PreferenceStore& store) {
    store.setWriteListener([this](std::string_view key, const PrefValue& value) { heard_.emplace_back(key, value); });
  }
  Heard heard_;
};

TEST_F(TransactionTest, PurchaseCommitsTogetherAndIsToldAfterTheCommitInWriteOrder) {
  PreferenceStore store(dbPath());
  VerifiedPreferenceStore verified(store, kKey);
  ASSERT_TRUE(verified.setInt("GEMS", 100));
  listen(store);
  const bool committed = verified.transaction([&] {
    EXPECT_TRUE(verified.setInt("GEMS", 40));
    EXPECT_TRUE(verified.setInt("Char_4", 1));
    EXPECT_TRUE(store.setString("LevelSolved", "1;2;"));
    EXPECT_TRUE(store.deleteKey("Trail"));
    // The body sees its own writes; another connection does not, before the commit.
    EXPECT_EQ(verified.getInt("GEMS"), 40);
    EXPECT_TRUE(verified.verify("Char_4"));
    EXPECT_EQ(PreferenceStore(dbPath(), storage_test::readingOnly()).getInt("GEMS"), 100);
    EXPECT_TRUE(heard_.empty()) << "nothing is told before the commit";
    return true;
  });
  EXPECT_TRUE(committed);
  const Heard expected = {{"GEMS", 40}, {"Char_4", 1}, {"LevelSolved", "1;2;"s}};
  EXPECT_EQ(heard_, expected);

  PreferenceStore reopened(dbPath());
  VerifiedPreferenceStore again(reopened, kKey);
  EXPECT_EQ(again.getInt("GEMS"), 40);
  EXPECT_TRUE(again.verify("GEMS"));
  EXPECT_TRUE(again.verify("Char_4"));
  EXPECT_EQ(reopened.getString("LevelSolved"), "1;2;");
}

TEST_F(TransactionTest, NothingOfARolledBackTransactionIsStoredOrTold) {
  struct Case {
    const char* name;
    bool outerSaysYes;
    bool innerSaysYes;
    bool throws;
  };
  const Case cases[] = {
      {"the body says no", false, true, false},
      {"a joined inner transaction says no", true, false, false},
      {"the body throws", true, true, true},
  };
  PreferenceStore store(dbPath());
  ASSERT_TRUE(store.setInt("GEMS", 100));
  listen(store);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto body = [&] {
      store.setInt("GEMS", 0);
      const bool inner = store.transaction([&] {
        store.setInt("Char_4", 1);
        return c.innerSaysYes;
      });
      EXPECT_EQ(inner, c.innerSaysYes);
      if (c.throws) throw std::runtime_error("purchase screen closed");
      return c.outerSaysYes;
    };
    bool result = true;
    if (c.throws)
      EXPECT_THROW(store.transaction(body), std::runtime_error);
    else
      result = store.transaction(body);
    EXPECT_FALSE(result && !c.throws);
    EXPECT_EQ(store.getInt("GEMS"), 100);
    EXPECT_FALSE(store.hasKey("Char_4"));
    EXPECT_TRUE(heard_.empty());
  }
  // The store goes on working afterwards.
  EXPECT_TRUE(store.transaction([&] { return store.setInt("GEMS", 90); }));
  EXPECT_EQ(PreferenceStore(dbPath()).getInt("GEMS"), 90);
}

TEST_F(TransactionTest, FailedCommitStoresNothingAndTellsNothing) {
  // The commit's WAL write fails, or the disk is full, or the sync after the WAL was
  // written whole fails: that one must not come back from the WAL on the next start.
  using Count = FaultPlan::Count;
  for (const FaultPlan& plan : {FaultPlan{.failAt = 1, .writeError = SQLITE_IOERR_WRITE, .count = Count::Writes},
                                FaultPlan{.failAt = 1, .writeError = SQLITE_FULL, .count = Count::Writes},
                                FaultPlan{.failAt = 1, .count = Count::Syncs}}) {
    TearDown();
    SetUp();
    heard_.clear();
    {
      PreferenceStore store(dbPath(), storage_test::throughVfs(FaultVfs::name()));
      ASSERT_TRUE(store.setInt("GEMS", 100));
      listen(store);
      {
        ArmedFaults armed(plan);
        EXPECT_FALSE(store.transaction([&] { return store.setInt("GEMS", 40) && store.setInt("Char_4", 1); }));
        EXPECT_EQ(FaultVfs::failures(), 1);
      }
      EXPECT_TRUE(heard_.empty());
      EXPECT_EQ(store.getInt("GEMS"), 100);
      EXPECT_FALSE(store.hasKey("Char_4"));
      // What the disk holds if the game died right now, before a clean close.
      PreferenceStore crashed(storage_test::copyAsCrashed(dbPath(), dir_ / "crashed"));
      EXPECT_EQ(crashed.getInt("GEMS"), 100);
      EXPECT_FALSE(crashed.hasKey("Char_4")) << "the failed commit came back from the WAL";
    }
    {
      PreferenceStore reopened(dbPath());
      EXPECT_EQ(reopened.getInt("GEMS"), 100);
      EXPECT_FALSE(reopened.hasKey("Char_4"));
      EXPECT_TRUE(reopened.transaction([&] { return reopened.setInt("Char_2", 1); }));
    }
    EXPECT_TRUE(PreferenceStore(dbPath()).hasKey("Char_2"));
  }
}

TEST_F(TransactionTest, WritesAfterSQLiteGaveUpTheTransactionDoNotCommitAlone) {
  // Enough pages that SQLite spills them to the WAL before the commit, and that spill fails:
  // SQLite rolls the transaction back by itself, and a body that goes on writing must not
  // have each later write committed on its own.
  PreferenceStore store(dbPath(), storage_test::throughVfs(FaultVfs::name()));
  listen(store);
  const std::string page(4000, 'p');
  int failedAt = -1;
  {
    ArmedFaults armed(FaultPlan{.failAt = 1, .writeError = SQLITE_FULL, .count = FaultPlan::Count::Writes});
    EXPECT_FALSE(store.transaction([&] {
      for (int i = 0; i < 2000; ++i)
        if (!store.setString("page" + std::to_string(i), page) && failedAt < 0) failedAt = i;
      return true;
    }));
  }
  EXPECT_GT(failedAt, 0) << "the spill should have failed part way";
  EXPECT_TRUE(heard_.empty());
  EXPECT_TRUE(store.rows().empty());
  PreferenceStore reopened(dbPath());
  EXPECT_TRUE(reopened.rows().empty());
}

TEST_F(TransactionTest, ReadErrorInsideTheBodyKeepsTheRestFromCommittingAlone) {
  // More pages than SQLite's cache holds (about 2 MB), so that after the open's check has
  // walked them all the first ones are no longer cached and reading them goes to the disk.
  {
    PreferenceStore seed(dbPath());
    ASSERT_TRUE(seed.transaction([&] {
      for (int i = 0; i < 3000; ++i) seed.setString("level" + std::to_string(i), std::string(900, 'l'));
      return true;
    }));
  }
  PreferenceStore store(dbPath(), storage_test::throughVfs(FaultVfs::name()));
  listen(store);
  EXPECT_FALSE(store.transaction([&] {
    store.setInt("zzz1", 1);
    {
      ArmedFaults unreadable(FaultPlan{.failReads = true});
      EXPECT_EQ(store.getString("level0", "unread"), "unread");
    }
    store.setInt("zzz2", 2);
    store.setInt("zzz3", 3);
    return true;
  }));
  EXPECT_TRUE(heard_.empty());
  PreferenceStore reopened(dbPath());
  for (const char* key : {"zzz1", "zzz2", "zzz3"}) EXPECT_FALSE(reopened.hasKey(key)) << key;
  EXPECT_EQ(reopened.getString("level0").size(), 900u);
}

// Transactions that each set every key of a group to the same round number: killed at
// any moment, the file must hold one round for the whole group, never a mix.
constexpr int kGroup = 8;
constexpr int kRounds = 6;
constexpr int kMaxAcksPerRound = 30;
constexpr int kMaxExtraDelayUs = 3000;

std::string groupKey(int k) { return "slot" + std::to_string(k); }

[[noreturn]] void transactForever(const fs::path& file, int first, int ackFd) {
  PreferenceStore store(file);
  VerifiedPreferenceStore verified(store, kKey);
  for (int round = first;; ++round) {
    const bool ok = verified.transaction([&] {
      for (int k = 0; k < kGroup; ++k)
        if (!verified.setInt(groupKey(k), round)) return false;
      return verified.setString("round" + std::to_string(round), "done");
    });
    if (!ok) _exit(2);
    if (write(ackFd, &round, sizeof round) != sizeof round) _exit(3);
  }
}

TEST_F(TransactionTest, KilledInsideTransactionsLeavesAllOfOneOrNone) {
  std::mt19937 random(20240611);
  int lastAcked = -1;
  int next = 0;
  for (int r = 0; r < kRounds; ++r) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      transactForever(dbPath(), next, fds[1]);
    }
    close(fds[1]);
    const int waitFor = std::uniform_int_distribution<int>(1, kMaxAcksPerRound)(random);
    int value = 0;
    for (int n = 0; n < waitFor && read(fds[0], &value, sizeof value) == sizeof value; ++n) lastAcked = value;
    usleep(std::uniform_int_distribution<int>(0, kMaxExtraDelayUs)(random));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own, status " << status;
    while (read(fds[0], &value, sizeof value) == sizeof value) lastAcked = value;
    close(fds[0]);

    PreferenceStore store(dbPath());
    VerifiedPreferenceStore verified(store, kKey);
    const int round = store.getInt(groupKey(0), -1);
    ASSERT_GE(round, lastAcked) << "an acknowledged transaction was lost";
    for (int k = 0; k < kGroup; ++k) {
      ASSERT_EQ(store.getInt(groupKey(k), -1), round) << "a transaction was stored in part, key " << k;
      ASSERT_TRUE(verified.verify(groupKey(k)));
    }
    ASSERT_EQ(store.getString("round" + std::to_string(round)), "done");
    ASSERT_FALSE(store.hasKey("round" + std::to_string(round + 1)));
    next = round + 1;
  }
  EXPECT_EQ(count(engine::LogLevel::Error), 0) << allLines();
}

}  // namespace
