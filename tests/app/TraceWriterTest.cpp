// simulate's lines while workers log: only the thread that made the writer writes, so no
// line is ever cut into by another, and a worker's lines come out, in order and stamped
// with that thread's clock, just before its next line.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/TraceFormat.h"

namespace {

std::vector<nlohmann::ordered_json> parseLines(const std::string& text) {
  std::istringstream lines(text);
  std::vector<nlohmann::ordered_json> parsed;
  for (std::string line; std::getline(lines, line);) parsed.push_back(nlohmann::ordered_json::parse(line));
  return parsed;
}

}  // namespace

TEST(TraceWriter, AWorkersLinesWaitForTheWritersNextLine) {
  std::ostringstream out;
  double now = 1.25;
  app::TraceWriter writer(out, [&] { return now; });
  std::thread([&] {
    writer.log(engine::LogLevel::Info, "uploading");
    writer.log(engine::LogLevel::Warn, "trying once more");
  }).join();
  EXPECT_EQ(out.str(), "") << "the worker wrote nothing itself";

  now = 1.5;
  writer.write("gif", nlohmann::ordered_json{{"what", "failed"}});
  const auto lines = parseLines(out.str());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["text"], "uploading");
  EXPECT_EQ(lines[1]["level"], "warn");
  EXPECT_EQ(lines[2]["what"], "failed");
  for (const auto& line : lines) EXPECT_EQ(line["t"], 1.5) << "stamped by the writer's own clock";
}

TEST(TraceWriter, LinesFromBusyWorkersAreNeverCutIntoOrLost) {
  std::ostringstream out;
  double now = 0;
  app::TraceWriter writer(out, [&] { return now; });
  constexpr int kEach = 300;
  auto work = [&](const std::string& name) {
    for (int i = 0; i < kEach; ++i) writer.log(engine::LogLevel::Info, name + " " + std::to_string(i));
  };
  std::thread a(work, "a"), b(work, "b");
  for (int i = 0; i < kEach; ++i) {
    now = i / 60.0;
    writer.write("frame", nlohmann::ordered_json{{"n", i}});
  }
  a.join();
  b.join();
  writer.write("summary", nlohmann::ordered_json::object());

  const auto lines = parseLines(out.str());  // throws on a line that was cut into
  ASSERT_EQ(lines.size(), 3u * kEach + 1);
  EXPECT_EQ(lines.back()["event"], "summary");
  int nextA = 0, nextB = 0;
  for (const auto& line : lines) {
    if (line["event"] != "log") continue;
    const std::string text = line["text"];
    int& next = text[0] == 'a' ? nextA : nextB;
    EXPECT_EQ(text.substr(2), std::to_string(next++)) << "each worker's lines keep their order";
  }
  EXPECT_EQ(nextA, kEach);
  EXPECT_EQ(nextB, kEach);
}
