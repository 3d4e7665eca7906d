#pragma once
// A bare engine with what the sound manager reaches: an in-memory (or file) preference
// store, the null audio device, the shipped resources and a trace that keeps sound cues.

#include <filesystem>
#include <string>
#include <vector>

#include "../core/EngineFixture.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Trace.h"
#include "engine/resources/ResourceStore.h"
#include "engine/storage/PreferenceStore.h"
#include "game/Screens/SoundManager.h"

namespace vxtest {

// Declared before the engine so it outlives every scene.
struct SoundBackends {
  explicit SoundBackends(const std::filesystem::path& prefsFile) : prefs(prefsFile) {}
  engine::PreferenceStore prefs;
  engine::NullAudioDevice audio;
  engine::Trace trace;
  engine::ResourceStore resources{std::filesystem::path(VX_SOURCE_DIR) / "resources"};
  std::vector<std::string> cues;  // of every "sound" trace event
};

struct SoundEngine : SoundBackends, engine::testing::BareEngine {
  explicit SoundEngine(const std::filesystem::path& prefsFile = {}) : SoundBackends(prefsFile) {
    services.prefs = &prefs;
    services.audio = &audio;
    services.trace = &trace;
    services.resources = &resources;
    trace.setListener([this](std::string_view event, const engine::TraceFields& f) {
      if (event == "sound") cues.push_back(f.at("cue").get<std::string>());
    });
  }
  game::SoundManager& spawn(engine::Scene& in) {
    return in.createObject("SoundManager").addComponent<game::SoundManager>();
  }
  game::SoundManager& spawn() { return spawn(scene()); }
};

}  // namespace vxtest
