/*
 * Checks how an input script, one JSON object a line, turns into timed inputs and how its bad
 * lines are reported. parseInputScript takes the text and a frame rate and returns both the inputs
 * and the problems, so one bad line does not lose the good ones. The frame rate matters because a
 * drag is expanded into one move a frame, which is also why the total is capped. describeProblems
 * then folds the problem list into a single message.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/InputScript.h"

namespace app {
namespace {

std::vector<int> lines(const ParsedInputScript& parsed) {
  std::vector<int> out;
  for (const InputProblem& p : parsed.problems) out.push_back(p.line);
  return out;
}

TEST(InputScript, EveryUnusableLineIsListedWithItsNumber) {
  struct Case {
    std::string line;
    std::string why;
  };
  const Case cases[] = {
      {"not json", "not a JSON object"},
      {"[1,2]", "not a JSON object"},
      {R"({"tap":[0,0]})", "missing number \"t\""},
      {R"({"t":"1","tap":[0,0]})", "missing number \"t\""},
      {R"({"t":-1,"tap":[0,0]})", "\"t\" must be a time of 0 or more"},
      {R"({"t":1,"tap":[0]})", "\"tap\" must be [x, y]"},
      {R"({"t":1,"drag":[[0,0]]})", "\"drag\" must be [[x0, y0], [x1, y1]]"},
      {R"({"t":1,"drag":[[0,0],[1,1]],"duration":61})", "\"duration\" must be 0 to 60 seconds"},
      {R"({"t":1,"drag":[[0,0],[1,1]],"duration":"slow"})", "\"duration\" must be a number"},
      {R"({"t":1,"key":"home"})", "\"key\" must be \"back\""},
      {R"({"t":1,"click":""})", "\"click\" must be an object name"},
      {R"({"t":1,"alert":2})", "\"alert\" must be 0 or 1"},
      {R"({"t":1})", "no tap, drag, key, click or alert"},
  };
  // The blank line yields no problem but still counts, so cases[i] sits on line i + 3. The cases
  // end in CRLF, and the carriage return must not change the reason given.
  std::string text = "{\"t\":0,\"tap\":[0,0]}\n\n";  // lines 1 and 2 are fine
  for (const Case& c : cases) text += c.line + "\r\n";
  ParsedInputScript parsed = parseInputScript(text, 60);
  ASSERT_EQ(parsed.problems.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(parsed.problems[i].line, static_cast<int>(i) + 3) << cases[i].line;
    EXPECT_EQ(parsed.problems[i].why, cases[i].why) << cases[i].line;
  }
  // One tap makes two inputs, and the thirteen bad lines add none.
  EXPECT_EQ(parsed.inputs.size(), 2u) << "the good tap is still read";
}

TEST(InputScript, ProblemsMakeOneLineNamingEveryLine) {
  std::vector<InputProblem> one = {{4, "not a JSON object"}};
  EXPECT_EQ(describeProblems("a.jsonl", one), "input script a.jsonl: cannot use line 4: not a JSON object");
  std::vector<InputProblem> many;
  // With 22 bad lines both limits show: 20 line numbers are written out with "2 more" after them,
  // and only the first three reasons are given.
  for (int line = 1; line <= 22; ++line) many.push_back({line, "why " + std::to_string(line)});
  std::string text = describeProblems("a.jsonl", many);
  EXPECT_EQ(text.find('\n'), std::string::npos);
  EXPECT_EQ(text.rfind("input script a.jsonl: cannot use lines 1, 2, 3, ", 0), 0u) << text;
  EXPECT_NE(text.find(", 20 and 2 more (line 1: why 1; line 2: why 2; line 3: why 3; ...)"), std::string::npos) << text;
}

// A few kilobytes of long drags at a high frame rate would be gigabytes of moves.
TEST(InputScript, ExpandedDragsStopAtTheCap) {
  std::string text;
  for (int i = 0; i < 40; ++i)
    text += R"({"t":0,"drag":[[0,0],[1,1]],"duration":60})"
            "\n";
  ParsedInputScript parsed = parseInputScript(text, 1000);
  const std::size_t perDrag = 60 * 1000 + 2;
  const std::size_t fit = kMaxScriptedInputs / perDrag;
  ASSERT_EQ(lines(parsed), std::vector<int>{static_cast<int>(fit) + 1});
  EXPECT_NE(parsed.problems[0].why.find("more than 1048576 inputs"), std::string::npos);
  EXPECT_EQ(parsed.inputs.size(), fit * perDrag);

  // The same drags at 60 fps fit easily.
  EXPECT_TRUE(parseInputScript(text, 60).problems.empty());
}

TEST(InputScript, DragsBecomeAPressAMoveAFrameAndARelease) {
  ParsedInputScript parsed = parseInputScript(R"({"t":1,"drag":[[0,0],[1,2]],"duration":0.5})", 60);
  ASSERT_TRUE(parsed.problems.empty());
  // Half a second at 60 fps gives the 30 moves. The release falls at the drag's start plus its
  // duration, 1 + 0.5 s, and at the drag's end point.
  ASSERT_EQ(parsed.inputs.size(), 32u);  // press, 30 moves, release
  EXPECT_EQ(parsed.inputs.front().kind, ScriptedInput::Kind::Press);
  EXPECT_EQ(parsed.inputs.back().kind, ScriptedInput::Kind::Release);
  EXPECT_DOUBLE_EQ(parsed.inputs.back().t, 1.5);
  EXPECT_FLOAT_EQ(parsed.inputs.back().world.y, 2.0f);
}

}  // namespace
}  // namespace app
