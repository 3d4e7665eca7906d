// One acknowledged write to a file database: the cost of a committed, synced transaction,
// which is what the game pays each time it saves progress or a balance.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/storage/PreferenceStore.h"

namespace {

namespace fs = std::filesystem;

class TempStore {
 public:
  TempStore() {
    std::string pattern = (fs::temp_directory_path() / "vx-prefs-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    dir_ = pattern;
    store_.emplace(dir_ / "prefs.db");
  }
  ~TempStore() {
    store_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  engine::PreferenceStore& operator*() { return *store_; }

 private:
  fs::path dir_;
  std::optional<engine::PreferenceStore> store_;
};

void BM_SetInt(benchmark::State& state) {
  TempStore store;
  int value = 0;
  for (auto _ : state) {
    if (!(*store).setInt("GEMS", ++value)) state.SkipWithError("write failed");
  }
}
BENCHMARK(BM_SetInt)->UseRealTime();

// A progress record ("1;2;3;...") of about 200 characters, as a long-time player has.
void BM_SetListString(benchmark::State& state) {
  TempStore store;
  std::string list;
  for (int level = 1; list.size() < 200; ++level) list += std::to_string(level) + ";";
  int flip = 0;
  for (auto _ : state) {
    list[0] = static_cast<char>('1' + (++flip & 7));
    if (!(*store).setString("LevelSolved", list)) state.SkipWithError("write failed");
  }
  state.counters["chars"] = static_cast<double>(list.size());
}
BENCHMARK(BM_SetListString)->UseRealTime();

void BM_GetInt(benchmark::State& state) {
  TempStore store;
  (*store).setInt("GEMS", 42);
  for (auto _ : state) benchmark::DoNotOptimize((*store).getInt("GEMS"));
}
BENCHMARK(BM_GetInt);

}  // namespace
