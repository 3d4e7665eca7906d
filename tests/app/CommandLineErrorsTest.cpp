// The real program, given bad arguments and files that cannot be used: each case must end
// quickly with its exit code (2 bad arguments, 1 a file or level that cannot be used), one
// line on stderr naming the problem, and nothing on stdout.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../game/SimulateHarness.h"

namespace fs = std::filesystem;
using namespace vx::testing;

namespace {

struct Outcome {
  int exitCode = -1;
  std::string out, err;
  double seconds = 0;
};

std::string quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

std::string readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// `timeout` guards against the hangs these cases used to be (exit 124).
Outcome runVantorix(const std::vector<std::string>& args, const fs::path& dir) {
  std::string cmd = "timeout 10 " VX_EMULATOR + quote(VX_VANTORIX_BIN);
  for (const std::string& a : args) cmd += " " + quote(a);
  cmd += " </dev/null >" + quote((dir / "stdout").string()) + " 2>" + quote((dir / "stderr").string());
  const auto start = std::chrono::steady_clock::now();
  const int status = std::system(cmd.c_str());
  Outcome o;
  o.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  o.out = readAll(dir / "stdout");
  o.err = readAll(dir / "stderr");
  return o;
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
    text.replace(at, from.size(), to);
  return text;
}

TEST(CommandLineErrors, EachEndsAtOnceWithOneLineAndItsExitCode) {
  Simulator sim;  // a temporary folder and its data folder
  const fs::path& dir = sim.dir();
  const std::string straight = levelRecord(1, {{.type = 0, .pos = {0, -2}, .shooting = true}, {.pos = {0, 2}}});
  std::ofstream(dir / "levels.txt") << straight << ";" << levelRecord(2, {}) << ";" << levelRecord(3, {}) << ";";
  std::ofstream(dir / "faulty.txt") << straight << ";{\"levelNumber\":\"2\"};" << levelRecord(3, {}) << ";";
  std::ofstream(dir / "bad.jsonl") << tap(0.5, {1.5f, -3}) << "\nnot json\n\n{\"t\":1,\"key\":\"home\"}\n";
  fs::create_directories(dir / "folder");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);  // nobody ever writes to it

  struct Case {
    std::vector<std::string> args;  // "{dir}" stands for the temporary folder
    int exitCode;
    std::vector<std::string> says;  // parts of the one stderr line
  };
  const std::vector<std::string> run = {"--data-dir", "{dir}/data", "--levels", "{dir}/levels.txt"};
  auto with = [&](std::vector<std::string> args) {
    args.insert(args.end(), run.begin(), run.end());
    return args;
  };
  const Case cases[] = {
      // Times: NaN passed every range check; infinities and negatives are refused too.
      {with({"simulate", "--seconds", "nan"}), 2, {"--seconds: nan is not a number of seconds from 0 to 86400"}},
      {with({"simulate", "--seconds", "inf"}), 2, {"--seconds: inf is not"}},
      {with({"simulate", "--seconds", "-1"}), 2, {"--seconds: -1 is not"}},
      {with({"simulate", "--dump-at", "1,nan"}), 2, {"--dump-at", "1,nan"}},
      {with({"--quit-after", "nan"}), 2, {"--quit-after: nan is not a number of seconds"}},
      {with({"--quit-after", "-inf"}), 2, {"--quit-after: -inf is not"}},
      {with({"screenshot", "--at", "nan", "--out", "{dir}/shot.png"}), 2, {"--at: nan is not a number of seconds"}},
      {with({"simulate", "--uptime", "nan"}), 2, {"--uptime: nan is not a number of seconds from 0 to 3153600000"}},
      {with({"simulate", "--uptime", "-1"}), 2, {"--uptime: -1 is not"}},
      {with({"--uptime", "1e400"}), 2, {"--uptime: 1e400 is not"}},
      {with({"screenshot", "--uptime", "0x10", "--out", "{dir}/shot.png"}), 2, {"--uptime: 0x10 is not"}},
      // Seeds and whole numbers: no wrap-around, no saturation, no octal or hex.
      {with({"simulate", "--seed", "99999999999999999999999"}),
       2,
       {"--seed: 99999999999999999999999 is not a whole number from 0 to 18446744073709551615"}},
      {with({"simulate", "--seed", "-5"}), 2, {"--seed: -5 is not a whole number"}},
      {with({"simulate", "--seed", "0x10"}), 2, {"--seed: 0x10 is not"}},
      {with({"simulate", "--fps", "0x3c"}), 2, {"--fps: 0x3c is not a whole number from 1 to 1000"}},
      // A language the game does not have is not quietly English.
      {with({"simulate", "--lang", "fr"}), 2, {"--lang: no language \"fr\"", "en, es, xx"}},
      {with({"--lang", "EN"}), 2, {"--lang: no language \"EN\""}},
      // Empty names would quietly mean "the default".
      {{"simulate", "--data-dir", ""}, 2, {"--data-dir: must not be empty"}},
      {{"--data-dir", "", "--quit-after", "0"}, 2, {"--data-dir: must not be empty"}},
      {with({"simulate", "--levels", ""}), 2, {"--levels: must not be empty"}},
      {with({"simulate", "--input", ""}), 2, {"--input: must not be empty"}},
      // Levels the file does not hold, or cannot give.
      {with({"simulate", "--level", "1000000"}), 1, {"level 1000000 is not in the level file", "(it has 3 levels)"}},
      {with({"simulate", "--scene", "FirstScene", "--level", "4"}), 1, {"level 4 is not in the level file"}},
      {with({"screenshot", "--level", "1000000", "--out", "{dir}/shot.png"}), 1, {"level 1000000 is not in"}},
      {with({"--level", "1000000"}), 1, {"level 1000000 is not in the level file"}},
      {{"simulate", "--data-dir", "{dir}/data", "--levels", "{dir}/faulty.txt", "--level", "3"},
       1,
       {"level 3 cannot be played", "record 2"}},
      {{"simulate", "--data-dir", "{dir}/data", "--levels", "{dir}/fifo"},
       1,
       {"level 1 is not in", "it has no levels"}},
      // Level files that cannot be read.
      {{"simulate", "--data-dir", "{dir}/data", "--levels", "/dev/zero"},
       1,
       {"cannot read the level file /dev/zero: larger than 64 MiB"}},
      {{"levels", "check", "--levels", "/dev/zero"}, 1, {"cannot read the level file /dev/zero: larger than 64 MiB"}},
      {{"simulate", "--data-dir", "{dir}/data", "--levels", "{dir}/folder"}, 1, {"level file", "is a folder"}},
      {{"levels", "check", "--levels", "{dir}/folder"}, 1, {"level file", "is a folder"}},
      {{"--data-dir", "{dir}/data", "--levels", "{dir}/missing.txt"}, 1, {"missing.txt", "No such file"}},
      // Input scripts that cannot be read or used.
      {with({"simulate", "--input", "/dev/zero"}), 1, {"cannot read the input script /dev/zero: larger than 4 MiB"}},
      {with({"--play-input", "/dev/zero"}), 1, {"input script /dev/zero: larger than 4 MiB"}},
      {with({"screenshot", "--input", "/dev/zero", "--out", "{dir}/shot.png"}), 1, {"larger than 4 MiB"}},
      {with({"simulate", "--input", "{dir}/folder"}), 1, {"input script", "is a folder, not a file"}},
      {with({"simulate", "--input", "{dir}/missing.jsonl"}), 1, {"missing.jsonl", "No such file"}},
      {with({"simulate", "--input", "{dir}/bad.jsonl"}),
       1,
       {"bad.jsonl: cannot use lines 2, 4 (line 2: not a JSON object; line 4: \"key\" must be \"back\")"}},
      {with({"--play-input", "{dir}/bad.jsonl"}), 1, {"bad.jsonl: cannot use lines 2, 4"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args;
    std::string shown;
    for (const std::string& a : c.args) {
      args.push_back(replaceAll(a, "{dir}", dir.string()));
      shown += " " + (a.empty() ? std::string("''") : a);
    }
    SCOPED_TRACE("vantorix" + shown);
    Outcome o = runVantorix(args, dir);
    EXPECT_EQ(o.exitCode, c.exitCode) << o.err << (o.exitCode == 124 ? "(timed out)" : "");
    EXPECT_EQ(o.out, "");
    ASSERT_FALSE(o.err.empty());
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
    EXPECT_EQ(o.err.back(), '\n');
    EXPECT_EQ(o.err.rfind("vantorix: ", 0), 0u) << o.err;
    for (const std::string& part : c.says) EXPECT_NE(o.err.find(part), std::string::npos) << part << "\n" << o.err;
    EXPECT_LT(o.seconds, 5.0);
  }
  EXPECT_FALSE(fs::exists(dir / "shot.png"));
}

// The same numbers as before where they are fine: decimal with leading zeros stays
// decimal, and a level of the file runs.
TEST(CommandLineErrors, GoodNumbersStillRun) {
  Simulator sim;
  const fs::path dir = sim.dir();
  std::string text;
  for (int level = 1; level <= 10; ++level) text += levelRecord(level, {}) + ";";
  std::ofstream(dir / "levels.txt") << text;
  Outcome o =
      runVantorix({"simulate", "--data-dir", sim.common.dataDir.string(), "--levels", (dir / "levels.txt").string(),
                   "--level", "010", "--seconds", "0.5", "--seed", "18446744073709551615", "--fps", "030"},
                  dir);
  ASSERT_EQ(o.exitCode, 0) << o.err;
  EXPECT_EQ(o.err, "");
  EXPECT_NE(o.out.find(R"("name":"LevelLoaded_10")"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find(R"("event":"summary")"), std::string::npos) << o.out;
}

// Without --data-dir a headless run must not reach the player's profile: it says which
// fresh folder it uses, and that folder is gone once it ends.
TEST(CommandLineErrors, HeadlessRunsWithoutADataDirUseAFreshFolderAndRemoveIt) {
  Simulator sim;
  const fs::path& dir = sim.dir();
  const fs::path tmp = dir / "tmp";
  fs::create_directories(tmp);
  std::ofstream(dir / "levels.txt") << levelRecord(1, {}) + ";";
  const char* before = std::getenv("TMPDIR");
  const std::string saved = before ? before : "";
  setenv("TMPDIR", tmp.c_str(), 1);
  Outcome o = runVantorix({"simulate", "--levels", (dir / "levels.txt").string(), "--seconds", "0.2"}, dir);
  if (before) {
    setenv("TMPDIR", saved.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
  ASSERT_EQ(o.exitCode, 0) << o.err;
  EXPECT_NE(o.err.find("using the fresh folder " + (tmp / "vantorix-").string()), std::string::npos) << o.err;
  EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
  EXPECT_NE(o.out.find(R"("event":"summary")"), std::string::npos);
  EXPECT_TRUE(fs::is_empty(tmp)) << "the scratch folder is removed at the end";
}

}  // namespace
