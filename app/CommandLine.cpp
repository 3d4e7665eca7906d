/*
 * Turns argv into filled option structs and hands them to one run function, whose result it
 * returns. runCommandLine registers options bound to its local variables, lets CLI11 parse into
 * them, then checks what was taken as plain text (--now, --lang, --dump-at, --size) and copies the
 * results into the structs. The order matters: the variables hold nothing from the user until
 * cli.parse returns, and the data folder must be settled before a run function is called. A
 * command line without a subcommand opens the window.
 */
#include "app/CommandLine.h"

#include <algorithm>

#include <CLI/CLI.hpp>
#include <limits>
#include <optional>
#include <ostream>
#include <sstream>

#include "app/ArgumentChecks.h"
#include "app/GameRuntime.h"
#include "app/GifEncode.h"
#include "app/GifRecord.h"
#include "app/LevelRender.h"
#include "app/LevelSolve.h"
#include "app/LevelsCheck.h"
#include "app/Notifications.h"
#include "app/Options.h"
#include "app/PrefsVerify.h"
#include "app/ScratchDataDir.h"
#include "app/Simulate.h"
#include "app/Version.h"
#include "app/Window.h"
#include "engine/core/Log.h"
#include "engine/text/Localization.h"

namespace app {

namespace {

// Numbers are checked as text before CLI11 converts them (see ArgumentChecks.h); whole
// numbers are rewritten in plain decimal so that its conversion cannot read them as octal.
CLI::Validator seconds(double max) {
  // The wording is built once and captured by value, as the lambda runs inside cli.parse, after
  // this function has returned. seconds(86400) says "from 0 to 86400".
  const std::string range = "from 0 to " + formatNumber(max);
  return CLI::Validator(
      [max, range](std::string& text) {
        // CLI11 takes an empty string as accepted and any other as the error message. The text is
        // left as typed, so this validator can go through check().
        return parseSeconds(text, max) ? std::string() : text + " is not a number of seconds " + range;
      },
      "FLOAT in [0 - " + formatNumber(max) + "]");
}

CLI::Validator whole(long long min, long long max) {
  const std::string range = "from " + std::to_string(min) + " to " + std::to_string(max);
  return CLI::Validator(
      [min, max, range](std::string& text) {
        std::optional<long long> v = parseWhole(text, min, max);
        if (!v) return text + " is not a whole number " + range;
        // "010" parses as 10 and goes on as "10"; left alone it would be read as octal 8. The
        // rewrite reaches the conversion only through transform(), because check() runs a
        // validator on a copy of the text.
        text = std::to_string(*v);
        return std::string();
      },
      "INT in [" + std::to_string(min) + " - " + std::to_string(max) + "]");
}

// Separate from whole(), whose long long ends at 9223372036854775807, half way through the seed
// range. The text is rewritten here too, so "007" becomes "7".
CLI::Validator seed() {
  const std::string range = "from 0 to " + std::to_string(std::numeric_limits<std::uint64_t>::max());
  return CLI::Validator(
      [range](std::string& text) {
        std::optional<std::uint64_t> v = parseSeed(text);
        if (!v) return text + " is not a whole number " + range;
        text = std::to_string(*v);
        return std::string();
      },
      "UINT in [0 - " + std::to_string(std::numeric_limits<std::uint64_t>::max()) + "]");
}

// A hundred years: more than any device stays up, and still exact in a double's milliseconds.
constexpr double kMaxUptime = 3153600000;

// An empty folder or file name would quietly mean "the default" further down.
const CLI::Validator kNotEmpty(
    [](std::string& text) { return text.empty() ? std::string("must not be empty") : std::string(); }, "");

// Called for the top-level app and for the subcommands that take these options, each time with the
// same variables, so "--seed 5 simulate" and "simulate --seed 5" both end up in common.seed. --now
// stays text here; runCommandLine converts it into common.now after the parse.
void addCommonOptions(CLI::App& cmd, CommonOptions& common, std::string& nowText) {
  cmd.add_option("--data-dir", common.dataDir, "Folder for the preference database and logs")->check(kNotEmpty);
  cmd.add_option("--levels", common.levelsFile, "Level file to use instead of the shipped LevelsData")
      ->check(kNotEmpty);
  cmd.add_option("--seed", common.seed, "Seed of all randomness")->transform(seed());
  cmd.add_option("--now", nowText, "The device's clock reads this local time at start (YYYY-MM-DDTHH:MM:SS)");
  cmd.add_option("--uptime", common.uptime, "The device's time since boot at start, in seconds")
      ->check(seconds(kMaxUptime));
  cmd.add_option("--lang", common.lang, "Language code (en, es; xx for pseudo-localisation)")->check(kNotEmpty);
  cmd.add_flag("--verbose", common.verbose, "Also write the log to standard error");
}

// Splits at commas and keeps the typed order: "1,2.5" gives 1 and 2.5. An item parseSeconds
// refuses, such as the empty one in "1,,2" or a time above 86400, throws, and the caller turns
// that into its --dump-at error, so no partial list gets out.
std::vector<double> parseTimes(const std::string& text) {
  std::vector<double> times;
  std::stringstream s(text);
  std::string item;
  while (std::getline(s, item, ',')) {
    std::optional<double> v = parseSeconds(item, 86400);
    if (!v) throw std::invalid_argument(item);
    times.push_back(*v);
  }
  return times;
}

}  // namespace

int runCommandLine(int argc, char** argv, std::ostream& out, std::ostream& err) {
  CLI::App cli{"Vantorix: shoot the bullet from barrel to barrel.", "vantorix"};
  cli.set_version_flag("--version", std::string("vantorix ") + kVersion);
  // Zero is allowed because the bare program opens the window. The groups levels, prefs and gif
  // ask for exactly one subcommand instead, so naming a group alone is a usage error.
  cli.require_subcommand(0, 1);

  // Options keep references to these variables and to those declared further down, so they must
  // stay alive until cli.parse is done.
  CommonOptions common;
  std::string nowText;
  addCommonOptions(cli, common, nowText);
  // Goes to common.level, for the window, and starts at 1. simulate and screenshot have --level
  // options of their own with their own fields, where 0 is allowed.
  cli.add_option("--level", common.level, "Level to open in the window")->transform(whole(1, 1000000));
  cli.add_flag("--endless", common.endless, "Play an Endless run in the window");
  cli.add_option("--play-input", common.playInput, "Play this input script in the window (JSON lines)")
      ->check(kNotEmpty);
  cli.add_option("--quit-after", common.quitAfter, "Close the window after this many seconds")->check(seconds(86400));
  cli.add_option("--stats", common.stats, "Write the window's frame times to this file (JSON) when it closes")
      ->check(kNotEmpty);
  cli.add_flag("--trace", common.trace, "Print the window's events on standard output as simulate does");
  // Starts as "ok" because adsMode below reads it even when --ads is not given. simulate has its
  // own adsText, so the two --ads options cannot overwrite each other.
  std::string windowAdsText = "ok";
  cli.add_option("--ads", windowAdsText, "House ads in the window: none, ok, fail or slow")
      ->check(CLI::IsMember({"none", "ok", "fail", "slow"}));
  cli.add_flag("--mobile", common.mobile, "Behave as on a phone in the window");

  SimulateOptions sim;
  std::string dumpText, adsText = "ok";
  CLI::App* simulate = cli.add_subcommand("simulate", "Run the game headless and print JSON lines");
  simulate->add_option("--scene", sim.scene, "Scene to run")->check(CLI::IsMember({"GameScene", "FirstScene"}));
  simulate->add_option("--level", sim.level, "Level number (0: none played yet)")->transform(whole(0, 1000000));
  simulate->add_option("--mode", sim.mode, "quest or endless")->check(CLI::IsMember({"quest", "endless"}));
  simulate->add_option("--reward", sim.reward, "coin or gem")->check(CLI::IsMember({"coin", "gem"}));
  simulate->add_option("--fps", sim.fps, "Frames per second of the fixed frame time")->transform(whole(1, 1000));
  simulate->add_option("--seconds", sim.seconds, "Stop after this many seconds")->check(seconds(86400));
  simulate->add_flag("--until-end", sim.untilEnd, "Stop 2 s after the attempt ends");
  simulate->add_option("--input", sim.inputFile, "Input script (JSON lines)")->check(kNotEmpty);
  simulate->add_option("--dump-at", dumpText, "Print the scene's objects at these times (T1,T2,...)");
  simulate->add_flag("--mobile", sim.mobile, "Behave as on a phone");
  simulate->add_option("--ads", adsText, "House ads: none, ok, fail or slow")
      ->check(CLI::IsMember({"none", "ok", "fail", "slow"}));
  addCommonOptions(*simulate, common, nowText);

  CLI::App* levels = cli.add_subcommand("levels", "Level file tools");
  levels->require_subcommand(1);
  CLI::App* check = levels->add_subcommand("check", "Parse every record and report each fault");
  addCommonOptions(*check, common, nowText);
  LevelRenderOptions drawn;
  std::string renderSizeText;
  CLI::App* render = levels->add_subcommand("render", "Draw a level's layout, motion paths and a solution to a PNG");
  render->add_option("--level", drawn.level, "Level number")->required()->transform(whole(1, 1000000));
  render->add_option("--out", drawn.out, "PNG file to write")->required()->check(kNotEmpty);
  render->add_option("--solution", drawn.solution, "Input script whose bullet path is drawn (JSON lines)")
      ->check(kNotEmpty);
  render->add_option("--size", renderSizeText, "Image size WxH");
  addCommonOptions(*render, common, nowText);
  SolveOptions solve;
  CLI::App* solveCmd = levels->add_subcommand("solve", "Search a winning input for each level (one JSON line a level)");
  solveCmd->add_option("--level", solve.level, "Only this level")->transform(whole(1, 1000000));
  solveCmd->add_option("--from", solve.from, "First level of a range")->transform(whole(1, 1000000));
  solveCmd->add_option("--to", solve.to, "Last level of a range")->transform(whole(1, 1000000));
  solveCmd->add_option("--jobs", solve.jobs, "Levels searched at once (default: one a core)")
      ->transform(whole(1, 1024));
  solveCmd->add_option("--budget", solve.budget, "Seconds of search a level")->check(seconds(86400));
  solveCmd->add_option("--gem-routes", solve.gemRoutes,
                       "Also find a route taking each level's gem in a gem attempt; write them to this file");
  solveCmd->add_option("--out", solve.out, "Folder for the winning inputs")->check(kNotEmpty);
  addCommonOptions(*solveCmd, common, nowText);

  CLI::App* prefs = cli.add_subcommand("prefs", "Preference database tools");
  prefs->require_subcommand(1);
  CLI::App* verify = prefs->add_subcommand("verify", "Check every digest of the verified preferences in --data-dir");
  addCommonOptions(*verify, common, nowText);

  CLI::App* notifications =
      cli.add_subcommand("notifications", "List the local notifications pending in --data-dir (JSON lines)");
  addCommonOptions(*notifications, common, nowText);

  GifEncodeCommand gifEncode;
  CLI::App* gif = cli.add_subcommand("gif", "GIF tools");
  gif->require_subcommand(1);
  CLI::App* gifEncodeCmd = gif->add_subcommand("encode", "Encode the PNG frames of a folder, in name order, as a GIF");
  gifEncodeCmd->add_option("--frames", gifEncode.frames, "Folder of PNG frames")->required()->check(kNotEmpty);
  gifEncodeCmd->add_option("--fps", gifEncode.fps, "Frames per second")->required()->transform(whole(1, 100));
  gifEncodeCmd->add_option("--out", gifEncode.out, "GIF file to write")->required()->check(kNotEmpty);
  gifEncodeCmd->add_option("--quality", gifEncode.quality, "Palette quality, 1 to 100 (default 80)")
      ->transform(whole(1, 100));
  GifRecordOptions gifRecord;
  std::string recordSizeText;
  CLI::App* gifRecordCmd =
      gif->add_subcommand("record", "Play an attempt headless and export the recorder's clip of its last seconds");
  gifRecordCmd->add_option("--level", gifRecord.level, "Level number")->required()->transform(whole(1, 1000000));
  gifRecordCmd->add_option("--input", gifRecord.inputFile, "Input script (JSON lines)")->check(kNotEmpty);
  gifRecordCmd->add_option("--seconds", gifRecord.seconds, "Seconds of the attempt to play (default 8)")
      ->check(seconds(3600));
  gifRecordCmd->add_option("--size", recordSizeText, "Picture size WxH (default 360x640)");
  gifRecordCmd->add_option("--out", gifRecord.out, "GIF file to write")->required()->check(kNotEmpty);
  gifRecordCmd->add_option("--frames-out", gifRecord.framesOut, "Also write the clip's frames here as PNGs")
      ->check(kNotEmpty);
  addCommonOptions(*gifRecordCmd, common, nowText);

  ScreenshotOptions shot;
  std::string sizeText;
  CLI::App* screenshot = cli.add_subcommand("screenshot", "Render a scene off-screen to a PNG");
  screenshot->add_option("--scene", shot.scene, "Scene to render")
      ->check(CLI::IsMember({"SplashScene", "GameScene", "FirstScene"}));
  screenshot->add_option("--level", shot.level, "Level number (0: none played yet)")->transform(whole(0, 1000000));
  screenshot->add_option("--at", shot.at, "Seconds into the attempt")->check(seconds(3600));
  screenshot->add_option("--size", sizeText, "Image size WxH");
  screenshot->add_option("--out", shot.out, "PNG file to write")->required()->check(kNotEmpty);
  screenshot->add_option("--mode", shot.mode, "quest or endless")->check(CLI::IsMember({"quest", "endless"}));
  screenshot->add_option("--reward", shot.reward, "coin or gem")->check(CLI::IsMember({"coin", "gem"}));
  screenshot->add_option("--input", shot.inputFile, "Input script played before the picture (JSON lines)")
      ->check(kNotEmpty);
  addCommonOptions(*screenshot, common, nowText);

  // CLI11 reports help and version requests as exceptions too, derived from ParseError. Their
  // handlers must come first, or --help would print as an error and return 2.
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    out << cli.help();
    return 0;
  } catch (const CLI::CallForAllHelp& e) {
    out << cli.help("", CLI::AppFormatMode::All);
    return 0;
  } catch (const CLI::CallForVersion& e) {
    out << e.what() << '\n';
    return 0;
  } catch (const CLI::ParseError& e) {
    err << "vantorix: " << e.what() << " (see vantorix --help)\n";
    return 2;
  }

  // Without --now the text is empty and common.now stays unset; GameRuntime then starts a headless
  // clock at kHeadlessEpoch.
  if (!nowText.empty()) {
    common.now = parseLocalDateTime(nowText);
    if (!common.now) {
      err << "vantorix: --now: not a date and time of the form YYYY-MM-DDTHH:MM:SS: " << nowText << '\n';
      return 2;
    }
  }
  // An unknown language is refused here, not quietly played in English.
  if (!common.lang.empty()) {
    // No runtime exists yet, so the shipped table is loaded just for its list of languages.
    // Without --lang this is skipped: GameRuntime then uses the stored language preference, or
    // "en".
    engine::Localization table;
    table.loadFile(shippedResourceRoot() / "Localization" / "Translations.csv");
    const std::vector<std::string> known = table.languages();
    if (std::find(known.begin(), known.end(), common.lang) == known.end()) {
      std::string list;
      for (const std::string& code : known) list += (list.empty() ? "" : ", ") + code;
      err << "vantorix: --lang: no language \"" << common.lang << "\" (there are " << list << ")\n";
      return 2;
    }
  }
  if (!dumpText.empty()) {
    try {
      sim.dumpAt = parseTimes(dumpText);
    } catch (const std::exception&) {
      err << "vantorix: --dump-at: expected times in seconds separated by commas: " << dumpText << '\n';
      return 2;
    }
  }
  auto adsMode = [](const std::string& text) {
    // IsMember has already refused other words, so the last branch stands for "ok" alone.
    return text == "none"   ? AdsMode::None
           : text == "fail" ? AdsMode::Fail
           : text == "slow" ? AdsMode::Slow
                            : AdsMode::Ok;
  };
  sim.ads = adsMode(adsText);
  common.ads = adsMode(windowAdsText);
  // The three --size options write to separate strings. At most one command runs, so moving its
  // text into sizeText lets one check serve them all; screenshot's is already there.
  if (render->parsed()) sizeText = renderSizeText;
  if (gifRecordCmd->parsed()) sizeText = recordSizeText;
  if (!sizeText.empty()) {
    int w = 0, h = 0;
    char x = 0, extra = 0;
    // The second %c catches leftovers: "360x640" fills three fields and passes, "360x640p" fills
    // four and "360x" only two, and both are refused. The limits themselves count, so 16x16 and
    // 8192x8192 are accepted.
    if (std::sscanf(sizeText.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X') || w < 16 ||
        h < 16 || w > 8192 || h > 8192) {
      err << "vantorix: --size: expected WxH between 16 and 8192, got " << sizeText << '\n';
      return 2;
    }
    // Setting all three structs spares asking which command was chosen; the other two go unused.
    // Without --size this is skipped and the structs keep the sizes they were built with.
    shot.width = drawn.width = gifRecord.width = w;
    shot.height = drawn.height = gifRecord.height = h;
  }

  // Headless runs without --data-dir never touch the player's profile.
  std::optional<ScratchDataDir> scratch;
  // An empty dataDir would send GameRuntime to defaultDataDir(), the player's own folder, so these
  // four commands get another one. scratch is declared outside the if so that it outlives the run
  // function using its path. An explicit --data-dir is used as given.
  if ((simulate->parsed() || screenshot->parsed() || render->parsed() || gifRecordCmd->parsed()) &&
      common.dataDir.empty()) {
    scratch.emplace(err);
    // With no scratch folder the run ends here; going on with an empty path would fall back to the
    // player's folder.
    if (scratch->path().empty()) return 1;
    common.dataDir = scratch->path();
  }
  // At most one of these commands is parsed, so the order of the tests is free. Groups are not
  // tested, since a group without its subcommand has already failed the parse. With none parsed,
  // the window is what is left.
  if (simulate->parsed()) return runSimulate(common, sim, out, err);
  if (check->parsed()) return runLevelsCheck(common, out, err);
  if (render->parsed()) return runLevelRender(common, drawn, err);
  if (solveCmd->parsed()) return runLevelsSolve(common, solve, out, err);
  if (verify->parsed()) return runPrefsVerify(common, out, err);
  if (notifications->parsed()) return runNotifications(common, out, err);
  if (screenshot->parsed()) return runScreenshot(common, shot, err);
  if (gifEncodeCmd->parsed()) return runGifEncode(gifEncode, out, err);
  if (gifRecordCmd->parsed()) return runGifRecord(common, gifRecord, out, err);
  return runWindow(common, out, err);
}

}  // namespace app
