/*
 * Checks that each analytics event becomes one JSON line in a file and one trace event, and that
 * trouble on one path does not stop the other. The fixture gives every test its own folder path
 * and collects the traced text, while fileLines() reads the file back from disk. Tests that
 * compare whole lines must fix the wall clock first, since the file line carries a time and the
 * trace event does not.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/analytics/Analytics.h"
#include "engine/core/Trace.h"
#include "tests/core/LogCapture.h"

using namespace engine;
using engine::testing::LogCapture;
namespace fs = std::filesystem;

namespace {

// The folder is only named and cleared here, not created, so a test can tell whether Analytics
// made it.
struct AnalyticsTest : ::testing::Test {
  fs::path dir;
  Trace trace;
  std::vector<std::string> traced;  // "event fields" as the headless printer would see them

  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Process id and test name keep tests that run at the same time out of each other's folder.
    dir = fs::temp_directory_path() / ("vx_analytics_" + std::to_string(getpid()) + "_" + info->name());
    fs::remove_all(dir);
    trace.setListener([this](std::string_view event, const TraceFields& fields) {
      traced.push_back(std::string(event) + " " + fields.dump());
    });
  }
  void TearDown() override { fs::remove_all(dir); }

  // Opens the file anew on each call, so it sees only what has really left the writer's buffer. A
  // file that can't be opened gives an empty list.
  std::vector<std::string> fileLines() const {
    std::ifstream in(dir / Analytics::kFileName);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  static void fixClock(Analytics& a) {
    a.setWallClock([] { return std::chrono::system_clock::time_point(std::chrono::milliseconds(1767268800250)); });
  }
};

}  // namespace

TEST_F(AnalyticsTest, EventsBecomeFileLinesWithTimeAndTraceEventsWithout) {
  {
    // The scope ends this writer before a second one opens the same file below.
    Analytics a(dir, &trace);
    fixClock(a);
    EXPECT_TRUE(a.writingFile());
    a.CustomEvent("LevelLoaded_1", {{"levelId", AnalyticsValue{1}}});
    a.CustomEvent("LevelCompleted_12", {{"levelId", AnalyticsValue{12}}, {"completeTime", AnalyticsValue{41.25}}});
    // A repeated parameter name keeps its last value: the output has "again" and no "gif".
    a.CustomEvent("Shared", {{"via", AnalyticsValue{"gif"}}, {"via", AnalyticsValue{"again"}}});
    EXPECT_EQ(fileLines().size(), 3u) << "each line is flushed as it is written";
  }
  // Time is the last member, so a file line is the traced JSON with its closing brace replaced by
  // this text.
  const std::string time = R"(,"time":"2026-01-01T12:00:00.250Z"})";
  EXPECT_EQ(fileLines(), (std::vector<std::string>{
                             R"({"name":"LevelLoaded_1","params":{"levelId":1})" + time,
                             R"({"name":"LevelCompleted_12","params":{"levelId":12,"completeTime":41.25})" + time,
                             R"({"name":"Shared","params":{"via":"again"})" + time,
                         }));
  EXPECT_EQ(traced, (std::vector<std::string>{
                        R"(analytics {"name":"LevelLoaded_1","params":{"levelId":1}})",
                        R"(analytics {"name":"LevelCompleted_12","params":{"levelId":12,"completeTime":41.25}})",
                        R"(analytics {"name":"Shared","params":{"via":"again"}})",
                    }));

  Analytics later(dir, nullptr);
  later.CustomEvent("LevelFailed_3", {{"levelId", AnalyticsValue{3}}});
  ASSERT_EQ(fileLines().size(), 4u) << "a new run appends";
  // This writer runs on the real clock, so only the text up to the time value is compared; rfind
  // from position 0 means "starts with".
  EXPECT_EQ(fileLines()[3].rfind(R"({"name":"LevelFailed_3","params":{"levelId":3},"time":")", 0), 0u);
}

TEST_F(AnalyticsTest, EmptyDataDirWritesNoFileButStillTraces) {
  Analytics a({}, &trace);
  EXPECT_FALSE(a.writingFile());
  a.CustomEvent("LevelLoaded_2", {{"levelId", AnalyticsValue{2}}});
  EXPECT_EQ(traced, (std::vector<std::string>{R"(analytics {"name":"LevelLoaded_2","params":{"levelId":2}})"}));
  EXPECT_FALSE(fs::exists(dir));
}

TEST_F(AnalyticsTest, OddValuesAreWrittenSafely) {
  LogCapture log;
  Analytics a(dir, &trace);
  // Neither \xff nor a lone \xc3 is valid UTF-8, so each becomes U+FFFD (bytes EF BF BD). JSON has
  // no NaN, so that value becomes null.
  a.CustomEvent("Bad\xff", {{"t", AnalyticsValue{std::nan("")}}, {"s", AnalyticsValue{"\xc3"}}});
  // An event without a name reaches neither the trace nor the file.
  a.CustomEvent("", {});
  ASSERT_EQ(traced.size(), 1u);
  EXPECT_EQ(traced[0], "analytics {\"name\":\"Bad\xEF\xBF\xBD\",\"params\":{\"t\":null,\"s\":\"\xEF\xBF\xBD\"}}");
  EXPECT_EQ(fileLines().size(), 1u);
  EXPECT_EQ(log.warnings.size(), 1u) << "the nameless event";
}

TEST_F(AnalyticsTest, FileTroubleIsLoggedOnceAndEventsKeepFlowing) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> prepare;
  };
  const Case cases[] = {
      {"data dir is a file",
       [](const fs::path& d) {
         fs::create_directories(d.parent_path());
         std::ofstream(d) << "x";
       }},
      {"disk full",
       [](const fs::path& d) {
         fs::create_directories(d);
         // On Linux /dev/full opens normally and fails every write with "no space", so this error
         // shows up only once an event is written.
         fs::create_symlink("/dev/full", d / Analytics::kFileName);
       }},
  };
  for (const Case& c : cases) {
    // Also clears the plain file that the first case leaves at this path.
    fs::remove_all(dir);
    c.prepare(dir);
    traced.clear();
    // Must exist before Analytics, so that an error logged while opening is counted too.
    LogCapture log;
    Analytics a(dir, &trace);
    for (int i = 0; i < 3; ++i) a.CustomEvent("LevelLoaded_1", {{"levelId", AnalyticsValue{1}}});
    EXPECT_EQ(log.errors.size(), 1u) << c.name;
    EXPECT_FALSE(a.writingFile()) << c.name;
    EXPECT_EQ(traced.size(), 3u) << c.name;
  }
}
