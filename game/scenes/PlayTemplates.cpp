#include "game/scenes/PlayTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticlePresets.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Barrels/BlowGunController.h"
#include "game/Barrels/DeathRayHazardController.h"
#include "game/Barrels/DraggableBarrelController.h"
#include "game/Barrels/HazardController.h"
#include "game/Barrels/HazardMovers.h"
#include "game/Barrels/PortalAssemblerController.h"
#include "game/Barrels/PortalController.h"
#include "game/Barrels/SawHazardController.h"
#include "game/Barrels/SimpleRotation.h"
#include "game/Barrels/TweenBaseController.h"
#include "game/Gameplay/BarrelHitController.h"
#include "game/Gameplay/BulletController.h"
#include "game/Gameplay/BulletTimeController.h"
#include "game/Gameplay/ClockController.h"
#include "game/Gameplay/PassiveClockController.h"
#include "game/scenes/Art.h"

namespace game::templates {

using namespace engine;

namespace {

// The death ray's reach from its emitter, in units at scale 1.
constexpr float kRayLength = 6.0f;

SpriteRenderer& sprite(GameObject& go, const char* path, Vec2 size, SortingLayer layer = SortingLayer::Default,
                       int order = 0) {
  return go.addComponent<SpriteRenderer>(path, size, layer, order);
}

GameObject& child(GameObject& parent, const char* name, Vec3 localPosition = {}) {
  GameObject& c = parent.scene().createObject(name, &parent.transform());
  c.transform().setLocalPosition(localPosition);
  return c;
}

CircleCollider2D& trigger(GameObject& go, float radius) {
  auto& c = go.addComponent<CircleCollider2D>(radius);
  c.isTrigger = true;
  return c;
}

// A barrel: body, hidden arrow whose first child is the tip 0.6 above the centre, the
// aiming guide under the arrow, and the direction indicator shown while it waits.
template <class Controller>
ObjectTemplate clock(const char* name, const char* body, ClockType type) {
  return ObjectTemplate(name, [body, type](GameObject& root) {
    root.setLayer(layers::Clock);
    sprite(root, body, {1.0f, 1.0f}, SortingLayer::Default, 0);
    trigger(root, 0.5f);
    root.addComponent<Controller>();
    auto& clock = root.addComponent<ClockController>();
    clock.clockType = type;

    // The arrow art's tip sits 0.6 above its centre, where the tip child is.
    GameObject& arrow = child(root, "Arrow");
    child(arrow, "ArrowTip", {0, 0.6f, 0});
    sprite(arrow, art::kArrow, {0.4f, 1.6f}, SortingLayer::Default, 2);
    sprite(child(arrow, "ShootingGlow"), art::kShootingGlow, {1.4f, 1.4f}, SortingLayer::Default, -1);
    GameObject& guide = child(arrow, "AimGuide", {0, 0.6f, 0});
    auto& guideSprite = sprite(guide, art::kAimGuide, {0.16f, 3.0f}, SortingLayer::Default, 1);
    guideSprite.setPivot({0.5f, 0.0f});
    guideSprite.setColor(Color::white().withAlpha(0));
    arrow.setActive(false);

    GameObject& indicator = child(root, "DirectionIndicator", {0, 0, 0});
    sprite(indicator, art::kDirectionIndicator, {1.4f, 1.4f}, SortingLayer::Default, 3);
    indicator.setActive(false);

    clock.arrow = arrow;
    clock.referenceArrow = guide;
    clock.rotationArrowReference = indicator;
  });
}

template <class Clock = PassiveClockController>
Clock& passive(GameObject& root, ClockType type) {
  auto& c = root.addComponent<Clock>();
  c.clockType = type;
  return c;
}

// The part of a hazard that ends the attempt: tagged "Hazard" on the layer that meets only
// the bullet.
void deadly(GameObject& go) {
  go.setTag("Hazard");
  go.setLayer(layers::Hazard);
}

// A plain hazard with a round blade: the body spins by itself, the root carries the mover.
ObjectTemplate roundBlade(const char* name, const char* art, ClockType type) {
  return ObjectTemplate(name, [art, type](GameObject& root) {
    deadly(root);
    GameObject& body = child(root, "Body");
    sprite(body, art, {1.0f, 1.0f}, SortingLayer::Default, 4);
    body.addComponent<SimpleRotation>().zForceDirection = -240;
    trigger(root, 0.42f);
    auto& mover = root.addComponent<HazardTweener>();
    mover.ease = Ease::InOutSine;  // a smooth slide out and back
    passive<HazardController>(root, type);
  });
}

}  // namespace

ObjectTemplate normalClock() { return clock<RotationTweenController>("Clock", art::kClockNormal, ClockType::NORMAL); }
ObjectTemplate ninetyClock() {
  return clock<NinetyRotationController>("Clock90", art::kClock90, ClockType::CHANGEDIR90);
}
ObjectTemplate halfTurnClock() {
  return clock<QuarterRotationController>("Clock180", art::kClock180, ClockType::CHANGEDIR180);
}
ObjectTemplate randomClock() {
  return clock<RandomRotationController>("ClockRandom", art::kClockRandom, ClockType::RANDOMDIRECTION);
}
ObjectTemplate swingClock() {
  return clock<NinetyBackController>("ClockSwing", art::kClockSwing, ClockType::NINETYBACK);
}
ObjectTemplate dragCenter() {
  return ObjectTemplate("DragCenter", [](GameObject& root) {
    sprite(root, art::kDragCenter, {0.3f, 0.3f}, SortingLayer::Default, -1);
  });
}

// The slingshot: the arrow turns to point along the pull while the tip, its first child,
// sits on the far side, so the shot leaves against the pull. No tween controller: the
// barrel never turns by itself.
ObjectTemplate draggableClock() {
  return ObjectTemplate("DraggableBarrel", [](GameObject& root) {
    root.setLayer(layers::Clock);
    sprite(root, art::kClockDraggable, {1.0f, 1.0f}, SortingLayer::Default, 0);
    trigger(root, 0.5f);
    auto& barrel = root.addComponent<DraggableBarrelController>();
    barrel.clockType = ClockType::DRAGGABLE;

    GameObject& arrow = child(root, "Arrow");
    child(arrow, "ArrowTip", {0, -0.6f, 0});
    GameObject& drawn = child(arrow, "ArrowArt");
    drawn.transform().setLocalRotation(Quat::fromZ(180));  // the art points up; the tip is below
    sprite(drawn, art::kArrow, {0.4f, 1.6f}, SortingLayer::Default, 2);
    sprite(child(drawn, "ShootingGlow"), art::kShootingGlow, {1.4f, 1.4f}, SortingLayer::Default, -1);
    GameObject& guide = child(drawn, "AimGuide", {0, 0.6f, 0});
    auto& guideSprite = sprite(guide, art::kAimGuide, {0.16f, 3.0f}, SortingLayer::Default, 1);
    guideSprite.setPivot({0.5f, 0.0f});
    guideSprite.setColor(Color::white().withAlpha(0));
    arrow.setActive(false);

    barrel.arrow = arrow;
    barrel.arrowRef = arrow;
    barrel.referenceArrow = guide;
    barrel.centerReference = dragCenter();
  });
}

ObjectTemplate hazard() { return roundBlade("Saw", art::kSaw, ClockType::HAZARD); }

// Template values stand still (rotationSpeed 0); the level record makes a wall slide or step.
ObjectTemplate hazardWall() {
  return ObjectTemplate("BladedWall", [](GameObject& root) {
    deadly(root);
    sprite(root, art::kBladedWall, {2.0f, 0.4f}, SortingLayer::Default, 4);
    root.addComponent<BoxCollider2D>(Vec2{2.0f, 0.36f}).isTrigger = true;
    root.addComponent<HazardTweener>().rotationSpeed = 0;
    passive<HazardController>(root, ClockType::WALL_HAZARD);
  });
}

// A spiked ball on a 1.2-unit chain, swung round the root by the template's spin: one
// clockwise turn every 4 s at an even pace, whatever the level record says.
ObjectTemplate morningStar() {
  return ObjectTemplate("MorningStar", [](GameObject& root) {
    deadly(root);
    auto& spin = root.addComponent<MorningStarHazardTweener>();
    spin.rotationSpeed = 4;
    spin.ease = Ease::Linear;
    passive<HazardController>(root, ClockType::MORNING_HAZARD);
    sprite(root, art::kMorningStarChain, {0.12f, 1.2f}, SortingLayer::Default, 3).setPivot({0.5f, 0.0f});
    GameObject& ball = child(root, "Ball", {0, 1.2f, 0});
    deadly(ball);
    sprite(ball, art::kMorningStar, {0.8f, 0.8f}, SortingLayer::Default, 4);
    trigger(ball, 0.34f);
  });
}

// A blade that thrusts along movementVector every beat (1 s), never drawn back.
ObjectTemplate sword() {
  return ObjectTemplate("Sword", [](GameObject& root) {
    deadly(root);
    sprite(root, art::kSword, {0.3f, 1.6f}, SortingLayer::Default, 4);
    root.addComponent<BoxCollider2D>(Vec2{0.2f, 1.5f}).isTrigger = true;
    auto& thrust = root.addComponent<SwordHazardTweener>();
    thrust.waitTime = 1;
    thrust.ease = Ease::OutQuad;
    passive<HazardController>(root, ClockType::HAZARD);
  });
}

// A saw on the top edge of a 2 x 1 walkable block (the parent's box, which harms nothing).
ObjectTemplate sawAssembly() {
  return ObjectTemplate("SawAssembly", [](GameObject& root) {
    root.setLayer(layers::Hazard);
    root.addComponent<BoxCollider2D>(Vec2{2.0f, 1.0f}).isTrigger = true;
    passive<SawhazardParentController>(root, ClockType::HAZARD);
    GameObject& saw = child(root, "Saw", {0, 0.5f, 0});
    deadly(saw);
    GameObject& body = child(saw, "Body");
    sprite(body, art::kSaw, {0.8f, 0.8f}, SortingLayer::Default, 4);
    body.addComponent<SimpleRotation>().zForceDirection = -240;
    trigger(saw, 0.34f);
    saw.addComponent<SawHazardController>();
  });
}

// The emitter and its ray, 6 units long straight up; the ray starts hidden. Template
// timings are the controller's: 3 s off, 2 s on.
ObjectTemplate lightningHazard() {
  return ObjectTemplate("DeathRay", [](GameObject& root) {
    deadly(root);
    sprite(root, art::kDeathRay, {0.8f, 0.8f}, SortingLayer::Default, 4);
    trigger(root, 0.35f);
    auto& ray = root.addComponent<DeathRayHazardController>();
    ray.clockType = ClockType::LIGHTNING;
    auto& timing = root.addComponent<DeathRayHazardTweener>();
    timing.hazardController = ray;
    timing.waitTime = ray.delayTimeSpawn;
    timing.movementVelocity = ray.timeSpawned;
    timing.rotationSpeed = 0;

    GameObject& beam = child(root, "Lightning", {0, 0.3f, 0});
    deadly(beam);
    sprite(beam, art::kDeathRayBeam, {0.3f, kRayLength}, SortingLayer::Default, 3).setPivot({0.5f, 0.0f});
    auto& box = beam.addComponent<BoxCollider2D>(Vec2{0.2f, kRayLength}, Vec2{0, kRayLength / 2});
    box.isTrigger = true;
    beam.setActive(false);
    ray.lightning = beam;
  });
}

ObjectTemplate dart() {
  return ObjectTemplate("Dart", [](GameObject& root) {
    deadly(root);
    sprite(root, art::kDart, {0.25f, 1.0f}, SortingLayer::Default, 4);
    root.addComponent<BoxCollider2D>(Vec2{0.25f, 1.0f}).isTrigger = true;
    root.addComponent<DartHazardController>();
  });
}

// Aims up, at the marker 1 unit above; template timings are the controller's (a dart of
// speed 10 every 10 s).
ObjectTemplate dartHazard() {
  return ObjectTemplate("DartLauncher", [](GameObject& root) {
    deadly(root);
    sprite(root, art::kDartLauncher, {0.6f, 0.9f}, SortingLayer::Default, 4);
    trigger(root, 0.3f);
    auto& gun = root.addComponent<BlowGunController>();
    gun.clockType = ClockType::DART_HAZARD;
    gun.dartTemplate = dart();
    gun.direction = child(root, "AimMarker", {0, 1.0f, 0});
    auto& timing = root.addComponent<BlowGunTweener>();
    timing.hazardController = gun;
    timing.movementVelocity = gun.dartSpeed;
    timing.waitTime = gun.shootDelay;
    timing.rotationSpeed = 0;
  });
}

ObjectTemplate star() {
  return ObjectTemplate("Star", [](GameObject& root) {
    root.setTag("LevelStar");
    root.setLayer(layers::Pickup);
    GameObject& body = child(root, "Body");
    sprite(body, art::kStar, {0.7f, 0.7f}, SortingLayer::Default, 5);
    body.addComponent<SimpleRotation>().zForceDirection = 45;
    trigger(root, 0.3f);
    passive(root, ClockType::STAR);
  });
}

ObjectTemplate gem() {
  return ObjectTemplate("Gem", [](GameObject& root) {
    root.setTag("LevelGem");
    root.setLayer(layers::Pickup);
    sprite(root, art::kGem, {0.62f, 0.62f}, SortingLayer::Default, 5);
    trigger(root, 0.3f);
    passive(root, ClockType::GEM);
  });
}

ObjectTemplate reflectWall() {
  return ObjectTemplate("ReflectWall", [](GameObject& root) {
    root.setTag("BottomWall");
    root.setLayer(layers::Wall);
    sprite(root, art::kReflectWall, {2.0f, 0.3f}, SortingLayer::Default, 3);
    root.addComponent<BoxCollider2D>(Vec2{2.0f, 0.3f});
    passive(root, ClockType::REFLECTWALL);
  });
}

namespace {
// Trigger radius 0.4; a leaving bullet starts at the spawn point (0, 0.6), clear of the
// trigger, and flies towards the exit marker (0, 1).
PortalController& buildPortal(GameObject& root, const char* art) {
  root.setLayer(layers::Portal);
  GameObject& body = child(root, "Body");
  sprite(body, art, {0.8f, 0.8f}, SortingLayer::Default, 2);
  body.addComponent<SimpleRotation>().zForceDirection = 90;
  trigger(root, 0.4f);
  auto& portal = root.addComponent<PortalController>();
  portal.spawnPoint = child(root, "SpawnPoint", {0, 0.6f, 0});
  portal.direction = child(root, "ExitMarker", {0, 1.0f, 0});
  return portal;
}
}  // namespace

// A lone portal is its own partner: the bullet comes back out along its exit.
ObjectTemplate portal() {
  return ObjectTemplate("Portal", [](GameObject& root) {
    PortalController& p = buildPortal(root, art::kPortalRed);
    p.otherPortalTrigger = p;
    passive(root, ClockType::PORTAL);
  });
}

ObjectTemplate portalAssembler() {
  return ObjectTemplate("PortalPair", [](GameObject& root) {
    auto& assembler = passive<PortalAssemblerController>(root, ClockType::PORTAL_ASSEMBLER);
    GameObject& red = child(root, "PortalRed");
    PortalController& redPortal = buildPortal(red, art::kPortalRed);
    GameObject& blue = child(root, "PortalBlue");
    PortalController& bluePortal = buildPortal(blue, art::kPortalBlue);
    redPortal.otherPortalTrigger = bluePortal;
    bluePortal.otherPortalTrigger = redPortal;
    assembler.portalRed = red;
    assembler.portalBlue = blue;
  });
}

ObjectTemplate bullet() {
  return ObjectTemplate("Bullet", [](GameObject& root) {
    root.setLayer(layers::Bullet);
    root.addComponent<CircleCollider2D>(0.1f);
    root.addComponent<Rigidbody2D>(RigidbodyType2D::Dynamic, true);
    GameObject& character = child(root, "Character");
    sprite(character, "BulletCharacters/000", {0.42f, 0.42f}, SortingLayer::Foreground, 10);
    auto& b = root.addComponent<BulletController>();
    b.characterImage = character;
  });
}

ObjectTemplate effect(const char* name, const ParticleSettings& settings) {
  return ObjectTemplate(name, [settings](GameObject& root) { root.addComponent<ParticleSystem>(settings); });
}

// Pooled like the impact effect: it hands itself back once its particles have played.
ObjectTemplate muzzleFlash() {
  ParticleSettings s = particles::muzzleFlash();
  s.playOnAwake = false;
  return ObjectTemplate("MuzzleFlash", [s](GameObject& root) {
    root.addComponent<ParticleSystem>(s);
    root.addComponent<BarrelHitController>();
  });
}

ObjectTemplate barrelImpact() {
  ParticleSettings s = particles::barrelImpact();
  s.playOnAwake = false;
  return ObjectTemplate("BarrelImpact", [s](GameObject& root) {
    root.addComponent<ParticleSystem>(s);
    root.addComponent<BarrelHitController>();
  });
}

ObjectTemplate bulletTimeTapEffect() {
  return ObjectTemplate("BulletTimeEffect", [](GameObject& root) {
    root.addComponent<ParticleSystem>(particles::bulletTime());
    root.addComponent<BulletTimeVFXController>();
  });
}

}  // namespace game::templates
