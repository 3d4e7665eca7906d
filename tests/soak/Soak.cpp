// vx_soak: plays random short sessions through the runtime `vantorix simulate` uses, one
// after another, and holds each to the invariants of SoakChecks. Every choice comes from
// the seed printed first, so a failure replays with the same seed. Built with the sanitizers
// (scripts/soak), a finding aborts the process; the session it happened in is printed first.
//
//   vx_soak --seconds S [--seed N] [--sessions K] [--work DIR] [--keep] [--verbose]
//
// It stops at S seconds or after K sessions, whichever comes first; S = 0 is no time limit.

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "app/GameRuntime.h"
#include "app/Options.h"
#include "app/Simulate.h"
#include "engine/core/Log.h"
#include "engine/render/ParticlePresets.h"
#include "engine/resources/ResourceStore.h"
#include "engine/storage/PreferenceStore.h"
#include "game/Gameplay/LevelCatalog.h"
#include "tests/soak/SoakChecks.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#define VX_SOAK_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/common_interface_defs.h>
#define VX_SOAK_SANITIZED 1
#endif
#endif

namespace fs = std::filesystem;
using engine::PrefValue;
using vx::soak::Json;
using vx::soak::Prefs;

namespace {

// ---- what is printed when the process dies -----------------------------------------------

// Filled before each session; written by the death callback or a fatal signal, which may
// use only async-signal-safe calls.
char gDeathNote[8192];
std::atomic<bool> gDeathNoted{false};

void writeDeathNote() {
  if (gDeathNoted.exchange(true)) return;
  ssize_t ignored = ::write(STDERR_FILENO, gDeathNote, std::strlen(gDeathNote));
  (void)ignored;
}

extern "C" void onFatalSignal(int sig) {
  writeDeathNote();
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void setDeathNote(const std::string& text) { std::snprintf(gDeathNote, sizeof gDeathNote, "%s", text.c_str()); }

void installDeathHandlers() {
  for (int sig : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL}) std::signal(sig, onFatalSignal);
#ifdef VX_SOAK_SANITIZED
  __sanitizer_set_death_callback(writeDeathNote);
#endif
}

// ---- randomness -----------------------------------------------------------------------------

uint64_t splitmix(uint64_t x) {
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

class Rng {
 public:
  explicit Rng(uint64_t seed) : gen_(seed) {}
  int range(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen_); }  // inclusive
  double real(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(gen_); }
  bool chance(double p) { return real(0, 1) < p; }
  double normal(double mean, double sd) { return std::normal_distribution<double>(mean, sd)(gen_); }
  uint64_t next() { return gen_(); }
  template <class T>
  const T& pick(const std::vector<T>& v) {
    return v[static_cast<size_t>(range(0, static_cast<int>(v.size()) - 1))];
  }

 private:
  std::mt19937_64 gen_;
};

// ---- what the game offers to poke at ----------------------------------------------------------

struct World {
  int levelCount = 0;
  std::vector<game::LevelData> levels;  // by level number - 1
  std::vector<int> aimable;             // levels whose every barrel that counts is a plain one
  std::vector<std::string> menuNames, playNames;
  vx::soak::Rules rules;
};

// A barrel that turns at an even pace and stays put: where its arrow points is known.
bool plainBarrel(const game::ClockData& c) {
  return c.clockType == game::ClockType::NORMAL && c.arrowRotatingSpeed > 0 && c.movementVector.sqrLength() < 1e-10f;
}

float sizeOf(const game::ClockData& c) { return c.scale.x > 0 ? c.scale.x : 1.0f; }

int spriteCount(const fs::path& folder) {
  std::set<std::string> stems;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec)) stems.insert(it->path().stem().string());
  return static_cast<int>(stems.size());
}

// Names of the UI elements a scene builds (also inactive ones), from a dump of it.
std::vector<std::string> dumpedNames(const fs::path& dir, const std::string& scene) {
  app::CommonOptions common;
  common.dataDir = dir / scene;
  app::SimulateOptions options;
  options.scene = scene;
  options.seconds = 0.1;
  options.dumpAt = {0.05};
  std::ostringstream out, err;
  app::runSimulate(common, options, out, err);
  static const std::regex clickable(
      "^(btn.*|.*Button|.*Tab|.*Toggle|.*Slider|StoreSlot_[0-9]+|islandCard[0-9]+|levelItem[0-9]+)$");
  std::set<std::string> names;
  std::istringstream in(out.str());
  for (std::string line; std::getline(in, line);) {
    Json j = Json::parse(line, nullptr, false);
    if (j.is_discarded() || j.value("event", "") != "dump") continue;
    for (const Json& o : j["objects"])
      if (o.contains("name") && o["name"].is_string() && std::regex_match(o["name"].get<std::string>(), clickable))
        names.insert(o["name"].get<std::string>());
  }
  return {names.begin(), names.end()};
}

World discover(const fs::path& work) {
  World w;
  engine::ResourceStore resources(app::shippedResourceRoot());
  w.levelCount = game::LevelCatalog::count(resources);
  for (int n = 1; n <= w.levelCount; ++n) {
    w.levels.push_back(game::LevelCatalog::LoadLevelData(resources, n).value_or(game::LevelData{}));
    const auto& clocks = w.levels.back().listClockData;
    if (!clocks.empty() && std::all_of(clocks.begin(), clocks.end(), [](const game::ClockData& c) {
          return !game::isCountable(c.clockType) || plainBarrel(c);
        }))
      w.aimable.push_back(n);
  }
  w.rules = vx::soak::shippedRules(w.levelCount, spriteCount(resources.root() / "BulletCharacters"),
                                   engine::particles::bulletTrailCount(),
                                   spriteCount(resources.root() / "Sprites" / "Backgrounds"));

  // The dumps find what the scenes have today; the fixed names keep the soak pressing the
  // known ones should a dump ever come back short.
  std::vector<std::string> menu = {"btnLevelMode", "btnSurvivalMode",  "btnSetting",   "btnDaily",     "btnClaim",
                                   "btnStore",     "btnFreeGems",      "acceptButton", "cancelButton", "btnAdClose",
                                   "islandCard1",  "levelItem1",       "StoreSlot_1",  "btnExitStore", "btnRevealOk",
                                   "btnExitDaily", "btnFreeGemsAccept"};
  std::vector<std::string> play = {"btnRetry",          "btnNext",      "btnBack",      "btnRetryForStar",
                                   "btnRetryLastShoot", "btnExtraGems", "acceptButton", "cancelButton",
                                   "btnTutorialOk",     "btnAdClose",   "btnRetriTop",  "shareButton",
                                   "btnAlert0",         "btnAlert1"};
  fs::path probe = work / "discover";
  for (const std::string& n : dumpedNames(probe, "FirstScene")) menu.push_back(n);
  for (const std::string& n : dumpedNames(probe, "GameScene")) play.push_back(n);
  std::error_code ec;
  fs::remove_all(probe, ec);
  for (auto* v : {&menu, &play}) {
    std::sort(v->begin(), v->end());
    v->erase(std::unique(v->begin(), v->end()), v->end());
  }
  w.menuNames = menu;
  w.playNames = play;
  return w;
}

// ---- the stored preferences -------------------------------------------------------------------

// Every key and value of a data folder's store; `trouble` gets what the store logged on the
// way (a healthy store opens and reads without a word).
Prefs readPrefs(const fs::path& dataDir, std::vector<std::string>& trouble) {
  Prefs out;
  fs::path file = dataDir / "prefs.db";
  if (!fs::exists(file)) return out;
  std::vector<std::string> keys;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key FROM prefs", -1, &st, nullptr) == SQLITE_OK) {
      while (sqlite3_step(st) == SQLITE_ROW)
        keys.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    } else {
      trouble.push_back(std::string("cannot list the stored keys: ") + sqlite3_errmsg(db));
    }
    sqlite3_finalize(st);
  } else {
    trouble.push_back("cannot open " + file.string() + " to list its keys");
  }
  sqlite3_close(db);
  engine::ScopedLogSink capture(
      [&](engine::LogLevel, std::string_view text) { trouble.push_back("the store said: " + std::string(text)); });
  engine::PreferenceStore prefs(file);
  for (const std::string& k : keys)
    if (auto v = prefs.get(k)) out[k] = *v;
  return out;
}

void writePrefs(const fs::path& dataDir, const std::vector<std::pair<std::string, PrefValue>>& values) {
  engine::ScopedLogSink quiet([](engine::LogLevel, std::string_view) {});
  engine::PreferenceStore prefs(dataDir / "prefs.db");
  for (const auto& [k, v] : values) prefs.set(k, v);
}

// ---- one session ------------------------------------------------------------------------------

constexpr double kEpoch = 1767268800;  // 2026-01-01T12:00:00, the headless clock's own start
constexpr double kDay = 86400;

std::vector<std::pair<std::string, PrefValue>> hostileValues(int levelCount) {
  const float nan = std::nanf("");
  const float inf = std::numeric_limits<float>::infinity();
  std::vector<std::pair<std::string, PrefValue>> v = {
      {"GEMS", std::string("lots")},
      {"GEMS", nan},
      {"GEMS", INT_MIN},
      {"GEMS", INT_MAX},
      {"GEMS", INT_MAX - 5},
      {"GEMS", -7},
      {"GEMS", 2.5f},
      {"MaxLevelSolved", INT_MIN},
      {"MaxLevelSolved", INT_MAX},
      {"MaxLevelSolved", std::string("nine")},
      {"MaxLevelSolved", nan},
      {"MaxLevelSolved", 9},
      {"MaxLevelSolved", levelCount + 5},
      {"next_reward_time", std::string("2026-13-45 99:99")},
      {"next_reward_time", std::string("")},
      {"next_reward_time", 5},
      {"next_reward_time", std::string("9999-12-31 23:59:59")},
      {"next_reward_time", std::string("1970-01-01 00:00:00")},
      {"enable_reward", std::string("x")},
      {"enable_reward", nan},
      {"GEMS_TIME_FREE_REWARD_KEY", std::string("2026-13-45 99:99")},
      {"GEMS_TIME_FREE_REWARD_KEY", 42},
      {"GEMS_TIME_FREE_REWARD_KEY", std::string("")},
      {"NUMBER_REWARDS_REMAINING_KEY", INT_MIN},
      {"NUMBER_REWARDS_REMAINING_KEY", INT_MAX},
      {"NUMBER_REWARDS_REMAINING_KEY", std::string("x")},
      {"NUMBER_REWARDS_REMAINING_KEY", nan},
      {"LEVELS_WITH_GEMS", std::string("{")},
      {"LEVELS_WITH_GEMS", std::string("[]")},
      {"LEVELS_WITH_GEMS", std::string("{\"data\":5}")},
      {"LEVELS_WITH_GEMS",
       std::string("{\"data\":[{\"levelId\":\"x\"},{\"levelId\":0,\"gemCollected\":\"yes\"},7,null,[]]}")},
      {"LEVELS_WITH_GEMS", std::string("{\"data\":[{\"levelId\":2147483647},{\"levelId\":-1,\"gemCollected\":false},"
                                       "{\"levelId\":1e400}]}")},
      {"LEVELS_WITH_GEMS", 12},
      {"GEMS_ENABLED", std::string("x")},
      {"GEMS_ENABLED", nan},
      {"GEMS_ENABLED", 1},
      {"Char_0", std::string("x")},
      {"Char_5", nan},
      {"Trail_3", std::string("owned")},
      {"Background_2", -1},
      {"BEST_ENDLESS_SCORE", nan},
      {"BEST_ENDLESS_SCORE", INT_MAX},
      {"BEST_ENDLESS_SCORE", INT_MIN},
      {"BEST_ENDLESS_SCORE", std::string("x")},
      {"LANGUAGE", std::string("zz")},
      {"LANGUAGE", 5},
      {"MusicVolumePreference", nan},
      {"MusicVolumePreference", std::string("loud")},
      {"SfxVolumePreference", -1e30f},
      {"SfxVolumePreference", inf},
      {"MusicPreference", std::string("x")},
      {"MutePreference", INT_MIN},
      {"TUTORIAL1", std::string("x")},
      {"TUTORIAL2.1", nan},
      {"TUTORIAL_GEMS", INT_MIN},
      {"TUTORIAL_DRAG", std::string("yes")},
  };
  for (const char* list : {"LevelSolved", "LevelHasStar", "LevelStarCollected", "StarByBulletTime"})
    for (const PrefValue& bad : std::initializer_list<PrefValue>{
             std::string("1;x;;-3;"), std::string("1;1;2"), 7, nan, std::string("99999999999;"), std::string(" 2 ;+3;"),
             std::string(";;;"), std::string("0;"), std::string("3")})
      v.emplace_back(list, bad);
  for (const char* key : {"num_day", "num_week"})
    for (const PrefValue& bad : std::initializer_list<PrefValue>{-1, INT_MAX, INT_MIN, 7, 2, std::string("x"), nan})
      v.emplace_back(key, bad);
  for (const char* key : {"Char", "Trail", "Background"})
    for (const PrefValue& bad : std::initializer_list<PrefValue>{INT_MAX, -1, 999, std::string("x"), nan})
      v.emplace_back(key, bad);
  return v;
}

// The stored state of a player who got somewhere: solved levels, stars, gems, gem levels.
std::vector<std::pair<std::string, PrefValue>> progressValues(Rng& r, int levelCount) {
  std::vector<std::pair<std::string, PrefValue>> v;
  int solved = r.range(0, levelCount);
  if (solved > 0) {
    std::string list;
    for (int n = 1; n <= solved; ++n) list += std::to_string(n) + ";";
    v.emplace_back("LevelSolved", list);
    v.emplace_back("MaxLevelSolved", solved);
    for (const char* stars : {"LevelHasStar", "LevelStarCollected", "StarByBulletTime"}) {
      std::string s;
      for (int n = 1; n <= solved; ++n)
        if (r.chance(0.5)) s += std::to_string(n) + ";";
      v.emplace_back(stars, s);
    }
  }
  static const std::vector<int> edges = {0, 1, 9, 10, 19, 20, 21};
  v.emplace_back("GEMS", r.chance(0.4) ? r.pick(edges) : r.range(0, 400));
  if (r.chance(0.5)) {
    Json data = Json::array();
    for (int n = 0; n < levelCount; ++n)
      if (r.chance(0.3)) data.push_back(Json{{"levelId", n}, {"gemCollected", r.chance(0.3)}});
    v.emplace_back("GEMS_ENABLED", 1);
    v.emplace_back("LEVELS_WITH_GEMS", Json{{"data", data}}.dump());
  }
  if (r.chance(0.6))
    for (const char* t : {"TUTORIAL1", "TUTORIAL2.1", "TUTORIAL_GEMS", "TUTORIAL_DRAG"}) v.emplace_back(t, 1);
  return v;
}

struct Session {
  int number = 0;
  fs::path dataDir;
  int reusedFrom = 0;  // the session whose data folder this one goes on with; 0: fresh
  std::vector<std::string> seeded;
  app::CommonOptions common;
  app::SimulateOptions options;
  std::vector<std::string> script;
  bool aimed = false;  // the attempt's shots are aimed at the barrels
  // The local time the game starts from: --now, but never before the time the folder's
  // last session ended at (each headless run starts at the same time since boot, so it
  // counts as a reboot, and the trusted clock does not go back after one).
  double localStart = 0;
};

// The taps of a player who aims: from the barrel holding the bullet to the nearest plain
// barrel left, each when the arrow points at it. A barrel starts turning from where it
// stands once it takes the bullet; the flight is only estimated, so later shots may miss,
// as a player's do.
std::vector<double> aimedShots(const game::LevelData& level) {
  constexpr double kBulletSpeed = 10;       // world units a second
  constexpr double kFirstFrame = 1.0 / 60;  // the shooter starts turning with the attempt
  std::vector<const game::ClockData*> left;
  const game::ClockData* from = nullptr;
  for (const game::ClockData& c : level.listClockData) {
    if (!plainBarrel(c)) continue;
    if (c.isShootingClock && !from)
      from = &c;
    else
      left.push_back(&c);
  }
  std::vector<double> shots;
  double turningSince = kFirstFrame;
  while (from && !left.empty()) {
    auto distance = [&](const game::ClockData* c) { return (c->position - from->position).length(); };
    auto next = std::min_element(left.begin(), left.end(), [&](auto* a, auto* b) { return distance(a) < distance(b); });
    const game::ClockData* to = *next;
    engine::Vec2 d = to->position - from->position;
    double aim = std::atan2(-d.x, d.y) * 180 / M_PI;  // z angle of an arrow that points up at 0
    double sign = from->arrowRoratingDirection == game::ArrowRotatingDirection::CLOCKWISE ? -1 : 1;
    double period = from->arrowRotatingSpeed;
    double turn = std::fmod(sign * (aim - from->rotation.zAngle()), 360.0);
    if (turn < 0) turn += 360;
    double t = turningSince + turn / 360 * period;
    while (t < turningSince + 0.1) t += period;  // the bullet is not ready at once
    shots.push_back(t);
    double flight = (d.length() - 0.6 * sizeOf(*from) - 0.5 * sizeOf(*to) - 0.1) / kBulletSpeed;
    turningSince = t + std::max(flight, 0.0) + 0.02;
    from = to;
    left.erase(next);
  }
  return shots;
}

std::string line(double t, Json body) {
  Json j = Json::object();
  j["t"] = std::round(t * 1000) / 1000;
  for (auto it = body.begin(); it != body.end(); ++it) j[it.key()] = it.value();
  return j.dump();
}

Json point(double x, double y) { return Json::array({std::round(x * 1000) / 1000, std::round(y * 1000) / 1000}); }

// A random input script of `seconds`: taps, taps on clocks, drags, back keys, clicks on the
// scenes' elements by name, alert answers, and short runs of clicks that go somewhere (a
// purchase, a daily claim, a level started from the menu, an ad watched).
std::vector<std::string> makeScript(Rng& r, const World& w, const Session& s, double& seconds) {
  std::vector<std::string> out;
  bool menu = s.options.scene == "FirstScene";
  std::vector<engine::Vec2> clockSpots;
  const game::LevelData* level = nullptr;
  if (!menu && s.options.mode == "quest" && s.options.level >= 1 && s.options.level <= w.levelCount)
    level = &w.levels[static_cast<size_t>(s.options.level - 1)];
  if (level)
    for (const game::ClockData& c : level->listClockData) clockSpots.push_back(c.position);
  const std::vector<engine::Vec2>* clocks = level ? &clockSpots : nullptr;
  const std::vector<std::string>& home = menu ? w.menuNames : w.playNames;
  const std::vector<std::string>& away = menu ? w.playNames : w.menuNames;
  auto click = [&](double t, const std::string& name) { out.push_back(line(t, {{"click", name}})); };
  auto clicks = [&](double& t, const std::vector<std::string>& names) {
    for (const std::string& n : names) {
      click(t, n);
      // A double tap: in the same frame, or the next one.
      if (r.chance(0.12)) click(r.chance(0.5) ? t : t + 1.0 / 60, n);
      t += r.real(0.2, 0.7);
    }
  };
  auto worldTap = [&](double t) { out.push_back(line(t, {{"tap", point(r.real(-2.9, 2.9), r.real(-5.1, 5.1))}})); };

  static const std::vector<std::string> ends = {"btnRetry",     "btnNext",     "btnRetryForStar", "btnBack",
                                                "btnExtraGems", "btnRetriTop", "shareButton",     "btnTutorialOk"};
  // Aimed attempts get levels solved, so that the end panel and the progress lists see use;
  // the taps land away from every barrel.
  if (level && s.aimed) {
    std::vector<double> shots = aimedShots(*level);
    double t = 0;
    for (double shot : shots) {
      t = std::max(0.05, shot + r.normal(0, 0.012));
      engine::Vec2 at;
      for (int tries = 0; tries < 20; ++tries) {
        at = {static_cast<float>(r.real(-2.5, 2.5)), static_cast<float>(r.real(-4.0, 4.4))};
        bool clear =
            std::all_of(clockSpots.begin(), clockSpots.end(), [&](engine::Vec2 c) { return (c - at).length() > 1.0f; });
        if (clear) break;
      }
      out.push_back(line(t, {{"tap", point(at.x, at.y)}}));
    }
    t += r.real(1.0, 1.6);
    for (int i = r.range(1, 3); i > 0; --i) clicks(t, {r.chance(0.8) ? r.pick(ends) : r.pick(home)});
    if (r.chance(0.3)) {
      t += r.real(5.5, 7.0);  // an ad it opened, watched
      clicks(t, {"btnAdClose"});
    }
    seconds = std::min(std::max(seconds, t + r.real(0.5, 2.0)), 20.0);
    return out;
  }

  // What each step of the script does, by weight. The menu gets more runs of clicks: its
  // screens sit behind them.
  enum Kind { WorldTap, BarrelTap, Drag, Back, Click, Alert, Odd, Run };
  const std::vector<int> weights =
      menu ? std::vector<int>{12, 0, 4, 4, 22, 2, 1, 55} : std::vector<int>{20, clocks ? 14 : 0, 4, 4, 22, 2, 1, 33};
  std::discrete_distribution<int> kinds(weights.begin(), weights.end());
  std::mt19937_64 kindGen(r.next());
  static const std::vector<std::string> tabs = {"CharacterTab", "TrailTab", "BackgroundTab"};
  static const std::vector<std::string> settings = {"musicToggle",   "soundToggle",     "btnLanguageEs",
                                                    "btnLanguageEn", "mainMusicSlider", "sfxMusicSlider"};

  double t = r.real(0.05, 0.5);
  while (t < seconds - 0.05) {
    switch (static_cast<Kind>(kinds(kindGen))) {
      case WorldTap: worldTap(t); break;
      case BarrelTap: {
        engine::Vec2 c = r.pick(*clocks);
        out.push_back(line(t, {{"tap", point(c.x + r.real(-0.15, 0.15), c.y + r.real(-0.15, 0.15))}}));
        break;
      }
      case Drag:
        out.push_back(line(
            t,
            {{"drag", Json::array({point(r.real(-2.9, 2.9), r.real(-5, 5)), point(r.real(-2.9, 2.9), r.real(-5, 5))})},
             {"duration", std::round(r.real(0.02, 0.6) * 100) / 100}}));
        break;
      case Back: out.push_back(line(t, {{"key", "back"}})); break;
      case Click: click(t, r.chance(0.8) ? r.pick(home) : r.pick(away)); break;
      case Alert: out.push_back(line(t, {{"alert", r.range(0, 1)}})); break;
      case Odd: {
        // What no player sends: a name that is nowhere, the back key twice in one frame (a
        // script refuses keys the device does not have), a far tap.
        int odd = r.range(0, 2);
        if (odd == 0) click(t, "noSuchElement");
        if (odd == 1) {
          out.push_back(line(t, {{"key", "back"}}));
          out.push_back(line(t, {{"key", "back"}}));
        }
        if (odd == 2) out.push_back(line(t, {{"tap", point(r.real(-1e4, 1e4), r.real(-1e4, 1e4))}}));
        break;
      }
      case Run:
        if (menu || r.chance(0.3)) {
          std::string slot = "StoreSlot_" + std::to_string(r.range(0, 5));
          // The store, the calendar and the free gems come up most.
          static const std::vector<int> runs = {0, 0, 0, 1, 1, 1, 2, 2, 3, 4, 5};
          switch (r.pick(runs)) {
            case 0: {
              std::vector<std::string> buy = {"btnStore"};
              if (r.chance(0.7)) buy.push_back(r.pick(tabs));
              if (r.chance(0.3)) buy.emplace_back(r.chance(0.5) ? "btnTurnRight" : "btnTurnLeft");
              buy.push_back(slot);
              buy.emplace_back(r.chance(0.8) ? "acceptButton" : "cancelButton");
              if (r.chance(0.4)) buy.push_back(slot);  // again: now it equips
              clicks(t, buy);
              break;
            }
            case 1:
              clicks(t, {"btnDaily", "btnClaim", r.chance(0.5) ? "btnRevealOk" : "btnExitDaily"});
              if (r.chance(0.3)) clicks(t, {"btnClaim"});
              break;
            case 2:
              clicks(t, {"btnFreeGems", r.chance(0.8) ? "btnFreeGemsAccept" : "btnFreeGemsCancel"});
              if (s.options.mobile && r.chance(0.6)) {
                t += r.real(5.5, 7.0);  // a rewarded video pays after 6 s
                clicks(t, {"btnAdClose"});
              }
              break;
            case 3:
              clicks(t, {"btnLevelMode", "islandCard" + std::to_string(r.range(1, 2)),
                         "levelItem" + std::to_string(r.range(1, std::max(1, w.levelCount)))});
              break;
            case 4: clicks(t, {"btnSetting", r.pick(settings), "btnExitSettings"}); break;
            case 5: clicks(t, {"btnSurvivalMode"}); break;
          }
        } else {
          switch (r.range(0, 2)) {
            case 0:
              // A few shots in a row, then whatever the end panel offers.
              for (int i = r.range(1, 4); i > 0; --i, t += r.real(0.2, 0.8)) worldTap(t);
              clicks(t, {r.pick(ends)});
              break;
            case 1:
              clicks(t, {r.chance(0.5) ? "btnRetryLastShoot" : "btnExtraGems"});
              t += r.chance(0.7) ? r.real(6.0, 7.0) : r.real(0.5, 3.5);  // watched to the end, or closed early
              clicks(t, {"btnAdClose"});
              break;
            default: clicks(t, {"btnTutorialOk"}); break;
          }
        }
        break;
    }
    t += r.real(0.08, 0.9);
  }
  return out;
}

struct Chain {
  fs::path dataDir;
  int session = 0;   // the last session that used it
  int length = 0;    // sessions so far in this folder
  double clock = 0;  // the local time its last session ended at
};

Session makeSession(Rng& r, const World& w, int number, Chain& chain, const fs::path& work, uint64_t runSeed,
                    std::vector<std::pair<std::string, PrefValue>>& seeds) {
  Session s;
  s.number = number;
  bool reuse = chain.session > 0 && chain.length < 12 && r.chance(0.65);
  if (reuse) {
    s.reusedFrom = chain.session;
    s.dataDir = chain.dataDir;
    ++chain.length;
    // The next visit: soon, the next day, days later, or a clock set back.
    int k = r.range(0, 99);
    double gap = k < 55   ? r.real(0, 3 * 3600)
                 : k < 80 ? r.real(20 * 3600, 30 * 3600)
                 : k < 93 ? r.real(2, 10) * kDay
                          : -r.real(0, 2) * kDay;
    s.common.now = std::floor(chain.clock + gap);
    s.localStart = std::max(*s.common.now, chain.clock);
  } else {
    std::error_code ec;
    if (!chain.dataDir.empty()) fs::remove_all(chain.dataDir, ec);
    s.dataDir = work / ("data-" + std::to_string(number));
    fs::remove_all(s.dataDir, ec);
    fs::create_directories(s.dataDir, ec);
    chain.dataDir = s.dataDir;
    chain.length = 1;
    s.common.now = std::floor(kEpoch + r.real(0, 400) * kDay);
    s.localStart = *s.common.now;
  }
  chain.session = number;
  s.common.dataDir = s.dataDir;
  s.common.seed = splitmix(runSeed ^ (static_cast<uint64_t>(number) << 20)) % 1000000007ULL;

  seeds.clear();
  if (r.chance(0.4)) {
    for (auto& v : progressValues(r, w.levelCount)) seeds.push_back(v);
  }
  if (r.chance(0.35)) {
    static const std::vector<std::pair<std::string, PrefValue>> hostile = hostileValues(w.levelCount);
    for (int i = r.range(1, 6); i > 0; --i) seeds.push_back(r.pick(hostile));
  }
  for (const auto& [k, v] : seeds) s.seeded.push_back(k + "=" + vx::soak::describe(v));

  int scene = r.range(0, 99);
  if (scene < 50) {
    s.options.scene = "FirstScene";
    // A level just played opens the menu on its island; none opens the main buttons.
    s.options.level = r.chance(0.75) ? 0 : r.range(1, w.levelCount);
  } else {
    s.options.scene = "GameScene";
    s.options.mode = scene < 85 ? "quest" : "endless";
    s.options.level = r.range(1, std::max(1, w.levelCount));
  }
  s.options.reward = r.chance(0.7) ? "coin" : "gem";
  s.aimed = s.options.scene == "GameScene" && s.options.mode == "quest" && r.chance(0.5);
  if (s.aimed && !w.aimable.empty() && r.chance(0.7)) s.options.level = r.pick(w.aimable);
  // A tutorial stops the clock until it is dismissed, which would spoil the aim: most aimed
  // attempts are a player's who has seen them.
  if (s.aimed && r.chance(0.8))
    for (const char* t : {"TUTORIAL1", "TUTORIAL2.1", "TUTORIAL_GEMS", "TUTORIAL_DRAG"}) {
      seeds.emplace_back(t, 1);
      s.seeded.push_back(std::string(t) + "=1");
    }
  int ads = r.range(0, 99);
  s.options.ads = ads < 15   ? app::AdsMode::None
                  : ads < 70 ? app::AdsMode::Ok
                  : ads < 85 ? app::AdsMode::Fail
                             : app::AdsMode::Slow;
  s.options.mobile = r.chance(0.4);
  double seconds = r.chance(0.75) ? r.real(2, 4) : r.real(4, 8);
  s.script = makeScript(r, w, s, seconds);
  s.options.seconds = std::ceil(seconds * 10) / 10;
  chain.clock = s.localStart + *s.options.seconds;
  return s;
}

const char* adsName(app::AdsMode m) {
  switch (m) {
    case app::AdsMode::None: return "none";
    case app::AdsMode::Ok: return "ok";
    case app::AdsMode::Fail: return "fail";
    case app::AdsMode::Slow: return "slow";
  }
  return "ok";
}

// The command that plays the session alone, from the copy of its data folder.
std::string replayCommand(const Session& s, const fs::path& before, const fs::path& input) {
  std::ostringstream c;
  c << VX_EMULATOR VX_VANTORIX_BIN << " simulate --data-dir " << before.string() << " --seed " << s.common.seed
    << " --now " << app::formatLocalDateTime(*s.common.now) << " --scene " << s.options.scene << " --level "
    << s.options.level << " --mode " << s.options.mode << " --reward " << s.options.reward << " --ads "
    << adsName(s.options.ads) << (s.options.mobile ? " --mobile" : "") << " --seconds " << *s.options.seconds
    << " --input " << input.string();
  return c.str();
}

std::string describeSession(const Session& s) {
  std::ostringstream d;
  d << "session " << s.number << ": " << s.options.scene;
  if (s.options.scene == "GameScene") d << " " << s.options.mode;
  d << " level " << s.options.level << ", reward " << s.options.reward << ", ads " << adsName(s.options.ads)
    << (s.options.mobile ? ", mobile" : ", desktop") << ", " << *s.options.seconds << " s from "
    << app::formatLocalDateTime(*s.common.now) << ", "
    << (s.reusedFrom ? "data of session " + std::to_string(s.reusedFrom) : std::string("fresh data"));
  if (!s.seeded.empty()) {
    d << ", seeded";
    for (const std::string& v : s.seeded) d << " " << v;
  }
  return d.str();
}

struct Totals {
  long sessions = 0, attempts = 0, inputs = 0, checks = 0;
  long solved = 0, scenes = 0, purchases = 0, claims = 0, grants = 0;
};

}  // namespace

namespace {

int run(int argc, char** argv) {
  CLI::App cli("Plays random headless sessions and checks what they leave in the stored preferences");
  double seconds = 60;
  std::optional<uint64_t> seedOption;
  std::optional<long> maxSessions;
  fs::path work;
  bool keep = false;
  cli.add_option("--seconds", seconds, "Play for about this long (0: no limit, with --sessions)")
      ->required()
      ->check(CLI::Range(0.0, 1e7));
  cli.add_option("--seed", seedOption, "Seed of every choice (random when not given)");
  cli.add_option("--sessions", maxSessions, "Stop after this many sessions")->check(CLI::Range(1L, 1000000000L));
  cli.add_option("--work", work, "Folder for the sessions' data (default: a fresh temporary one)");
  cli.add_flag("--keep", keep, "Keep the work folder after a clean run");
  bool verbose = false;
  cli.add_flag("--verbose", verbose, "Print each session and what its inputs reached");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return cli.exit(e);
  }
  if (seconds <= 0 && !maxSessions) {
    std::cerr << "soak: nothing to play: --seconds 0 needs --sessions\n";
    return 2;
  }

  uint64_t seed = seedOption ? *seedOption : (std::random_device{}() % 1000000000ULL);
  // First, so that whatever happens later can be replayed.
  std::cout << "soak: seed " << seed << std::endl;
  installDeathHandlers();

  if (work.empty()) work = fs::temp_directory_path() / ("vx-soak-" + std::to_string(::getpid()));
  std::error_code ec;
  fs::create_directories(work, ec);
  if (ec) {
    std::cerr << "soak: cannot create the work folder " << work.string() << ": " << ec.message() << "\n";
    return 2;
  }
  setDeathNote("soak: died while looking the game over (seed " + std::to_string(seed) + ")\n");
  const World world = discover(work);
  if (world.levelCount <= 0 || world.menuNames.empty() || world.playNames.empty()) {
    std::cerr << "soak: the game came up without levels or UI elements to press\n";
    return 2;
  }

  const fs::path before = work / "before";
  const fs::path input = work / "input.jsonl";
  auto start = std::chrono::steady_clock::now();
  auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
  Totals total;
  Chain chain;
  std::map<std::string, int> logged;  // warnings and errors, numbers blanked, for --verbose
  std::vector<std::pair<std::string, PrefValue>> seeds;
  for (int number = 1;; ++number) {
    if ((maxSessions && number > *maxSessions) || (seconds > 0 && elapsed() >= seconds)) break;
    Rng r(splitmix(seed * 0x100000001b3ULL + static_cast<uint64_t>(number)));
    Session s = makeSession(r, world, number, chain, work, seed, seeds);
    if (!seeds.empty()) writePrefs(s.dataDir, seeds);

    std::vector<std::string> trouble;
    Prefs was = readPrefs(s.dataDir, trouble);
    fs::remove_all(before, ec);
    fs::copy(s.dataDir, before, fs::copy_options::recursive, ec);
    {
      std::ofstream f(input);
      for (const std::string& l : s.script) f << l << "\n";
    }
    std::string header = "seed " + std::to_string(seed) + ", " + describeSession(s) + "\n";
    std::string replay = "soak: replay the session: " + replayCommand(s, before, input) +
                         "\n      (the data folder is the one the session started from; simulate writes into it)\n" +
                         "soak: replay the run:     scripts/soak 0 " + std::to_string(seed) + " --sessions " +
                         std::to_string(number) + "\n";
    std::string scriptText;
    for (const std::string& l : s.script) scriptText += "  " + l + "\n";
    setDeathNote("\nsoak: DIED: " + header + replay + "soak: input script:\n" + scriptText);

    s.options.inputFile = input;
    std::ostringstream out, err;
    int rc = 1;
    std::string thrown;
    try {
      rc = app::runSimulate(s.common, s.options, out, err);
    } catch (const std::exception& e) {
      thrown = e.what();
    }
    std::vector<Json> trace;
    std::istringstream in(out.str());
    std::vector<std::string> violations;
    for (std::string l; std::getline(in, l);) {
      Json j = Json::parse(l, nullptr, false);
      if (j.is_discarded())
        violations.push_back("simulate printed a line that is not JSON: " + l);
      else
        trace.push_back(std::move(j));
    }
    if (!thrown.empty()) violations.push_back("the session threw: " + thrown);
    if (rc != 0) violations.push_back("simulate exited " + std::to_string(rc));
    for (const std::string& t : trouble) violations.push_back("before the session: " + t);

    trouble.clear();
    Prefs is = readPrefs(s.dataDir, trouble);
    for (const std::string& t : trouble) violations.push_back("after the session: " + t);
    vx::soak::SessionFacts facts{s.localStart, s.options.mobile};
    vx::soak::CheckResult result = vx::soak::checkSession(was, is, trace, facts, world.rules);
    for (const std::string& v : result.violations) violations.push_back(v);

    ++total.sessions;
    total.inputs += static_cast<long>(s.script.size());
    total.checks += result.checks + 3;  // and: it returned, printed JSON, reopened cleanly
    for (const Json& e : trace) {
      std::string event = e.value("event", "");
      if (event == "GameStateChanged" && e.value("new", "") == "Playing") ++total.attempts;
      if (event == "scene") ++total.scenes;
      if (event == "pref" && e.value("key", "") == "LevelSolved") ++total.solved;
      if (verbose && event == "log" && e.value("level", "") != "info") {
        static const std::regex number("-?[0-9]+(\\.[0-9]+)?");
        ++logged[e.value("level", "") + ": " + std::regex_replace(e.value("text", ""), number, "#")];
      }
    }
    total.purchases += result.purchases;
    total.claims += result.dailyClaims;
    total.grants += result.rewardedGrants + result.gemLevelGrants;

    if (verbose) {
      int missed = 0;
      std::vector<std::string> reached;
      for (const Json& e : trace) {
        std::string event = e.value("event", "");
        if (event == "log" && e.value("text", "").find("no UI element") != std::string::npos) ++missed;
        if (event == "scene") reached.push_back(e.value("name", ""));
        if (event == "GameStateChanged") reached.push_back(e.value("new", ""));
        if (event == "pref") reached.push_back(e.value("key", ""));
      }
      std::cout << describeSession(s) << "\n  " << s.script.size() << " inputs, " << missed
                << " clicks on nothing shown;";
      for (const std::string& x : reached) std::cout << " " << x;
      std::cout << "\n";
    }

    if (!violations.empty()) {
      gDeathNoted = true;
      std::cout << std::flush;
      std::cerr << "\nsoak: FAILED: " << header;
      for (const std::string& v : violations) std::cerr << "soak: violated: " << v << "\n";
      std::cerr << replay << "soak: input script (" << input.string() << "):\n" << scriptText;
      std::cerr << "soak: the session's folders are kept in " << work.string() << "\n";
      return 1;
    }
  }
  gDeathNoted = true;
  std::cout << "soak: " << total.sessions << " sessions, " << total.attempts << " attempts, " << total.inputs
            << " inputs, " << total.checks << " checks in " << std::fixed << std::setprecision(1) << elapsed()
            << " s (seed " << seed << "); reached: " << total.scenes << " scene loads, " << total.solved
            << " levels solved, " << total.purchases << " purchases, " << total.claims << " daily claims, "
            << total.grants << " other gem grants" << std::endl;
  if (verbose)
    for (const auto& [text, n] : logged) std::cout << "  " << n << " x " << text << "\n";
  if (!keep) fs::remove_all(work, ec);
  return 0;
}

}  // namespace

// What the driver throws (a parse of its own options, a full disk) is one line, not an abort
// that reads like a finding.
int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "soak: " << e.what() << '\n';
    return 2;
  }
}
