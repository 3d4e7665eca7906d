// A scripted session of writes and transactions (plain and signed) is run once for every
// write or sync the disk sees, with that one failing (or, for a full disk, every one from
// there on). After a reopen the file must hold every acknowledged write, each transaction
// whole or not at all, and, for a single failure, nothing that was reported as failed.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/PreferenceStore.h"
#include "engine/storage/VerifiedPreferenceStore.h"
#include "tests/storage/FaultVfs.h"
#include "tests/storage/StorageFixture.h"

namespace {

namespace fs = std::filesystem;
using engine::PreferenceStore;
using engine::PrefValue;
using engine::VerifiedPreferenceStore;
using storage_test::FaultPlan;
using storage_test::FaultVfs;

using namespace std::string_literals;

const std::vector<unsigned char> kKey(32, 0x5a);
constexpr const char* kSeq = "seq";  // every transaction also writes its step number (never 0) here

struct Write {
  std::string key;
  std::optional<PrefValue> value;  // none: delete
};

struct Step {
  enum Kind { Plain, Signed, PlainTransaction, SignedTransaction } kind;
  std::vector<Write> writes;
  bool transaction() const { return kind == PlainTransaction || kind == SignedTransaction; }
  bool signedWrites() const { return kind == Signed || kind == SignedTransaction; }
};

// Rounds of: a key to delete later, a transaction over a few keys (one value spans pages),
// a signed write, a signed transaction, an overwrite, and the delete.
std::vector<Step> script() {
  std::vector<Step> steps;
  for (int r = 0; r < 4; ++r) {
    const std::string n = std::to_string(r);
    const int seqA = static_cast<int>(steps.size()) + 1;
    steps.push_back({Step::Plain, {{"tmp" + n, "soon gone"s}}});
    steps.push_back({Step::PlainTransaction,
                     {{"list" + n, std::string(6000, static_cast<char>('a' + r))},
                      {"count" + n, r},
                      {"vol" + n, 0.25f * static_cast<float>(r)},
                      {kSeq, seqA}}});
    steps.push_back({Step::Signed, {{"gems" + n, 100 + r}}});
    const int seqB = static_cast<int>(steps.size());
    steps.push_back(
        {Step::SignedTransaction, {{"owned" + n, 1}, {"spent" + n, 10 * r}, {"note" + n, "bought"s}, {kSeq, seqB}}});
    steps.push_back({Step::Plain, {{"count" + n, r + 100}}});
    steps.push_back({Step::Plain, {{"tmp" + n, std::nullopt}}});
  }
  return steps;
}

bool run(PreferenceStore& store, VerifiedPreferenceStore& verified, const Step& step) {
  auto one = [&](const Write& w) {
    if (!w.value) return store.deleteKey(w.key);
    if (step.signedWrites() && w.key != kSeq) {
      if (auto* i = std::get_if<int>(&*w.value)) return verified.setInt(w.key, *i);
      if (auto* f = std::get_if<float>(&*w.value)) return verified.setFloat(w.key, *f);
      return verified.setString(w.key, std::get<std::string>(*w.value));
    }
    return store.set(w.key, *w.value);
  };
  if (!step.transaction()) return one(step.writes[0]);
  return store.transaction([&] {
    for (const Write& w : step.writes)
      if (!one(w)) return false;
    return true;
  });
}

using State = std::map<std::string, PrefValue>;

State stateOf(const PreferenceStore& store) {
  State state;
  for (const engine::PrefRow& row : store.rows())
    if (row.value) state[row.key] = *row.value;
  return state;
}

void apply(State& state, const Step& step) {
  for (const Write& w : step.writes) {
    if (w.value)
      state[w.key] = *w.value;
    else
      state.erase(w.key);
  }
}

struct Session {
  std::vector<bool> acknowledged;
  std::vector<std::string> heard;
  fs::path crashCopy;
};

class FaultInjectionTest : public storage_test::StorageTest {
 protected:
  void seed() {
    PreferenceStore store(dbPath());
    ASSERT_TRUE(store.setString("LevelSolved", "1;2;"));
  }

  // The whole script against the fault VFS with `plan` armed, closing the store inside.
  Session runArmed(const FaultPlan& plan, const std::vector<Step>& steps) {
    Session session;
    engine::StoreOptions options;
    options.vfs = FaultVfs::name();
    options.busyTimeoutMs = 0;
    options.clock = [] { return std::chrono::steady_clock::time_point{}; };  // held writes stay held
    storage_test::ArmedFaults armed(plan);
    PreferenceStore store(dbPath(), options);
    store.setWriteListener([&](std::string_view key, const PrefValue&) { session.heard.emplace_back(key); });
    VerifiedPreferenceStore verified(store, kKey);
    for (const Step& step : steps) session.acknowledged.push_back(run(store, verified, step));
    // The game dying now, before the clean close, must find the same.
    session.crashCopy = storage_test::copyAsCrashed(dbPath(), dir_ / "crashed");
    return session;
  }

  // Acknowledged steps are there, every step is there whole or not at all, the sequence key
  // names the last transaction there, and every signed value verifies.
  State checkWholeSteps(const std::vector<Step>& steps, const Session& session, const fs::path& file) {
    PreferenceStore store(file);
    State found = stateOf(store);
    int lastTransaction = 0;
    std::map<std::string, bool> tmpWritten;
    for (size_t i = 0; i < steps.size(); ++i) {
      const Step& step = steps[i];
      SCOPED_TRACE("step " + std::to_string(i));
      int present = 0, checked = 0;
      for (const Write& w : step.writes) {
        if (w.key == kSeq || w.key.rfind("count", 0) == 0 || w.key.rfind("tmp", 0) == 0) continue;
        ++checked;
        auto it = found.find(w.key);
        present += it != found.end() && it->second == *w.value;
      }
      EXPECT_TRUE(present == 0 || present == checked) << "a step was stored in part: " << present << "/" << checked;
      if (session.acknowledged[i]) {
        EXPECT_EQ(present, checked) << "an acknowledged step is missing";
      }
      // Its step number is what it writes to the sequence key.
      if (step.transaction() && present == checked) lastTransaction = static_cast<int>(i);
    }
    auto seq = found.find(kSeq);
    if (lastTransaction == 0) {
      EXPECT_TRUE(seq == found.end());
    } else if (seq == found.end()) {
      ADD_FAILURE() << "a transaction is there without its sequence key";
    } else {
      EXPECT_EQ(seq->second, PrefValue(lastTransaction)) << "transactions are stored in order";
    }
    EXPECT_TRUE(VerifiedPreferenceStore(store, kKey).audit().failing.empty());
    return found;
  }
};

TEST_F(FaultInjectionTest, EveryWriteAndSyncFailingInTurnLosesNothingAcknowledged) {
  const std::vector<Step> steps = script();
  State expectedAll;
  expectedAll["LevelSolved"] = "1;2;"s;
  for (const Step& step : steps) apply(expectedAll, step);

  // A dry run counts the disk calls of the whole session, open and close included.
  seed();
  {
    Session clean = runArmed({}, steps);
    for (bool ack : clean.acknowledged) ASSERT_TRUE(ack);
  }
  const int calls = FaultVfs::calls();
  ASSERT_GT(calls, static_cast<int>(steps.size()));
  EXPECT_EQ(stateOf(PreferenceStore(dbPath())), expectedAll);

  struct Variant {
    const char* name;
    FaultPlan plan;
  };
  const Variant variants[] = {
      {"an I/O error", {}},
      {"a full disk once", {.writeError = SQLITE_FULL}},
      {"a full disk from then on", {.sticky = true, .writeError = SQLITE_FULL, .syncError = SQLITE_FULL}},
  };
  int points = 0;
  for (const Variant& variant : variants) {
    for (int n = 1; n <= calls + 1; ++n) {
      SCOPED_TRACE(std::string(variant.name) + " at call " + std::to_string(n) + " of " + std::to_string(calls));
      TearDown();
      SetUp();
      seed();
      FaultPlan plan = variant.plan;
      plan.failAt = n;
      const Session session = runArmed(plan, steps);
      ++points;
      // As the disk was before the clean close (the game dying then), and after it.
      const State foundAfterCrash = checkWholeSteps(steps, session, session.crashCopy);
      const State found = checkWholeSteps(steps, session, dbPath());
      auto before = found.find("LevelSolved");
      EXPECT_TRUE(before != found.end() && before->second == PrefValue("1;2;"s))
          << "what was stored before the session is kept";
      if (!variant.plan.sticky) {
        // One failure: the failed step is sealed off, so the file is exactly the
        // acknowledged steps, and the listener heard exactly those.
        State expected;
        expected["LevelSolved"] = "1;2;"s;
        std::vector<std::string> heard;
        for (size_t i = 0; i < steps.size(); ++i) {
          if (!session.acknowledged[i]) continue;
          apply(expected, steps[i]);
          for (const Write& w : steps[i].writes)
            if (w.value) heard.push_back(w.key);
        }
        EXPECT_EQ(found, expected);
        EXPECT_EQ(foundAfterCrash, expected) << "before the clean close";
        EXPECT_EQ(session.heard, heard);
      }
      if (HasFailure()) return;
    }
  }
  RecordProperty("faultPoints", points);
  std::printf("fault points tried: %d (%d disk calls a session, %zu steps)\n", points, calls, steps.size());
}

}  // namespace
