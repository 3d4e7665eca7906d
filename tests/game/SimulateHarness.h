#pragma once
// Whole attempts through the same runner `vantorix simulate` uses: a level fixture, a few
// scripted inputs, then the printed events and the stored preferences are examined.

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Options.h"
#include "engine/core/Math.h"

namespace vx::testing {

using Json = nlohmann::ordered_json;

// One placed object of a level fixture.
struct Obj {
  int type = 0;
  engine::Vec2 pos;
  float angle = 0;  // degrees about z
  bool shooting = false;
  float speed = 10000;  // arrowRotatingSpeed: seconds per turn (huge: standing still)
  int dir = 0;
  float scale = 1;
  engine::Vec3 move{};
  float wait = 0;
};

std::string levelRecord(int number, const std::vector<Obj>& objects, float starTime = 30, int bulletTimeShoots = 6);

struct SimRun {
  std::vector<Json> lines;
  std::string raw;
  int exitCode = 0;
  std::string errors;  // what simulate wrote to stderr
  // Every object after the last frame, one line each: name, then position, rotation and
  // scale as exact hexadecimal floats (the trace rounds them).
  std::string finalState;
  std::filesystem::path dataDir;

  // Events of one kind, in order.
  std::vector<Json> events(const std::string& kind) const;
  bool hasSound(const std::string& cue) const;
  int soundCount(const std::string& cue) const;
  std::vector<std::string> states() const;  // "Old>New" of each GameStateChanged
  std::vector<std::string> scenes() const;  // the names of the scene loads, the first one too
  const Json& summary() const { return lines.back(); }
  // Values read back from the stored preferences after the run.
  std::string prefString(const std::string& key) const;
  int prefInt(const std::string& key, int fallback = -1) const;
};

class Simulator {
 public:
  Simulator();
  ~Simulator();

  // The level file of the next runs: the records, each followed by ";".
  void setLevels(const std::vector<std::string>& records);
  void setLevelsText(const std::string& text);
  // Input lines, as JSON objects.
  SimRun run(app::SimulateOptions options, const std::vector<std::string>& input = {});

  const std::filesystem::path& dir() const { return dir_; }
  app::CommonOptions common;

 private:
  std::filesystem::path dir_;
};

std::string tap(double t, engine::Vec2 at);

}  // namespace vx::testing
