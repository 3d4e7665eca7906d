// Lookup of a level in the level file, and the JSON readers it was chosen from.
// The file: 500 generated records of 30 objects (tests/gameplay/LevelFileGenerator.h).
// Target: the lookup of level 500 within 2 ms on one core.
//
// Candidates map a record onto LevelData with the same type checks; the game keeps the
// simdjson DOM reader (LevelRecordReader). "Cold" is the first lookup in a process, which
// must read every piece before the match; "warm" is any later one.

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <simdjson.h>
#include <nlohmann/json.hpp>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/ResourceStore.h"
#include "game/Gameplay/LevelCatalog.h"
#include "game/Gameplay/LevelFile.h"
#include "game/Gameplay/LevelRecordReader.h"
#include "tests/gameplay/LevelFileGenerator.h"

namespace {

using game::ClockData;
using game::LevelData;

// Serves both as the number of records and as the level number the scans look for. Records are
// numbered from 1, so level 500 is the last one and a scan has to map all the others first.
constexpr int kLevels = 500;
constexpr int kObjects = 30;

// Generated on the first call and kept for the whole process, so the benchmarks share one text and
// references to it stay valid.
const std::string& fileText() {
  static const std::string text = game::testing::generateLevelFile(kLevels, kObjects);
  return text;
}

// The pieces of fileText(), each in its own padded buffer so every reader gets the same.
const std::vector<simdjson::padded_string>& paddedPieces() {
  // Each piece is copied into a padded_string, which keeps spare bytes after the text because
  // simdjson may read a little past the end of its input.
  static const std::vector<simdjson::padded_string> pieces = [] {
    std::vector<simdjson::padded_string> out;
    for (std::string_view p : game::splitPieces(fileText())) out.emplace_back(p);
    return out;
  }();
  return pieces;
}

// --- nlohmann-json ------------------------------------------------------------------

namespace nl {
using json = nlohmann::json;

// Takes whole numbers as well as fractions, and leaves out unchanged when the value is not a
// number.
bool num(const json& v, float& out) {
  if (!v.is_number()) return false;
  out = v.get<float>();
  return true;
}
// Checks how the number is written, not only its value: 3 passes, 3.0 is a float to the parser and
// fails.
bool integer(const json& v, int& out) {
  if (!v.is_number_integer()) return false;
  out = v.get<int>();
  return true;
}
// The position of a letter in keys is its slot in out: with "xyzw" the member "z" goes to out[2].
// Other names are ignored, and a component that is absent leaves its slot as the caller set it, so
// out needs one preset float for each letter of keys.
bool comps(const json& v, const char* keys, float* out) {
  if (!v.is_object()) return false;
  for (auto& [k, x] : v.items()) {
    // Only the first character is looked up below, so without this test a name such as "xa" would
    // be taken for x.
    if (k.size() != 1) continue;
    const char* at = std::strchr(keys, k[0]);
    if (at && !num(x, out[at - keys])) return false;
  }
  return true;
}
// Each known member sets ok and then its field, joined by a comma, so a field may be written even
// when its check fails. That is why a caller has to drop c on false. The trailing true in the
// isShootingClock branch keeps a stored false from counting as a failed check. Of portals only the
// type is checked; its entries are not copied.
bool clock(const json& v, ClockData& c) {
  if (!v.is_object()) return false;
  for (auto& [k, x] : v.items()) {
    int i = 0;
    // Cleared for every member, so values of one vector never leak into the next: a scale of
    // {"x":0.5} gives {0.5, 0, 0}.
    float q[4] = {0, 0, 0, 0};
    // Starts true so that a member with an unknown name is skipped and does not fail the record.
    bool ok = true;
    if (k == "rotation")
      ok = comps(x, "xyzw", q), c.rotation = {q[0], q[1], q[2], q[3]};
    else if (k == "isShootingClock")
      ok = x.is_boolean() && (c.isShootingClock = x.get<bool>(), true);
    else if (k == "clockType")
      ok = integer(x, i), c.clockType = game::ClockType(i);
    else if (k == "arrowRoratingDirection")
      ok = integer(x, i), c.arrowRoratingDirection = game::ArrowRotatingDirection(i);
    else if (k == "movementVector")
      ok = comps(x, "xyz", q), c.movementVector = {q[0], q[1], q[2]};
    else if (k == "movementVelocity")
      ok = num(x, c.movementVelocity);
    else if (k == "waitTime")
      ok = num(x, c.waitTime);
    else if (k == "arrowRotatingSpeed")
      ok = num(x, c.arrowRotatingSpeed);
    else if (k == "position")
      ok = comps(x, "xy", q), c.position = {q[0], q[1]};
    else if (k == "scale")
      ok = comps(x, "xyz", q), c.scale = {q[0], q[1], q[2]};
    else if (k == "portals")
      ok = x.is_array();
    if (!ok) return false;
  }
  return true;
}
std::optional<LevelData> read(std::string_view piece) {
  // The last argument turns exceptions off: malformed text comes back as a discarded value, which
  // the next line turns into nullopt.
  json doc = json::parse(piece, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
  LevelData level;
  for (auto& [k, x] : doc.items()) {
    bool ok = true;
    if (k == "levelNumber")
      ok = integer(x, level.levelNumber);
    else if (k == "getStarTime")
      ok = num(x, level.getStarTime);
    else if (k == "bulletTimeShoots")
      ok = integer(x, level.bulletTimeShoots);
    else if (k == "listClockData") {
      ok = x.is_array();
      for (const json& e : x) {
        // A new object for each entry, so members an entry leaves out keep their defaults and not
        // the previous entry's values.
        ClockData c;
        // The assignment inside the condition carries the failure out of the loop: one bad entry
        // leaves ok false, and the whole record is then refused.
        if (!(ok = clock(e, c))) break;
        level.listClockData.push_back(c);
      }
    }
    if (!ok) return std::nullopt;
  }
  return level;
}
}  // namespace nl

// --- RapidJSON ----------------------------------------------------------------------

namespace rj {
using Value = rapidjson::Value;

// GetDouble converts every RapidJSON number type, so whole numbers pass here too before the
// narrowing to float.
bool num(const Value& v, float& out) {
  if (!v.IsNumber()) return false;
  out = static_cast<float>(v.GetDouble());
  return true;
}
// IsInt holds only for whole numbers that fit an int, so both 3.0 and 3000000000 are refused.
bool integer(const Value& v, int& out) {
  if (!v.IsInt()) return false;
  out = v.GetInt();
  return true;
}
// Same slot rule as nl::comps, so both readers do the same work on a vector.
bool comps(const Value& v, const char* keys, float* out) {
  if (!v.IsObject()) return false;
  for (auto& m : v.GetObject()) {
    if (m.name.GetStringLength() != 1) continue;
    const char* at = std::strchr(keys, m.name.GetString()[0]);
    if (at && !num(m.value, out[at - keys])) return false;
  }
  return true;
}
bool clock(const Value& v, ClockData& c) {
  if (!v.IsObject()) return false;
  for (auto& m : v.GetObject()) {
    // Built with the stored length, so the comparisons below need no strlen and see the whole
    // name.
    std::string_view k(m.name.GetString(), m.name.GetStringLength());
    const Value& x = m.value;
    int i = 0;
    float q[4] = {0, 0, 0, 0};
    bool ok = true;
    if (k == "rotation")
      ok = comps(x, "xyzw", q), c.rotation = {q[0], q[1], q[2], q[3]};
    else if (k == "isShootingClock")
      ok = x.IsBool() && (c.isShootingClock = x.GetBool(), true);
    else if (k == "clockType")
      ok = integer(x, i), c.clockType = game::ClockType(i);
    else if (k == "arrowRoratingDirection")
      ok = integer(x, i), c.arrowRoratingDirection = game::ArrowRotatingDirection(i);
    else if (k == "movementVector")
      ok = comps(x, "xyz", q), c.movementVector = {q[0], q[1], q[2]};
    else if (k == "movementVelocity")
      ok = num(x, c.movementVelocity);
    else if (k == "waitTime")
      ok = num(x, c.waitTime);
    else if (k == "arrowRotatingSpeed")
      ok = num(x, c.arrowRotatingSpeed);
    else if (k == "position")
      ok = comps(x, "xy", q), c.position = {q[0], q[1]};
    else if (k == "scale")
      ok = comps(x, "xyz", q), c.scale = {q[0], q[1], q[2]};
    else if (k == "portals")
      ok = x.IsArray();
    if (!ok) return false;
  }
  return true;
}
// The caller owns doc and can pass the same one for record after record. The result holds copied
// numbers, flags and enums, with nothing pointing into doc, so it stays valid after the next
// Parse.
std::optional<LevelData> read(rapidjson::Document& doc, std::string_view piece) {
  // The length is passed because a string_view need not end in a zero byte.
  doc.Parse(piece.data(), piece.size());
  if (doc.HasParseError() || !doc.IsObject()) return std::nullopt;
  LevelData level;
  for (auto& m : doc.GetObject()) {
    std::string_view k(m.name.GetString(), m.name.GetStringLength());
    bool ok = true;
    if (k == "levelNumber")
      ok = integer(m.value, level.levelNumber);
    else if (k == "getStarTime")
      ok = num(m.value, level.getStarTime);
    else if (k == "bulletTimeShoots")
      ok = integer(m.value, level.bulletTimeShoots);
    else if (k == "listClockData") {
      ok = m.value.IsArray();
      for (const Value& e : m.value.GetArray()) {
        ClockData c;
        if (!(ok = clock(e, c))) break;
        level.listClockData.push_back(c);
      }
    }
    if (!ok) return std::nullopt;
  }
  return level;
}
}  // namespace rj

// --- one record ---------------------------------------------------------------------

constexpr int kOneRecord = 249;  // level 250

// The reader is built before the loop, so its construction is not timed; the rate counts the bytes
// of this one record.
void BM_Record_simdjsonDom(benchmark::State& state) {
  game::LevelRecordReader reader;
  const auto& piece = paddedPieces()[kOneRecord];
  for (auto _ : state) benchmark::DoNotOptimize(reader.read(piece));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(piece.size()));
}
BENCHMARK(BM_Record_simdjsonDom);

// nl::read builds and frees its json tree on every call, so that cost is part of the figure.
void BM_Record_nlohmann(benchmark::State& state) {
  const auto& piece = paddedPieces()[kOneRecord];
  for (auto _ : state) benchmark::DoNotOptimize(nl::read(piece));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(piece.size()));
}
BENCHMARK(BM_Record_nlohmann);

void BM_Record_rapidjson(benchmark::State& state) {
  rapidjson::Document doc;
  const auto& piece = paddedPieces()[kOneRecord];
  for (auto _ : state) benchmark::DoNotOptimize(rj::read(doc, piece));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(piece.size()));
}
BENCHMARK(BM_Record_rapidjson);

// --- the whole lookup, as a first (cold) lookup reads it: every piece up to the match ---

template <typename Read>
bool lookupFromFirst(Read read, int levelNumber) {
  const auto& pieces = paddedPieces();
  // The last piece is never read as a record. Writing i + 1 < size, not i < size - 1, also keeps
  // an empty list from wrapping the unsigned size.
  for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
    std::optional<LevelData> level = read(pieces[i]);
    // A piece that cannot be read ends the search as not found; it is not skipped.
    if (!level) return false;
    // Compares the number stored in the record, not its index, so each piece before the match is
    // mapped in full.
    if (level->levelNumber == levelNumber) return true;
  }
  return false;
}

void BM_LookupCold_simdjsonDom(benchmark::State& state) {
  game::LevelRecordReader reader;
  for (auto _ : state)
    benchmark::DoNotOptimize(lookupFromFirst([&](std::string_view p) { return reader.read(p).level; }, kLevels));
  // The whole text is counted for each iteration because the level sought is the last record.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fileText().size()));
}
BENCHMARK(BM_LookupCold_simdjsonDom)->Unit(benchmark::kMillisecond);

void BM_LookupCold_nlohmann(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(lookupFromFirst(nl::read, kLevels));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fileText().size()));
}
BENCHMARK(BM_LookupCold_nlohmann)->Unit(benchmark::kMillisecond);

void BM_LookupCold_rapidjson(benchmark::State& state) {
  rapidjson::Document doc;
  for (auto _ : state)
    benchmark::DoNotOptimize(lookupFromFirst([&](std::string_view p) { return rj::read(doc, p); }, kLevels));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fileText().size()));
}
BENCHMARK(BM_LookupCold_rapidjson)->Unit(benchmark::kMillisecond);

// --- the game's LevelFile: first lookup on a fresh file, then later lookups ----------

void BM_LevelFile_FirstLookup(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    // A new LevelFile for each iteration keeps every timed lookup a first one. The optional lets
    // reset() destroy it while the timer is stopped.
    std::optional<game::LevelFile> file = game::LevelFile::fromText(fileText());
    state.ResumeTiming();
    benchmark::DoNotOptimize(file->LoadLevelData(kLevels));
    state.PauseTiming();
    file.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LevelFile_FirstLookup)->Unit(benchmark::kMillisecond);

void BM_LevelFile_LaterLookup(benchmark::State& state) {
  game::LevelFile file = game::LevelFile::fromText(fileText());
  // This untimed lookup of the last level takes the first-read cost, so the loop measures only
  // later ones. The arguments 1 and 500 are the two ends of the file.
  benchmark::DoNotOptimize(file.LoadLevelData(kLevels));
  for (auto _ : state) benchmark::DoNotOptimize(file.LoadLevelData(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_LevelFile_LaterLookup)->Arg(1)->Arg(kLevels)->Unit(benchmark::kMicrosecond);

void BM_LevelFile_LoadAndSplit(benchmark::State& state) {
  // The temporary LevelFile dies at the end of the statement, so its destruction is timed as well.
  for (auto _ : state) benchmark::DoNotOptimize(game::LevelFile::fromText(fileText()));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fileText().size()));
}
BENCHMARK(BM_LevelFile_LoadAndSplit)->Unit(benchmark::kMillisecond);

// --- a large level file read as the game reads it: the resource store, then the catalog --

// About 62 MB: the generated file repeated.
const std::filesystem::path& bigFile() {
  static const std::filesystem::path file = [] {
    auto path = std::filesystem::temp_directory_path() / ("vx-bench-levels-" + std::to_string(::getpid()) + ".txt");
    std::ofstream out(path, std::ios::binary);
    const std::string& text = fileText();
    // Stops before a copy could take the file past 62 MiB (65011712 bytes). With a text of 1048576
    // bytes the bound is 63963136, so 61 copies of 1048577 bytes are written, 63963197 in all. The
    // text has to be smaller than 62 MiB or the unsigned subtraction wraps.
    for (std::size_t written = 0; written < (62u << 20) - text.size(); written += text.size() + 1) out << text << ';';
    return path;
  }();
  return file;
}

std::size_t loadBig() {
  engine::ResourceStore store(std::filesystem::temp_directory_path());
  // The override has to be in place before the catalog asks the store for the text.
  store.overrideText("LevelsData", bigFile());
  return game::LevelCatalog::file(store).pieceCount();
}

// Peak memory of one load, in a child of its own so nothing else counts.
double peakMiBOfOneLoad() {
  int fds[2];
  if (pipe(fds) != 0) return 0;
  const pid_t pid = fork();
  if (pid == 0) {
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    benchmark::DoNotOptimize(loadBig());
    getrusage(RUSAGE_SELF, &after);
    // ru_maxrss is a high-water mark, in KiB on Linux, so the difference is how far the load
    // raised the peak: 204800 becomes 200 MiB.
    const double mib = static_cast<double>(after.ru_maxrss - before.ru_maxrss) / 1024.0;
    (void)!write(fds[1], &mib, sizeof mib);
    // _exit skips the static destructors and stdio flushing inherited from the parent, which would
    // otherwise print its buffered output twice.
    _exit(0);
  }
  // Stays 0 when the child ends without sending a figure.
  double mib = 0;
  (void)!read(fds[0], &mib, sizeof mib);
  close(fds[0]);
  close(fds[1]);
  // Collects the child's exit status so that no zombie process is left.
  waitpid(pid, nullptr, 0);
  return mib;
}

void BM_LevelCatalog_LoadBigFile(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(loadBig());
  const auto bytes = static_cast<int64_t>(std::filesystem::file_size(bigFile()));
  state.SetBytesProcessed(state.iterations() * bytes);
  state.counters["fileMiB"] = static_cast<double>(bytes) / (1 << 20);
  // Measured after the loop, when the parent has already written the big file; the forked child
  // inherits its path and only loads it.
  state.counters["peakMiB"] = peakMiBOfOneLoad();
  // Comes last because the size and the peak both need the file. bigFile() keeps its path and does
  // not write the file again, so this function relies on the fixed iteration count below, which
  // makes the library call it once and not repeat it to find a count.
  std::filesystem::remove(bigFile());
}
BENCHMARK(BM_LevelCatalog_LoadBigFile)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
