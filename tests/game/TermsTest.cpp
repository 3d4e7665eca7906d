// Every localization term the game's code names exists in every shipped language.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/text/Localization.h"

namespace fs = std::filesystem;

// Works on the source text without running the game, so a term put together at run time is not
// covered.
TEST(Terms, EveryTermTheCodeUsesIsTranslatedInEveryLanguage) {
  // Terms are "Category/Name"; resource paths share the shape but start with a folder.
  const std::set<std::string> resourceFolders = {"Sprites", "BulletCharacters", "BulletTrails",
                                                 "Sounds",  "Localization",     "Backgrounds"};
  // The quotes are part of the pattern, so the whole literal must have exactly two parts:
  // "Menu/Play" matches, while "Sprites/Backgrounds/001" and "engine/ui" do not.
  const std::regex term("\"([A-Z][A-Za-z]+)/([A-Za-z0-9_]+)\"");
  std::set<std::string> used;
  for (const char* folder : {"game", "app", "engine/ui"}) {
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(VX_SOURCE_DIR) / folder)) {
      if (!entry.is_regular_file()) continue;
      std::string ext = entry.path().extension();
      if (ext != ".cpp" && ext != ".h") continue;
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      std::string s = text.str();
      // The iterator points into s, which is why the text is held in a named string for the length
      // of the loop.
      for (std::sregex_iterator it(s.begin(), s.end(), term), end; it != end; ++it)
        if (!resourceFolders.count((*it)[1])) used.insert((*it)[1].str() + "/" + (*it)[2].str());
    }
  }
  // Without this, a scan that matched nothing would leave the loops below with nothing to check,
  // and the test would pass.
  ASSERT_GT(used.size(), 10u) << "the scan found the game's terms";

  engine::ScopedLogSink quiet([](engine::LogLevel, std::string_view) {});
  engine::Localization loc;
  ASSERT_TRUE(loc.loadFile(fs::path(VX_SOURCE_DIR) / "resources" / "Localization" / "Translations.csv").ok);
  // EXPECT lets the loop go on, so one run lists the missing terms of both languages.
  for (const char* language : {"en", "es"}) {
    std::vector<std::string> known = loc.terms(language);
    std::set<std::string> have(known.begin(), known.end());
    for (const std::string& t : used) EXPECT_TRUE(have.count(t)) << t << " is missing in " << language;
  }
}
