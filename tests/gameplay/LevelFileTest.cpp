/*
 * Exercises LevelFile, which cuts a text at its semicolons and parses records only when a level is
 * looked up. The tests build small texts, look a level up and compare the returned LevelData,
 * while a LogCapture made beforehand collects what the loader logs. Two kinds of trouble are kept
 * apart: a broken record ends the lookup with an error, whereas an unsafe object or star time
 * costs only itself and a warning. The last tests read a generated file, a missing one and the
 * shipped one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/Gameplay/LevelFile.h"
#include "tests/core/LogCapture.h"
#include "tests/gameplay/LevelFileGenerator.h"

namespace game {
namespace {

using engine::testing::LogCapture;

// A record with one plain clock, distinguishable by its star time.
std::string record(int level, float starTime = 10) {
  // std::to_string writes 5 as 5.000000, which is still a JSON number. The scale is spelt out
  // because a clock with scale 0 on x or y would be skipped.
  return "{\"levelNumber\":" + std::to_string(level) + ",\"getStarTime\":" + std::to_string(starTime) +
         ",\"listClockData\":[{\"position\":{\"x\":0,\"y\":-3},\"scale\":{\"x\":1,\"y\":1,\"z\":1}}]}";
}

// A text with n semicolons has n + 1 pieces, empty ones included, and the last piece never counts
// as a level: "a;;b;" has four pieces and three levels, "a" has one piece and none.
TEST(LevelFile, SplitsAtEverySemicolon) {
  struct Case {
    const char* text;
    std::size_t pieces;
  };
  const Case cases[] = {{"", 1}, {"a", 1}, {"a;", 2}, {"a;b;", 3}, {"a;b", 2}, {";;", 3}, {"a;;b;", 4}};
  for (const Case& c : cases) {
    LevelFile file = LevelFile::fromText(c.text);
    EXPECT_EQ(file.pieceCount(), c.pieces) << '"' << c.text << '"';
    EXPECT_EQ(file.levelCount(), static_cast<int>(c.pieces) - 1) << '"' << c.text << '"';
    EXPECT_FALSE(file.LevelExists(static_cast<int>(c.pieces))) << '"' << c.text << '"';
    // Existence goes by the count alone, as none of these pieces is JSON. With a single piece this
    // asks for level 0, which must not exist.
    EXPECT_EQ(file.LevelExists(static_cast<int>(c.pieces) - 1), c.pieces > 1) << '"' << c.text << '"';
  }
  // The second argument caps the number of pieces, and the last one keeps the rest with its
  // semicolon.
  EXPECT_EQ(splitPieces("a;b;c;d", 3), (std::vector<std::string_view>{"a", "b", "c;d"}));
}

TEST(LevelFile, TwoRecordsGiveThreePiecesAndTheLastIsNeverRead) {
  LogCapture log;
  LevelFile file = LevelFile::fromText(record(1) + ";" + record(2) + ";");
  EXPECT_EQ(file.pieceCount(), 3u);
  EXPECT_TRUE(file.LevelExists(2));
  EXPECT_FALSE(file.LevelExists(3));
  ASSERT_TRUE(file.LoadLevelData(2));
  EXPECT_EQ(LoadLevelData(2, file)->levelNumber, 2);
  EXPECT_FALSE(file.LoadLevelData(3));
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();  // the empty third piece is not parsed
}

// Record 3 is well formed, but no semicolon closes it. It is then the last piece and treated like
// the empty one above: absent, with no line in the log.
TEST(LevelFile, LastRecordWithoutSemicolonCountsAsAbsent) {
  LogCapture log;
  LevelFile file = LevelFile::fromText(record(1) + ";" + record(2) + ";" + record(3));
  EXPECT_EQ(file.pieceCount(), 3u);
  EXPECT_TRUE(file.LevelExists(2));
  EXPECT_FALSE(file.LevelExists(3));
  EXPECT_FALSE(file.LoadLevelData(3));
  EXPECT_TRUE(log.lines.empty());
}

TEST(LevelFile, FirstMatchWinsAndEachLookupIsFresh) {
  // The star times 5 and 9 tell the two records of level 1 apart.
  LevelFile file = LevelFile::fromText(record(1, 5) + ";" + record(2, 7) + ";" + record(1, 9) + ";");
  std::optional<LevelData> first = file.LoadLevelData(1);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->getStarTime, 5);
  // The caller owns what a lookup returns: emptying the clocks and changing the star time here
  // must not show up in the next lookup.
  first->listClockData.clear();
  first->getStarTime = 99;
  std::optional<LevelData> again = file.LoadLevelData(1);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->getStarTime, 5);
  EXPECT_EQ(again->listClockData.size(), 1u);
  EXPECT_EQ(file.LoadLevelData(2)->getStarTime, 7);
}

// The keys stand in another order than in generated records, and an unknown key with a nested
// value sits among them, so reading must go by name and pass over what it does not know.
TEST(LevelFile, ReadsEveryFieldInAnyKeyOrder) {
  const char* text = R"({"listClockData":[{"portals":[{"scale":{"z":1,"y":2,"x":3},"position":{"y":1.5,"x":-1},)"
                     R"("rotation":{"w":1,"z":0,"y":0,"x":0}},{"position":{"x":2,"y":0},"scale":{"x":1,"y":1}}],)"
                     R"("scale":{"z":0,"y":0.8,"x":0.9},"position":{"y":-3,"x":1.25},"arrowRotatingSpeed":3.5,)"
                     R"("waitTime":0.25,"movementVelocity":2,"movementVector":{"z":0,"y":1,"x":-2},)"
                     R"("arrowRoratingDirection":1,"clockType":22,"isShootingClock":true,)"
                     R"("rotation":{"w":0.70710677,"z":0.70710677,"y":0,"x":0},"unknown":[1,{"a":null}]}],)"
                     R"("bulletTimeShoots":3,"getStarTime":12.5,"levelNumber":1};)";
  std::optional<LevelData> level = LevelFile::fromText(text).LoadLevelData(1);
  ASSERT_TRUE(level);
  EXPECT_EQ(level->levelNumber, 1);
  EXPECT_EQ(level->getStarTime, 12.5f);
  EXPECT_EQ(level->bulletTimeShoots, 3);
  ASSERT_EQ(level->listClockData.size(), 1u);
  const ClockData& c = level->listClockData[0];
  // Compared with a tolerance because rotations are normalised on reading, which may change the
  // last bits.
  EXPECT_NEAR(c.rotation.z, 0.70710677f, 1e-6f);
  EXPECT_NEAR(c.rotation.w, 0.70710677f, 1e-6f);
  EXPECT_TRUE(c.isShootingClock);
  EXPECT_EQ(c.clockType, ClockType::PORTAL_ASSEMBLER);
  EXPECT_EQ(c.arrowRoratingDirection, ArrowRotatingDirection::COUNTER_CLOCKWISE);
  EXPECT_EQ(c.movementVector, engine::Vec3(-2, 1, 0));
  EXPECT_EQ(c.movementVelocity, 2);
  EXPECT_EQ(c.waitTime, 0.25f);
  EXPECT_EQ(c.arrowRotatingSpeed, 3.5f);
  EXPECT_EQ(c.position, engine::Vec2(1.25f, -3));
  EXPECT_EQ(c.scale, engine::Vec3(0.9f, 0.8f, 0));  // stored as is; created with z 1
  ASSERT_EQ(c.portals.size(), 2u);
  EXPECT_EQ(c.portals[0].position, engine::Vec2(-1, 1.5f));
  EXPECT_EQ(c.portals[0].scale, engine::Vec3(3, 2, 1));
  // This portal gives no rotation at all, which reads as identity.
  EXPECT_EQ(c.portals[1].rotation, engine::Quat::identity());
}

TEST(LevelFile, AbsentKeysKeepDefaults) {
  std::optional<LevelData> level =
      LevelFile::fromText(R"({"levelNumber":1,"listClockData":[{"scale":{"x":1,"y":1}}]};)").LoadLevelData(1);
  ASSERT_TRUE(level);
  // A level that does not name its bullet-time tries gets 6 of them, not 0.
  EXPECT_EQ(level->bulletTimeShoots, 6);
  EXPECT_EQ(level->getStarTime, 0);
  ASSERT_EQ(level->listClockData.size(), 1u);
  const ClockData& c = level->listClockData[0];
  EXPECT_EQ(c.rotation, engine::Quat::identity());
  EXPECT_FALSE(c.isShootingClock);
  EXPECT_EQ(c.clockType, ClockType::NORMAL);
  EXPECT_EQ(c.arrowRoratingDirection, ArrowRotatingDirection::CLOCKWISE);
  EXPECT_EQ(c.movementVector, engine::Vec3(0, 0, 0));
  EXPECT_EQ(c.position, engine::Vec2(0, 0));
  // The scale in the text has no z; what counts is that the object is created with z 1.
  EXPECT_EQ(createdScale(c.scale), engine::Vec3(1, 1, 1));
  EXPECT_TRUE(c.portals.empty());

  EXPECT_EQ(LevelFile::fromText(R"({"levelNumber":1};)").LoadLevelData(1)->listClockData.size(), 0u);
}

// Generated records use the misspelt key. The correctly spelt one is just an unknown key: its
// value 1 is passed over and the default, CLOCKWISE, stays. Correcting the name in the loader
// alone would lose the direction of records written this way.
TEST(LevelFile, OnlyTheMisspeltDirectionKeyIsRead) {
  struct Case {
    const char* key;
    ArrowRotatingDirection expected;
  };
  const Case cases[] = {{"arrowRoratingDirection", ArrowRotatingDirection::COUNTER_CLOCKWISE},
                        {"arrowRotatingDirection", ArrowRotatingDirection::CLOCKWISE}};
  for (const Case& c : cases) {
    std::string text =
        std::string(R"({"levelNumber":1,"listClockData":[{"scale":{"x":1,"y":1},")") + c.key + R"(":1}]};)";
    std::optional<LevelData> level = LevelFile::fromText(text).LoadLevelData(1);
    ASSERT_TRUE(level) << c.key;
    EXPECT_EQ(level->listClockData.at(0).arrowRoratingDirection, c.expected) << c.key;
  }
}

// Broken pieces: the lookup of level 2 fails with one error line naming the piece and
// the problem; level 1, before the broken piece, is still found.
TEST(LevelFile, APieceAtFaultEndsTheLookup) {
  struct Case {
    std::string piece;
    const char* why;
  };
  // Some pieces have a special reason. 4294967298 is 2^32 + 2, which cut to 32 bits would pass for
  // level 2. The 100000 nested brackets could exhaust the stack of a parser that recurses without
  // a limit. The long string alone fills the record limit, so the characters around it push the
  // piece over. The last piece gives its length because its first byte is a null, which would
  // otherwise end it.
  const Case cases[] = {
      {"{\"levelNumber\":2,", "not valid JSON"},
      {"", "not valid JSON"},
      {"[1,2]", "not a JSON object"},
      {"{\"levelNumber\":\"2\"}", "\"levelNumber\" is not an integer"},
      {"{\"levelNumber\":2.5}", "\"levelNumber\" is not an integer"},
      {"{\"levelNumber\":4294967298}", "\"levelNumber\" is out of the 32-bit range"},
      {"{\"levelNumber\":2,\"getStarTime\":\"10\"}", "\"getStarTime\" is not a number"},
      {"{\"levelNumber\":2,\"listClockData\":{}}", "\"listClockData\" is not a list"},
      {"{\"levelNumber\":2,\"listClockData\":[{},{\"position\":{\"x\":true}}]}",
       "\"listClockData[1].position.x\" is not a number"},
      {"{\"levelNumber\":2,\"listClockData\":[{\"isShootingClock\":1}]}", "is not true or false"},
      {"{\"levelNumber\":2,\"listClockData\":[{\"portals\":[{\"rotation\":[]}]}]}",
       "\"listClockData[0].portals[0].rotation\" is not an object"},
      {"{\"levelNumber\":2,\"deep\":" + std::string(100000, '[') + std::string(100000, ']') + "}", "not valid JSON"},
      {"{\"levelNumber\":2,\"x\":\"" + std::string(levelLimits::kMaxRecordBytes, 'a') + "\"}", "larger than"},
      {std::string("\x00\xff\xfe{\x80\"\x01", 7), "not valid JSON"},
  };
  for (const Case& c : cases) {
    std::string label = c.piece.substr(0, 60);
    LogCapture log;
    // A good record for level 2 follows the broken piece. The lookup must stop at the fault and
    // not go on to find it.
    LevelFile file = LevelFile::fromText(record(1) + ";" + c.piece + ";" + record(2) + ";");
    EXPECT_TRUE(file.LoadLevelData(1)) << label;
    EXPECT_TRUE(log.lines.empty()) << label;
    for (int attempt = 0; attempt < 2; ++attempt) {  // the second one uses what the first learnt
      EXPECT_FALSE(file.LoadLevelData(2)) << label;
      // A failed lookup logs its error again even when the fault is already known, so the count is
      // 1 and then 2.
      EXPECT_EQ(log.count({"error", "record 2", c.why}), attempt + 1) << label << "\n" << log.lines.back();
    }
    EXPECT_EQ(log.lines.size(), 2u) << label;
  }
}

// Objects that would break a frame later are skipped, one warning each, naming the level
// and the object's index; the rest of the level stays.
TEST(LevelFile, UnsafeObjectsAreSkipped) {
  struct Case {
    const char* fields;
    const char* why;
  };
  // 1e39 and -1e300 are valid doubles but too large for a float, so they turn infinite when
  // narrowed. A rotation that is present but lacks parts has them as 0, not as identity: {"z":0}
  // has length 0, while leaving the key out is fine. A faulty portal costs its whole clock.
  const Case cases[] = {
      {R"("position":{"x":1e39,"y":0})", "not finite"},
      {R"("rotation":{"x":0,"y":0,"z":0,"w":-1e300})", "not finite"},
      {R"("position":{"x":0,"y":1000.5})", "position (0, 1000.5) is out of range"},
      {R"("movementVector":{"x":0,"y":0,"z":-1001})", "movementVector is out of range"},
      {R"("scale":{"x":1,"y":1,"z":101})", "scale is above 100"},
      {R"("scale":{"x":0,"y":1})", "scale is 0 on x"},
      {R"("scale":{"x":1})", "scale is 0 on y"},
      {R"("rotation":{"x":0,"y":0,"z":0,"w":0})", "rotation has length 0"},
      {R"("rotation":{"z":0})", "rotation has length 0"},
      {R"("waitTime":-0.5)", "waitTime -0.5 is out of range"},
      {R"("movementVelocity":-1)", "movementVelocity -1 is out of range"},
      {R"("arrowRotatingSpeed":200000)", "arrowRotatingSpeed 200000 is out of range"},
      {R"("portals":[{"scale":{"x":1,"y":1}},{"scale":{"x":1,"y":0}}])", "portals[1]: scale is 0 on y"},
      {R"("portals":[{"position":{"x":-5000,"y":0},"scale":{"x":1,"y":1}}])", "portals[0]: position"},
  };
  for (const Case& c : cases) {
    std::string good = R"({"scale":{"x":1,"y":1},"clockType":3})";
    // Where the case itself gives a scale, the object holds that key twice; the expected reasons
    // show that the later value is the one read.
    std::string bad = std::string(R"({"scale":{"x":1,"y":1},)") + c.fields + "}";
    LogCapture log;
    std::optional<LevelData> level =
        LevelFile::fromText(R"({"levelNumber":7,"listClockData":[)" + good + "," + bad + "," + good + "]};")
            .LoadLevelData(7);
    ASSERT_TRUE(level) << c.fields;
    // The good clocks stand on both sides of the bad one, so skipping must neither end the list
    // nor take a neighbour along.
    EXPECT_EQ(level->listClockData.size(), 2u) << c.fields;
    EXPECT_EQ(log.count({"warn", "level 7", "listClockData[1]", c.why, "skipped"}), 1) << c.fields << "\n"
                                                                                       << log.lines.at(0);
    EXPECT_EQ(log.lines.size(), 1u) << c.fields;
  }
}

TEST(LevelFile, RotationsAreNormalised) {
  std::optional<LevelData> level =
      LevelFile::fromText(R"({"levelNumber":1,"listClockData":[{"scale":{"x":1,"y":1},"rotation":{"z":3,"w":4},)"
                          R"("portals":[{"scale":{"x":1,"y":1},"rotation":{"w":0.5}}]}]};)")
          .LoadLevelData(1);
  ASSERT_TRUE(level);
  const ClockData& c = level->listClockData.at(0);
  // The length of (z 3, w 4) is 5, which gives 0.6 and 0.8. The portal's lone w of 0.5 grows to 1,
  // the identity.
  EXPECT_NEAR(c.rotation.z, 0.6f, 1e-6f);
  EXPECT_NEAR(c.rotation.w, 0.8f, 1e-6f);
  EXPECT_EQ(c.portals.at(0).rotation, engine::Quat::identity());
}

// A bad star time does not cost the level: it loads with 0 and one warning.
TEST(LevelFile, OutOfRangeStarTimeReadsAsZero) {
  for (const char* value : {"-1", "1e39", "100001"}) {
    LogCapture log;
    auto level = LevelFile::fromText(std::string(R"({"levelNumber":1,"getStarTime":)") + value + "};").LoadLevelData(1);
    ASSERT_TRUE(level) << value;
    EXPECT_EQ(level->getStarTime, 0) << value;
    EXPECT_EQ(log.count({"warn", "getStarTime"}), 1) << value;
  }
}

TEST(LevelFile, KeepsTheFirstThousandObjects) {
  std::string list;
  for (int i = 0; i < 1005; ++i)
    list += std::string(i ? "," : "") + R"({"scale":{"x":1,"y":1},"waitTime":)" + std::to_string(i) + "}";
  LogCapture log;
  auto level = LevelFile::fromText(R"({"levelNumber":1,"listClockData":[)" + list + "]};").LoadLevelData(1);
  ASSERT_TRUE(level);
  ASSERT_EQ(level->listClockData.size(), levelLimits::kMaxObjects);
  // Each object carries its index as waitTime, so 999 at the end shows that the five dropped
  // objects, 1000 to 1004, came from the end of the list.
  EXPECT_EQ(level->listClockData.back().waitTime, 999);
  EXPECT_EQ(log.count({"warn", "level 1", "first 1000 of 1005"}), 1);
}

TEST(LevelFile, GeneratedFileFindsEveryLevel) {
  LevelFile file = LevelFile::fromText(testing::generateLevelFile(40, 30));
  EXPECT_EQ(file.levelCount(), 40);
  // The order goes from the last level back to the first and asks for 40 twice, so what one lookup
  // learnt must not hide a level from the next.
  for (int level : {40, 1, 17, 40}) {
    auto data = file.LoadLevelData(level);
    ASSERT_TRUE(data) << level;
    EXPECT_EQ(data->levelNumber, level);
    // Skipped objects would lower this count, so the generator's values must stay within the
    // loader's limits.
    EXPECT_EQ(data->listClockData.size(), 30u);
  }
}

// A file that cannot be read does not throw: it logs one error with the path and acts as a file
// without levels.
TEST(LevelFile, UnreadableFileGivesAnEmptyLevelFile) {
  LogCapture log;
  LevelFile file = LevelFile::fromFile("/nonexistent/LevelsData.txt");
  EXPECT_EQ(file.levelCount(), 0);
  EXPECT_FALSE(file.LoadLevelData(1));
  EXPECT_EQ(log.count({"error", "/nonexistent/LevelsData.txt"}), 1);
}

TEST(LevelFile, ReadsTheShippedFile) {
  LevelFile file = LevelFile::fromFile(VX_SOURCE_DIR "/resources/LevelsData.txt");
  // Without this check an empty or unread file would pass, as the loop below would not run.
  ASSERT_GE(file.levelCount(), 1);
  for (int level = 1; level <= file.levelCount(); ++level) EXPECT_TRUE(file.LoadLevelData(level)) << level;
}

}  // namespace
}  // namespace game
