/*
 * Turns trace events, log messages and the scene's objects into JSON with rounded numbers. Events
 * and log messages share one path: write() sorts out the threads and writeLine() prints. Object
 * dumps are only built here; the caller hands them to the writer as an event's fields.
 */
#include "app/TraceFormat.h"

#include <cmath>
#include <ostream>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/Gameplay/ClockController.h"
#include "game/common/LevelData.h"

namespace app {

using Json = nlohmann::ordered_json;

double rounded(double v, int digits) {
  // JSON has no infinity or NaN. The last step turns minus zero into zero: -0.0004 at 3 digits
  // rounds to -0 and would print as "-0.0".
  if (!std::isfinite(v)) return 0;
  double k = std::pow(10.0, digits);
  double r = std::round(v * k) / k;
  return r == 0 ? 0.0 : r;
}

void TraceWriter::write(std::string_view event, const engine::TraceFields& fields) {
  std::vector<std::pair<std::string, engine::TraceFields>> waiting;
  {
    // Other threads only queue their events. The owner takes the queue under the lock, prints it
    // outside, then prints its own event, so just one thread touches the stream and the clock. A
    // queued event therefore carries the time at which it is printed.
    std::lock_guard lock(waitingMutex_);
    if (std::this_thread::get_id() != owner_) {
      waiting_.emplace_back(event, fields);
      return;
    }
    waiting.swap(waiting_);
  }
  for (const auto& [e, f] : waiting) writeLine(e, f);
  writeLine(event, fields);
}

void TraceWriter::writeLine(std::string_view event, const engine::TraceFields& fields) {
  Json line = Json::object();
  line["t"] = rounded(clock_(), 3);
  line["event"] = event;
  if (fields.is_object())
    for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
  out_ << line.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
}

void TraceWriter::log(engine::LogLevel level, std::string_view text) {
  write("log", Json{{"level", engine::logLevelName(level)}, {"text", std::string(text)}});
}

namespace {

void dumpOne(const engine::GameObject& go, Json& out) {
  const engine::Transform& t = go.transform();
  engine::Vec3 p = t.position();
  engine::Vec3 s = t.localScale();
  Json o = Json::object();
  o["name"] = go.name();
  o["tag"] = go.tag();
  o["active"] = go.activeInHierarchy();
  o["position"] = Json::array({rounded(p.x, 4), rounded(p.y, 4)});
  double angle = rounded(t.rotation().zAngle(), 3);
  // Rounding can turn -179.9996 into -180, the same direction as 180, so that angle is always
  // written one way.
  o["angle"] = angle <= -180 ? 180.0 : angle;
  o["scale"] = Json::array({rounded(s.x, 4), rounded(s.y, 4), rounded(s.z, 4)});
  if (auto* clock = go.getComponent<game::ClockController>()) {
    o["clockType"] = static_cast<int>(clock->clockType);
    o["isShootingClock"] = clock->isShootingClock;
  }
  if (const engine::Transform* parent = t.parent()) o["parent"] = parent->gameObject().name();
  out.push_back(std::move(o));
  // Children follow their parent depth first in one flat array; the "parent" name is what records
  // the tree.
  for (const engine::Transform* c : t.children()) dumpOne(c->gameObject(), out);
}

}  // namespace

engine::TraceFields dumpObjects(const engine::SceneManager& scenes) {
  Json objects = Json::array();
  std::vector<engine::GameObject*> roots;
  scenes.forEachScene([&](engine::Scene& s) { s.roots(roots); });
  for (engine::GameObject* r : roots) dumpOne(*r, objects);
  return objects;
}

}  // namespace app
