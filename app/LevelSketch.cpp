/*
 * Strokes a collected LevelSketch over a frame the caller has already begun, all in world units.
 * drawLevelSketch is the entry point and paints in layers: view edges and wall, motion paths,
 * portal links, arrows, bullet flight, record labels, then taps, so the order of its blocks
 * decides what stays readable on top. The helpers above it turn angles, dashes, arrow heads and
 * boxed text into plain renderer calls and keep no state between calls. The sketch is only read,
 * and an empty list in it just leaves its layer out.
 */
#include "app/LevelSketch.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/render/Renderer.h"
#include "game/common/PlayView.h"

namespace app {

using engine::Color;
using engine::Renderer;
using engine::Space;
using engine::Vec2;
using game::ClockType;

namespace {

constexpr float kLine = 0.03f;  // world units: some 6 pixels at 1080 x 1920
constexpr float kDash = 0.14f, kGap = 0.09f;
constexpr float kLabelSize = 0.17f;
const Color kEdge = Color::hex(0xffffff, 0.7f);
const Color kWall = Color::hex(0xff8c42);
const Color kArrow = Color::hex(0x7cff6b);
const Color kPortal = Color::hex(0xc77dff);
const Color kLabel = Color::hex(0xffffff);
const Color kLabelBack = Color::hex(0x000000, 0.6f);

// An offset from the origin, to be added to a centre: 90 degrees gives (-length, 0), which is to
// the left.
Vec2 along(float degrees, float length) {
  float a = degrees * engine::kDegToRad;
  // Angle 0 points up (+y); positive turns counter-clockwise.
  return {-std::sin(a) * length, std::cos(a) * length};
}

void dashedPolyline(Renderer& r, const std::vector<Vec2>& points, Color colour) {
  float phase = 0;  // distance into the current dash-and-gap period
  for (size_t i = 1; i < points.size(); ++i) {
    Vec2 a = points[i - 1], b = points[i];
    float length = (b - a).length();
    float done = 0;
    while (done < length) {
      bool on = phase < kDash;
      // Stops at whichever comes first, the segment's end or the end of the current dash or gap.
      float step = std::min(length - done, (on ? kDash : kDash + kGap) - phase);
      if (on)
        r.drawLine(Space::World, a + (b - a) * (done / length), a + (b - a) * ((done + step) / length), colour, kLine);
      done += step;
      phase += step;
      // The tolerance starts a new period even when rounding leaves the sum just short of 0.23;
      // otherwise a sliver of gap would remain to be stepped over.
      if (phase >= kDash + kGap - 1e-6f) phase = 0;
    }
  }
}

// Only the heading of `direction` counts, as it is normalised first; a near-zero one has no
// heading and draws nothing. Size 0.12 puts the barbs' ends 0.12 behind the tip and 0.072 to
// either side.
void arrowHead(Renderer& r, Vec2 tip, Vec2 direction, Color colour, float size) {
  float length = direction.length();
  if (length < 1e-6f) return;
  Vec2 d = direction * (1 / length);
  Vec2 n{-d.y, d.x};
  r.drawLine(Space::World, tip, tip - d * size + n * (size * 0.6f), colour, kLine);
  r.drawLine(Space::World, tip, tip - d * size - n * (size * 0.6f), colour, kLine);
}

void label(Renderer& r, const std::string& text, Vec2 topCentre, Color colour) {
  engine::TextStyle style;
  style.size = kLabelSize;
  style.weight = engine::FontWeight::Bold;
  style.color = colour;
  style.align = engine::TextAlign::Center;
  Vec2 box = r.measureText(text, style);
  const float pad = 0.03f;
  // Kept inside the view, so a label of an object near an edge stays whole.
  const float room = game::PlayView::kHalfWidth - box.x / 2 - pad;
  // std::clamp needs a room of at least 0, so the text with its padding must fit the view's width.
  // Only x is limited; y stays as given.
  topCentre.x = std::clamp(topCentre.x, -room, room);
  r.fillRect(Space::World, {topCentre.x - box.x / 2 - pad, topCentre.y - box.y - pad, box.x + 2 * pad, box.y + 2 * pad},
             kLabelBack);
  r.drawText(text, Space::World, topCentre, style);
}

// The arrow's start and a quarter turn showing which way it turns.
void drawClock(Renderer& r, const LevelSketch::Placed& p) {
  const float tip = 0.6f * p.scale;
  Vec2 end = p.position + along(p.angle, tip);
  r.drawLine(Space::World, p.position, end, kArrow, kLine * 1.5f);
  arrowHead(r, end, end - p.position, kArrow, 0.12f);
  const float radius = 0.55f * p.scale;
  // Negative because angles grow counter-clockwise.
  const float sweep = p.direction == game::ArrowRotatingDirection::CLOCKWISE ? -90.0f : 90.0f;
  const int steps = 12;
  // The arc begins 20 degrees past the arrow, clear of its shaft: at angle 0 a clockwise one runs
  // from -20 to -110 in 12 steps of 7.5.
  Vec2 last = p.position + along(p.angle + 20 * (sweep > 0 ? 1.0f : -1.0f), radius);
  for (int i = 1; i <= steps; ++i) {
    float a = p.angle + 20 * (sweep > 0 ? 1.0f : -1.0f) + sweep * static_cast<float>(i) / steps;
    Vec2 next = p.position + along(a, radius);
    r.drawLine(Space::World, last, next, kArrow, kLine);
    // The last chord gives the head its heading, so this must come before `last` moves on to
    // `next`.
    if (i == steps) arrowHead(r, next, next - last, kArrow, 0.12f);
    last = next;
  }
  if (p.shooting) r.strokeCircle(Space::World, p.position, 0.62f * p.scale, kArrow, kLine * 1.5f);
}

}  // namespace

std::string clockTypeName(ClockType type) {
  // Indexed by the enum's value, so the order must match ClockType. The size and the list must
  // grow together, since an unfilled entry would be a null pointer. Values outside the table,
  // negative ones included, come out as their number.
  static const std::array<const char*, 23> names = {
      "NORMAL",     "BIG_BULLET",     "FILL_GRID",   "SPEED_UP",     "SPEED_DOWN",      "WALL",
      "HAZARD",     "WALL_HAZARD",    "STAR",        "CHANGEDIR180", "CHANGEDIR90",     "RANDOMDIRECTION",
      "NINETYBACK", "MORNING_HAZARD", "REFLECTWALL", "BULLET_DARTS", "PORTAL",          "GEM",
      "SAW",        "LIGHTNING",      "DART_HAZARD", "DRAGGABLE",    "PORTAL_ASSEMBLER"};
  auto i = static_cast<std::size_t>(type);
  return i < names.size() ? names[i] : std::to_string(static_cast<int>(type));
}

bool hasArrow(ClockType type) { return game::isCountable(type) || type == ClockType::BULLET_DARTS; }

void drawLevelSketch(Renderer& r, const LevelSketch& sketch) {
  using game::PlayView::kHalfHeight;
  using game::PlayView::kHalfWidth;
  r.strokeRect(Space::World, {-kHalfWidth, -kHalfHeight, 2 * kHalfWidth, 2 * kHalfHeight}, kEdge, 0.04f);
  const float wallTop = -4.5f;
  r.drawLine(Space::World, {-kHalfWidth, wallTop}, {kHalfWidth, wallTop}, kWall, 0.05f);
  label(r, "bottom wall", {0, wallTop - 0.06f}, kWall);

  const Color motion = Color::hex(sketch_colours::kMotion);
  for (const std::vector<Vec2>& path : sketch.motionPaths) {
    if (path.empty()) continue;
    // Thin and solid: a back-and-forth path covers itself, which would fill in dashes.
    for (size_t i = 1; i < path.size(); ++i) r.drawLine(Space::World, path[i - 1], path[i], motion, kLine);
    // Its ends: where it starts, and the farthest point it reaches.
    Vec2 far = path.front();
    // Farthest in a straight line from the start, not along the path.
    for (Vec2 p : path)
      if ((p - path.front()).length() > (far - path.front()).length()) far = p;
    r.fillCircle(Space::World, path.front(), 0.07f, motion);
    r.strokeCircle(Space::World, far, 0.09f, motion, kLine);
    // A path sampled over a full cycle ends about 0.02 from its start and gets no third mark; one
    // cut off by the time limit is marked where it stopped, unless that is near either end already
    // drawn.
    if ((path.back() - far).length() > 0.05f && (path.back() - path.front()).length() > 0.05f)
      r.strokeCircle(Space::World, path.back(), 0.09f, motion, kLine);
  }

  for (const auto& [red, blue] : sketch.portalLinks) {
    dashedPolyline(r, {red, blue}, kPortal);
    r.strokeCircle(Space::World, red, 0.45f, Color::hex(0xff4d4d), kLine * 1.5f);
    r.strokeCircle(Space::World, blue, 0.45f, Color::hex(0x4da6ff), kLine * 1.5f);
  }

  for (const LevelSketch::Placed& p : sketch.placed)
    if (hasArrow(p.type)) drawClock(r, p);

  // Pieces are never joined to each other, so a portal jump or a new bullet leaves a gap rather
  // than a false line.
  const Color bullet = Color::hex(sketch_colours::kBullet);
  for (const std::vector<Vec2>& piece : sketch.bulletPaths)
    for (size_t i = 1; i < piece.size(); ++i) r.drawLine(Space::World, piece[i - 1], piece[i], bullet, kLine * 1.5f);

  // Labels last, so that no line crosses them.
  for (const LevelSketch::Placed& p : sketch.placed)
    label(r, "#" + std::to_string(p.index) + " " + clockTypeName(p.type),
          p.position + Vec2{0, -0.62f * std::max(p.scale, 0.3f)}, kLabel);
  // The solution's taps over everything: they are what the picture is asked for.
  const Color tap = Color::hex(sketch_colours::kTap);
  for (size_t i = 0; i < sketch.taps.size(); ++i) {
    r.fillCircle(Space::World, sketch.taps[i], 0.1f, tap);
    label(r, "tap " + std::to_string(i + 1), sketch.taps[i] + Vec2{0.45f, 0.1f}, tap);
  }
}

}  // namespace app
