// The parsing half of InputScript: text in, inputs and problems out, nothing else touched,
// so the fuzz target can call it on its own.

#include <algorithm>
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "app/InputScript.h"

namespace app {

namespace fs = std::filesystem;
using engine::Vec2;

namespace {

bool readPoint(const nlohmann::json& v, Vec2& out) {
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return false;
  // Narrowed to float before the check: a number that fits a double, such as 1e300, can become
  // infinite as a float and is then refused.
  out = {v[0].get<float>(), v[1].get<float>()};
  return std::isfinite(out.x) && std::isfinite(out.y);
}

// parseInputScript compares a line's reason with this text to know when to stop, so no other
// reason may read the same.
const std::string kTooMany =
    "more than " + std::to_string(kMaxScriptedInputs) + " inputs (a drag is one a frame); the script stops here";

// The inputs of one line, or why it cannot be used.
std::string parseLine(const std::string& text, int lineNo, int fps, std::vector<ScriptedInput>& result) {
  // With exceptions turned off, bad JSON gives a discarded value, which the next line turns into a
  // reason instead of a throw.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return "not a JSON object";
  if (!j.contains("t") || !j["t"].is_number()) return "missing number \"t\"";
  double t = j["t"].get<double>();
  if (!std::isfinite(t) || t < 0) return "\"t\" must be a time of 0 or more";
  ScriptedInput base;
  base.t = t;
  base.line = lineNo;
  // Each branch asks this before its first push, so a line adds all of its inputs or none. Filling
  // the list to exactly kMaxScriptedInputs is allowed.
  auto full = [&](std::size_t adding) { return result.size() + adding > kMaxScriptedInputs; };
  // The first key found in the order tap, drag, key, click, alert decides what the line does; the
  // others are then ignored.
  if (j.contains("tap")) {
    if (full(2)) return kTooMany;
    Vec2 p;
    if (!readPoint(j["tap"], p)) return "\"tap\" must be [x, y]";
    base.world = p;
    base.kind = ScriptedInput::Kind::Press;
    result.push_back(base);
    // Press and release share one time, so their order rests on the order of these pushes and on
    // the stable sort later.
    base.kind = ScriptedInput::Kind::Release;
    result.push_back(base);
  } else if (j.contains("drag")) {
    const auto& d = j["drag"];
    Vec2 a, b;
    if (!d.is_array() || d.size() != 2 || !readPoint(d[0], a) || !readPoint(d[1], b))
      return "\"drag\" must be [[x0, y0], [x1, y1]]";
    if (j.contains("duration") && !j["duration"].is_number()) return "\"duration\" must be a number";
    double duration = j.contains("duration") ? j["duration"].get<double>() : 0.3;
    if (!std::isfinite(duration) || duration < 0 || duration > 60) return "\"duration\" must be 0 to 60 seconds";
    // One move per frame along the way, then the release at the end point.
    int steps = std::max(1, static_cast<int>(std::ceil(duration * fps)));
    // At 60 fps the default 0.3 s gives 18 steps, so 20 inputs with the press and release. A
    // duration of 0 still gives one move.
    if (full(static_cast<std::size_t>(steps) + 2)) return kTooMany;
    base.kind = ScriptedInput::Kind::Press;
    base.world = a;
    result.push_back(base);
    for (int i = 1; i <= steps; ++i) {
      ScriptedInput m = base;
      float k = static_cast<float>(i) / static_cast<float>(steps);
      m.kind = ScriptedInput::Kind::Move;
      m.world = a + (b - a) * k;
      // k is exactly 1 at the last step, so the last move has the same time as the release and
      // stays before it by being pushed first.
      m.t = t + duration * k;
      result.push_back(m);
    }
    ScriptedInput r = base;
    r.kind = ScriptedInput::Kind::Release;
    // Takes b itself, since a + (b - a) * k can round to a slightly different point.
    r.world = b;
    r.t = t + duration;
    result.push_back(r);
  } else if (j.contains("key")) {
    // The back key is the only one a phone has.
    if (!j["key"].is_string() || j["key"] != "back") return "\"key\" must be \"back\"";
    if (full(1)) return kTooMany;
    base.kind = ScriptedInput::Kind::Key;
    base.text = j["key"].get<std::string>();
    result.push_back(base);
  } else if (j.contains("click")) {
    if (!j["click"].is_string() || j["click"].get_ref<const std::string&>().empty())
      return "\"click\" must be an object name";
    if (full(1)) return kTooMany;
    base.kind = ScriptedInput::Kind::Click;
    base.text = j["click"].get<std::string>();
    result.push_back(base);
  } else if (j.contains("alert")) {
    // The type check comes first because 1.0 compares equal to 1 and would otherwise pass.
    if (!j["alert"].is_number_integer() || (j["alert"] != 0 && j["alert"] != 1)) return "\"alert\" must be 0 or 1";
    if (full(1)) return kTooMany;
    base.kind = ScriptedInput::Kind::Alert;
    base.button = j["alert"].get<int>();
    result.push_back(base);
  } else {
    return "no tap, drag, key, click or alert";
  }
  return {};
}

}  // namespace

ParsedInputScript parseInputScript(std::string_view text, int fps) {
  ParsedInputScript parsed;
  std::vector<ScriptedInput>& result = parsed.inputs;
  int lineNo = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    // Without a final newline find returns npos, and min turns that into the end of the text, so
    // the last line is still read.
    std::size_t end = std::min(text.find('\n', pos), text.size());
    std::string line(text.substr(pos, end - pos));
    pos = end + 1;
    // Counted before blank lines are skipped, so reported numbers match those in a text editor.
    ++lineNo;
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    std::string why = parseLine(line, lineNo, fps, result);
    if (why.empty()) continue;
    // Must be compared before why is moved into the problem list. Any other problem lets parsing
    // go on, so that one pass finds them all.
    const bool stop = why == kTooMany;
    parsed.problems.push_back({lineNo, std::move(why)});
    if (stop) break;
  }
  // Lines may stand in any order and drags may overlap other inputs, while delivery walks the list
  // once by time. Stability keeps inputs of equal time in script order, so a tap's press stays
  // ahead of its release.
  std::stable_sort(result.begin(), result.end(),
                   [](const ScriptedInput& a, const ScriptedInput& b) { return a.t < b.t; });
  return parsed;
}

// Needs at least one problem, which readInputScript checks before calling.
std::string describeProblems(const fs::path& file, const std::vector<InputProblem>& problems) {
  std::string text = "input script " + file.string() + ": cannot use line ";
  if (problems.size() == 1) return text + std::to_string(problems[0].line) + ": " + problems[0].why;
  // Every line number (up to a screenful), so all can be fixed at once; reasons for the
  // first few only, to keep it one readable line.
  constexpr std::size_t kNumbers = 20, kReasons = 3;
  // The text ends in "line " here, so inserting before its last character makes it "lines ".
  text.insert(text.size() - 1, "s");
  for (std::size_t i = 0; i < problems.size() && i < kNumbers; ++i)
    text += (i == 0 ? "" : ", ") + std::to_string(problems[i].line);
  // With 25 problems, 20 numbers are listed, then " and 5 more"; three reasons follow, closed by
  // "; ...)".
  if (problems.size() > kNumbers) text += " and " + std::to_string(problems.size() - kNumbers) + " more";
  text += " (";
  for (std::size_t i = 0; i < problems.size() && i < kReasons; ++i)
    text += (i == 0 ? "" : "; ") + ("line " + std::to_string(problems[i].line) + ": " + problems[i].why);
  return text + (problems.size() > kReasons ? "; ...)" : ")");
}

}  // namespace app
