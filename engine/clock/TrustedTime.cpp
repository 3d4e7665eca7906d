/*
 * Decides which clock anchor a run starts from and converts anchors to and from their stored text.
 * It keeps no state and reads no clock: the readings come in as arguments. decodeAnchor() rejects
 * malformed text whole instead of repairing it, and resolveAnchor() takes the resulting none as a
 * first start.
 */
#include "engine/clock/TrustedTime.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace engine {

namespace {

std::optional<double> number(std::string_view text) {
  double v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars accepts "inf" and "nan" and stops quietly at trailing text as in "12x", so both are
  // tested for.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

bool bootIdText(std::string_view id) {
  return !id.empty() && id.size() <= 64 && std::all_of(id.begin(), id.end(), [](char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) || c == '-';
  });
}

}  // namespace

ResolvedAnchor resolveAnchor(const std::optional<ClockAnchor>& stored, const DeviceReading& now,
                             const std::optional<std::string>& bootId) {
  ClockAnchor fresh{now.wallUtc, now.uptime, bootId.value_or("")};
  if (!stored) return {fresh, AnchorOrigin::FirstStart};
  // An id unknown on either side proves nothing; the uptime alone then decides.
  const bool idsDiffer = bootId && !stored->bootId.empty() && *bootId != stored->bootId;
  if (now.uptime >= stored->uptime && !idsDiffer) {
    // An anchor of 1000 s at uptime 50 read at uptime 80 gives 1030, whatever the wall clock says.
    ClockAnchor same{stored->at(now.uptime), now.uptime, bootId.value_or("")};
    return {same, AnchorOrigin::SameBoot};
  }
  // With 1000 s stored, a wall clock of 900 starts at 1000 and one of 1200 at 1200.
  fresh.utc = std::max(now.wallUtc, stored->utc);
  return {fresh, AnchorOrigin::Reboot};
}

std::string encodeAnchor(const ClockAnchor& anchor) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f %.3f", anchor.utc, anchor.uptime);
  std::string text = buf;
  if (!anchor.bootId.empty()) text += " " + anchor.bootId;
  return text;
}

std::optional<ClockAnchor> decodeAnchor(std::string_view text) {
  // Exactly two or three words, one space apart.
  std::string_view parts[3];
  size_t count = 0;
  for (;;) {
    // Tested before the write below, which a fourth word would otherwise take past the array.
    if (count == 3) return std::nullopt;
    const size_t space = text.find(' ');
    parts[count++] = text.substr(0, space);
    // Catches empty text as well as a leading, doubled or trailing space.
    if (parts[count - 1].empty()) return std::nullopt;
    if (space == std::string_view::npos) break;
    text.remove_prefix(space + 1);
  }
  if (count < 2) return std::nullopt;
  std::optional<double> utc = number(parts[0]), uptime = number(parts[1]);
  if (!utc || !uptime || *uptime < 0) return std::nullopt;
  if (count == 3 && !bootIdText(parts[2])) return std::nullopt;
  // With two words parts[2] is still an empty view, which becomes the empty, unknown boot id.
  return ClockAnchor{*utc, *uptime, std::string(parts[2])};
}

}  // namespace engine
