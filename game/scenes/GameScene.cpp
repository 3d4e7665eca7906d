// The play scene: camera, background, the bottom wall, the game manager with the touch
// receiver, the bullet-time controller and the Endless spawn points, the trail owner,
// effect pools and effects, the wall set of the wall event, and the HUD.

#include <string>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Services.h"
#include "engine/gifsharing/GifSharing.h"
#include "engine/kit/CameraShake.h"
#include "engine/kit/ObjectPool.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/ParticlePresets.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/PreferenceStore.h"
#include "game/Economy/StoreItems.h"
#include "game/Gameplay/BulletTimeController.h"
#include "game/Gameplay/BulletTrailController.h"
#include "game/Gameplay/GameManager.h"
#include "game/Gameplay/TouchController.h"
#include "game/Monetisation/GifRecorderController.h"
#include "game/Screens/GameplayUI.h"
#include "game/Screens/SoundManager.h"
#include "game/common/PlayView.h"
#include "game/scenes/Art.h"
#include "game/scenes/PlayHud.h"
#include "game/scenes/PlayTemplates.h"
#include "game/scenes/Scenes.h"

namespace game::scenes {

using namespace engine;

namespace {

// Collider and sprite share one size, so what is seen is what is hit. The side walls get the
// "BottomWall" tag as well; a test on that tag cannot tell them from the floor.
GameObject& solidWall(Scene& s, const char* name, Vec2 centre, Vec2 size, const char* art) {
  GameObject& wall = s.createObject(name);
  wall.setTag("BottomWall");
  wall.setLayer(layers::Wall);
  wall.transform().setPosition({centre, 0});
  wall.addComponent<BoxCollider2D>(size);
  wall.addComponent<SpriteRenderer>(art, size, SortingLayer::Default, 3);
  return wall;
}

// The settings arrive by value, so switching off play-on-awake changes this copy alone. The effect
// stays silent until something plays it.
GameObject& sceneEffect(Scene& s, const char* name, ParticleSettings settings) {
  settings.playOnAwake = false;
  GameObject& fx = s.createObject(name);
  fx.addComponent<ParticleSystem>(settings);
  return fx;
}

// Endless spawn points: a 3 x 4 grid inside the view, clear of the HUD and the bottom wall.
void addSpawnPoints(GameObject& manager) {
  const float xs[] = {-1.75f, 0.0f, 1.75f};
  const float ys[] = {2.6f, 0.9f, -0.8f, -2.5f};
  // Numbered row by row from the top left: SpawnPoint0 is at (-1.75, 2.6), SpawnPoint3 at (-1.75,
  // 0.9) and SpawnPoint11 at (1.75, -2.5).
  int n = 0;
  for (float y : ys)
    for (float x : xs) {
      GameObject& p = manager.scene().createObject("SpawnPoint" + std::to_string(n++), &manager.transform());
      p.transform().setPosition({x, y, 0});
    }
}

// The background bought and equipped in the store; the first one on a fresh install.
std::string equippedBackground(Scene& s) {
  const Services& services = s.services();
  // Without a preference store the choice reads as 0, the same as when nothing was saved. The
  // stored number is not used directly: it passes through StoreItems::equipped together with the
  // number of backgrounds on offer.
  int stored = services.prefs ? services.prefs->getInt(StoreItems::kBackgroundKey, 0) : 0;
  int n = StoreItems::equipped(stored, StoreItems::count(services, StoreItems::kBackgroundRoute),
                               StoreItems::kBackgroundKey);
  return StoreItems::path(StoreItems::kBackgroundRoute, n);
}

}  // namespace

// Creates the scene objects first, then the game manager and its HUD, and fills the manager's
// fields last, because they refer to what was built before. An object added here for the manager
// must exist before the line that assigns it.
void buildGameScene(Scene& s) {
  GameObject& camera = s.createObject("Main Camera");
  camera.setTag("MainCamera");
  auto& shake = camera.addComponent<CameraShake>();

  GameObject& background = s.createObject("Background");
  // Sized to the exact play view, 5.625 x 10 units.
  background.addComponent<SpriteRenderer>(
      equippedBackground(s), Vec2{2 * PlayView::kHalfWidth, 2 * PlayView::kHalfHeight}, SortingLayer::Background, 0);

  // Top edge at y = -4.5, across the whole view width.
  solidWall(s, "BottomWall", {0, -4.75f}, {2 * PlayView::kHalfWidth + 0.4f, 0.5f}, art::kBottomWall);

  GameObject& walls = s.createObject("Walls");
  // The centres lie at x = -2.7125 and 2.7125. At 0.3 wide, a wall's inner face is at 2.5625 and
  // its outer one at 2.8625, just past the view edge of 2.8125, so no gap shows. Vertically they
  // run from -4.1 to 4.5.
  for (int side : {-1, 1}) {
    GameObject& w = solidWall(s, side < 0 ? "WallLeft" : "WallRight", {side * (PlayView::kHalfWidth - 0.1f), 0.2f},
                              {0.3f, 8.6f}, art::kReflectWall);
    // Both sides hang under one parent, so the manager can switch the pair through a single
    // object.
    w.transform().setParent(&walls.transform(), true);
  }
  // Off at the start; the manager receives the parent below as gm.walls.
  walls.setActive(false);

  GameObject& trailOwner = s.createObject("BulletTrail");
  // Parked far below the view, whose bottom edge is at y = -5.
  trailOwner.transform().setPosition({0, -20, 0});
  auto& trail = trailOwner.addComponent<BulletTrailController>();

  GameObject& shootPool = s.createObject("ShootParticlePool");
  auto& muzzle = shootPool.addComponent<ObjectPool>(templates::muzzleFlash());
  GameObject& impactPool = s.createObject("BarrelImpactPool");
  auto& impacts = impactPool.addComponent<ObjectPool>(templates::barrelImpact());

  GameObject& coin = sceneEffect(s, "CoinParticle", particles::starCollected());
  GameObject& gemBlast = sceneEffect(s, "GemBlastParticle", particles::gemBlast());
  GameObject& circuit = sceneEffect(s, "CompleteCircuitParticle", particles::completeCircuit());
  GameObject& death = sceneEffect(s, "DeathParticle", particles::death());
  // These two are switched off as whole objects and handed to the manager as objects. The coin and
  // gem effects stay active and are handed over as particle systems, so the two pairs are started
  // differently.
  circuit.setActive(false);
  death.setActive(false);

  GameObject& managerObject = s.createObject("GameManager");
  auto& gm = managerObject.addComponent<GameManager>();
  // The game manager's cues play through the sound manager.
  gm.playSound = [](std::string_view cue) {
    // The sound manager is looked up at each cue instead of being captured, so the callback holds
    // no pointer of its own. It has to exist before the first cue.
    VX_ASSERT(SoundManager::Instance(), "the sound manager lives for the whole run");
    SoundManager::Instance()->PlaySound(cue);
  };
  managerObject.addComponent<TouchController>();
  auto& bulletTime = managerObject.addComponent<BulletTimeController>();
  // Ties bullet time to the shake component on the camera, which is why the camera is created
  // first.
  bulletTime.shake = shake;
  addSpawnPoints(managerObject);
  // The HUD receives the manager before the fields below are filled, so building it must not
  // depend on the pools, effects or templates assigned there.
  buildPlayHud(s, gm, bulletTime);
  // Records the attempt for the end panel's GIF, where the platform draws pictures.
  s.createObject("GifRecorder").addComponent<GifRecorderController>().gifRecorder = s.services().gifs->recorder();

  // Shooting opens once the clocks have scaled in.
  gm.allowShooting = false;
  // From here on the manager is wired by hand. A new field on it needs its own line here, or it
  // keeps its default value.
  gm.bulletTimeController = bulletTime;
  gm.bulletTrailPool = trail;
  gm.shootParticlePool = muzzle;
  gm.barrelImpactPool = impacts;
  gm.coinParticle = coin.getComponent<ParticleSystem>();
  gm.gemBlastParticle = gemBlast.getComponent<ParticleSystem>();
  gm.completeCircuitParticle = circuit;
  gm.deathParticle = death;
  gm.walls = walls;
  gm.bulletTemplate = templates::bullet();
  gm.bulletTimeParticleVFX = templates::bulletTimeTapEffect();
  gm.passLevelWithStarParticle = templates::effect("PassLevelWithStar", particles::passLevelWithStar());
  gm.passLevelParticle = templates::effect("PassLevel", particles::passLevel());
  gm.gameOverParticle = templates::effect("GameOverEffect", particles::gameOver());

  // Field and template names do not always match: changeDir180Barrel takes the half-turn clock and
  // ninetyBack the swing clock. Check the pairing on both sides before changing one.
  gm.normalClockTemplate = templates::normalClock();
  gm.changeDir180Barrel = templates::halfTurnClock();
  gm.ninetyAngleBarrel = templates::ninetyClock();
  gm.randomDirectionBarrel = templates::randomClock();
  gm.ninetyBack = templates::swingClock();
  gm.draggableBarrel = templates::draggableClock();
  gm.hazardTemplate = templates::hazard();
  gm.hazardWallTemplate = templates::hazardWall();
  gm.morningStar = templates::morningStar();
  gm.starTemplate = templates::star();
  gm.levelGem = templates::gem();
  gm.reflectWall = templates::reflectWall();
  gm.portalTemplate = templates::portal();
  gm.portalAssemblerTemplate = templates::portalAssembler();
  gm.lightningHazardTemplate = templates::lightningHazard();
  gm.dartHazardTemplate = templates::dartHazard();
}

// Build order: the splash loads the scene after it.
void registerAll(SceneManager& scenes) {
  // Keep the menu directly after the splash: a scene registered between them would become the one
  // the splash opens.
  scenes.registerScene(kSplashScene, buildSplashScene);
  scenes.registerScene(kMenuScene, buildMenuScene);
  scenes.registerScene(kGameScene, buildGameScene);
}

}  // namespace game::scenes
