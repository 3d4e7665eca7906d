/*
 * Runs the simulator in-process against a private temporary directory and turns its printed output
 * into values a test can query. A Simulator owns that directory; level and input text become files
 * in it, and run hands their paths to runSimulate. The returned SimRun holds the parsed output
 * itself, but its preference readers open the database on disk. They therefore need the Simulator
 * still alive, and after a second run they show the newer values.
 */
#include "SimulateHarness.h"

#include <unistd.h>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/GameRuntime.h"
#include "app/Simulate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/PreferenceStore.h"

namespace vx::testing {

namespace fs = std::filesystem;

std::string levelRecord(int number, const std::vector<Obj>& objects, float starTime, int bulletTimeShoots) {
  Json level = Json::object();
  level["levelNumber"] = number;
  level["getStarTime"] = starTime;
  level["bulletTimeShoots"] = bulletTimeShoots;
  Json list = Json::array();
  for (const Obj& o : objects) {
    engine::Quat q = engine::Quat::fromZ(o.angle);
    list.push_back(Json{{"rotation", {{"x", q.x}, {"y", q.y}, {"z", q.z}, {"w", q.w}}},
                        {"isShootingClock", o.shooting},
                        {"clockType", o.type},
                        {"arrowRoratingDirection", o.dir},
                        {"movementVector", {{"x", o.move.x}, {"y", o.move.y}, {"z", o.move.z}}},
                        {"movementVelocity", 0},
                        {"waitTime", o.wait},
                        {"arrowRotatingSpeed", o.speed},
                        {"position", {{"x", o.pos.x}, {"y", o.pos.y}}},
                        {"scale", {{"x", o.scale}, {"y", o.scale}, {"z", 0}}},
                        {"portals", Json::array()}});
  }
  level["listClockData"] = list;
  return level.dump();
}

std::vector<Json> SimRun::events(const std::string& kind) const {
  std::vector<Json> out;
  // A line without an "event" key reads as the empty kind, so asking for a named kind skips it.
  for (const Json& l : lines)
    if (l.value("event", "") == kind) out.push_back(l);
  return out;
}

int SimRun::soundCount(const std::string& cue) const {
  int n = 0;
  for (const Json& l : events("sound")) n += l.value("cue", "") == cue;
  return n;
}

bool SimRun::hasSound(const std::string& cue) const { return soundCount(cue) > 0; }

std::vector<std::string> SimRun::states() const {
  std::vector<std::string> out;
  for (const Json& l : events("GameStateChanged"))
    out.push_back(l["old"].get<std::string>() + ">" + l["new"].get<std::string>());
  return out;
}

std::vector<std::string> SimRun::scenes() const {
  std::vector<std::string> out;
  for (const Json& l : events("scene")) out.push_back(l["name"]);
  return out;
}

std::string SimRun::prefString(const std::string& key) const {
  // Opened afresh on each call, so the value comes from disk and not from the finished run's
  // memory.
  engine::PreferenceStore prefs(dataDir / "prefs.db");
  return prefs.getString(key, "<absent>");
}

int SimRun::prefInt(const std::string& key, int fallback) const {
  engine::PreferenceStore prefs(dataDir / "prefs.db");
  return prefs.getInt(key, fallback);
}

Simulator::Simulator() {
  static std::atomic<int> counter{0};
  // The process id separates test processes running side by side, the counter the simulators
  // within one process. Leftovers under a reused id are removed next, so each test starts without
  // stored preferences.
  dir_ = fs::temp_directory_path() / ("vx-sim-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  fs::remove_all(dir_);
  fs::create_directories(dir_ / "data");
  common.dataDir = dir_ / "data";
}

Simulator::~Simulator() {
  // The error_code overload keeps a failed cleanup from throwing out of the destructor, which
  // would end the whole test process.
  std::error_code ec;
  fs::remove_all(dir_, ec);
}

void Simulator::setLevels(const std::vector<std::string>& records) {
  std::string text;
  // The separator also follows the last record: "a" and "b" give "a;b;".
  for (const auto& r : records) text += r + ";";
  setLevelsText(text);
}

void Simulator::setLevelsText(const std::string& text) {
  fs::path file = dir_ / "levels.txt";
  std::ofstream(file, std::ios::binary) << text;
  common.levelsFile = file;
}

SimRun Simulator::run(app::SimulateOptions options, const std::vector<std::string>& input) {
  // The stream closes with this block, so the input is fully on disk before the run reads it.
  // Options is a copy, so the path does not carry over to the next run, whereas changes to common
  // do.
  if (!input.empty()) {
    fs::path file = dir_ / "input.jsonl";
    std::ofstream out(file);
    for (const auto& line : input) out << line << "\n";
    options.inputFile = file;
  }
  std::ostringstream out, err;
  std::string state;
  // Called from within runSimulate, while the runtime and its objects still exist; only the text
  // outlives them.
  auto atEnd = [&state](app::GameRuntime& rt) {
    rt.scenes().forEachScene([&state](engine::Scene& scene) {
      scene.forEachObject([&state](engine::GameObject& o) {
        const engine::Transform& t = o.transform();
        engine::Vec3 p = t.position(), s = t.localScale();
        engine::Quat q = t.rotation();
        char line[512];
        // %a loses no bits (0.5 prints as 0x1p-1), so equal text means equal values. The name is
        // added outside the fixed buffer, so its length cannot cut the numbers short.
        std::snprintf(line, sizeof line, " %a %a %a  %a %a %a %a  %a %a %a\n", p.x, p.y, p.z, q.x, q.y, q.z, q.w, s.x,
                      s.y, s.z);
        state += o.name() + line;
      });
    });
  };
  SimRun r;
  r.exitCode = app::runSimulate(common, options, out, err, atEnd);
  r.errors = err.str();
  std::cerr << r.errors;  // a run refused by simulate's own checks says why in the test log
  r.raw = out.str();
  r.finalState = std::move(state);
  r.dataDir = common.dataDir;
  // Each printed line must be JSON, as parse throws on anything else. With no output, lines stays
  // empty and summary() must not be called.
  std::istringstream in(r.raw);
  std::string line;
  while (std::getline(in, line)) r.lines.push_back(Json::parse(line));
  return r;
}

std::string tap(double t, engine::Vec2 at) { return Json{{"t", t}, {"tap", {at.x, at.y}}}.dump(); }

}  // namespace vx::testing
