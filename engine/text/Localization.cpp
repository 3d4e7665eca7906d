/*
 * Keeps the texts of the loaded tables in one map from term to a row with a slot per language
 * index, where English is index 0. Loading parses a table, matches its header columns to language
 * indices and then adds its rows. A lookup picks a text from the row, accents it under the
 * pseudo-language and fills in named parameters last. A language change calls the listeners, which
 * can then translate their texts again.
 */
#include "engine/text/Localization.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/text/Csv.h"
#include "engine/text/PseudoLocale.h"

namespace engine {

namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string_view trim(std::string_view s) {
  const char* ws = " \t";
  size_t b = s.find_first_not_of(ws);
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

// Both sides of the first slash must hold something: "a/b" passes, while "ab", "/b" and "a/" do
// not.
bool isTerm(std::string_view key) {
  size_t slash = key.find('/');
  return slash != std::string_view::npos && slash > 0 && slash + 1 < key.size();
}

}  // namespace

void LocalizationParams::SetParameterValue(std::string name, std::string value) {
  values_[std::move(name)] = std::move(value);
  // Runs on every set, even when the value is the same as before; clear() does not call it.
  if (onChanged_) onChanged_();
}

std::optional<std::string> LocalizationParams::GetParameterValue(std::string_view name) const {
  auto it = values_.find(name);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

std::string replacePlaceholder(std::string_view text, std::string_view value) {
  std::string out;
  for (size_t pos = 0;;) {
    size_t hit = text.find("<#>", pos);
    // After the last "<#>" hit is npos, and substr cuts the oversized count down to the rest of
    // the text. Inserted values are not searched again, so a value that holds "<#>" cannot loop.
    out.append(text.substr(pos, hit - pos));
    if (hit == std::string_view::npos) return out;
    out.append(value);
    pos = hit + 3;
  }
}

Localization::LoadResult Localization::loadFile(const std::filesystem::path& file) {
  // The shipped translations are some 20 KB; 8 MiB leaves room for many languages, and a
  // folder, a device or an endless file (VANTORIX_RESOURCES can point anywhere) is refused.
  constexpr std::uintmax_t kMaxBytes = 8u << 20;
  std::error_code ec;
  const bool regular = std::filesystem::is_regular_file(file, ec);
  const std::uintmax_t size = regular ? std::filesystem::file_size(file, ec) : 0;
  std::ifstream in;
  if (regular && !ec && size <= kMaxBytes) in.open(file, std::ios::binary);
  if (!in) {
    logError("localization: cannot read " + file.string() +
             (regular && size > kMaxBytes ? " (larger than 8 MiB)" : "") + "; texts show their terms");
    return {};
  }
  std::string text(static_cast<std::size_t>(size), '\0');
  in.read(text.data(), static_cast<std::streamsize>(size));
  // Keeps only the bytes really read, so a short read leaves no zero bytes at the end of the
  // table.
  text.resize(static_cast<std::size_t>(in.gcount()));
  return loadCsv(text, file.filename().string());
}

Localization::LoadResult Localization::loadCsv(std::string_view text, std::string_view source) {
  CsvTable table = parseCsv(text);
  std::vector<CsvProblem> problems = std::move(table.problems);
  LoadResult result;
  result.badLines = static_cast<int>(problems.size());

  // Puts the parser's problems and the rows rejected below into one list in line order. Both ways
  // out after this point call it, so parser problems are logged even when the header is refused.
  auto report = [&] {
    std::stable_sort(problems.begin(), problems.end(),
                     [](const CsvProblem& a, const CsvProblem& b) { return a.line < b.line; });
    for (const CsvProblem& p : problems)
      logError(std::string(source) + ":" + std::to_string(p.line) + ": " + p.message + "; row skipped");
  };

  const CsvRecord* header = table.records.empty() ? nullptr : &table.records.front();
  if (!header || header->fields.size() < 2 || lower(trim(header->fields[0])) != "key") {
    report();
    logError(std::string(source) + ": the first row must be the header \"Key,en,...\"; nothing loaded");
    return result;
  }

  // Column -> language index, -1 for a column that is ignored.
  std::vector<int> column(header->fields.size(), -1);
  for (size_t c = 1; c < header->fields.size(); ++c) {
    std::string code = lower(trim(header->fields[c]));
    std::string where = std::string(source) + ":" + std::to_string(header->line) + ": column " + std::to_string(c + 1);
    if (code.empty() || code == kPseudo) {
      logError(where + ": \"" + code + "\" is not a language code; column ignored");
      continue;
    }
    int lang = languageIndex(code);
    // The search covers this header only, so a language known from an earlier table is no
    // duplicate. The test for lang >= 0 matters because unused columns hold -1, which a new
    // language would otherwise match. "Key,en,es,en" gives -1, 0, 1, -1 on a first load.
    if (lang >= 0 && std::find(column.begin(), column.end(), lang) != column.end()) {
      logError(where + ": language \"" + code + "\" appears twice; column ignored");
      continue;
    }
    if (lang < 0) {
      lang = static_cast<int>(languages_.size());
      // New codes go at the end, so the indices behind rows that are already stored keep their
      // meaning.
      languages_.push_back(code);
    }
    column[c] = lang;
  }
  if (std::find(column.begin(), column.end(), 0) == column.end())
    logWarn(std::string(source) + ": no \"en\" column; English fallback has nothing from this table");

  for (size_t r = 1; r < table.records.size(); ++r) {
    const CsvRecord& rec = table.records[r];
    auto reject = [&](std::string message) {
      problems.push_back({rec.line, std::move(message)});
      ++result.badLines;
    };
    if (rec.fields.size() != header->fields.size()) {
      reject("expected " + std::to_string(header->fields.size()) + " fields, found " +
             std::to_string(rec.fields.size()) + " (quote texts that hold commas)");
      continue;
    }
    std::string key(trim(rec.fields[0]));
    if (!isTerm(key)) {
      reject("\"" + key + "\" is not a term of the form category/name");
      continue;
    }
    // Catches a repeat within this table as well as a term from an earlier one. A later table
    // therefore cannot add a language to a term that exists already.
    if (texts_.contains(key)) {
      reject("term \"" + key + "\" is already defined");
      continue;
    }
    // Sized for the languages known now. If a later table brings new ones, this row stays shorter,
    // and text() checks for that.
    std::vector<std::string> row(languages_.size());
    for (size_t c = 1; c < rec.fields.size(); ++c)
      if (column[c] >= 0) row[column[c]] = rec.fields[c];
    texts_.emplace(std::move(key), std::move(row));
    ++result.terms;
  }
  report();
  // Rejected rows do not change this; they show only in badLines.
  result.ok = true;
  return result;
}

int Localization::languageIndex(std::string_view code) const {
  for (size_t i = 0; i < languages_.size(); ++i)
    if (languages_[i] == code) return static_cast<int>(i);
  return -1;
}

bool Localization::setLanguage(std::string_view code) {
  std::string wanted = lower(trim(code));
  if (wanted != kPseudo && languageIndex(wanted) < 0) {
    // The full code was tried first, so a "pt-br" column wins over "pt". Without a separator the
    // base is the whole code again and the second search fails too.
    std::string base = wanted.substr(0, wanted.find_first_of("-_"));
    if (languageIndex(base) < 0) {
      logWarn("localization: unknown language \"" + std::string(code) + "\"; keeping \"" + language_ + "\"");
      return false;
    }
    wanted = base;
  }
  // Compared after the fallback, so asking for "es-MX" while "es" is current succeeds without
  // calling the listeners.
  if (wanted == language_) return true;
  language_ = std::move(wanted);
  relocalizeAll();
  return true;
}

std::vector<std::string> Localization::languages() const {
  std::vector<std::string> out = languages_;
  out.emplace_back(kPseudo);
  return out;
}

// Returns null for an unknown language or term, for a row too short to have the language, and for
// an empty text, so callers need just one test. Otherwise the pointer leads into the stored row.
const std::string* Localization::text(int languageIndex, std::string_view term) const {
  if (languageIndex < 0) return nullptr;
  auto it = texts_.find(term);
  if (it == texts_.end() || static_cast<size_t>(languageIndex) >= it->second.size()) return nullptr;
  const std::string& t = it->second[languageIndex];
  return t.empty() ? nullptr : &t;
}

void Localization::warnOnce(std::string_view language, std::string_view term, std::string_view message) const {
  std::string key = std::string(language) + '\n' + std::string(term);
  if (warned_.insert(std::move(key)).second) logWarn(message);
}

std::string Localization::translate(std::string_view term, const ParameterSource* params) const {
  bool pseudo = language_ == kPseudo;
  // The pseudo-language has no column and borrows English, so the fallback below is skipped for
  // it.
  int lang = pseudo ? 0 : languageIndex(language_);
  const std::string* found = text(lang, term);
  if (!found && lang != 0) {
    found = text(0, term);
    if (found)
      warnOnce(language_, term,
               "localization: no \"" + language_ + "\" text for \"" + std::string(term) + "\"; using English");
  }
  if (!found) {
    // The empty language makes the warning appear once per term, whatever languages it is asked
    // for in.
    warnOnce("", term, "localization: unknown term \"" + std::string(term) + "\"; showing the term itself");
    return std::string(term);
  }
  // Accents go on before the parameters are filled in, so inserted values keep their own spelling.
  return applyParameters(pseudo ? pseudoLocalize(*found) : *found, params);
}

bool Localization::has(std::string_view term) const {
  return text(language_ == kPseudo ? 0 : languageIndex(language_), term) != nullptr;
}

std::vector<std::string> Localization::terms(std::string_view language) const {
  std::string code = lower(language);
  int lang = code == kPseudo ? 0 : languageIndex(code);
  std::vector<std::string> out;
  // The map's key order gives the sorted result. An unknown language has index -1, for which
  // text() finds nothing, so the list is empty.
  for (const auto& [term, row] : texts_)
    if (text(lang, term)) out.push_back(term);
  return out;
}

std::string Localization::applyParameters(std::string text, const ParameterSource* params) const {
  if (text.find("{[") == std::string::npos) return text;
  std::string out;
  size_t pos = 0;
  for (;;) {
    size_t open = text.find("{[", pos);
    // An opening mark that is never closed ends the loop, and the rest is copied as written. In
    // "Pay {[COST]} now" open is 4 and close is 10, so the name is the 4 characters from 6 and the
    // scan goes on at 12. Inserted values are not scanned for further parameters.
    size_t close = open == std::string::npos ? open : text.find("]}", open + 2);
    if (close == std::string::npos) break;
    out.append(text, pos, open - pos);
    std::string_view name = std::string_view(text).substr(open + 2, close - open - 2);
    std::optional<std::string> value = params ? params->GetParameterValue(name) : std::nullopt;
    for (size_t i = 0; !value && i < globalSources_.size(); ++i) value = globalSources_[i]->GetParameterValue(name);
    if (value)
      out += *value;
    else
      out.append(text, open, close + 2 - open);
    pos = close + 2;
  }
  out.append(text, pos);
  return out;
}

void Localization::addGlobalSource(const ParameterSource& source) {
  // Sources are told apart by address, not by what they supply.
  if (!hasGlobalSource(source)) globalSources_.push_back(&source);
}

void Localization::removeGlobalSource(const ParameterSource& source) { std::erase(globalSources_, &source); }

bool Localization::hasGlobalSource(const ParameterSource& source) const {
  return std::find(globalSources_.begin(), globalSources_.end(), &source) != globalSources_.end();
}

int Localization::addListener(std::function<void()> listener) {
  int id = nextListenerId_++;
  listeners_.emplace_back(id, std::move(listener));
  return id;
}

void Localization::removeListener(int id) {
  std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void Localization::relocalizeAll() {
  // Works from a copy of the ids and looks each one up again, because a listener may change the
  // list while it runs. One removed meanwhile is skipped, and one added meanwhile is not called in
  // this round.
  std::vector<int> ids;
  for (const auto& l : listeners_) ids.push_back(l.first);
  for (int id : ids) {
    auto it = std::find_if(listeners_.begin(), listeners_.end(), [id](const auto& l) { return l.first == id; });
    if (it == listeners_.end()) continue;
    std::function<void()> call = it->second;  // the listener may remove itself
    call();
  }
}

}  // namespace engine
