#pragma once
// Translations of the texts shown to the player. A term is "category/name"
// ("Levels/IslandChapter"); its texts come from CSV tables whose header row is
// "Key,<lang>,<lang>..." (the shipped one: resources/Localization/Translations.csv).
//
// In a text:
//   <#>        left for the caller, which puts a number there (replacePlaceholder)
//   {[NAME]}   a named parameter, filled on translation from the caller's parameter set
//              first, then from the global sources in the order they were added; a name
//              nobody knows stays as written, so the gap shows on screen
//
// Lookup: the current language, then English, then the term itself. Each miss is logged
// once. "xx" is the pseudo-language (see PseudoLocale.h). Main thread only.

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Supplies values for named parameters ("COST", "ITEM_NAME", "ITEM_TYPE").
class ParameterSource {
 public:
  virtual ~ParameterSource() = default;
  virtual std::optional<std::string> GetParameterValue(std::string_view name) const = 0;
};

// The parameter set of one dialog. Whoever shows the dialog's text sets onChanged to
// translate it again, so a text follows its parameters.
class LocalizationParams final : public ParameterSource {
 public:
  void SetParameterValue(std::string name, std::string value);
  void clear() { values_.clear(); }
  std::optional<std::string> GetParameterValue(std::string_view name) const override;
  void setOnChanged(std::function<void()> f) { onChanged_ = std::move(f); }

 private:
  std::map<std::string, std::string, std::less<>> values_;
  std::function<void()> onChanged_;
};

// Replaces every "<#>" in a translated text.
std::string replacePlaceholder(std::string_view text, std::string_view value);

class Localization {
 public:
  static constexpr const char* kEnglish = "en";
  static constexpr const char* kPseudo = "xx";

  struct LoadResult {
    bool ok = false;   // the table was read and its header understood
    int terms = 0;     // terms added
    int badLines = 0;  // rows skipped, each logged
  };

  // A missing or unreadable file logs one error and loads nothing.
  LoadResult loadFile(const std::filesystem::path& file);
  // `source` names the table in log lines ("Translations.csv:12: ..."). Tables merge; a
  // term defined again keeps its first texts and the later row is reported.
  LoadResult loadCsv(std::string_view text, std::string_view source = "translations");

  // Case-insensitive; "es-ES" or "es_MX" fall back to "es". An unknown code logs a warning
  // and keeps the current language. Listeners hear of every actual change.
  bool setLanguage(std::string_view code);
  const std::string& language() const { return language_; }
  // Every language with a column in a loaded table, then "xx".
  std::vector<std::string> languages() const;

  std::string translate(std::string_view term, const ParameterSource* params = nullptr) const;
  // Whether the current language (or English under "xx") has a text of its own.
  bool has(std::string_view term) const;
  // Every term with a non-empty text in `language`, sorted.
  std::vector<std::string> terms(std::string_view language) const;

  // Global sources must stay alive while added; adding one twice does nothing.
  void addGlobalSource(const ParameterSource& source);
  void removeGlobalSource(const ParameterSource& source);
  bool hasGlobalSource(const ParameterSource& source) const;

  // Told when the texts on screen must be translated again: on a language change and on
  // relocalizeAll. A listener may remove itself (or others) while being told.
  int addListener(std::function<void()> listener);
  void removeListener(int id);
  void relocalizeAll();

 private:
  int languageIndex(std::string_view code) const;
  const std::string* text(int languageIndex, std::string_view term) const;
  void warnOnce(std::string_view language, std::string_view term, std::string_view message) const;
  std::string applyParameters(std::string text, const ParameterSource* params) const;

  std::vector<std::string> languages_{kEnglish};  // column codes, "en" always first
  // Per term, its text in each language (empty: none).
  std::map<std::string, std::vector<std::string>, std::less<>> texts_;
  std::string language_ = kEnglish;
  std::vector<const ParameterSource*> globalSources_;
  std::vector<std::pair<int, std::function<void()>>> listeners_;
  int nextListenerId_ = 1;
  mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace engine
