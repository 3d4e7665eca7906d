/*
 * Feeds level file texts to checkLevelFile and compares the faults it returns, in order, with a
 * table of places, level numbers and parts of messages. Another test fixes how a fault is worded
 * on one line. The last one checks the shipped level file, so a bad edit to that resource fails
 * here with its faults listed.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game/Gameplay/LevelCheck.h"
#include "tests/gameplay/LevelFileGenerator.h"

namespace game {
namespace {

std::string rec(int level) { return testing::generateLevelRecord(level, 2); }

std::string describeAll(const std::vector<LevelFault>& faults) {
  std::string s;
  for (const LevelFault& f : faults) s += f.describe() + "\n";
  return s;
}

TEST(LevelCheck, ReportsEachProblemWithItsPosition) {
  struct Expected {
    // The record's place counted from 1; 0 stands for the file as a whole.
    std::size_t position;
    // Absent for faults of the whole file, for text after the last semicolon and where no level
    // number could be read.
    std::optional<int> level;
    const char* text;
  };
  struct Case {
    std::string text;
    std::vector<Expected> faults;
  };
  // A record's number must equal its place. An empty piece takes up a place too: in the text with
  // ";;" level 3 is third, where it belongs, so only the empty piece is reported.
  const Case cases[] = {
      {rec(1) + ";" + rec(2) + ";\n", {}},
      {"", {{0, std::nullopt, "empty"}}},
      {" \n\t", {{0, std::nullopt, "empty"}}},
      {rec(1) + ";" + rec(2), {{2, std::nullopt, "text after the last \";\""}}},
      {rec(1) + ";" + rec(3) + ";", {{2, 3, "must be level 2"}}},
      {rec(1) + ";" + rec(1) + ";", {{2, 1, "must be level 2"}}},
      {rec(1) + ";;" + rec(3) + ";", {{2, std::nullopt, "not valid JSON"}}},
      {R"({"levelNumber":"1"};)", {{1, std::nullopt, "\"levelNumber\" is not an integer"}}},
      {R"({"levelNumber":1,"bulletTimeShoots":true};)", {{1, 1, "\"bulletTimeShoots\" is not an integer"}}},
      {R"({"listClockData":[]};)", {{1, std::nullopt, "no levelNumber"}}},
      {R"({"levelNumber":1,"listClockData":[{"scale":{"x":1,"y":1}},{"scale":{"x":0,"y":1}}]};)",
       {{1, 1, "listClockData[1]: scale is 0 on x; skipped"}}},
  };
  for (const Case& c : cases) {
    std::vector<LevelFault> faults = checkLevelFile(c.text);
    std::string label = c.text.substr(0, 80) + "\n" + describeAll(faults);
    ASSERT_EQ(faults.size(), c.faults.size()) << label;
    for (std::size_t i = 0; i < faults.size(); ++i) {
      EXPECT_EQ(faults[i].position, c.faults[i].position) << label;
      EXPECT_EQ(faults[i].levelNumber, c.faults[i].level) << label;
      EXPECT_NE(faults[i].message.find(c.faults[i].text), std::string::npos) << label;
    }
  }
}

TEST(LevelCheck, DescribesAFaultOnOneLine) {
  EXPECT_EQ((LevelFault{3, 3, "field \"levelNumber\" is not an integer"}).describe(),
            "record 3 (level 3): field \"levelNumber\" is not an integer");
  EXPECT_EQ((LevelFault{0, std::nullopt, "empty: it holds no records"}).describe(),
            "level file: empty: it holds no records");
  // Two broken records, one a control byte and the other starting with a byte that is not valid
  // UTF-8: neither may put a line break into the description.
  for (const LevelFault& f : checkLevelFile(std::string("\x01;\xff{;", 5)))
    EXPECT_EQ(f.describe().find('\n'), std::string::npos) << f.describe();
}

TEST(LevelCheck, TheShippedFileIsClean) {
  std::ifstream in(VX_SOURCE_DIR "/resources/LevelsData.txt", std::ios::binary);
  ASSERT_TRUE(in);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(describeAll(checkLevelFile(text.str())), "");
}

}  // namespace
}  // namespace game
