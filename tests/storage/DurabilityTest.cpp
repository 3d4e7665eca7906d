// Acknowledged writes survive SIGKILL: a child writes key i -> i and reports each write
// that returned true down a pipe; the parent kills it at seeded random moments and then
// checks that everything acknowledged is there.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <set>
#include <string>

#include "engine/storage/PreferenceStore.h"
#include "tests/storage/StorageFixture.h"

namespace {

using engine::PreferenceStore;

constexpr int kRounds = 6;
constexpr int kMaxAcksPerRound = 40;    // keeps the whole test to a few hundred synced writes
constexpr int kMaxExtraDelayUs = 3000;  // lands the kill anywhere inside a write

std::string keyOf(int i) { return "key" + std::to_string(i); }

[[noreturn]] void writeForever(const std::filesystem::path& file, int first, int ackFd) {
  PreferenceStore store(file);
  for (int i = first;; ++i) {
    if (!store.setInt(keyOf(i), i)) _exit(2);
    if (write(ackFd, &i, sizeof i) != sizeof i) _exit(3);
  }
}

class DurabilityTest : public storage_test::StorageTest {};

TEST_F(DurabilityTest, AcknowledgedWritesSurviveSigkill) {
  std::mt19937 random(20240607);
  std::set<int> acknowledged;
  int next = 0;
  for (int round = 0; round < kRounds; ++round) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeFds[0]);
      writeForever(dbPath(), next, pipeFds[1]);
    }
    close(pipeFds[1]);
    const int waitFor = std::uniform_int_distribution<int>(1, kMaxAcksPerRound)(random);
    int value = 0;
    for (int n = 0; n < waitFor && read(pipeFds[0], &value, sizeof value) == sizeof value; ++n)
      acknowledged.insert(value);
    usleep(std::uniform_int_distribution<int>(0, kMaxExtraDelayUs)(random));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own, status " << status;
    // Acks written before the kill landed count too.
    while (read(pipeFds[0], &value, sizeof value) == sizeof value) acknowledged.insert(value);
    close(pipeFds[0]);
    ASSERT_FALSE(acknowledged.empty());
    next = *acknowledged.rbegin() + 1;
  }

  PreferenceStore store(dbPath());
  EXPECT_FALSE(store.inMemory());
  for (int i : acknowledged) ASSERT_EQ(store.getInt(keyOf(i), -1), i) << "lost key " << i;
  EXPECT_EQ(count(engine::LogLevel::Error), 0) << allLines();
}

}  // namespace
