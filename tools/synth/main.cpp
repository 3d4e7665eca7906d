// vx_synth: writes every sound cue and the music loop as 16-bit mono WAV files, and
// prints their length and levels so the result can be checked without listening.
//
//   vx_synth OUT_DIR     writes OUT_DIR/<cue>.wav and OUT_DIR/backgroundMusic.wav
//   vx_synth --list      prints the names it would write

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "Effects.h"
#include "Music.h"
#include "Wav.h"

namespace {

bool emit(const std::filesystem::path& dir, const std::string& name, synth::Buffer b, float peakDb) {
  synth::normalize(b, synth::dbGain(peakDb));
  synth::Levels l = synth::measure(b);
  std::printf("%s\n", synth::describe(name, l).c_str());
  if (l.clipped > 0) {
    std::fprintf(stderr, "vx_synth: %s clips in %d samples\n", name.c_str(), l.clipped);
    return false;
  }
  std::filesystem::path file = dir / (name + ".wav");
  if (!synth::writeWav(file, b)) {
    std::fprintf(stderr, "vx_synth: cannot write %s\n", file.string().c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || std::string_view(argv[1]) == "--help") {
    std::fprintf(stderr, "usage: vx_synth OUT_DIR | --list\n");
    return 2;
  }
  if (std::string_view(argv[1]) == "--list") {
    for (const auto& e : synth::effects()) std::printf("%s\n", e.name);
    std::printf("backgroundMusic\n");
    return 0;
  }
  std::filesystem::path dir(argv[1]);
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "vx_synth: cannot create %s: %s\n", dir.string().c_str(), ec.message().c_str());
    return 1;
  }
  bool ok = true;
  for (const auto& e : synth::effects()) ok = emit(dir, e.name, e.make(), e.peakDb) && ok;
  // The music sits lower than the effects so cues stay clear over it.
  ok = emit(dir, "backgroundMusic", synth::backgroundMusic(), -3) && ok;
  return ok ? 0 : 1;
}
