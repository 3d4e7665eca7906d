// The program as a tool pays it: a whole process of `vantorix --version` and of a headless
// `simulate` of a 10 s attempt, spawned and waited for (wall time; the median is the figure
// to read), and the shared objects such a run loads. Target: a headless start ≤ 5 ms.
// `VX_BENCH_PROGRAM=PATH` measures another build of the program.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

std::string program() {
  const char* other = std::getenv("VX_BENCH_PROGRAM");
  return other && *other ? other : VX_PROGRAM;
}

// Runs the program with `args`, stdout and stderr to `errFile` (or /dev/null); its exit code.
int run(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv = {},
        const char* errFile = "/dev/null") {
  std::vector<std::string> all{program()};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envText(extraEnv);
  for (char** e = environ; *e; ++e) envText.emplace_back(*e);
  std::vector<char*> envp;
  for (auto& e : envText) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, 2, errFile, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  int status = -1;
  if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data()) == 0) waitpid(pid, &status, 0);
  posix_spawn_file_actions_destroy(&files);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Scratch {
  fs::path dir = fs::temp_directory_path() / ("vx-bench-start-" + std::to_string(::getpid()));
  fs::path input = dir / "input.jsonl";
  Scratch() {
    fs::create_directories(dir / "data");
    std::ofstream(input) << "{\"t\":1.0,\"tap\":[1.5,-3]}\n{\"t\":3.0,\"tap\":[1.5,-3]}\n";
  }
  ~Scratch() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

std::vector<std::string> simulateArgs(const Scratch& s) {
  return {"simulate", "--data-dir", (s.dir / "data").string(), "--level", "5", "--seconds",
          "10",       "--input",    s.input.string()};
}

// The objects the dynamic loader initialised for a run (the program's own included).
int loadedObjects(const std::vector<std::string>& args) {
  Scratch s;
  const fs::path log = s.dir / "ld.txt";
  run(args, {"LD_DEBUG=files"}, log.c_str());
  std::ifstream in(log);
  std::set<std::string> inits;
  for (std::string line; std::getline(in, line);)
    if (auto at = line.find("calling init: "); at != std::string::npos) inits.insert(line.substr(at + 14));
  return static_cast<int>(inits.size()) + 1;
}

void timed(benchmark::State& state, const std::vector<std::string>& args) {
  if (run(args) != 0) {
    state.SkipWithError("the program failed");
    return;
  }
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    run(args);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["objects"] = loadedObjects(args);
}

void BM_StartVersion(benchmark::State& state) { timed(state, {"--version"}); }

void BM_StartSimulateTenSeconds(benchmark::State& state) {
  Scratch s;
  timed(state, simulateArgs(s));
}

}  // namespace

BENCHMARK(BM_StartVersion)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_StartSimulateTenSeconds)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
