// A whole headless attempt as `vantorix simulate` runs it: 10 s at 60 fps of a shipped
// level, two taps, events printed into memory. Target: at least 1000x real time, so well
// under 10 ms an attempt.

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/Simulate.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;

static void BM_SimulateTenSecondAttempt(benchmark::State& state) {
  fs::path dir = fs::temp_directory_path() / ("vx-bench-sim-" + std::to_string(::getpid()));
  fs::create_directories(dir / "data");
  fs::path input = dir / "input.jsonl";
  std::ofstream(input) << "{\"t\":1.0,\"tap\":[1.5,-3]}\n{\"t\":3.0,\"tap\":[1.5,-3]}\n";
  app::CommonOptions common;
  common.dataDir = dir / "data";
  app::SimulateOptions options;
  options.level = 5;
  options.seconds = 10;
  options.inputFile = input;
  engine::ScopedLogSink quiet([](engine::LogLevel, std::string_view) {});
  for (auto _ : state) {
    std::ostringstream out;
    app::runSimulate(common, options, out, std::cerr);
    benchmark::DoNotOptimize(out.str().size());
  }
  state.counters["realtime_x"] =
      benchmark::Counter(10.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  fs::remove_all(dir);
}
BENCHMARK(BM_SimulateTenSecondAttempt)->Unit(benchmark::kMillisecond);
