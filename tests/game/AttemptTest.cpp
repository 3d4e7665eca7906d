// Whole attempts: a level fixture per behaviour, scripted taps, then the printed events and
// the stored progress.

#include <gtest/gtest.h>

#include <algorithm>

#include "PlaySession.h"
#include "SimulateHarness.h"

using namespace vx::testing;

namespace {

// The starting options for most attempts here: level 1, untilEnd set and 20 in seconds. It returns
// a fresh value, so a test can add dump times or shorten its own copy without touching the others.
app::SimulateOptions untilEnd(int level = 1) {
  app::SimulateOptions o;
  o.level = level;
  o.untilEnd = true;
  o.seconds = 20;
  return o;
}

// A shooting clock at the bottom aiming up, a waiting clock above it.
std::vector<Obj> straightShot() { return {{.type = 0, .pos = {0, -2}, .shooting = true}, {.type = 0, .pos = {0, 2}}}; }

}  // namespace

// The tap must land on free space. (1.5, -3) is clear of the shooting clock at (0, -2), whereas a
// tap on the clock itself would start bullet time instead of firing. The bullet then goes straight
// up x = 0 into the clock at (0, 2).
TEST(Attempt, StraightShotSolvesLevelWithProgressAnalyticsAndCues) {
  Simulator sim;
  sim.setLevels({levelRecord(1, straightShot())});
  SimRun r = sim.run(untilEnd(), {tap(0.5, {1.5f, -3})});

  // The whole list is compared, so a repeated or extra transition fails the test just as a missing
  // one does.
  EXPECT_EQ(r.states(), (std::vector<std::string>{"Prepare>Playing", "Playing>LevelCompleted"}));
  auto analytics = r.events("analytics");
  // Stops the test on a wrong count, because the lines below index both events. Exactly two also
  // means that neither the load nor the completion is reported twice.
  ASSERT_EQ(analytics.size(), 2u);
  EXPECT_EQ(analytics[0]["name"], "LevelLoaded_1");
  EXPECT_EQ(analytics[0]["params"], (Json{{"levelId", 1}}));
  EXPECT_EQ(analytics[1]["name"], "LevelCompleted_1");
  EXPECT_EQ(analytics[1]["params"]["levelId"], 1);
  // The shot is not fired before 0.5 s, so the reported time has to be longer than that.
  EXPECT_GT(analytics[1]["params"]["completeTime"].get<double>(), 0.5);
  EXPECT_EQ(r.soundCount("cannonShot"), 1);
  EXPECT_TRUE(r.hasSound("passLevelWithStar"));
  EXPECT_FALSE(r.hasSound("gameOver"));

  // Solved levels are stored as the level number followed by a semicolon, so level 1 alone reads
  // "1;".
  EXPECT_EQ(r.prefString("LevelSolved"), "1;");
  EXPECT_EQ(r.prefString("LevelHasStar"), "1;");
  EXPECT_EQ(r.prefInt("MaxLevelSolved"), 1);
  const Json& s = r.summary();
  EXPECT_EQ(s["event"], "summary");
  EXPECT_EQ(s["state"], "LevelCompleted");
  EXPECT_EQ(s["passLevel"], true);
  EXPECT_EQ(s["stars"]["time"], true);
}

// The same tap fires the same single shot in each case; only the layout decides how the attempt is
// lost. A failure must still be reported to analytics but leave no trace in the stored progress.
TEST(Attempt, EachFailurePathEndsInGameOverAndStoresNothing) {
  struct Case {
    const char* name;
    std::vector<Obj> objects;
  };
  // In the two misses the other clock stands at (2, 2), off the line of flight. Angle 90 turns the
  // shooter sideways, so that bullet leaves by the side instead of the top. In the hazard cases a
  // clock waits at (0, 3) behind the type 6 object, so a bullet that slipped past the hazard would
  // win and fail the case.
  const Case cases[] = {
      {"miss off the top", {{.type = 0, .pos = {0, -2}, .shooting = true}, {.type = 0, .pos = {2, 2}}}},
      {"miss off the side", {{.type = 0, .pos = {0, 0}, .angle = 90, .shooting = true}, {.type = 0, .pos = {2, 2}}}},
      {"hazard in the way",
       {{.type = 0, .pos = {0, -2}, .shooting = true}, {.type = 6, .pos = {0, 0.5f}}, {.type = 0, .pos = {0, 3}}}},
      // Touched in the very step the bullet is made, before its first frame.
      {"hazard at the muzzle",
       {{.type = 0, .pos = {0, -2}, .shooting = true}, {.type = 6, .pos = {0, -1.1f}}, {.type = 0, .pos = {0, 3}}}},
  };
  // Each case has its own Simulator, so the absent record checked at the end speaks for this run
  // alone.
  for (const Case& c : cases) {
    Simulator sim;
    sim.setLevels({levelRecord(1, c.objects)});
    SimRun r = sim.run(untilEnd(), {tap(0.5, {1.5f, -3})});
    EXPECT_EQ(r.states(), (std::vector<std::string>{"Prepare>Playing", "Playing>GameOver"})) << c.name;
    EXPECT_TRUE(r.hasSound("gameOver")) << c.name;
    auto analytics = r.events("analytics");
    ASSERT_EQ(analytics.size(), 2u) << c.name;
    EXPECT_EQ(analytics[1]["name"], "LevelFailed_1") << c.name;
    EXPECT_EQ(r.prefString("LevelSolved"), "<absent>") << c.name;
    EXPECT_EQ(r.summary()["gameOver"], true) << c.name;
  }
}

// The type 6 object at (0, 0.5) stands between the shooter and the clock at (0, 3), so the bullet
// is lost on it. The other objects lie off that line or beyond the hazard and are there to be
// scaled out.
TEST(Attempt, FailureScalesOutEveryObjectButHazards) {
  Simulator sim;
  sim.setLevels({levelRecord(1, {{.type = 0, .pos = {0, -2}, .shooting = true},
                                 {.type = 6, .pos = {0, 0.5f}},
                                 {.type = 8, .pos = {1.5f, 2}},
                                 {.type = 14, .pos = {-1, 3}},
                                 {.type = 0, .pos = {0, 3}}})});
  app::SimulateOptions o = untilEnd();
  // A second and a half after the tap, which leaves time for the flight, the loss and the scaling
  // out.
  o.dumpAt = {2.0};
  SimRun r = sim.run(o, {tap(0.5, {1.5f, -3})});
  // The list below says something about failure only if the attempt really was lost, so the test
  // stops here otherwise.
  ASSERT_EQ(r.summary()["state"], "GameOver");
  const Json dump = r.events("dump").at(0);
  std::vector<std::string> left;
  // Only entries that carry a clockType are collected, and their active flag is not looked at. An
  // object that was merely switched off but still in the dump would therefore count as left over.
  for (const Json& obj : dump["objects"])
    if (obj.contains("clockType")) left.push_back(obj["name"]);
  EXPECT_EQ(left, (std::vector<std::string>{"Saw"}));
}

// The countdown is 0.5 s and the tap comes at 1.2 s, so the time star is gone before the shot. The
// level still counts as solved, but the star's record must stay absent and the plain success sound
// must play.
TEST(Attempt, TimeStarLostAfterCountdownSavesOnlySolved) {
  Simulator sim;
  sim.setLevels({levelRecord(1, straightShot(), /*starTime=*/0.5f)});
  SimRun r = sim.run(untilEnd(), {tap(1.2, {1.5f, -3})});
  EXPECT_TRUE(r.hasSound("passLevel"));
  EXPECT_FALSE(r.hasSound("passLevelWithStar"));
  EXPECT_EQ(r.prefString("LevelSolved"), "1;");
  EXPECT_EQ(r.prefString("LevelHasStar"), "<absent>");
  EXPECT_EQ(r.summary()["stars"]["time"], false);
}

// Angle 180 points the shooter down, away from the clock at (0, 2), so the bullet can reach it
// only after turning back at the bottom. The tap is moved to the upper half here, again clear of
// both clocks.
TEST(Attempt, BulletReflectsOffBottomWallIntoClockAbove) {
  Simulator sim;
  sim.setLevels(
      {levelRecord(1, {{.type = 0, .pos = {0, -2}, .angle = 180, .shooting = true}, {.type = 0, .pos = {0, 2}}})});
  SimRun r = sim.run(untilEnd(), {tap(0.5, {1.5f, 3})});
  // Proves that the win came by way of the wall and not from a shot fired straight up.
  EXPECT_TRUE(r.hasSound("reflectWall"));
  EXPECT_EQ(r.summary()["state"], "LevelCompleted");
}

// Two shots are needed. The first goes up x = -1.5 from y = -2 to the middle clock at y = 1; the
// second, a second later, goes right along y = 1 to the clock at x = 1.5. The second tap fires
// only if the middle clock has taken over as the shooter.
TEST(Attempt, MiddleClockTakesTheBulletAndBecomesTheShooter) {
  Simulator sim;
  // Bottom clock aims up at the middle one, which is turned to aim right at the third.
  sim.setLevels({levelRecord(1, {{.type = 0, .pos = {-1.5f, -2}, .shooting = true},
                                 {.type = 0, .pos = {-1.5f, 1}, .angle = -90},
                                 {.type = 0, .pos = {1.5f, 1}}})});
  app::SimulateOptions o = untilEnd();
  o.dumpAt = {3.0};
  SimRun r = sim.run(o, {tap(0.5, {1.5f, -3}), tap(1.5, {1.5f, -3})});
  EXPECT_TRUE(r.hasSound("hitUnNormalClock"));
  const Json dump = r.events("dump").at(0);
  int flashes = 0;
  // Each matching entry adds one, since the comparison joined by && is a bool added to an int.
  // Pooled flashes may still be in the scene, so only active ones are counted.
  for (const Json& obj : dump["objects"]) flashes += obj["name"] == "MuzzleFlash" && obj["active"] == true;
  EXPECT_EQ(flashes, 0) << "muzzle flashes go back to their pool";
  EXPECT_EQ(r.soundCount("cannonShot"), 2);
  EXPECT_EQ(r.summary()["state"], "LevelCompleted");
}

// The star at (0, 0) lies on the line from (0, -2) to (0, 2.5). Collecting it must not stop the
// bullet, which is why the completed state is checked along with the star.
TEST(Attempt, StarPickupOnTheWayEarnsScenarioStar) {
  Simulator sim;
  sim.setLevels({levelRecord(
      1, {{.type = 0, .pos = {0, -2}, .shooting = true}, {.type = 8, .pos = {0, 0}}, {.type = 0, .pos = {0, 2.5f}}})});
  SimRun r = sim.run(untilEnd(), {tap(0.5, {1.5f, -3})});
  EXPECT_TRUE(r.hasSound("coinCollect"));
  EXPECT_EQ(r.summary()["stars"]["scenario"], true);
  EXPECT_EQ(r.summary()["state"], "LevelCompleted");
}

// Four taps, one shot: the count shows that the extra taps were dropped, and the completed state
// that the valid one at 0.5 s still went through.
TEST(Attempt, TapsThatMustNotFire) {
  Simulator sim;
  sim.setLevels({levelRecord(1, straightShot())});
  // Before the scale-in delay, two taps in one frame, and a tap while the bullet flies.
  SimRun r =
      sim.run(untilEnd(), {tap(0.1, {1.5f, -3}), tap(0.5, {1.5f, -3}), tap(0.5, {-1.5f, -3}), tap(0.6, {1.5f, -3})});
  EXPECT_EQ(r.soundCount("cannonShot"), 1);
  EXPECT_EQ(r.summary()["state"], "LevelCompleted");
}

// The first tap hits the shooting clock's own position, (0, -2), and spends a bullet-time try; the
// second, on free space, fires. Using one try does not cost the bullet-time star.
TEST(Attempt, TapOnShootingClockStartsBulletTimeInsteadOfFiring) {
  Simulator sim;
  sim.setLevels({levelRecord(1, straightShot())});
  SimRun r = sim.run(untilEnd(), {tap(0.5, {0, -2}), tap(2.5, {1.5f, -3})});
  EXPECT_EQ(r.soundCount("cannonShot"), 1);
  EXPECT_EQ(r.summary()["state"], "LevelCompleted");
  EXPECT_EQ(r.summary()["stars"]["bulletTime"], true) << "5 of 6 tries left";
}

// simulate refuses a level the file does not hold before anything runs; the play scene
// itself, reached with such a level, stays in Prepare and says why.
TEST(Attempt, LevelWithoutRecordStaysInPrepare) {
  {
    // This half goes through the command's own check: exit code 1, no output at all, and a message
    // that names the level and how many the file holds.
    Simulator sim;
    sim.setLevels({levelRecord(1, straightShot())});
    SimRun r = sim.run(untilEnd(7), {tap(0.5, {1.5f, -3})});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.raw, "");
    EXPECT_NE(r.errors.find("level 7 is not in the level file"), std::string::npos) << r.errors;
    EXPECT_NE(r.errors.find("(it has 1 level)"), std::string::npos) << r.errors;
  }
  PlaySession s({levelRecord(1, straightShot())});
  // levelLoaded is a static of GameManager and has to be set before load(), so that the scene
  // comes up asking for level 7 while the session holds only level 1.
  game::GameManager::levelLoaded = 7;
  s.load();
  s.runFor(7);
  EXPECT_EQ(s.gm().getGameState(), game::GameState::Prepare);
  EXPECT_EQ(s.events_of("GameStateChanged"), 0);
  // Exactly one line: the reason is logged once, not again on each of the frames run above.
  EXPECT_EQ(s.events_of("log", "text", "level 7 cannot be played: no readable record"), 1);
}

// Two separate simulators get equal levels, options and taps, and their complete output is
// compared as text. Anything that depends on real time, addresses or unordered iteration and
// reaches the output could break this.
TEST(Attempt, SameInputGivesTheSameBytes) {
  Simulator a, b;
  std::vector<Obj> objs = {{.type = 10, .pos = {0, -2}, .shooting = true},
                           {.type = 11, .pos = {0, 2}, .shooting = false},
                           {.type = 0, .pos = {1, 0}}};
  a.setLevels({levelRecord(1, objs)});
  b.setLevels({levelRecord(1, objs)});
  app::SimulateOptions o = untilEnd();
  // The dumps put the state of the objects into the compared text at three moments, so runs that
  // drift apart there are caught even if their events agree.
  o.dumpAt = {0.4, 1.0, 2.5};
  o.seconds = 6;
  SimRun ra = a.run(o, {tap(0.5, {1.5f, -3}), tap(2.2, {1.5f, -3})});
  SimRun rb = b.run(o, {tap(0.5, {1.5f, -3}), tap(2.2, {1.5f, -3})});
  EXPECT_EQ(ra.raw, rb.raw);
  // Guards the comparison above: two outputs that both lacked their dumps would be equal too.
  EXPECT_EQ(ra.events("dump").size(), 3u);
}

// A script that would do only part of what it says is refused, naming every bad line.
TEST(Attempt, MalformedInputLinesAreReportedWithTheirNumber) {
  // The first three lines are wrong in different ways: not JSON, a time without an action, an
  // action at a negative time. The fourth is valid, yet nothing runs, as the exit code and the
  // empty output show.
  Simulator sim;
  sim.setLevels({levelRecord(1, straightShot())});
  SimRun r = sim.run(untilEnd(), {"not json", R"({"t":0.5})", R"({"t":-1,"tap":[0,0]})", tap(0.5, {1.5f, -3})});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.raw, "");
  // A single newline means that all the faults are gathered into one message.
  EXPECT_EQ(std::count(r.errors.begin(), r.errors.end(), '\n'), 1) << r.errors;
  EXPECT_NE(
      r.errors.find("cannot use lines 1, 2, 3 (line 1: not a JSON object; line 2: no tap, drag, key, click or alert; "
                    "line 3: \"t\" must be a time of 0 or more)"),
      std::string::npos)
      << r.errors;
}

// Quest runs as the counterpart: the same label must be hidden there, so a label that is simply
// always on does not pass.
TEST(Attempt, EndlessShowsTheScoreAndBestScoreInsteadOfTheLevel) {
  for (const char* mode : {"quest", "endless"}) {
    Simulator sim;
    sim.setLevels({levelRecord(1, straightShot())});
    app::SimulateOptions o;
    o.mode = mode;
    o.seconds = 1;
    o.dumpAt = {0.9};
    SimRun r = sim.run(o);
    const Json dump = r.events("dump").at(0);
    // Starts as false, so a label missing from the dump counts as not shown, which fails the
    // endless run.
    bool bestShown = false;
    for (const Json& obj : dump["objects"])
      if (obj["name"] == "txtBestScore") bestShown = obj["active"];
    // Wrapped in std::string so that the text is compared; two const char pointers would be
    // compared by address.
    EXPECT_EQ(bestShown, std::string(mode) == "endless") << mode;
  }
}
