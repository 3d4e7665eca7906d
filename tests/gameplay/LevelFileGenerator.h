#pragma once
// Builds a level file in the shipped layout (every key present, one record a line), for
// tests and the lookup benchmark. Deterministic: the same arguments give the same text.

#include <cmath>
#include <cstdio>
#include <string>

namespace game::testing {

inline std::string generateClockRecord(int level, int index) {
  // Spread values over the view and the kinds, so the parser sees realistic numbers.
  float x = -2.5f + static_cast<float>((level * 7 + index * 13) % 51) / 10.0f;
  float y = -4.0f + static_cast<float>((level * 3 + index * 17) % 81) / 10.0f;
  double halfTurn = static_cast<double>((level + index) % 8) * 3.14159265358979 / 8;
  int type = (level + index) % 23;
  char buf[512];
  std::snprintf(buf, sizeof buf,
                "{\"rotation\":{\"x\":0,\"y\":0,\"z\":%.7g,\"w\":%.7g},\"isShootingClock\":%s,"
                "\"clockType\":%d,\"arrowRoratingDirection\":%d,"
                "\"movementVector\":{\"x\":%.3g,\"y\":0,\"z\":0},\"movementVelocity\":%.2g,"
                "\"waitTime\":%.2g,\"arrowRotatingSpeed\":%.3g,\"position\":{\"x\":%.3g,\"y\":%.3g},"
                "\"scale\":{\"x\":0.85,\"y\":0.85,\"z\":1},\"portals\":[]}",
                std::sin(halfTurn), std::cos(halfTurn), index == 0 ? "true" : "false", type, index % 2,
                static_cast<double>(index % 3), 0.5 * (index % 4), 0.1 * (index % 5), 2.0 + 0.5 * (index % 5),
                static_cast<double>(x), static_cast<double>(y));
  return buf;
}

inline std::string generateLevelRecord(int level, int objects) {
  std::string s =
      "{\"levelNumber\":" + std::to_string(level) + ",\"getStarTime\":10,\"bulletTimeShoots\":6,\"listClockData\":[";
  for (int i = 0; i < objects; ++i) {
    if (i > 0) s += ',';
    s += generateClockRecord(level, i);
  }
  return s + "]}";
}

// `levels` records numbered 1..levels, each closed by ";" and a line break.
inline std::string generateLevelFile(int levels, int objectsPerLevel) {
  std::string s;
  for (int level = 1; level <= levels; ++level) s += generateLevelRecord(level, objectsPerLevel) + ";\n";
  return s;
}

}  // namespace game::testing
