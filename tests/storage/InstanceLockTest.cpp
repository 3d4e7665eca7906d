// One running game per data folder. flock belongs to the open file description, so a second
// lock in the same process conflicts exactly like another process; the lock dies with its
// process; a folder where no lock can be had gives Unavailable and the game runs without.

#include "engine/storage/InstanceLock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "tests/storage/StorageFixture.h"

namespace {

namespace fs = std::filesystem;
using engine::InstanceLock;
using Result = engine::InstanceLock::Result;

class InstanceLockTest : public storage_test::StorageTest {
 protected:
  // What a lock taken in a child process gets, as its exit code.
  int resultInChild() {
    const pid_t child = fork();
    if (child == 0) {
      InstanceLock lock;
      _exit(static_cast<int>(lock.acquire(dir_)));
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

TEST_F(InstanceLockTest, SecondLockInTheSameProcessConflictsUntilTheFirstGoes) {
  InstanceLock first, second;
  EXPECT_EQ(first.acquire(dir_), Result::Acquired);
  EXPECT_TRUE(first.held());
  EXPECT_EQ(second.acquire(dir_), Result::HeldByOther);
  EXPECT_FALSE(second.held());
  EXPECT_NE(second.reason().find(InstanceLock::kFileName), std::string::npos) << second.reason();

  InstanceLock moved = std::move(first);  // the lock moves with the object
  EXPECT_EQ(second.acquire(dir_), Result::HeldByOther);
  moved.release();
  EXPECT_EQ(second.acquire(dir_), Result::Acquired);
  EXPECT_EQ(second.reason(), "");
}

TEST_F(InstanceLockTest, AnotherProcessIsKeptOutAndALockDiesWithItsProcess) {
  {
    InstanceLock mine;
    ASSERT_EQ(mine.acquire(dir_), Result::Acquired);
    EXPECT_EQ(resultInChild(), static_cast<int>(Result::HeldByOther));
  }
  EXPECT_EQ(resultInChild(), static_cast<int>(Result::Acquired));

  // A child that holds the lock and is killed without letting go.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t holder = fork();
  if (holder == 0) {
    InstanceLock lock;
    const char r = lock.acquire(dir_) == Result::Acquired ? 'y' : 'n';
    if (write(ready[1], &r, 1) != 1) _exit(1);
    pause();
    _exit(0);
  }
  char r = 0;
  ASSERT_EQ(read(ready[0], &r, 1), 1);
  ASSERT_EQ(r, 'y');
  InstanceLock mine;
  EXPECT_EQ(mine.acquire(dir_), Result::HeldByOther);
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
  EXPECT_EQ(mine.acquire(dir_), Result::Acquired);
  close(ready[0]);
  close(ready[1]);
}

TEST_F(InstanceLockTest, NoLockWhereNoneCanBeHad) {
  std::ofstream(dir_ / "blocker") << "x";
  InstanceLock lock;
  EXPECT_EQ(lock.acquire(dir_ / "blocker"), Result::Unavailable);
  EXPECT_FALSE(lock.reason().empty());

  const std::string report = inReadOnlyFolder([&](storage_test::Checks& c) {
    InstanceLock readOnly;
    c.expect(readOnly.acquire(dir_) == Result::Unavailable, "a read-only folder without the file has no lock");
  });
  EXPECT_EQ(report, "");

  // Once the file exists, a read-only folder still locks it.
  {
    InstanceLock once;
    ASSERT_EQ(once.acquire(dir_), Result::Acquired);
  }
  const std::string withFile = inReadOnlyFolder([&](storage_test::Checks& c) {
    InstanceLock readOnly, second;
    c.expect(readOnly.acquire(dir_) == Result::Acquired, "the existing lock file can be locked: " + readOnly.reason());
    c.expect(second.acquire(dir_) == Result::HeldByOther, "and it still keeps a second one out");
  });
  EXPECT_EQ(withFile, "");
}

}  // namespace
