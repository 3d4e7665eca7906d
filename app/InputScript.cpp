/*
 * Reads a script file into timed inputs and plays them into a running game. readInputScript
 * accepts a script only as a whole and leaves the parsing to parseInputScript; a run loop then
 * calls deliverInput as each input falls due. World positions become screen positions, and clicks
 * look up their element, only at delivery, so both follow the game's state at that moment.
 */
#include "app/InputScript.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>

#include <nlohmann/json.hpp>

#include "app/GameRuntime.h"
#include "engine/alerts/NativeAlerts.h"
#include "engine/core/Log.h"
#include "engine/input/DeviceKeys.h"
#include "engine/input/InputRouter.h"
#include "engine/resources/FileRead.h"
#include "engine/ui/UiSystem.h"
#include "game/common/PlayView.h"

namespace app {

namespace fs = std::filesystem;
using engine::Vec2;

std::optional<std::vector<ScriptedInput>> readInputScript(const fs::path& file, int fps, std::ostream& err) {
  engine::FileText read = engine::readFileCapped(file, kMaxInputScriptBytes);
  if (!read.text) {
    err << "vantorix: cannot read the input script " << file.string() << ": " << read.error << '\n';
    return std::nullopt;
  }
  ParsedInputScript parsed = parseInputScript(*read.text, fps);
  if (!parsed.problems.empty()) {
    err << "vantorix: " << describeProblems(file, parsed.problems) << '\n';
    return std::nullopt;
  }
  return std::move(parsed.inputs);
}

namespace {

// The y axis is flipped between viewport and screen, which is 1080 by 1920 here: viewport (0.5,
// 0.25) becomes (540, 1440).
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
      // The parser lets only "back" through, so this catches inputs built in some other way.
      if (in.text != "back") {
        engine::logWarn("input line " + std::to_string(in.line) + ": no key \"" + in.text + "\"; skipped");
        break;
      }
      rt.keys().release(in.text);
      break;
    case ScriptedInput::Kind::Click: {
      // A tap on the centre of the element, as a finger would do it.
      std::optional<Vec2> centre = rt.ui().elementCentre(in.text);
      // The centre goes to the router as it is, without worldToScreen. An element missing at this
      // moment costs a warning and the run goes on.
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
