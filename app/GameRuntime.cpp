#include "app/GameRuntime.h"

#include <cstdlib>
#include <optional>
#include <vector>

#include "engine/ads/AdMediation.h"
#include "engine/ads/HouseAds.h"
#include "engine/alerts/NativeAlerts.h"
#include "engine/analytics/Analytics.h"
#include "engine/audio/AudioDevice.h"
#include "engine/clock/CheatResistantClock.h"
#include "engine/clock/DeviceClock.h"
#include "engine/clock/LocalClock.h"
#include "engine/clock/NetworkTime.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Services.h"
#include "engine/core/Trace.h"
#include "engine/gameservices/LocalGameServices.h"
#include "engine/gifsharing/DesktopGifSharing.h"
#include "engine/haptics/Haptics.h"
#include "engine/input/DeviceKeys.h"
#include "engine/input/InputRouter.h"
#include "engine/net/GifUploadSettings.h"
#include "engine/notifications/LocalNotifications.h"
#include "engine/notifications/PlatformNotifications.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/resources/ResourceStore.h"
#include "engine/routines/RoutineRunner.h"
#include "engine/share/ScreenshotShare.h"
#include "engine/storage/DurableFolder.h"
#include "engine/storage/InstanceLock.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/VerifiedPreferenceStore.h"
#include "engine/text/Localization.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/UiSystem.h"
#include "game/Economy/GemWallet.h"
#include "game/Gameplay/GameManager.h"
#include "game/Gameplay/LevelCatalog.h"
#include "game/Gameplay/ProgressRecords.h"
#include "game/Levels/Achievements.h"
#include "game/Levels/TimeGemsController.h"
#include "game/Monetisation/AdDisplayer.h"
#include "game/Monetisation/HouseAdOverlay.h"
#include "game/Screens/AlertOverlay.h"
#include "game/Screens/ShareNotice.h"
#include "game/Screens/SoundManager.h"
#include "game/Screens/TransitionScreen.h"
#include "game/Screens/UiSettingsScript.h"
#include "game/common/StorageAlerts.h"
#include "game/scenes/Scenes.h"

namespace app {

namespace fs = std::filesystem;
using namespace engine;

namespace {

// Headless runs start the device's wall clock here unless --now says otherwise, and its
// time since boot at an hour unless --uptime does, so traces never depend on the day they
// were made or on the machine.
constexpr double kHeadlessEpoch = 1767268800;  // 2026-01-01T12:00:00
constexpr double kHeadlessUptime = 3600;

}  // namespace

fs::path shippedResourceRoot() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ResourceStore::locateRoot(ec ? fs::current_path() : exe.parent_path());
}

fs::path defaultDataDir() {
  // The folder SDL_GetPrefPath("Vantorix", "vantorix") names, to the character: players'
  // progress is already there.
  auto under = [](std::string base, const char* rest) {
    if (!base.empty() && base.back() == '/') base.pop_back();
    return fs::path(base + rest);
  };
  if (const char* data = std::getenv("XDG_DATA_HOME")) return under(data, "/Vantorix/vantorix/");
  if (const char* home = std::getenv("HOME")) return under(home, "/.local/share/Vantorix/vantorix/");
  return fs::temp_directory_path() / "vantorix";
}

struct GameRuntime::Impl {
  RuntimeConfig config;
  fs::path dataDir;
  Services services;
  Trace trace;
  Time time;
  LocalClock clock;
  Application app;
  Random random;
  InstanceLock instanceLock;
  bool anotherInstance = false;
  // Told to the player once, when the first frame runs (simulate traces it as an alert).
  std::optional<game::StorageNotice> storageNotice;
  bool firstFrame = true;
  bool saveRefusalTold = false;
  std::unique_ptr<PreferenceStore> prefs;
  std::unique_ptr<VerifiedPreferenceStore> verifiedPrefs;
  // After the store it writes its anchor to, so that it goes first.
  std::unique_ptr<DeviceClock> deviceClock;
  FrameDeviceClock* frameClock = nullptr;  // the headless one, told the frame time
  std::unique_ptr<CheatResistantClock> trustedClock;
  std::unique_ptr<ResourceStore> resources;
  std::unique_ptr<AudioDevice> audio;
  std::unique_ptr<Analytics> analytics;
  Localization localization;
  std::unique_ptr<SceneManager> scenes;
  std::unique_ptr<RoutineRunner> routines;
  std::unique_ptr<PhysicsWorld> physics;
  std::unique_ptr<TweenRunner> tweens;
  std::unique_ptr<InputRouter> input;
  std::unique_ptr<RenderSystem> render;
  std::unique_ptr<FrameLoop> loop;
  std::unique_ptr<UiSystem> ui;
  std::unique_ptr<HouseAds> ads;
  std::unique_ptr<DesktopAlerts> alerts;
  std::unique_ptr<ScreenshotShare> share;
  // A headless run's own off-screen picture, for the GIF recorder alone.
  std::unique_ptr<Renderer> gifRenderer;
  std::unique_ptr<DesktopGifSharing> gifs;
  std::unique_ptr<Haptics> haptics;
  std::unique_ptr<LocalGameServices> gameServices;
  std::unique_ptr<LocalNotifications> notifications;
  DeviceKeys keys;

  explicit Impl(const RuntimeConfig& c) : config(c), random(c.common.seed) {
    trace.setListener(config.traceListener);
    dataDir = config.common.dataDir.empty() ? defaultDataDir() : config.common.dataDir;
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) logError("cannot create the data folder " + dataDir.string() + ": " + ec.message());

    services.trace = &trace;
    services.time = &time;
    services.clock = &clock;
    services.app = &app;
    services.random = &random;

    // One game per data folder. A second one touches nothing of the first one's profile.
    if (!ec) {
      switch (instanceLock.acquire(dataDir)) {
        case InstanceLock::Result::Acquired: break;
        case InstanceLock::Result::HeldByOther: anotherInstance = true; break;
        case InstanceLock::Result::Unavailable:
          logWarn("running without the instance lock: " + instanceLock.reason());
          break;
      }
    }
    const bool useFile = !ec && !anotherInstance && !config.memoryProfile;
    prefs = std::make_unique<PreferenceStore>(useFile ? dataDir / "prefs.db" : fs::path());
    switch (prefs->openOutcome().health) {
      case StoreHealth::Ok: break;
      case StoreHealth::Repaired: storageNotice = game::StorageNotice::Repaired; break;
      case StoreHealth::ReadOnly: storageNotice = game::StorageNotice::ReadOnly; break;
      case StoreHealth::InMemory: storageNotice = game::StorageNotice::InMemory; break;
    }
    if (config.storedProfileUnread && !anotherInstance) storageNotice = game::StorageNotice::InMemory;
    // Told once a run: every later write is refused the same way.
    onDurableSaveRefused([this] {
      if (saveRefusalTold || anotherInstance) return;
      saveRefusalTold = true;
      game::TellStorage(services, game::StorageNotice::ReadOnly);
    });
    if (config.seedProfile) config.seedProfile(*prefs);
    prefs->setWriteListener([this](std::string_view key, const PrefValue& value) {
      if (!trace.enabled()) return;
      TraceFields f{{"key", std::string(key)}};
      std::visit([&](const auto& v) { f["value"] = v; }, value);
      trace.emit("pref", f);
    });
    verifiedPrefs = std::make_unique<VerifiedPreferenceStore>(
        *prefs, useFile ? VerifiedPreferenceStore::loadKey(dataDir) : std::vector<unsigned char>(32, 0));
    services.prefs = prefs.get();
    services.verifiedPrefs = verifiedPrefs.get();
    analytics = std::make_unique<Analytics>(ec ? fs::path() : dataDir, &trace);
    services.analytics = analytics.get();
    // Values edited behind the game's back: one line each and one count, then play goes on.
    const DigestAudit audit = verifiedPrefs->audit();
    for (const std::string& key : audit.failing) logWarn("preference \"" + key + "\" does not match its digest");
    if (!audit.clean())
      analytics->CustomEvent("PrefsDigestMismatch", {{"count", static_cast<int64_t>(audit.failing.size())}});

    resources = std::make_unique<ResourceStore>(shippedResourceRoot());
    if (config.common.levelsFile) resources->overrideText("LevelsData", *config.common.levelsFile);
    services.resources = resources.get();
    localization.loadFile(resources->root() / "Localization" / "Translations.csv");
    std::string lang = config.common.lang;
    if (lang.empty()) lang = prefs->getString(game::kLanguagePrefKey, "en");
    if (!localization.setLanguage(lang))
      logWarn("language \"" + lang + "\" is not available; using " + std::string(localization.language()));
    services.localization = &localization;

    AudioOptions audioOptions;
    audioOptions.enabled = !config.headless;
    audio = openAudioDevice(audioOptions);
    services.audio = audio.get();

    scenes = std::make_unique<SceneManager>(services);
    services.scenes = scenes.get();
    routines = std::make_unique<RoutineRunner>(time, services);
    services.routines = routines.get();
    physics = std::make_unique<PhysicsWorld>(services);
    services.physics = physics.get();
    // Clocks, pick-ups, portals, hazards and walls only ever meet the bullet.
    layers::meetOnlyThrough(*physics, layers::Bullet,
                            {layers::Clock, layers::Pickup, layers::Portal, layers::Hazard, layers::Wall});
    tweens = std::make_unique<TweenRunner>(time, services);
    services.tweens = tweens.get();
    input = std::make_unique<InputRouter>(*scenes, physics.get());
    input->setScreenToWorld([](Vec2 canvas) {
      Camera cam(1080, 1920);
      return cam.screenToWorld(cam.canvasToScreen(canvas));
    });
    Renderer* drawTo = config.renderer;
    if (!drawTo && config.recordGif) {
      std::string why;
      gifRenderer =
          Renderer::createOffscreen(config.gifRecorder.width, config.gifRecorder.height, resources->root(), &why);
      if (!gifRenderer) logWarn("no GIF recording: " + why);
      drawTo = gifRenderer.get();
    }
    render = std::make_unique<RenderSystem>(*scenes, time, drawTo);

    createPlatformServices(drawTo);
    loop = std::make_unique<FrameLoop>(time, *scenes);
    loop->addSystem(&keys);
    // Before input: the export's and the upload's results reach the game as a frame begins.
    loop->addSystem(gifs.get());
    // Before input: an initialization asked for in a frame completes as the next one begins.
    loop->addSystem(gameServices.get());
    loop->addSystem(input.get());
    loop->addSystem(ads.get());
    loop->addSystem(notifications.get());
    loop->addSystem(physics.get());
    loop->addSystem(routines.get());
    loop->addSystem(tweens.get());
    loop->addSystem(render.get());

    startClock();

    services.requireComplete();
    game::scenes::registerAll(*scenes);
    createPersistentObjects();
  }

  // The trusted clock over the device's: the OS's in the window (--now and --uptime held
  // in real time), the frame time's headless. Only the window may ask the network, and
  // not when the device's clock is given: the network would overrule it.
  void startClock() {
    const CommonOptions& c = config.common;
    if (config.headless) {
      auto frames =
          std::make_unique<FrameDeviceClock>(c.now.value_or(kHeadlessEpoch), c.uptime.value_or(kHeadlessUptime));
      frameClock = frames.get();
      deviceClock = std::move(frames);
    } else {
      deviceClock = std::make_unique<SystemDeviceClock>(c.now, c.uptime);
    }
    trustedClock = std::make_unique<CheatResistantClock>(*verifiedPrefs, *deviceClock, clock);
    trustedClock->start();
    const char* url = std::getenv("VANTORIX_TIME_URL");
    if (!config.headless && !c.now && !c.uptime && url && *url)
      trustedClock->setTimeSource(std::make_unique<HttpsDateSource>(url));
  }

  // The canvas, and the platform packages as the desktop provides them: house ads (their
  // availability from --ads), alerts as in-game dialogs, screenshots into the pictures
  // folder (the data folder in headless runs), controller rumble in the window.
  void createPlatformServices(Renderer* drawTo) {
    ui = std::make_unique<UiSystem>(services);
    ui->attach(*input);
    ui->attach(*render);
    createGifSharing(drawTo);
    ui->setClickSound([] {
      if (game::SoundManager* sound = game::SoundManager::Instance()) sound->PlaySound(sound->button);
    });
    HouseAdsSettings adSettings;
    switch (config.ads) {
      case AdsMode::None: adSettings.mode = HouseAdsMode::None; break;
      case AdsMode::Ok: adSettings.mode = HouseAdsMode::Ok; break;
      case AdsMode::Fail: adSettings.mode = HouseAdsMode::Fail; break;
      case AdsMode::Slow: adSettings.mode = HouseAdsMode::Slow; break;
    }
    ads = std::make_unique<HouseAds>(time, adSettings, &trace);
    alerts = std::make_unique<DesktopAlerts>(&trace);
    // Only the window hands shared pictures and addresses to the platform.
    if (config.headless) {
      share = std::make_unique<DesktopScreenshotShare>(config.renderer, dataDir, [this] { return clock.now(); });
    } else {
      share = platformScreenshotShare(config.renderer, dataDir, [this] { return clock.now(); });
    }
    if (config.headless) {
      haptics = std::make_unique<NullHaptics>();
    } else {
      haptics = std::make_unique<ControllerHaptics>();
    }
    services.ads = ads.get();
    services.alerts = alerts.get();
    services.share = share.get();
    // Only the window reaches the desktop's notifications; a game refused the data folder
    // must not stop the timers of the one that holds it.
    std::unique_ptr<NotificationBackend> shown;
    if (config.headless || anotherInstance) {
      shown = std::make_unique<NullNotificationBackend>();
    } else {
      shown = platformNotificationBackend(dataDir);
    }
    notifications = std::make_unique<LocalNotifications>(*prefs, clock, std::move(shown), &trace);
    services.haptics = haptics.get();
    // Leaderboards and achievements in the profile; what stored progress had already
    // earned is unlocked once they initialize.
    gameServices = std::make_unique<LocalGameServices>(*verifiedPrefs, clock, game::Achievements::Catalog(), &trace);
    gameServices->setInitializationCallback([this](bool ok) {
      if (ok) game::Achievements::CheckStoredProgress(services);
    });
    services.gameServices = gameServices.get();
    // The window signs in at start, as a phone's game services do at launch, so the menu's
    // buttons open their screens at the first tap. Headless runs leave it to that tap.
    if (!config.headless) gameServices->initialize();
    services.notifications = notifications.get();
    services.keys = &keys;
    services.isMobilePlatform = config.mobile;
  }

  // GIFs are recorded from what is drawn, last, over the canvas; exported into the data
  // folder. A headless run's own picture is drawn only for the frames the recorder keeps,
  // and its frames wait for the export and the upload as a phone's would.
  void createGifSharing(Renderer* drawTo) {
    DesktopGifSharingOptions options;
    options.folder = dataDir;
    options.recorder = config.gifRecorder;
    options.record = drawTo != nullptr;
    options.paceFrames = config.headless;
    gifs = std::make_unique<DesktopGifSharing>(time, options, GifUploadSettings::fromEnvironment());
    if (drawTo) {
      DesktopGifSharing* g = gifs.get();
      render->addOverlay([g](Renderer& r) { g->capture(r); });
      if (gifRenderer) render->setDrawWhen([g] { return g->wantsFrame(); });
    }
    services.gifs = gifs.get();
  }

  // The managers that live for the whole run (the sound manager holds the gem-level
  // controller), and the overlays of the platform packages.
  void createPersistentObjects() {
    Scene& keep = scenes->persistentScene();
    keep.build([&](Scene& s) {
      GameObject& sound = s.createObject("SoundManager");
      auto& soundManager = sound.addComponent<game::SoundManager>();
      soundManager.gemsController = &s.createObject("TimeGemsController").addComponent<game::TimeGemsController>();
      if (!game::TransitionScreen::Instance()) game::TransitionScreen::Build(s.createObject("TransitionScreen"));
      s.createObject("AdDisplayer").addComponent<game::AdDisplayer>();
      game::HouseAdOverlay::Build(s.createObject("HouseAdOverlay"), *ads);
      game::AlertOverlay::Build(s.createObject("AlertOverlay"), *alerts);
      game::ShareNotice::Build(s.createObject("ShareNotice"), *share);
    });
  }

  ~Impl() {
    onDurableSaveRefused({});
    // Scenes first: their objects' last callbacks still reach every service.
    scenes.reset();
    // Then the GIF workers, before the renderer their recorder read from.
    gifs.reset();
    trustedClock->finish();
  }
};

GameRuntime::GameRuntime(const RuntimeConfig& config) : impl_(std::make_unique<Impl>(config)) {}
GameRuntime::~GameRuntime() = default;

Services& GameRuntime::services() { return impl_->services; }
SceneManager& GameRuntime::scenes() { return *impl_->scenes; }
InputRouter& GameRuntime::input() { return *impl_->input; }
Trace& GameRuntime::trace() { return impl_->trace; }
Time& GameRuntime::time() { return impl_->time; }
PreferenceStore& GameRuntime::prefs() { return *impl_->prefs; }
RenderSystem& GameRuntime::renderSystem() { return *impl_->render; }
UiSystem& GameRuntime::ui() { return *impl_->ui; }
DesktopAlerts& GameRuntime::alerts() { return *impl_->alerts; }
DeviceKeys& GameRuntime::keys() { return impl_->keys; }
HouseAds& GameRuntime::ads() { return *impl_->ads; }
DesktopGifSharing& GameRuntime::gifs() { return *impl_->gifs; }
const RuntimeConfig& GameRuntime::config() const { return impl_->config; }
const fs::path& GameRuntime::dataDir() const { return impl_->dataDir; }

bool GameRuntime::anotherInstanceRuns() const { return impl_->anotherInstance; }

std::string GameRuntime::anotherInstanceLine() const {
  return "another game is running with the data folder " + impl_->dataDir.string() + "; close it first";
}

void GameRuntime::runFrame(float realDelta) {
  Impl& i = *impl_;
  if (i.firstFrame) {
    i.firstFrame = false;
    if (i.storageNotice && !i.anotherInstance) game::TellStorage(i.services, *i.storageNotice);
  }
  // Headless, the device's clocks run with the frames, this one included.
  if (i.frameClock) i.frameClock->setElapsed(i.time.unscaledTime() + realDelta);
  i.trustedClock->update();
  i.loop->runFrame(realDelta);
}

bool GameRuntime::loadScene(const std::string& name) { return impl_->scenes->loadSceneNow(name); }

game::GameManager* GameRuntime::gameManager() const {
  Scene* s = impl_->scenes->activeScene();
  return s ? s->findObjectOfType<game::GameManager>(true) : nullptr;
}

}  // namespace app
