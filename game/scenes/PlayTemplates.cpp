#include "game/scenes/PlayTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticlePresets.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Barrels/HazardController.h"
#include "game/Barrels/PortalAssemblerController.h"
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

ObjectTemplate hazardWith(const char* name, const char* art, ClockType type, bool spin) {
  return ObjectTemplate(name, [art, type, spin](GameObject& root) {
    root.setTag("Hazard");
    root.setLayer(layers::Hazard);
    GameObject& body = child(root, "Body");
    sprite(body, art, {1.0f, 1.0f}, SortingLayer::Default, 4);
    if (spin) body.addComponent<SimpleRotation>().zForceDirection = -240;
    trigger(root, 0.42f);
    root.addComponent<HazardTweener>();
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
ObjectTemplate draggableClock() {
  return clock<RotationTweenController>("DraggableBarrel", art::kClockDraggable, ClockType::DRAGGABLE);
}

ObjectTemplate hazard() { return hazardWith("Saw", art::kSaw, ClockType::HAZARD, true); }
ObjectTemplate morningStar() { return hazardWith("MorningStar", art::kMorningStar, ClockType::MORNING_HAZARD, true); }
ObjectTemplate lightningHazard() { return hazardWith("DeathRay", art::kDeathRay, ClockType::LIGHTNING, false); }
ObjectTemplate dartHazard() { return hazardWith("DartLauncher", art::kDartLauncher, ClockType::DART_HAZARD, false); }

ObjectTemplate hazardWall() {
  return ObjectTemplate("BladedWall", [](GameObject& root) {
    root.setTag("Hazard");
    root.setLayer(layers::Hazard);
    sprite(root, art::kBladedWall, {2.0f, 0.4f}, SortingLayer::Default, 4);
    root.addComponent<BoxCollider2D>(Vec2{2.0f, 0.36f}).isTrigger = true;
    root.addComponent<HazardTweener>();
    passive<HazardController>(root, ClockType::WALL_HAZARD);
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
void buildPortal(GameObject& root, const char* art) {
  root.setLayer(layers::Portal);
  GameObject& body = child(root, "Body");
  sprite(body, art, {0.95f, 0.95f}, SortingLayer::Default, 2);
  body.addComponent<SimpleRotation>().zForceDirection = 90;
  trigger(root, 0.4f);
  child(root, "SpawnPoint", {0, 0.6f, 0});
  child(root, "ExitMarker", {0, 1.0f, 0});
}
}  // namespace

ObjectTemplate portal() {
  return ObjectTemplate("Portal", [](GameObject& root) {
    buildPortal(root, art::kPortalRed);
    passive(root, ClockType::PORTAL);
  });
}

ObjectTemplate portalAssembler() {
  return ObjectTemplate("PortalPair", [](GameObject& root) {
    auto& assembler = passive<PortalAssemblerController>(root, ClockType::PORTAL_ASSEMBLER);
    GameObject& red = child(root, "PortalRed");
    buildPortal(red, art::kPortalRed);
    GameObject& blue = child(root, "PortalBlue");
    buildPortal(blue, art::kPortalBlue);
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

ObjectTemplate muzzleFlash() { return effect("MuzzleFlash", particles::muzzleFlash()); }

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
