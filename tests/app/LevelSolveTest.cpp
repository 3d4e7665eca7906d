// The level solver on small fixture levels: it finds the answers these levels are built
// with, says so when there is none, and what it writes wins when replayed through simulate.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "../game/SimulateHarness.h"
#include "CommandRun.h"
#include "app/LevelSolve.h"
#include "engine/storage/PreferenceStore.h"

namespace fs = std::filesystem;
using namespace vx::testing;

namespace {

// A turning shooter and a still target off to the side: some taps hit it.
const std::vector<Obj> kOneShot = {{.type = 0, .pos = {0, -2}, .shooting = true, .speed = 2},
                                   {.type = 0, .pos = {2, 2}}};
// The still arrow points off the side, away from the only target: no tap can win.
const std::vector<Obj> kNoAnswer = {{.type = 0, .pos = {0, 0}, .angle = 90, .shooting = true},
                                    {.type = 0, .pos = {2, 2}}};
// A still shooter aims at a turning clock between it and the target: two shots, and a
// star pick-up on the way up.
const std::vector<Obj> kTwoShotsWithStar = {{.type = 0, .pos = {0, -3}, .shooting = true},
                                            {.type = 8, .pos = {0, -1.5f}},
                                            {.type = 0, .pos = {0, 0}, .speed = 2},
                                            {.type = 0, .pos = {2, 3}}};

// The bullet reaches a draggable barrel, which only a pull aims at the target.
const std::vector<Obj> kPull = {{.type = 0, .pos = {0, -3}, .shooting = true, .speed = 2},
                                {.type = 21, .pos = {0, 0}},
                                {.type = 0, .pos = {-2, 3}}};

// An arrow too fast for the small, far target's window at full speed: only a tap on the
// clock first (bullet time) slows it enough.
const std::vector<Obj> kOnlyInBulletTime = {{.type = 0, .pos = {0, -3.8f}, .shooting = true, .speed = 0.6f},
                                            {.type = 0, .pos = {2.2f, 3.8f}, .scale = 0.5f}};

// A cap, not the time taken: these searches run out of choices long before it.
constexpr double kBudget = 120;

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) out.push_back(line);
  return out;
}

// The written input replayed on a fresh data dir, as a player of the file would.
Json replay(const Simulator& solved, int level, const std::vector<std::string>& input) {
  Simulator sim;
  sim.common.levelsFile = solved.common.levelsFile;
  app::SimulateOptions o;
  o.level = level;
  o.untilEnd = true;
  SimRun run = sim.run(o, input);
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  return run.summary();
}

}  // namespace

TEST(LevelSolve, FindsTheFixturesAnswersAndTheirWinsReplay) {
  struct Case {
    const char* name;
    std::vector<Obj> level;
    int taps;  // taps of the fastest win
    bool star;
    int number = 1;  // from level 9 on, two tutorial steps pause the first play
    int clicks = 0;
    int pulls = 0;     // drags of a draggable barrel
    int slowTaps = 0;  // taps on the shooting clock (bullet time)
  };
  const Case cases[] = {{"one shot", kOneShot, 1, false},
                        {"two shots and a star", kTwoShotsWithStar, 2, true},
                        {"behind two tutorial steps", kOneShot, 1, false, 9, 2},
                        {"a pull of the draggable barrel", kPull, 1, false, 1, 0, 1},
                        {"only in bullet time", kOnlyInBulletTime, 2, false, 1, 0, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Simulator sim;
    std::vector<std::string> records;
    for (int n = 1; n <= c.number; ++n) records.push_back(levelRecord(n, c.level, 12));
    sim.setLevels(records);
    app::LevelSolution s = app::solveLevel(sim.common, c.number, kBudget);
    ASSERT_TRUE(s.solvable);
    EXPECT_EQ(s.starTime, 12);
    EXPECT_EQ(s.hasStar, c.star);
    EXPECT_EQ(s.starReachable, c.star);
    EXPECT_GT(s.bestTime, 0.3);
    EXPECT_GT(s.winShare, 0);
    EXPECT_LT(s.winShare, 1) << "a turning arrow misses from some taps";

    std::vector<std::string> input = lines(s.input);
    int taps = 0, clicks = 0, pulls = 0;
    for (const std::string& l : input) {
      taps += l.find("\"tap\"") != std::string::npos;
      pulls += l.find("\"drag\"") != std::string::npos;
      clicks += l.find("\"click\":\"btnTutorialOk\"") != std::string::npos;
    }
    EXPECT_EQ(taps, c.taps) << s.input;
    EXPECT_EQ(clicks, c.clicks) << s.input;
    EXPECT_EQ(pulls, c.pulls) << s.input;
    const int slowTaps = static_cast<int>(std::count_if(input.begin(), input.end(), [](const std::string& l) {
      return l.find("\"tap\":[0.0,-3.8]") != std::string::npos;
    }));
    EXPECT_EQ(slowTaps, c.slowTaps) << s.input;
    Json summary = replay(sim, c.number, input);
    EXPECT_EQ(summary["state"], "LevelCompleted") << s.input;
    EXPECT_EQ(summary["stars"]["scenario"], c.star);
  }
}

TEST(LevelSolve, LevelWithoutAnAnswerIsReportedUnsolvable) {
  Simulator sim;
  sim.setLevels({levelRecord(1, kNoAnswer)});
  app::LevelSolution s = app::solveLevel(sim.common, 1, kBudget);
  EXPECT_FALSE(s.solvable);
  EXPECT_EQ(s.winShare, 0);
  EXPECT_TRUE(s.input.empty());
  ASSERT_EQ(app::solutionProblems(s).size(), 1u);
  EXPECT_EQ(app::solutionProblems(s)[0], "level 1: no win found within the search budget");
}

TEST(LevelSolve, CommandPrintsALineALevelInOrderAndFailsOnTheUnsolvable) {
  Simulator sim;
  // A star-less level whose countdown is short: solvable, yet it fails both checks.
  sim.setLevels({levelRecord(1, kOneShot, 30), levelRecord(2, kNoAnswer), levelRecord(3, kOneShot, 0.5f)});
  const fs::path out = sim.dir() / "solutions";
  for (const char* jobs : {"1", "3"}) {
    SCOPED_TRACE(jobs);
    app_test::CommandRun run = app_test::vantorix({"levels", "solve", "--levels", sim.common.levelsFile->string(),
                                                   "--budget", "120", "--jobs", jobs, "--out", out.string()});
    EXPECT_EQ(run.code, 1) << run.err;
    std::vector<std::string> got = lines(run.out);
    ASSERT_EQ(got.size(), 3u) << run.out;
    const std::regex shape(
        R"(\{"level":(\d+),"solvable":(true|false),"bestTime":([0-9.]+|null),"starTime":[0-9.]+,)"
        R"("starReachable":(true|false),"winShare":[0-9.]+,"searchSeconds":[0-9.]+,"input":("[^"]+"|null)\})");
    std::smatch m;
    for (int i = 0; i < 3; ++i) {
      ASSERT_TRUE(std::regex_match(got[i], m, shape)) << got[i];
      EXPECT_EQ(m[1], std::to_string(i + 1));
      EXPECT_EQ(m[2], i == 1 ? "false" : "true");
    }
    EXPECT_NE(got[0].find("\"input\":\"" + (out / "level-1.jsonl").string() + "\""), std::string::npos);
    EXPECT_TRUE(fs::exists(out / "level-1.jsonl"));
    EXPECT_FALSE(fs::exists(out / "level-2.jsonl"));
    EXPECT_NE(run.err.find("level 2: no win found within the search budget"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("level 3: the time-star countdown 0.500 s is below"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("level 1: the level has no star pick-up"), std::string::npos) << run.err;
    fs::remove_all(out);
  }
}

TEST(LevelSolve, BadArgumentsAreOneLineAndNonZero) {
  Simulator sim;
  sim.setLevels({levelRecord(1, kOneShot)});
  const std::string file = sim.common.levelsFile->string();
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* says;
  };
  const Case cases[] = {
      {{"--level", "1", "--from", "1", "--to", "1"}, 2, "not both"},
      {{"--from", "2", "--to", "1"}, 2, "is after --to"},
      {{"--from", "1"}, 2, "go together"},
      {{"--level", "4"}, 1, "level 4 is not in the level file"},
      {{"--budget", "-1"}, 2, "is not a number of seconds"},
      {{"--jobs", "0"}, 2, "is not a whole number"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"levels", "solve", "--levels", file, "--out", (sim.dir() / "o").string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    app_test::CommandRun run = app_test::vantorix(args);
    EXPECT_EQ(run.code, c.code) << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_TRUE(run.out.empty());
  }
}

TEST(LevelSolve, LaterIslandsMustNotBeMoreForgiving) {
  // Shares for levels [first, last], all `share`.
  auto fill = [](std::map<int, double>& m, int first, int last, double share) {
    for (int n = first; n <= last; ++n) m[n] = share;
  };
  std::map<int, double> narrowing, widening, partial;
  fill(narrowing, 1, 25, 0.2), fill(narrowing, 26, 50, 0.2), fill(narrowing, 51, 75, 0.1);
  EXPECT_TRUE(app::forgivenessProblems(narrowing).empty());

  fill(widening, 1, 25, 0.1), fill(widening, 26, 50, 0.3);
  widening[26] = 0.0;  // one hard level does not move the median
  const std::vector<std::string> problems = app::forgivenessProblems(widening);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0],
            "island 2: the median win share 0.300 is above island 1's 0.100: later islands must not be more forgiving");

  // An island the run does not cover whole is not judged.
  fill(partial, 1, 25, 0.1), fill(partial, 26, 40, 0.3);
  EXPECT_TRUE(app::forgivenessProblems(partial).empty());
}

TEST(LevelSolve, GemRouteTakesTheGemAndReplaysInAGemAttempt) {
  // Gems are built from level 7 on; this one lies on the way to the turning clock.
  std::vector<Obj> level = kTwoShotsWithStar;
  level.push_back({.type = 17, .pos = {0, -0.9f}});
  Simulator sim;
  std::vector<std::string> records;
  for (int n = 1; n <= 7; ++n) records.push_back(levelRecord(n, level, 12));
  sim.setLevels(records);
  app::LevelSolution s = app::solveLevel(sim.common, 7, kBudget, true);
  ASSERT_TRUE(s.solvable);
  ASSERT_TRUE(s.hasGem);
  ASSERT_FALSE(s.gemRoute.empty());
  Json route = Json::parse(s.gemRoute);
  EXPECT_EQ(route["level"], 7);
  EXPECT_GT(route["gemWindow"].get<int>(), 0);

  // Replayed as the shipped routes' test does: tutorials seen, this level's gem on offer.
  Simulator replay;
  replay.common.levelsFile = sim.common.levelsFile;
  {
    engine::PreferenceStore prefs(replay.common.dataDir / "prefs.db");
    prefs.setString("LEVELS_WITH_GEMS", R"({"data":[{"levelId":6,"gemCollected":false}]})");
    prefs.setString("GEMS_TIME_KEY", "2026-01-01 17:00:00");
    for (const char* key : {"GEMS_ENABLED", "TUTORIAL2.1", "TUTORIAL_GEMS", "TUTORIAL_DRAG"}) prefs.setInt(key, 1);
  }
  app::SimulateOptions o;
  o.level = 7;
  o.reward = "gem";
  o.untilEnd = true;
  std::vector<std::string> input;
  for (const Json& step : route["input"]) input.push_back(step.dump());
  SimRun r = replay.run(o, input);
  EXPECT_EQ(r.summary()["state"], "LevelCompleted") << s.gemRoute;
  EXPECT_EQ(r.summary()["gems"], 1) << s.gemRoute;
}
