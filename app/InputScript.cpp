#include "app/InputScript.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <istream>
#include <optional>
#include <ostream>

#include <nlohmann/json.hpp>

#include "app/GameRuntime.h"
#include "engine/alerts/NativeAlerts.h"
#include "engine/core/Log.h"
#include "engine/input/DeviceKeys.h"
#include "engine/input/InputRouter.h"
#include "engine/ui/UiSystem.h"
#include "game/common/PlayView.h"

namespace app {

using engine::Vec2;

namespace {

bool readPoint(const nlohmann::json& v, Vec2& out) {
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return false;
  out = {v[0].get<float>(), v[1].get<float>()};
  return std::isfinite(out.x) && std::isfinite(out.y);
}

// Parses the input script; malformed lines are reported with their number and skipped.
}  // namespace

std::vector<ScriptedInput> parseInputScript(std::istream& in, int fps) {
  std::vector<ScriptedInput> result;
  std::string text;
  int lineNo = 0;
  auto bad = [&](const std::string& why) {
    engine::logWarn("input line " + std::to_string(lineNo) + ": " + why + "; skipped");
  };
  while (std::getline(in, text)) {
    ++lineNo;
    if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
      bad("not a JSON object");
      continue;
    }
    if (!j.contains("t") || !j["t"].is_number()) {
      bad("missing number \"t\"");
      continue;
    }
    double t = j["t"].get<double>();
    if (!std::isfinite(t) || t < 0) {
      bad("\"t\" must be a time of 0 or more");
      continue;
    }
    ScriptedInput base;
    base.t = t;
    base.line = lineNo;
    if (j.contains("tap")) {
      Vec2 p;
      if (!readPoint(j["tap"], p)) {
        bad("\"tap\" must be [x, y]");
        continue;
      }
      base.world = p;
      base.kind = ScriptedInput::Kind::Press;
      result.push_back(base);
      base.kind = ScriptedInput::Kind::Release;
      result.push_back(base);
    } else if (j.contains("drag")) {
      const auto& d = j["drag"];
      Vec2 a, b;
      if (!d.is_array() || d.size() != 2 || !readPoint(d[0], a) || !readPoint(d[1], b)) {
        bad("\"drag\" must be [[x0, y0], [x1, y1]]");
        continue;
      }
      double duration = j.contains("duration") && j["duration"].is_number() ? j["duration"].get<double>() : 0.3;
      if (!std::isfinite(duration) || duration < 0 || duration > 60) {
        bad("bad \"duration\"");
        continue;
      }
      base.kind = ScriptedInput::Kind::Press;
      base.world = a;
      result.push_back(base);
      // One move per frame along the way, then the release at the end point.
      int steps = std::max(1, static_cast<int>(std::ceil(duration * fps)));
      for (int i = 1; i <= steps; ++i) {
        ScriptedInput m = base;
        float k = static_cast<float>(i) / static_cast<float>(steps);
        m.kind = ScriptedInput::Kind::Move;
        m.world = a + (b - a) * k;
        m.t = t + duration * k;
        result.push_back(m);
      }
      ScriptedInput r = base;
      r.kind = ScriptedInput::Kind::Release;
      r.world = b;
      r.t = t + duration;
      result.push_back(r);
    } else if (j.contains("key")) {
      if (!j["key"].is_string()) {
        bad("\"key\" must be a text");
        continue;
      }
      base.kind = ScriptedInput::Kind::Key;
      base.text = j["key"].get<std::string>();
      result.push_back(base);
    } else if (j.contains("click")) {
      if (!j["click"].is_string()) {
        bad("\"click\" must be an object name");
        continue;
      }
      base.kind = ScriptedInput::Kind::Click;
      base.text = j["click"].get<std::string>();
      result.push_back(base);
    } else if (j.contains("alert")) {
      if (!j["alert"].is_number_integer() || (j["alert"] != 0 && j["alert"] != 1)) {
        bad("\"alert\" must be 0 or 1");
        continue;
      }
      base.kind = ScriptedInput::Kind::Alert;
      base.button = j["alert"].get<int>();
      result.push_back(base);
    } else {
      bad("no tap, drag, key, click or alert");
    }
  }
  std::stable_sort(result.begin(), result.end(),
                   [](const ScriptedInput& a, const ScriptedInput& b) { return a.t < b.t; });
  return result;
}

std::optional<std::vector<ScriptedInput>> readInputScript(const std::filesystem::path& file, int fps,
                                                          std::ostream& err) {
  std::ifstream in(file);
  if (!in) {
    err << "vantorix: cannot read " << file.string() << '\n';
    return std::nullopt;
  }
  return parseInputScript(in, fps);
}

namespace {

Vec2 worldToScreen(Vec2 w) {
  Vec2 v = game::PlayView::worldToViewport(w);
  return {v.x * 1080.0f, (1.0f - v.y) * 1920.0f};
}

}  // namespace

void deliverInput(GameRuntime& rt, const ScriptedInput& in) {
  engine::InputRouter& input = rt.input();
  switch (in.kind) {
    case ScriptedInput::Kind::Press: input.press(worldToScreen(in.world)); break;
    case ScriptedInput::Kind::Move: input.move(worldToScreen(in.world)); break;
    case ScriptedInput::Kind::Release: input.release(worldToScreen(in.world)); break;
    case ScriptedInput::Kind::Key:
      if (in.text != "back") {
        engine::logWarn("input line " + std::to_string(in.line) + ": no key \"" + in.text + "\"; skipped");
        break;
      }
      rt.keys().release(in.text);
      break;
    case ScriptedInput::Kind::Click: {
      // A tap on the centre of the element, as a finger would do it.
      std::optional<Vec2> centre = rt.ui().elementCentre(in.text);
      if (!centre) {
        engine::logWarn("input line " + std::to_string(in.line) + ": no UI element \"" + in.text +
                        "\" on screen; skipped");
        break;
      }
      input.press(*centre);
      input.release(*centre);
      break;
    }
    case ScriptedInput::Kind::Alert:
      if (!rt.alerts().answer(in.button))
        engine::logWarn("input line " + std::to_string(in.line) + ": alert answer skipped");
      break;
  }
}

}  // namespace app
