#include "game/Gameplay/EndlessClockGenerator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Barrels/TweenBaseController.h"
#include "game/Gameplay/ClockController.h"
#include "game/Gameplay/GameManager.h"

namespace game {

using namespace engine;

namespace {

// A spawn point with a live clock closer than this is taken. Spawn points stand 1.7 apart
// and generated clocks are at most 0.35 in radius.
constexpr float kOccupiedDistance = 0.8f;
// What a bullet (radius 0.1) must come within to enter a clock of trigger radius 0.5 x scale,
// and the smallest clock a free spawn point may get.
constexpr float kBulletRadius = 0.1f;
constexpr float kSmallestClockRadius = 0.2f;

float clockReach(const ClockController& c) {
  Vec3 s = c.transform().lossyScale();
  return 0.5f * std::max(std::fabs(s.x), std::fabs(s.y)) + kBulletRadius;
}

// An angle in radians wrapped into (-pi, pi].
float wrapAngle(float a) {
  a = std::remainder(a, 2 * kPi);
  return a <= -kPi ? a + 2 * kPi : a;
}

// Each special kind is told apart by its tint (the body art is the normal clock's).
Color tintOf(ClockType type) {
  switch (type) {
    case ClockType::BIG_BULLET: return Color::hex(0xff8c42);
    case ClockType::FILL_GRID: return Color::hex(0x06d6a0);
    case ClockType::SPEED_UP: return Color::hex(0xef476f);
    case ClockType::SPEED_DOWN: return Color::hex(0x4cc9f0);
    case ClockType::WALL: return Color::hex(0x9b5de5);
    default: return Color::white();
  }
}

void setKind(ClockController& clock, ClockType type) {
  clock.clockType = type;
  if (auto* body = clock.getComponent<SpriteRenderer>()) body->setColor(tintOf(type));
}

}  // namespace

bool EndlessClockGenerator::CanReach(const ClockController& shooter, Vec2 target, float radius) {
  Vec2 d = target - shooter.transform().position().xy();
  float dist = d.length();
  if (dist <= radius) return true;
  float tolerance = std::asin(std::min(1.0f, radius / dist));
  Vec2 aim = shooter.ShootingDirection();
  float offset = wrapAngle(std::atan2(d.y, d.x) - std::atan2(aim.y, aim.x));
  auto onHeading = [&](float heading) { return std::fabs(wrapAngle(offset - heading)) <= tolerance; };
  const float quarter = kPi / 2;

  const TweenBaseController* t = shooter.getComponent<TweenBaseController>();
  if (dynamic_cast<const NinetyRotationController*>(t) || dynamic_cast<const RandomRotationController*>(t))
    return onHeading(0) || onHeading(quarter) || onHeading(-quarter) || onHeading(kPi);
  if (dynamic_cast<const QuarterRotationController*>(t)) return onHeading(0) || onHeading(kPi);
  if (dynamic_cast<const NinetyBackController*>(t)) {
    // A swing covers the quarter from its heading towards its turning side.
    bool counterClockwise = t->direction == ArrowRotatingDirection::COUNTER_CLOCKWISE;
    return counterClockwise ? offset >= -tolerance && offset <= quarter + tolerance
                            : offset <= tolerance && offset >= -quarter - tolerance;
  }
  // A spinning clock (or one aimed by hand) can point anywhere.
  return true;
}

void EndlessClockGenerator::liveCountable(std::vector<ClockController*>& out) const {
  gm_.scene().findObjectsOfType(out);
  std::erase_if(out, [](ClockController* c) { return c->gameObject().destroyPending() || !isCountable(c->clockType); });
}

void EndlessClockGenerator::freeSpawnPoints(std::vector<Vec2>& out) const {
  std::vector<ClockController*> clocks;
  gm_.scene().findObjectsOfType(clocks);
  for (Transform* spawn : gm_.transform().children()) {
    Vec2 p = spawn->position().xy();
    bool taken = std::any_of(clocks.begin(), clocks.end(), [&](ClockController* c) {
      return !c->gameObject().destroyPending() && (c->transform().position().xy() - p).length() < kOccupiedDistance;
    });
    if (!taken) out.push_back(p);
  }
}

ClockController* EndlessClockGenerator::CreateGenerated(Vec2 at) {
  Random& rnd = *gm_.services().random;
  const ObjectTemplate* tmpl = &gm_.normalClockTemplate;
  if (rnd.value() < gm_.unusualClockFrequency) {
    const ObjectTemplate* unusual[] = {&gm_.ninetyAngleBarrel, &gm_.changeDir180Barrel, &gm_.randomDirectionBarrel,
                                       &gm_.ninetyBack};
    const ObjectTemplate* pick = unusual[rnd.range(0, 4)];
    if (*pick) tmpl = pick;
  }
  ClockController* clock = gm_.CreateClockByPosition(at, *tmpl);
  if (!clock) return nullptr;

  if (tmpl == &gm_.normalClockTemplate) {
    // One special kind is drawn, then kept with that kind's own frequency.
    const std::pair<ClockType, float> specials[] = {{ClockType::BIG_BULLET, gm_.bigBulletClockFrequency},
                                                    {ClockType::FILL_GRID, gm_.fillGridClockFrequency},
                                                    {ClockType::SPEED_UP, gm_.speedUpClockFrequency},
                                                    {ClockType::SPEED_DOWN, gm_.speedDownClockFrequency},
                                                    {ClockType::WALL, gm_.wallClockFrequency}};
    auto [type, frequency] = specials[rnd.range(0, 5)];
    if (rnd.value() < frequency) setKind(*clock, type);
  }

  if (auto* t = clock->getComponent<TweenBaseController>()) {
    // The arrow speeds are degrees per second; a controller's rotationSpeed is the length
    // of one of its turns, so it is that turn's angle over the speed.
    float lo = std::max(1.0f, std::min(gm_.minArrowRotatingSpeed, gm_.maxArrowRotatingSpeed));
    float hi = std::max(lo, std::max(gm_.minArrowRotatingSpeed, gm_.maxArrowRotatingSpeed));
    float degreesPerSecond = rnd.range(lo, hi);
    float sweep = 360;
    if (dynamic_cast<QuarterRotationController*>(t)) sweep = 180;
    if (dynamic_cast<NinetyBackController*>(t)) {
      sweep = 90;
      // A swing turns towards the middle of the field, where the other clocks are.
      float middle = 0;
      for (Transform* spawn : gm_.transform().children()) middle += spawn->position().x;
      if (gm_.transform().childCount() > 0) middle /= static_cast<float>(gm_.transform().childCount());
      if (at.x > middle + 0.01f) clock->arrowRotatingDirection = ArrowRotatingDirection::COUNTER_CLOCKWISE;
      if (at.x < middle - 0.01f) clock->arrowRotatingDirection = ArrowRotatingDirection::CLOCKWISE;
    }
    t->rotationSpeed = sweep / degreesPerSecond;
  }
  return clock;
}

int EndlessClockGenerator::FillSpawnPoints() {
  std::vector<ClockController*> clocks;
  gm_.scene().findObjectsOfType(clocks);
  int live = static_cast<int>(std::count_if(clocks.begin(), clocks.end(),
                                            [](ClockController* c) { return !c->gameObject().destroyPending(); }));
  std::vector<Vec2> free;
  freeSpawnPoints(free);
  int created = 0;
  for (Vec2 p : free) {
    if (live >= gm_.maxClocks) break;
    if (CreateGenerated(p)) ++created, ++live;
  }
  return created;
}

void EndlessClockGenerator::MakeFillGrid(ClockController& clock) { setKind(clock, ClockType::FILL_GRID); }

void EndlessClockGenerator::KeepAWayOn(ClockController& shooter) {
  if (shooter.gameObject().destroyPending()) return;
  Random& rnd = *gm_.services().random;
  std::vector<ClockController*> others;
  liveCountable(others);
  std::erase(others, &shooter);
  std::vector<ClockController*> all;
  gm_.scene().findObjectsOfType(all);
  int live = static_cast<int>(
      std::count_if(all.begin(), all.end(), [](ClockController* c) { return !c->gameObject().destroyPending(); }));
  std::vector<Vec2> free;
  freeSpawnPoints(free);

  // A new clock at a random free spawn point, reachable from the shooter when asked.
  auto add = [&](bool reachable) -> ClockController* {
    std::vector<size_t> fit;
    for (size_t i = 0; i < free.size(); ++i)
      if (!reachable || CanReach(shooter, free[i], kSmallestClockRadius + kBulletRadius)) fit.push_back(i);
    if (fit.empty() || live >= gm_.maxClocks) return nullptr;
    size_t i = fit[static_cast<size_t>(rnd.range(0, static_cast<int>(fit.size())))];
    Vec2 at = free[i];
    free.erase(free.begin() + static_cast<std::ptrdiff_t>(i));
    ClockController* c = CreateGenerated(at);
    if (c) {
      ++live;
      others.push_back(c);
    }
    return c;
  };

  bool reach = std::any_of(others.begin(), others.end(), [&](ClockController* o) {
    return CanReach(shooter, o->transform().position().xy(), clockReach(*o));
  });
  if (!reach) reach = add(true) != nullptr;
  while (others.size() < 2 && add(false)) {
  }
  if (!reach) logWarn("Endless: no spawn point in reach of the shooting clock; the field may have no way on");

  bool refill = std::any_of(others.begin(), others.end(),
                            [](ClockController* o) { return o->clockType == ClockType::FILL_GRID; });
  if (refill || others.empty()) return;
  std::vector<ClockController*> plain;
  for (ClockController* o : others)
    if (o->clockType == ClockType::NORMAL) plain.push_back(o);
  std::vector<ClockController*>& pool = plain.empty() ? others : plain;
  MakeFillGrid(*pool[static_cast<size_t>(rnd.range(0, static_cast<int>(pool.size())))]);
}

}  // namespace game
