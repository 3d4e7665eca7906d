// One table of every cost against its anchor, measured in one run: each benchmark program
// of bench/ is run once with the rows it needs (JSON out), and each row prints the work,
// our figure, the anchor's, the ratio, the goal and whether it is met (or by how much it
// falls short). Exit 0 whether or not goals are met: the table is the report; exit 1 only
// when a benchmark program cannot be run or read.
//
// usage: compare [--quick]   (--quick: shorter measurements, for a smoke run)

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

struct Result {
  double real = 0, cpu = 0;  // seconds per iteration
  Json counters = Json::object();
};

double toSeconds(double v, const std::string& unit) {
  if (unit == "ns") return v * 1e-9;
  if (unit == "us") return v * 1e-6;
  if (unit == "ms") return v * 1e-3;
  return v;
}

// Runs one benchmark program on the benchmarks matching `filter`; results by name.
std::optional<std::map<std::string, Result>> run(const char* program, const std::string& filter, bool quick) {
  std::string cmd = std::string("'") + program + "' --benchmark_format=json --benchmark_filter='" + filter + "'";
  if (quick) cmd += " --benchmark_min_time=0.05";
  cmd += " 2>/dev/null";
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return std::nullopt;
  std::string out;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  if (pclose(pipe) != 0 && out.empty()) return std::nullopt;
  // Some programs print a table of their own after the JSON: read the JSON object alone.
  const std::size_t begin = out.find('{'), end = out.find("\n}");
  if (begin == std::string::npos || end == std::string::npos) return std::nullopt;
  const Json j = Json::parse(out.substr(begin, end + 2 - begin), nullptr, false);
  if (j.is_discarded() || !j.contains("benchmarks")) return std::nullopt;
  std::map<std::string, Result> results;
  for (const Json& b : j["benchmarks"]) {
    if (b.contains("error_message")) continue;
    Result r;
    const std::string unit = b.value("time_unit", "ns");
    r.real = toSeconds(b.value("real_time", 0.0), unit);
    r.cpu = toSeconds(b.value("cpu_time", 0.0), unit);
    for (auto it = b.begin(); it != b.end(); ++it)
      if (it->is_number()) r.counters[it.key()] = *it;
    results[b.value("name", "")] = r;
  }
  return results;
}

struct Row {
  std::string work;
  std::optional<double> ours, anchor;  // in the row's unit
  std::string unit;
  double goal;  // the ratio ours / anchor must be at most this (or at least, below)
  bool atLeast = false;
  bool difference = false;  // compare ours - anchor instead of the ratio
};

std::string fixed(double v, int digits) {
  char s[64];
  std::snprintf(s, sizeof s, "%.*f", digits, v);
  return s;
}

std::string figure(double v, const std::string& unit) {
  if (unit == "s") {
    if (v < 1e-3) return fixed(v * 1e6, 2) + " us";
    if (v < 1) return fixed(v * 1e3, 2) + " ms";
    return fixed(v, 2) + " s";
  }
  return fixed(v, v < 10 ? 3 : 1) + (unit.empty() ? "" : " " + unit);
}

void print(const Row& r) {
  std::string ours = r.ours ? figure(*r.ours, r.unit) : "-";
  std::string anchor = r.anchor ? figure(*r.anchor, r.unit) : "-";
  std::string ratio = "-", verdict = "not measured";
  if (r.ours && r.anchor && (r.difference || *r.anchor != 0)) {
    const double v = r.difference ? *r.ours - *r.anchor : *r.ours / *r.anchor;
    ratio = r.difference ? (v >= 0 ? "+" : "") + fixed(v, 2) : fixed(v, 3) + "x";
    const bool met = r.atLeast ? v >= r.goal : v <= r.goal;
    if (met) {
      verdict = "met";
    } else if (r.difference) {
      verdict = "not met (" + fixed(std::abs(v - r.goal), 2) + " short)";
    } else {
      verdict = "not met (" + fixed(r.atLeast ? r.goal / v : v / r.goal, 2) + "x off)";
    }
  }
  const std::string goal =
      std::string(r.atLeast ? ">= " : "<= ") + (r.difference ? fixed(r.goal, 2) : fixed(r.goal, 2) + "x");
  std::printf("%-44s %14s %14s %10s %9s  %s\n", r.work.c_str(), ours.c_str(), anchor.c_str(), ratio.c_str(),
              goal.c_str(), verdict.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
  bool failed = false;
  auto get = [&](const char* program, const std::string& filter) {
    auto r = run(program, filter, quick);
    if (!r) {
      std::cerr << "compare: cannot run " << program << '\n';
      failed = true;
      return std::map<std::string, Result>{};
    }
    return *r;
  };
  // The benchmark of that name, with or without its arguments' suffix; of repeated runs,
  // the median.
  auto find = [](const std::map<std::string, Result>& m, const std::string& name) -> const Result* {
    const Result* any = nullptr;
    for (const auto& [n, r] : m) {
      if (n != name && n.rfind(name + "/", 0) != 0) continue;
      if (n.size() > 7 && n.compare(n.size() - 7, 7, "_median") == 0) return &r;
      if (!any && n.find("_mean") == std::string::npos && n.find("_stddev") == std::string::npos &&
          n.find("_cv") == std::string::npos)
        any = &r;
    }
    return any;
  };
  auto cpu = [&](const std::map<std::string, Result>& m, const std::string& name) -> std::optional<double> {
    const Result* r = find(m, name);
    if (!r) return std::nullopt;
    return r->cpu;
  };
  auto wall = [&](const std::map<std::string, Result>& m, const std::string& name) -> std::optional<double> {
    const Result* r = find(m, name);
    if (!r) return std::nullopt;
    return r->real;
  };
  auto counter = [&](const std::map<std::string, Result>& m, const std::string& name,
                     const char* key) -> std::optional<double> {
    const Result* r = find(m, name);
    if (!r || !r->counters.contains(key)) return std::nullopt;
    return r->counters[key].get<double>();
  };

  const auto levels =
      get(VX_LEVELS_BENCH, "BM_LevelFile_FirstLookup|BM_LookupCold_simdjsonDom|BM_LevelCatalog_LoadBigFile");
  const auto physics = get(VX_PHYSICS_BENCH, "BM_FixedStep50TriggersAndBullet|BM_Box2DStep50SensorsAndBullet");
  const auto render = get(VX_RENDER_BENCH, "BM_Frame30Sprites/1080/1920|BM_PlainSdl30Sprites/1080/1920");
  const auto frame = get(VX_FRAME_BENCH, "BM_PlayFrameOf30Obstacles|BM_FrameOverScene");
  const auto simulate = get(VX_SIMULATE_BENCH, "BM_SimulateTenSecondAttempt");
  const auto startup = get(VX_STARTUP_BENCH, "BM_StartVersion");
  const auto gif = get(VX_GIF_BENCH, "BM_GifEncodeCommand|BM_FfmpegPaletteGif");

  std::printf("%-44s %14s %14s %10s %9s  %s\n", "work", "ours", "anchor", "ratio", "goal", "");
  print({"level lookup vs a plain simdjson parse", cpu(levels, "BM_LevelFile_FirstLookup"),
         cpu(levels, "BM_LookupCold_simdjsonDom"), "s", 1.2});
  print({"physics step vs bare Box2D", cpu(physics, "BM_FixedStep50TriggersAndBullet"),
         cpu(physics, "BM_Box2DStep50SensorsAndBullet"), "s", 1.2});
  print({"off-screen frame 1080x1920 vs plain SDL", cpu(render, "BM_Frame30Sprites/1080/1920"),
         cpu(render, "BM_PlainSdl30Sprites/1080/1920"), "s", 1.2});
  print({"one game frame (30 obstacles) vs 8.3 ms", cpu(frame, "BM_PlayFrameOf30Obstacles"), 0.0083, "s", 1.0});
  // Per object at 1000 objects against per object at 30.
  std::optional<double> small, large;
  for (const auto& [name, r] : frame) {
    if (!r.counters.contains("per_object")) continue;
    if (name.find("/30") != std::string::npos) small = r.counters["per_object"].get<double>();
    if (name.find("/1000") != std::string::npos) large = r.counters["per_object"].get<double>();
  }
  print({"frame cost per object, 1000 vs 30 objects", large, small, "s", 1.5});
  print({"headless 10 s attempt vs real time", wall(simulate, "BM_SimulateTenSecondAttempt"), 10.0, "s", 0.01});
  print({"start-up, vantorix --version vs 5 ms", wall(startup, "BM_StartVersion"), 0.005, "s", 1.0});
  print({"peak memory loading the big level file vs its size",
         counter(levels, "BM_LevelCatalog_LoadBigFile", "peakMiB"),
         counter(levels, "BM_LevelCatalog_LoadBigFile", "fileMiB"), "MiB", 1.2});
  print({"GIF encoder CPU (user + system) vs ffmpeg", counter(gif, "BM_GifEncodeCommand", "cpu_s"),
         counter(gif, "BM_FfmpegPaletteGif", "cpu_s"), "s", 0.6});
  print({"GIF bytes vs ffmpeg", counter(gif, "BM_GifEncodeCommand", "bytes"),
         counter(gif, "BM_FfmpegPaletteGif", "bytes"), "", 0.95});
  print({"GIF PSNR vs ffmpeg (dB)", counter(gif, "BM_GifEncodeCommand", "psnr_dB"),
         counter(gif, "BM_FfmpegPaletteGif", "psnr_dB"), "dB", 0.0, true, true});
  return failed ? 1 : 0;
}
