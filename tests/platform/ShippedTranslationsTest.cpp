// The shipped table: it loads cleanly, every language has every term, and the game's own
// terms are all there with the tokens the game fills in.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/ParticlePresets.h"
#include "engine/text/Localization.h"
#include "engine/text/PseudoLocale.h"
#include "tests/core/LogCapture.h"

using namespace engine;
using engine::testing::LogCapture;

namespace {

// Built from the source directory's absolute macro path, so the working directory of the test run
// doesn't matter.
const std::filesystem::path kResources = std::filesystem::path(VX_SOURCE_DIR) / "resources";

// "<#>" and "{[NAME]}" in order of appearance, sorted: translations may reorder them.
std::vector<std::string> tokens(const std::string& text) {
  std::vector<std::string> out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 3, "<#>") == 0) out.emplace_back("<#>");
    // The length runs from the opening to just past the closing pair: for "{[COST]}" at i = 0,
    // "]}" is found at 6, giving 6 + 2 - 0 = 8 characters.
    if (text.compare(i, 2, "{[") == 0) out.push_back(text.substr(i, text.find("]}", i) + 2 - i));
  }
  // Sorting drops the order but keeps repeats, so a token used twice in one text must be used
  // twice in the other as well.
  std::sort(out.begin(), out.end());
  return out;
}

// Adds one for each regular file directly in the folder; subfolders are neither counted nor
// entered. A stray file raises the count and makes the test ask for one more item name.
int filesIn(const std::filesystem::path& dir) {
  int n = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) n += e.is_regular_file();
  return n;
}

// Loads the table afresh for each test. A failed ASSERT in SetUp makes gtest skip the test body,
// so the tests can assume a table without bad lines, errors or warnings.
struct Shipped : ::testing::Test {
  LogCapture log;
  Localization loc;
  void SetUp() override {
    auto r = loc.loadFile(kResources / "Localization" / "Translations.csv");
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.badLines, 0);
    // front() on an empty list would be undefined, but gtest evaluates the streamed message only
    // when the check fails, and then the list has an entry. The term comparison below leans on the
    // same rule.
    ASSERT_TRUE(log.errors.empty()) << log.errors.front();
    ASSERT_TRUE(log.warnings.empty()) << log.warnings.front();
  }
  // Leaves the language switched, so callers name one each time. The text is returned by value and
  // survives the next switch.
  std::string in(const char* language, const std::string& term) {
    loc.setLanguage(language);
    return loc.translate(term);
  }
};

}  // namespace

TEST_F(Shipped, EveryLanguageHasEveryTerm) {
  std::vector<std::string> en = loc.terms("en");
  // Guards against a nearly empty table, for which the comparisons below would pass with nothing
  // to compare.
  EXPECT_GT(en.size(), 40u);
  for (const std::string& language : loc.languages()) {
    std::vector<std::string> other = loc.terms(language);
    std::vector<std::string> missing, extra;
    // set_difference needs both lists sorted, so this depends on the order in which terms()
    // returns them. Running it both ways finds terms a language lacks and terms only it has.
    std::set_difference(en.begin(), en.end(), other.begin(), other.end(), std::back_inserter(missing));
    std::set_difference(other.begin(), other.end(), en.begin(), en.end(), std::back_inserter(extra));
    EXPECT_TRUE(missing.empty()) << language << " lacks " << missing.front();
    EXPECT_TRUE(extra.empty()) << language << " has only there " << extra.front();
  }
}

TEST_F(Shipped, HasEveryTermTheGameShowsWithTheSameTokensInEachLanguage) {
  struct Term {
    std::string term;
    std::vector<std::string> tokens;
  };
  // Expected tokens must be listed in sorted order, as tokens() returns them: COST, ITEM_NAME,
  // ITEM_TYPE.
  std::vector<Term> wanted = {
      {"Game/GIF_Save", {}},
      {"Game/GIF_Save_Progress", {"<#>"}},
      {"Game/GIF_Upload", {}},
      {"Game/GIF_UploadDone", {}},
      {"Game/GIF_UploadFail", {}},
      {"Game/GameAd_Message", {"<#>"}},
      {"Game/GemNotReachedWarning", {}},
      {"Levels/AwardsMessage", {}},
      {"Levels/IslandChapter", {}},
      {"Levels/LevelAbbre", {}},
      {"Notifications/DefaultFree", {}},
      {"Notifications/TimeLeftFree", {}},
      {"Notifications/LevelGems_Title", {}},
      {"Notifications/LevelGems_Subtitle1", {}},
      {"Notifications/LevelGems_Subtitle2", {}},
      {"Notifications/LevelGems_Subtitle3", {}},
      {"Notifications/Store_CharacterPurchaseDialog", {"{[COST]}", "{[ITEM_NAME]}", "{[ITEM_TYPE]}"}},
      {"Settings/ExitGameTitle", {}},
      {"Settings/ExitGameMessage", {}},
      {"Settings/GenericYes", {}},
      {"Settings/GenericNo", {}},
  };
  // Store items: one name per asset, and each kind's word for the purchase question.
  struct Kind {
    const char* name;
    int count;
  };
  const Kind kinds[] = {{"Character", filesIn(kResources / "BulletCharacters")},
                        {"Trail", particles::bulletTrailCount()},
                        {"Background", filesIn(kResources / "Sprites" / "Backgrounds")}};
  for (const Kind& k : kinds) {
    // A count of zero would add no item names below and let the test pass without checking them.
    EXPECT_GT(k.count, 0) << k.name;
    wanted.push_back({std::string("Notifications/Store_") + k.name + "PurchaseParam", {}});
    // Items are numbered from 0 without gaps: three character files ask for Character/0,
    // Character/1 and Character/2.
    for (int i = 0; i < k.count; ++i) wanted.push_back({std::string(k.name) + "/" + std::to_string(i), {}});
  }

  for (const Term& t : wanted) {
    for (const char* language : {"en", "es"}) {
      loc.setLanguage(language);
      EXPECT_TRUE(loc.has(t.term)) << language << ": " << t.term;
      EXPECT_EQ(tokens(loc.translate(t.term)), t.tokens) << language << ": " << t.term;
    }
  }
}

TEST_F(Shipped, TranslationsDifferFromEnglishWhereAWordChanges) {
  // A column pasted twice would pass the checks above; these words must differ.
  for (const char* term : {"Levels/IslandChapter", "Settings/GenericYes", "Notifications/DefaultFree",
                           "Notifications/Store_TrailPurchaseParam"})
    EXPECT_NE(in("en", term), in("es", term)) << term;
}

TEST_F(Shipped, PseudoTextsAreAtLeastThirtyPercentLongerAndKeepTokens) {
  for (const std::string& term : loc.terms("en")) {
    std::string english = in("en", term);
    std::string pseudo = in("xx", term);
    // The 1.3 ratio in whole numbers, free of float rounding: a 10-long English text needs at
    // least 13, and a 7-long one needs 10, since 9 * 10 = 90 is below 7 * 13 = 91.
    EXPECT_GE(utf8Length(pseudo) * 10, utf8Length(english) * 13) << term;
    EXPECT_EQ(tokens(pseudo), tokens(english)) << term;
  }
}
