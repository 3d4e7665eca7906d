#pragma once
// Custom events: a name and a few typed parameters ("LevelCompleted_7", levelId 7,
// completeTime 41.3). Each event is appended as one JSON line to analytics.jsonl in the
// data dir, flushed at once so a crash loses nothing, with the wall-clock time last:
//   {"name":"LevelLoaded_1","params":{"levelId":1},"time":"2026-01-01T12:00:00.250Z"}
// and sent to the trace as "analytics" with name and params only, so headless runs stay
// identical from one day to the next. File trouble is logged once; events still reach
// the trace.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class Trace;

using AnalyticsValue = std::variant<int64_t, double, std::string>;

struct AnalyticsParam {
  std::string name;
  AnalyticsValue value;
};

class Analytics {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";
  using WallClock = std::function<std::chrono::system_clock::time_point()>;

  // An empty dataDir writes no file. `trace` may be null; it must outlive this object.
  explicit Analytics(const std::filesystem::path& dataDir, Trace* trace = nullptr);

  void setTrace(Trace* trace) { trace_ = trace; }
  // For tests: the clock that stamps file lines.
  void setWallClock(WallClock clock) { clock_ = std::move(clock); }

  // Parameters keep their order; a repeated name keeps its first place and last value.
  void CustomEvent(std::string_view name, const std::vector<AnalyticsParam>& params = {});

  bool writingFile() const { return file_.is_open(); }
  const std::filesystem::path& filePath() const { return path_; }

 private:
  void fileFailed(const std::string& what);

  std::filesystem::path path_;
  std::ofstream file_;
  Trace* trace_;
  WallClock clock_;
};

}  // namespace engine
