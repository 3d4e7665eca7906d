// GIF export of 4 s of play (60 frames of 360x640 at 15 fps, a shipped level with its
// hazards moving and a shot flying), against ffmpeg's one-pass palettegen + paletteuse
// without dithering when ffmpeg is on the PATH. Each side is timed in CPU (user + system,
// every thread and child) and wall time; bytes and PSNR against the source frames follow,
// and the table after the run gives the ratios. Targets: at most 0.6x ffmpeg's CPU time,
// at most 0.95x its bytes, the same PSNR or better, under 8 MB.
//
// Three of ours: the encoder on frames in memory (what the game's export runs), and the
// `vantorix gif encode` command on the PNG folder, which like ffmpeg decodes the PNGs too.

#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/GameRuntime.h"
#include "app/InputScript.h"
#include "engine/core/Log.h"
#include "engine/gif/GifEncoder.h"
#include "engine/render/Renderer.h"
#include "game/Gameplay/GameManager.h"
#include "tests/gif/GifFixture.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 360, kHeight = 640, kFrames = 60, kFps = 15;
constexpr int kLevel = 5;

struct Clip {
  fs::path dir;  // frames as 0001.png ...
  std::vector<std::vector<std::uint8_t>> frames;
  std::string error;
};

// Rendered once: the play scene at 60 fps, one frame in four kept, from 0.5 s on.
const Clip& clip() {
  static const Clip made = [] {
    Clip c;
    c.dir = fs::temp_directory_path() / ("vx-bench-gif-" + std::to_string(::getpid()));
    fs::create_directories(c.dir / "frames");
    fs::create_directories(c.dir / "data");
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
    engine::ScopedLogSink quiet([](engine::LogLevel, std::string_view) {});
    std::string error;
    auto renderer = engine::Renderer::createOffscreen(kWidth, kHeight, app::shippedResourceRoot(), &error);
    if (!renderer) {
      c.error = "no off-screen renderer: " + error;
      return c;
    }
    app::RuntimeConfig config;
    config.common.dataDir = c.dir / "data";
    config.renderer = renderer.get();
    app::GameRuntime runtime(config);
    game::GameManager::levelLoaded = kLevel;
    game::GameManager::gameMode = game::GameMode::Quest;
    game::GameManager::rewardType = game::GameRewardType::OnlyCoin;
    if (!runtime.loadScene("GameScene")) {
      c.error = "no play scene";
      return c;
    }
    const std::vector<app::ScriptedInput> taps =
        app::parseInputScript("{\"t\":1.0,\"tap\":[1.5,-3]}\n{\"t\":2.2,\"tap\":[1.5,-3]}\n", 60).inputs;
    std::size_t next = 0;
    const float dt = 1.0f / 60;
    for (int frame = 1; c.frames.size() < kFrames; ++frame) {
      while (next < taps.size() && taps[next].t <= frame * dt + 1e-9) app::deliverInput(runtime, taps[next++]);
      runtime.runFrame(dt);
      if (frame < 30 || frame % 4) continue;
      char name[16];
      std::snprintf(name, sizeof name, "%04zu.png", c.frames.size() + 1);
      std::vector<std::uint8_t> rgba;
      int w = 0, h = 0;
      if (!renderer->readPixels(rgba, w, h) || !renderer->savePng(c.dir / "frames" / name)) {
        c.error = "cannot capture a frame";
        return c;
      }
      c.frames.push_back(std::move(rgba));
    }
    return c;
  }();
  return made;
}

double cpuSeconds(const rusage& u) {
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

struct Measure {
  double cpu = 0, wall = 0;
  std::uintmax_t bytes = 0;
  double psnr = 0;
  std::size_t frames = 0;
  std::string error;
};
std::map<std::string, Measure>& results() {
  static std::map<std::string, Measure> r;
  return r;
}

// The GIF as shown, frame by frame, against the source: the PSNR of all pixels together.
void score(Measure& m, const fs::path& gif) {
  m.bytes = fs::file_size(gif);
  const gif_test::DecodedGif decoded = gif_test::decodeGif(gif);
  if (!decoded.ok) {
    m.error = "cannot read back: " + decoded.error;
    return;
  }
  m.frames = decoded.composed.size();
  double mse = 0;
  const std::size_t n = std::min(decoded.composed.size(), clip().frames.size());
  for (std::size_t i = 0; i < n; ++i) {
    const double p = gif_test::psnr(clip().frames[i], decoded.composed[i]);
    mse += std::isinf(p) ? 0 : 255.0 * 255.0 / std::pow(10, p / 10);
  }
  m.psnr = mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / (mse / static_cast<double>(n)));
}

// Runs a program to its end; its CPU time from wait4, stdout and stderr thrown away.
bool runChild(const std::vector<std::string>& args, double& cpu, double& wall) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
  int status = 0;
  rusage usage{};
  if (::wait4(pid, &status, 0, &usage) != pid) return false;
  wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  cpu = cpuSeconds(usage);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool onPath(const std::string& program) {
  double cpu = 0, wall = 0;
  return runChild({program, "-version"}, cpu, wall);
}

void report(benchmark::State& state, const std::string& name, Measure m, double cpu, double wall, int runs) {
  m.cpu = cpu / runs;
  m.wall = wall / runs;
  state.counters["cpu_s"] = m.cpu;
  state.counters["bytes"] = static_cast<double>(m.bytes);
  state.counters["psnr_dB"] = m.psnr;
  state.counters["frames"] = static_cast<double>(m.frames);
  results()[name] = m;
}

void BM_EncoderInMemory(benchmark::State& state) {
  const Clip& c = clip();
  if (!c.error.empty()) return state.SkipWithError(c.error.c_str());
  std::vector<std::span<const std::uint8_t>> spans(c.frames.begin(), c.frames.end());
  const fs::path out = c.dir / "ours.gif";
  double cpu = 0, wall = 0;
  int runs = 0;
  for (auto _ : state) {
    rusage before{}, after{};
    ::getrusage(RUSAGE_SELF, &before);
    const auto start = std::chrono::steady_clock::now();
    const engine::GifEncodeResult r = engine::encodeGif(spans, kWidth, kHeight, {kFps, 0, 80}, out);
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ::getrusage(RUSAGE_SELF, &after);
    cpu += cpuSeconds(after) - cpuSeconds(before);
    ++runs;
    if (!r.ok) return state.SkipWithError(r.error.c_str());
  }
  Measure m;
  score(m, out);
  report(state, "encoder (frames in memory)", m, cpu, wall, runs);
}
BENCHMARK(BM_EncoderInMemory)->Unit(benchmark::kMillisecond)->Iterations(5);

// Runs `args` once an iteration as a child process, then scores the GIF it wrote at `out`.
void benchCommand(benchmark::State& state, const std::vector<std::string>& args, const fs::path& out,
                  const std::string& name) {
  double cpu = 0, wall = 0;
  int runs = 0;
  for (auto _ : state) {
    double childCpu = 0, childWall = 0;
    if (!runChild(args, childCpu, childWall)) return state.SkipWithError((name + " failed").c_str());
    cpu += childCpu;
    wall += childWall;
    ++runs;
  }
  Measure m;
  score(m, out);
  report(state, name, m, cpu, wall, runs);
}

void BM_GifEncodeCommand(benchmark::State& state) {
  const Clip& c = clip();
  if (!c.error.empty()) return state.SkipWithError(c.error.c_str());
  const fs::path out = c.dir / "command.gif";
  benchCommand(state,
               {VX_VANTORIX_BIN, "gif", "encode", "--frames", (c.dir / "frames").string(), "--fps",
                std::to_string(kFps), "--out", out.string()},
               out, "vantorix gif encode (PNGs)");
}
BENCHMARK(BM_GifEncodeCommand)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FfmpegPaletteGif(benchmark::State& state) {
  const Clip& c = clip();
  if (!c.error.empty()) return state.SkipWithError(c.error.c_str());
  if (!onPath("ffmpeg")) return state.SkipWithError("ffmpeg is not on the PATH");
  const fs::path out = c.dir / "ffmpeg.gif";
  benchCommand(state,
               {"ffmpeg", "-y", "-loglevel", "error", "-framerate", std::to_string(kFps), "-i",
                (c.dir / "frames" / "%04d.png").string(), "-filter_complex",
                "[0:v]split[a][b];[a]palettegen[p];[b][p]paletteuse=dither=none", "-loop", "0", out.string()},
               out, "ffmpeg palettegen+paletteuse");
}
BENCHMARK(BM_FfmpegPaletteGif)->Unit(benchmark::kMillisecond)->Iterations(5);

void printComparison() {
  const auto& r = results();
  const auto ff = r.find("ffmpeg palettegen+paletteuse");
  std::printf("\n%-30s %8s %8s %10s %8s %7s", "GIF of the clip", "cpu s", "wall s", "bytes", "PSNR dB", "frames");
  if (ff != r.end()) std::printf(" %9s %9s %9s", "cpu/ff", "bytes/ff", "dB-ff");
  std::printf("\n");
  for (const auto& [name, m] : r) {
    std::printf("%-30s %8.3f %8.3f %10ju %8.2f %7zu", name.c_str(), m.cpu, m.wall, m.bytes, m.psnr, m.frames);
    if (ff != r.end())
      std::printf(" %9.2f %9.2f %+9.2f", m.cpu / ff->second.cpu,
                  static_cast<double>(m.bytes) / static_cast<double>(ff->second.bytes), m.psnr - ff->second.psnr);
    if (!m.error.empty()) std::printf("  (%s)", m.error.c_str());
    std::printf("\n");
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  printComparison();
  if (!clip().dir.empty()) fs::remove_all(clip().dir);
  return 0;
}
