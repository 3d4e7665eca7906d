// Ads as the HUD and the interstitial notice use them: the paid retry of a failed gem
// level and the extra-gems offer through every answer the house ads can give, the notice
// every few ended attempts from level 6 on, and the house ads' own event sequences.

#include <gtest/gtest.h>

#include "HudTestSupport.h"
#include "engine/ads/HouseAds.h"
#include "engine/alerts/NativeAlerts.h"
#include "engine/core/Trace.h"
#include "engine/time/Time.h"

using namespace vx::testing;

namespace {

// Both layouts have the shooting object at (0, -2) and differ only in the other one: at x = 2 it
// lies off the line straight up that the shot takes, at x = 0 it lies on it.
std::vector<Obj> miss() { return {{.type = 0, .pos = {0, -2}, .shooting = true}, {.type = 0, .pos = {2, 2}}}; }
std::vector<Obj> hit() { return {{.type = 0, .pos = {0, -2}, .shooting = true}, {.type = 0, .pos = {0, 2}}}; }

// "what/kind" of every ad event after initialisation and loading.
std::vector<std::string> adShows(const SimRun& r) {
  std::vector<std::string> out;
  for (const Json& e : r.events("ad")) {
    std::string what = e["what"];
    if (what != "initialized" && what != "loaded") out.push_back(what + "/" + e["kind"].get<std::string>());
  }
  return out;
}

// Counts how often level 1 was loaded, which stands for the number of attempts: 1 is the first
// attempt alone, 2 means one retry. The comparison yields a bool that adds 0 or 1.
size_t levelLoads(const SimRun& r) {
  size_t n = 0;
  for (const Json& a : r.events("analytics")) n += a["name"] == "LevelLoaded_1";
  return n;
}

}  // namespace

// The shot at 0.5 s misses and the retry is clicked at 2 s, so a close at 9 comes about 7 s into
// the ad, late enough for the reward, while a close at 4 comes after about 2 s and earns nothing.
// On desktop no ad is involved and the retry starts directly.
TEST(PaidRetry, EachAnswerOfTheAdDecidesTheRetry) {
  struct Case {
    const char* name;
    bool mobile;
    app::AdsMode ads;
    double closeAt;  // the player's close of the ad
    std::vector<std::string> events;
    size_t attempts;
  };
  const Case cases[] = {
      {"desktop retries at once", false, app::AdsMode::Ok, 0, {}, 2},
      {"watched to the end", true, app::AdsMode::Ok, 9, {"opened/rewarded", "reward/rewarded", "closed/rewarded"}, 2},
      {"closed early", true, app::AdsMode::Ok, 4, {"opened/rewarded", "closed/rewarded"}, 1},
      {"failed to play", true, app::AdsMode::Fail, 4, {"error/rewarded"}, 1},
      {"nothing loaded", true, app::AdsMode::None, 4, {}, 1},
  };
  for (const Case& c : cases) {
    Simulator sim;
    sim.setLevels({levelRecord(1, miss())});
    seedPrefs(sim, {{"LEVELS_WITH_GEMS", kGemOfLevelOne}, {"GEMS_TIME_KEY", kRenewalNotYetDue}}, {{"GEMS_ENABLED", 1}});
    app::SimulateOptions o;
    o.seconds = 10;
    o.reward = "gem";
    o.mobile = c.mobile;
    o.ads = c.ads;
    o.dumpAt = {3};
    SimRun r = sim.run(o, {tap(0.5, {1.5f, -3}), click(2, "btnRetryLastShoot"), click(c.closeAt, "btnAdClose")});
    EXPECT_EQ(adShows(r), c.events) << c.name;
    // One reward, one retry: the close after the reward adds nothing.
    EXPECT_EQ(levelLoads(r), c.attempts) << c.name;
    // The dump at 3 s falls between the click at 2 and the close at 4 or 9, so a button missing
    // there went away before the ad was closed, whatever its outcome.
    bool stays = c.ads == app::AdsMode::None;
    EXPECT_EQ(lastDump(r)["btnRetryLastShoot"], stays) << c.name << ": the button stays only when nothing was shown";
  }
}

// The skipped row shows what the level alone brings, 1 gem; the offer adds 3 to make 4. On desktop
// the 3 come without a video. The count is checked both in the run's summary and in the stored
// preferences, so the gems must also have been saved.
TEST(ExtraGems, OfferGivesThreeGemsOnlyForAWatchedVideo) {
  struct Case {
    const char* name;
    bool mobile;
    double closeAt;
    int gems;
  };
  for (const Case& c : {Case{"desktop", false, 0, 4}, Case{"watched", true, 10, 4}, Case{"skipped", true, 4, 1}}) {
    Simulator sim;
    sim.setLevels({levelRecord(
        1,
        {{.type = 0, .pos = {0, -2}, .shooting = true}, {.type = 17, .pos = {0, 0}}, {.type = 0, .pos = {0, 2.5f}}})});
    seedPrefs(sim, {{"LEVELS_WITH_GEMS", kGemOfLevelOne}, {"GEMS_TIME_KEY", kRenewalNotYetDue}}, {{"GEMS_ENABLED", 1}});
    app::SimulateOptions o;
    o.seconds = 11;
    o.reward = "gem";
    o.mobile = c.mobile;
    SimRun r = sim.run(o, {tap(0.5, {1.5f, -3}), click(2, "btnExtraGems"), click(c.closeAt, "btnAdClose")});
    EXPECT_EQ(r.summary()["gems"], c.gems) << c.name;
    EXPECT_EQ(r.prefInt("GEMS"), c.gems) << c.name;
  }
}

TEST(InterstitialNotice, ComesEveryFewEndedAttemptsFromLevelSix) {
  struct Case {
    int level;
    bool notice;
  };
  for (const Case& c : {Case{5, false}, Case{6, true}}) {
    Simulator sim;
    std::vector<std::string> levels;
    // Odd levels are missed and even ones solved, so level 5 ends in three failures and level 6 in
    // three solved attempts. The lower levels are there only to give the played one its number.
    for (int n = 1; n <= c.level; ++n) levels.push_back(levelRecord(n, n % 2 ? miss() : hit()));
    sim.setLevels(levels);
    // The bullet-time tutorial of level 6 would pause the first attempt.
    seedPrefs(sim, {}, {{"TUTORIAL2.1", 1}});
    app::SimulateOptions o;
    o.level = c.level;
    // The shots at 0.5, 3 and 5.5 s each end an attempt. The first dump comes as the third shot is
    // fired, the second at 7.0 after it has ended and before the notice is accepted at 7.2. The
    // close at 10.8 leaves the interstitial open for about 3.6 s, since a close after only 1 s is
    // ignored.
    o.seconds = 11;
    o.dumpAt = {5.5, 7.0};
    // Three ended attempts; the third one's notice is accepted.
    SimRun r = sim.run(o, {tap(0.5, {1.5f, -3}), click(2, "btnRetriTop"), tap(3, {1.5f, -3}), click(4.5, "btnRetriTop"),
                           tap(5.5, {1.5f, -3}), click(7.2, "acceptButton"), click(10.8, "btnAdClose")});
    auto dumps = r.events("dump");
    ASSERT_EQ(dumps.size(), 2u);
    // The first object of that name decides; a dump without one counts as not open.
    auto openAt = [](const Json& dump) {
      for (const Json& obj : dump["objects"])
        if (obj["name"] == "GemWarning") return obj["active"].get<bool>();
      return false;
    };
    EXPECT_FALSE(openAt(dumps[0])) << "not before the third end";
    EXPECT_EQ(openAt(dumps[1]), c.notice) << c.level;
    EXPECT_EQ(r.hasSound("alertOpenSound"), c.notice) << c.level;
    const std::vector<std::string> expected =
        c.notice ? std::vector<std::string>{"opened/interstitial", "closed/interstitial"} : std::vector<std::string>{};
    EXPECT_EQ(adShows(r), expected) << c.level;
  }
}

// Drives the ads directly, without the game. Nothing is reported from inside initialize or show:
// events come out of advance, so each step has to be followed by one before its result can be
// checked. Each case gets its own clock and ads, so no waiting time carries over.
TEST(HouseAds, EventSequencesByModeAndPlayer) {
  struct Case {
    const char* name;
    engine::HouseAdsMode mode;
    engine::AdKind kind;
    float closeAfter;  // real seconds the player waits before closing
    bool loadedAtOnce;
    std::vector<std::string> events;
  };
  using engine::AdKind;
  using engine::HouseAdsMode;
  const Case cases[] = {
      {"rewarded watched", HouseAdsMode::Ok, AdKind::Rewarded, 7, true, {"opened", "reward", "closed"}},
      {"rewarded skipped", HouseAdsMode::Ok, AdKind::Rewarded, 2, true, {"opened", "closed"}},
      {"interstitial closed when allowed", HouseAdsMode::Ok, AdKind::Interstitial, 4, true, {"opened", "closed"}},
      {"interstitial close too early is ignored", HouseAdsMode::Ok, AdKind::Interstitial, 1, true, {"opened"}},
      {"failing", HouseAdsMode::Fail, AdKind::Rewarded, 1, true, {"error"}},
      {"slow: nothing yet", HouseAdsMode::Slow, AdKind::Rewarded, 1, false, {}},
      {"none", HouseAdsMode::None, AdKind::Rewarded, 1, false, {}},
  };
  for (const Case& c : cases) {
    engine::Time time;
    std::vector<std::string> events;
    engine::HouseAds ads(time, {.mode = c.mode});
    ads.setRewardedVideoHandler(
        [&](engine::AdEvent e, const std::string&) { events.emplace_back(engine::toString(e)); });
    ads.setInterstitialHandler(
        [&](engine::AdEvent e, const std::string&) { events.emplace_back(engine::toString(e)); });
    bool initialised = false;
    ads.setInitializationCallback([&](bool ok, const std::string&) { initialised = ok; });
    ads.initialize();
    EXPECT_FALSE(initialised) << c.name << ": answers come from the frame loop";
    ads.advance(0);
    EXPECT_TRUE(initialised) << c.name;
    // One more second shows that slow ads are still not loaded by then, and showing one anyway
    // must give no event at all.
    if (c.mode == HouseAdsMode::Slow) ads.advance(1);
    bool loaded = c.kind == AdKind::Rewarded ? ads.isRewardedVideoLoaded() : ads.isInterstitialLoaded();
    EXPECT_EQ(loaded, c.loadedAtOnce) << c.name;
    if (c.kind == AdKind::Rewarded) {
      ads.showRewardedVideo();
    } else {
      ads.showInterstitial();
    }
    EXPECT_TRUE(events.empty()) << c.name << ": nothing arrives inside show";
    // Steps of 0.25 are exact in a float, so the wait is exactly closeAfter: 7 takes 28 steps. The
    // advance after close delivers the "closed" event.
    for (float t = 0; t < c.closeAfter; t += 0.25f) ads.advance(0.25f);
    ads.close();
    ads.advance(0.25f);
    EXPECT_EQ(events, c.events) << c.name;
  }
}

// Only one alert is open at a time, and its trace line is written when it opens, not when it is
// queued. The second callback adds 10, so the answers tell which alert was answered.
TEST(NativeAlerts, OpenTraceQueueAndAnswers) {
  engine::Trace trace;
  std::vector<engine::TraceFields> lines;
  trace.setListener([&](std::string_view, const engine::TraceFields& f) { lines.push_back(f); });
  engine::DesktopAlerts alerts(&trace);
  std::vector<int> answers;
  alerts.show({"Quit game?", "Sure?", {"Yes", "No"}, [&](int b) { answers.push_back(b); }});
  alerts.show({"Second", "Next one", {}, [&](int b) { answers.push_back(10 + b); }});
  ASSERT_EQ(lines.size(), 1u) << "the second waits its turn";
  EXPECT_EQ(lines[0].dump(), R"({"title":"Quit game?","message":"Sure?","buttons":["Yes","No"]})");
  // A button index out of range is refused and leaves the alert open, so the next answer still
  // reaches it and lets the second alert open.
  EXPECT_FALSE(alerts.answer(2)) << "no third button";
  EXPECT_TRUE(alerts.answer(1));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1]["buttons"], (engine::TraceFields{"OK"})) << "no buttons become OK";
  // The second alert has the single button OK, so index 1 is now out of range and only 0 is taken,
  // recorded as 10. The refused calls leave no entry in answers.
  EXPECT_FALSE(alerts.answer(1));
  EXPECT_TRUE(alerts.answer(0));
  EXPECT_FALSE(alerts.answer(0)) << "nothing open";
  EXPECT_EQ(answers, (std::vector<int>{1, 10}));
}
