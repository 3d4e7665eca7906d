#pragma once
// What the command line asks for. Parsed once in main and handed to the runtime and tools.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

// House ads: none loads, ok loads at once, fail fails to play, slow takes a few seconds.
enum class AdsMode { None, Ok, Fail, Slow };

struct CommonOptions {
  std::filesystem::path dataDir;  // empty: the platform's per-user data folder
  std::optional<std::filesystem::path> levelsFile;
  uint64_t seed = 1;
  std::optional<double> now;     // the device's wall clock at start, local seconds since the epoch
  std::optional<double> uptime;  // the device's time since boot at start, in seconds
  std::string lang;              // empty: the language chosen in the settings, else English
  bool verbose = false;
  int level = 0;         // the window's level; 0: the first playable one
  bool endless = false;  // the window plays an Endless run instead of a level
  // The window's scripted input and automatic exit (smoke tests, demos).
  std::optional<std::filesystem::path> playInput;
  std::optional<double> quitAfter;
  std::optional<std::filesystem::path> stats;  // the window's frame-time statistics file
  bool trace = false;                          // the window prints simulate's lines on standard output
  // The window's house ads and whether it behaves as on a phone.
  AdsMode ads = AdsMode::Ok;
  bool mobile = false;
};

struct SimulateOptions {
  std::string scene = "GameScene";
  int level = 1;
  std::string mode = "quest";
  std::string reward = "coin";
  int fps = 60;
  std::optional<double> seconds;
  bool untilEnd = false;
  std::optional<std::filesystem::path> inputFile;
  std::vector<double> dumpAt;
  bool mobile = false;
  AdsMode ads = AdsMode::Ok;
};

struct ScreenshotOptions {
  std::string scene = "GameScene";
  int level = 1;
  double at = 1.0;
  int width = 1080;
  int height = 1920;
  std::filesystem::path out;
  std::string mode = "quest";
  std::string reward = "coin";
  std::optional<std::filesystem::path> inputFile;  // taps played before the picture
};

// Parses "YYYY-MM-DDTHH:MM[:SS]" (a space may stand for the T) into local seconds since
// the epoch; none for anything else.
std::optional<double> parseLocalDateTime(const std::string& text);
// The same seconds written back as "YYYY-MM-DDTHH:MM:SS".
std::string formatLocalDateTime(double seconds);

}  // namespace app
