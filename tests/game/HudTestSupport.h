#pragma once
// Small readers over a simulate run for the HUD tests: which UI objects the last dump saw
// active, and seeding the preference store before a run.

#include <map>
#include <string>

#include "SimulateHarness.h"
#include "engine/storage/PreferenceStore.h"

namespace vx::testing {

// Name -> active, from the last dump of the run (later objects of a name win).
inline std::map<std::string, bool> lastDump(const SimRun& r) {
  std::map<std::string, bool> out;
  auto dumps = r.events("dump");
  if (dumps.empty()) return out;
  for (const Json& o : dumps.back()["objects"]) out[o["name"].get<std::string>()] = o["active"].get<bool>();
  return out;
}

inline void seedPrefs(const Simulator& sim, const std::map<std::string, std::string>& texts,
                      const std::map<std::string, int>& ints = {}) {
  engine::PreferenceStore prefs(sim.common.dataDir / "prefs.db");
  for (const auto& [k, v] : texts) prefs.setString(k, v);
  for (const auto& [k, v] : ints) prefs.setInt(k, v);
}

inline std::string click(double t, const std::string& name) { return Json{{"t", t}, {"click", name}}.dump(); }

// A gem level list holding the gem of level 1 (index 0), not yet taken.
inline const char* kGemOfLevelOne = R"({"data":[{"levelId":0,"gemCollected":false}]})";

// A stored gem list is renewed at start once its renewal time ("GEMS_TIME_KEY") has come or
// when none is stored; a fixture that plays a stored list stores one not yet due with it.
inline const char* kRenewalNotYetDue = "2026-01-01 17:00:00";  // 5 h after the headless start

}  // namespace vx::testing
