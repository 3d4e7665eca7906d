/*
 * Checks the path of a translation from CSV text to the words on screen: parsing, loading the
 * terms, choosing a language, falling back, filling in parameters and telling listeners. Most
 * tests load the same small table and then vary the language or the parameter sources. Bad input
 * is expected to cost only its own row where possible, and a text that can't be found shows its
 * term, so a gap stays visible. Tests that expect or provoke log lines create their LogCapture
 * before the calls that log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/Csv.h"
#include "engine/text/Localization.h"
#include "engine/text/PseudoLocale.h"
#include "tests/core/LogCapture.h"

using namespace engine;
using engine::testing::LogCapture;

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Makes line breaks visible in failure messages, where a raw \r or \n would garble the output.
std::string show(std::string_view s) {
  std::string out;
  for (char c : s) out += c == '\n' ? std::string("\\n") : c == '\r' ? std::string("\\r") : std::string(1, c);
  return out;
}

constexpr const char* kTable =
    "Key,en,es\n"
    "Menu/Play,Play,Jugar\n"
    "Menu/Store,Store,\n"  // no Spanish yet
    "Store/Ask,\"Buy {[ITEM_NAME]} for {[COST]}?\",\"¿Comprar {[ITEM_NAME]} por {[COST]}?\"\n"
    "Game/Left,<#> games left,Quedan <#> partidas\n";

// Answers for one exact name. For any other it returns nullopt, which lets the lookup go on to the
// next source.
struct FixedParams : ParameterSource {
  std::string name, value;
  FixedParams(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
  std::optional<std::string> GetParameterValue(std::string_view n) const override {
    return n == name ? std::optional<std::string>(value) : std::nullopt;
  }
};

}  // namespace

TEST(Csv, ParsesSpreadsheetExports) {
  struct Case {
    const char* input;
    Rows records;
    // The line each rejected record starts on.
    std::vector<int> problemLines;
  };
  // A byte order mark and blank lines are dropped, \n, \r\n and a lone \r all end a record, and a
  // line break inside quotes is stored as \n. Text after a closing quote loses that record only. A
  // quote that is never closed takes the rest of the input with it, so E/f is lost along with C/d.
  const Case cases[] = {
      {"Key,en\nA/b,Hi\n", {{"Key", "en"}, {"A/b", "Hi"}}, {}},
      {"\xEF\xBB\xBFKey,en\r\nA/b,Hi\r\n", {{"Key", "en"}, {"A/b", "Hi"}}, {}},
      {"A/b,\"Hi, you\"", {{"A/b", "Hi, you"}}, {}},
      {"A/b,\"Say \"\"hi\"\"\"\n", {{"A/b", "Say \"hi\""}}, {}},
      {"A/b,\"one\r\ntwo\"\nC/d,x\n", {{"A/b", "one\ntwo"}, {"C/d", "x"}}, {}},
      {"A/b,,x,\n", {{"A/b", "", "x", ""}}, {}},
      {"\n\nA/b,x\n\n", {{"A/b", "x"}}, {}},
      {"A/b,x\rC/d,y", {{"A/b", "x"}, {"C/d", "y"}}, {}},
      {"A/b,\"x\"y,z\nC/d,w\n", {{"C/d", "w"}}, {1}},
      {"A/b,x\nC/d,\"never closed\nE/f,y\n", {{"A/b", "x"}}, {2}},
      {"", {}, {}},
  };
  for (const Case& c : cases) {
    CsvTable t = parseCsv(c.input);
    Rows got;
    for (auto& r : t.records) got.push_back(r.fields);
    std::vector<int> lines;
    for (auto& p : t.problems) lines.push_back(p.line);
    EXPECT_EQ(got, c.records) << "input: " << show(c.input);
    EXPECT_EQ(lines, c.problemLines) << "input: " << show(c.input);
  }
}

TEST(Csv, RecordsKnowTheLineTheyStartOn) {
  CsvTable t = parseCsv("Key,en\nA/b,\"two\nlines\"\n\nC/d,x\n");
  ASSERT_EQ(t.records.size(), 3u);
  EXPECT_EQ(t.records[1].line, 2);
  EXPECT_EQ(t.records[2].line, 5);
}

TEST(Localization, BadRowsAreReportedOneLineEachAndTheRestLoads) {
  LogCapture log;
  Localization loc;
  auto r = loc.loadCsv(
      "Key,en,es\n"
      "Ok/One,One,Uno\n"
      "Ok/Two,Two,Dos,extra\n"  // a comma that should have been quoted
      "NoSlash,x,y\n"
      "Ok/One,again,otra\n"
      "Ok/Three,\"Three\"x,Tres\n"
      "Ok/Four,Four,Cuatro\n",
      "t.csv");
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.terms, 2);
  EXPECT_EQ(r.badLines, 4);
  ASSERT_EQ(log.errors.size(), 4u);
  EXPECT_EQ(log.errors[0].rfind("t.csv:3: expected 3 fields, found 4", 0), 0u) << log.errors[0];
  EXPECT_EQ(log.errors[1].rfind("t.csv:4:", 0), 0u) << log.errors[1];
  EXPECT_EQ(log.errors[2].rfind("t.csv:5: term \"Ok/One\" is already defined", 0), 0u) << log.errors[2];
  EXPECT_EQ(log.errors[3].rfind("t.csv:6:", 0), 0u) << log.errors[3];
  EXPECT_EQ(loc.translate("Ok/One"), "One") << "the first definition is kept";
  EXPECT_EQ(loc.translate("Ok/Four"), "Four");
}

TEST(Localization, UnusableInputLogsOneErrorAndShowsTerms) {
  struct Case {
    const char* name;
    std::function<Localization::LoadResult(Localization&)> load;
  };
  // /dev/zero never reaches an end, so the loader must refuse it or stop reading at some point, or
  // this test would hang. The binary case passes its length, because the text starts with a NUL
  // that would otherwise end the string at once.
  const Case cases[] = {
      {"missing file", [](Localization& l) { return l.loadFile("/nonexistent/Translations.csv"); }},
      {"a folder", [](Localization& l) { return l.loadFile("/tmp"); }},
      {"a device without end", [](Localization& l) { return l.loadFile("/dev/zero"); }},
      {"no header", [](Localization& l) { return l.loadCsv("Menu/Play,Play\n"); }},
      {"empty", [](Localization& l) { return l.loadCsv(""); }},
      {"binary", [](Localization& l) { return l.loadCsv(std::string("\0\xff\"\x01", 4)); }},
  };
  for (const Case& c : cases) {
    LogCapture log;
    Localization loc;
    EXPECT_FALSE(c.load(loc).ok) << c.name;
    EXPECT_GE(log.errors.size(), 1u) << c.name;
    EXPECT_LE(log.errors.size(), 2u) << c.name;
    EXPECT_EQ(loc.translate("Menu/Play"), "Menu/Play") << c.name;
  }
}

TEST(Localization, FallsBackToEnglishThenToTheTermWarningOncePerMiss) {
  LogCapture log;
  Localization loc;
  ASSERT_TRUE(loc.loadCsv(kTable).ok);
  ASSERT_TRUE(loc.setLanguage("es"));
  EXPECT_EQ(loc.translate("Menu/Play"), "Jugar");
  EXPECT_TRUE(log.warnings.empty());
  for (int i = 0; i < 3; ++i) {
    // The Spanish cell is empty, which counts as missing, so English is shown.
    EXPECT_EQ(loc.translate("Menu/Store"), "Store");
    EXPECT_EQ(loc.translate("Menu/Gone"), "Menu/Gone");
  }
  EXPECT_EQ(log.warnings.size(), 2u) << "one warning per missing term, not per call";
  // has() asks about the current language alone and does not count the English fallback.
  EXPECT_FALSE(loc.has("Menu/Store"));
  EXPECT_TRUE(loc.has("Menu/Play"));
}

TEST(Localization, LanguageCodesAreMatchedLeniently) {
  struct Case {
    const char* code;
    bool accepted;
    const char* language;  // after the call, starting from "en"
  };
  // Case is ignored, and a region after - or _ is dropped when the language itself exists. "xx" is
  // accepted although the table has no such column: it is the pseudo language. A refused code
  // leaves the language as it was and logs one warning.
  const Case cases[] = {{"es", true, "es"}, {"ES", true, "es"},  {"es-MX", true, "es"}, {"es_ES", true, "es"},
                        {"xx", true, "xx"}, {"fr", false, "en"}, {"", false, "en"}};
  for (const Case& c : cases) {
    LogCapture log;
    Localization loc;
    loc.loadCsv(kTable);
    EXPECT_EQ(loc.setLanguage(c.code), c.accepted) << c.code;
    EXPECT_EQ(loc.language(), c.language) << c.code;
    EXPECT_EQ(log.warnings.size(), c.accepted ? 0u : 1u) << c.code;
  }
  Localization loc;
  loc.loadCsv(kTable);
  EXPECT_EQ(loc.languages(), (std::vector<std::string>{"en", "es", "xx"}));
}

TEST(Localization, NamedParametersPreferTheDialogsOwnThenGlobalsInOrder) {
  Localization loc;
  loc.loadCsv(kTable);
  FixedParams sampleName("ITEM_NAME", "Sample"), otherName("ITEM_NAME", "Other"), cost("COST", "1");
  loc.addGlobalSource(sampleName);
  // Sources are asked in the order they were added, so "Sample" hides this one.
  loc.addGlobalSource(otherName);
  loc.addGlobalSource(cost);
  loc.addGlobalSource(cost);  // twice is once
  EXPECT_EQ(loc.translate("Store/Ask"), "Buy Sample for 1?");

  LocalizationParams dialog;
  int changes = 0;
  dialog.setOnChanged([&] { ++changes; });
  dialog.SetParameterValue("COST", "10");
  dialog.SetParameterValue("ITEM_NAME", "Kit {[COST]}");  // values are not expanded again
  EXPECT_EQ(changes, 2);
  // The dialog's own values win over the global ones. The {[COST]} inside the item name stays as
  // it is, even though the dialog has a value for COST.
  EXPECT_EQ(loc.translate("Store/Ask", &dialog), "Buy Kit {[COST]} for 10?");

  loc.removeGlobalSource(sampleName);
  loc.removeGlobalSource(otherName);
  loc.removeGlobalSource(cost);
  // One removal is enough although cost was added twice, which shows that the second add was
  // ignored.
  EXPECT_FALSE(loc.hasGlobalSource(cost));
  EXPECT_EQ(loc.translate("Store/Ask"), "Buy {[ITEM_NAME]} for {[COST]}?") << "unknown names stay visible";
  loc.setLanguage("es");
  EXPECT_EQ(loc.translate("Store/Ask", &dialog), "¿Comprar Kit {[COST]} por 10?");
}

TEST(Localization, PlaceholderIsReplacedEverywhereAndOnlyThere) {
  struct Case {
    const char* text;
    const char* value;
    const char* expected;
  };
  // In the last case the two complete tokens become 12 each and the spare > remains, giving
  // "1212>". An unfinished "<#" is left alone.
  const Case cases[] = {{"<#> games left", "4", "4 games left"},
                        {"<#>/<#>", "3", "3/3"},
                        {"no number", "3", "no number"},
                        {"<#", "3", "<#"},
                        {"<#><#>>", "12", "1212>"}};
  for (const Case& c : cases) EXPECT_EQ(replacePlaceholder(c.text, c.value), c.expected) << c.text;
  Localization loc;
  loc.loadCsv(kTable);
  loc.setLanguage("es");
  EXPECT_EQ(replacePlaceholder(loc.translate("Game/Left"), "5"), "Quedan 5 partidas");
}

TEST(Localization, PseudoLocaleAccentsAndLengthensButKeepsTokens) {
  struct Case {
    const char* english;
    const char* pseudo;
  };
  // Letters are accented while <#> and {[...]} pass through untouched, or the later replacement
  // would not find them. Brackets and tildes bring the text to about 1.3 times its length: 18
  // characters become 24, which is 18 + 2 brackets + 1 space + 3 tildes. An empty text stays
  // empty.
  const Case cases[] = {{"Retry", "[Ŕéţŕý ~]"},
                        {"<#> left", "[<#> ĺéƒţ ~]"},
                        {"Buy {[ITEM_NAME]}!", "[Ɓúý {[ITEM_NAME]}! ~~~]"},
                        {"", ""}};
  for (const Case& c : cases) EXPECT_EQ(pseudoLocalize(c.english), c.pseudo) << c.english;
  for (size_t n : {1, 5, 10, 33, 100, 400}) {
    std::string text(n, 'a');
    // Counts characters, since accented letters take more than one byte in UTF-8.
    size_t len = utf8Length(pseudoLocalize(text));
    // Whole numbers avoid rounding: at n = 10 the length must lie between 13 and 18.
    EXPECT_GE(len * 10, n * 13) << n;
    EXPECT_LE(len * 10, n * 13 + 50) << n << ": about 30%, not much more";
  }
  Localization loc;
  loc.loadCsv(kTable);
  loc.setLanguage("xx");
  LocalizationParams p;
  p.SetParameterValue("ITEM_NAME", "Kit");
  p.SetParameterValue("COST", "10");
  // The text is made pseudo first and filled in afterwards, so "Kit" keeps plain letters. The
  // seven tildes come from the 31 characters of the unfilled text: 41 - 31 - 3 = 7.
  EXPECT_EQ(loc.translate("Store/Ask", &p), "[Ɓúý Kit ƒóŕ 10? ~~~~~~~]");
  EXPECT_EQ(loc.terms("xx"), loc.terms("en"));
}

TEST(Localization, ListenersHearEveryRealLanguageChange) {
  Localization loc;
  loc.loadCsv(kTable);
  std::vector<std::string> heard;
  // Listeners run after the switch, so translate() inside one already gives the new language.
  int a = loc.addListener([&] { heard.push_back("a:" + loc.translate("Menu/Play")); });
  // Declared before the call because the listener captures it by reference; the id is filled in
  // before any language change can run the listener.
  int b = 0;
  b = loc.addListener([&] {
    heard.emplace_back("b");
    loc.removeListener(b);  // one-shot: removing itself while being told
  });
  loc.setLanguage("es");
  loc.setLanguage("es");  // no change, no call
  {
    LogCapture quiet;
    loc.setLanguage("fr");  // refused, no call
  }
  loc.setLanguage("en");
  loc.relocalizeAll();
  loc.removeListener(a);
  loc.setLanguage("es");
  // es gives "a:Jugar" and "b", en gives "a:Play", and relocalizeAll() tells the listeners again
  // without a change. The last switch comes after both listeners are gone.
  EXPECT_EQ(heard, (std::vector<std::string>{"a:Jugar", "b", "a:Play", "a:Play"}));
}
