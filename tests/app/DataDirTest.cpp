// The window's data folder is where SDL_GetPrefPath put it before the program stopped
// asking SDL: the player's progress is already there.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "app/GameRuntime.h"

namespace {

// An absent value removes the variable rather than setting it to an empty string, so a case can
// run with HOME or XDG_DATA_HOME truly unset.
void setOrClear(const char* name, const std::optional<std::string>& value) {
  if (value)
    setenv(name, value->c_str(), 1);
  else
    unsetenv(name);
}

TEST(DataDir, IsTheFolderSdlNames) {
  const char* home = std::getenv("HOME");
  const char* data = std::getenv("XDG_DATA_HOME");
  // Copied into strings before the loop, because the pointers from getenv may stop being valid
  // once setenv or unsetenv changes the environment.
  const std::optional<std::string> savedHome = home ? std::optional<std::string>(home) : std::nullopt;
  const std::optional<std::string> savedData = data ? std::optional<std::string>(data) : std::nullopt;
  const std::string root = testing::TempDir() + "vx-datadir";
  struct Case {
    std::optional<std::string> home, data;
  } cases[] = {
      {root + "/home", std::nullopt},  {root + "/home", root + "/data"}, {root + "/home/", root + "/data/"},
      {root + "/home/", std::nullopt}, {std::nullopt, root + "/data"},
  };
  for (const Case& c : cases) {
    setOrClear("HOME", c.home);
    setOrClear("XDG_DATA_HOME", c.data);
    char* sdl = SDL_GetPrefPath("Vantorix", "vantorix");
    ASSERT_NE(sdl, nullptr) << SDL_GetError();
    EXPECT_EQ(app::defaultDataDir().string(), std::string(sdl)) << c.home.value_or("-") << " " << c.data.value_or("-");
    SDL_free(sdl);
  }
  // The environment belongs to the whole process, so later tests would otherwise see folders under
  // `root`. SDL_GetPrefPath creates the folder it names, which is why there is a tree to remove.
  setOrClear("HOME", savedHome);
  setOrClear("XDG_DATA_HOME", savedData);
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
}

}  // namespace
