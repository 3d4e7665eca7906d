#include "game/Levels/TimeGemsController.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "engine/ads/AdMediation.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Services.h"
#include "engine/notifications/LocalNotifications.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/VerifiedPreferenceStore.h"
#include "engine/text/Localization.h"
#include "game/Economy/LocalDateText.h"
#include "game/Gameplay/LevelCatalog.h"
#include "game/Gameplay/ProgressRecords.h"
#include "game/Screens/SoundManager.h"
#include "game/common/SceneNames.h"

namespace game {

using namespace engine;

namespace {

constexpr double kHour = 3600;
// The list may be renewed this long after it was made.
constexpr double kRenewalSpan = 6 * kHour;
// The reminders after a renewal: when it is renewable, again later that day, and two days on.
constexpr double kNotifyAfter[] = {6 * kHour, 12 * kHour, 48 * kHour};
constexpr const char* kTitleTerm = "Notifications/LevelGems_Title";
constexpr const char* kSubtitleTerms[] = {"Notifications/LevelGems_Subtitle1", "Notifications/LevelGems_Subtitle2",
                                          "Notifications/LevelGems_Subtitle3"};
// Index i is the level after level i, so a level is a candidate once the one before it is
// solved; the first six levels never carry a gem.
constexpr int kFirstCandidate = 6;

}  // namespace

TimeGemsController* GemsController() {
  SoundManager* sound = SoundManager::Instance();
  return sound ? sound->GemsController() : nullptr;
}

bool TimeGemsController::GemsAreEnabled(const PreferenceStore& prefs) { return GemLevelEntries::GemsAreEnabled(prefs); }

void TimeGemsController::awake() {
  if (instance_ && instance_.get() != this) {
    // Gone at once as far as the game can tell, as the sound manager's duplicates are.
    gameObject().setActive(false);
    scene().destroy(gameObject());
    return;
  }
  instance_ = this;
  services().scenes->keepAcrossLoads(gameObject());
  services().notifications->cancelAll();
  services().ads->loadRewardedVideo();

  Handle<TimeGemsController> self(this);
  services().scenes->onSceneLoaded([self](Scene& loaded) {
    if (self && self->isActiveAndEnabled() && loaded.name() == kMenuScene) self->Validate();
  });
  focusToken_ = services().app->onFocusGained.subscribe([self] {
    if (self && self->isActiveAndEnabled()) self->Validate();
  });
}

void TimeGemsController::start() { Validate(); }

void TimeGemsController::onDestroy() {
  if (focusToken_ != 0) services().app->onFocusGained.unsubscribe(focusToken_);
  if (instance_.get() == this) instance_ = nullptr;
}

std::optional<GemLevelEntries::Entry> TimeGemsController::GetLevelWithGem(int id) const {
  return GemLevelEntries::GetLevelWithGem(*services().prefs, id);
}

bool TimeGemsController::OverrideGemLevel(int id) {
  return GemLevelEntries::OverrideGemLevel(*services().verifiedPrefs, id);
}

bool TimeGemsController::CanReloadGems() const {
  const PreferenceStore& prefs = *services().prefs;
  if (!prefs.hasKey(TIMEGEMS_KEY)) return true;
  std::optional<PrefValue> stored = prefs.get(TIMEGEMS_KEY);
  const std::string* text = stored ? std::get_if<std::string>(&*stored) : nullptr;
  std::optional<double> from = text ? LocalDateText::parse(*text) : std::nullopt;
  if (!from) {
    logWarn("the stored renewal time of the gem levels does not read back; renewing them now");
    return true;
  }
  const double left = *from - LocalDateText::now(services());
  // A renewal is never set more than one span ahead. A time far beyond that was stored
  // while the device clock ran ahead; waiting for it would keep the same gems for days.
  if (left > 2 * kRenewalSpan) {
    logWarn("the stored renewal time of the gem levels, " + *text + ", lies too far ahead; renewing them now");
    return true;
  }
  return left <= 0;
}

void TimeGemsController::Validate() {
  if (!GemsAreEnabled(*services().prefs)) return;
  if (CanReloadGems()) {
    services().notifications->cancelAll();
    ReloadLevels();
    return;
  }
  levelsWithGems_ = GemLevelEntries::ReadAll(*services().prefs);
}

std::vector<int> TimeGemsController::Candidates() const {
  // Only indexes of existing levels: the index past the last level has no level to hold a gem.
  const int levels = LevelCatalog::count(*services().resources);
  std::vector<int> out;
  for (int i = kFirstCandidate; i < levels; ++i)
    if (ProgressRecords::IsTheLevelSolved(*services().prefs, i)) out.push_back(i);
  return out;
}

void TimeGemsController::ReloadLevels() {
  // A generator seeded afresh from the run's own, so that --seed still replays a renewal.
  Random& runRandom = *services().random;
  const uint64_t seed = (static_cast<uint64_t>(runRandom.next()) << 32) | runRandom.next();
  Random fresh(seed);
  std::vector<std::pair<float, int>> keyed;
  for (int index : Candidates()) keyed.emplace_back(fresh.value(), index);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<GemLevelEntries::Entry> entries;
  for (const auto& [key, index] : keyed) {
    if (static_cast<int>(entries.size()) >= maxNumberOfLevelsWithGems) break;
    entries.push_back(GemLevelEntries::Entry{index, false});
  }

  const double now = LocalDateText::now(services());
  const Localization& loc = *services().localization;
  const std::string title = loc.translate(kTitleTerm);
  for (double after : kNotifyAfter) {
    const int subtitle = runRandom.range(0, static_cast<int>(std::size(kSubtitleTerms)));
    ScheduleLocalNotification(now + after, title, loc.translate(kSubtitleTerms[subtitle]));
  }

  VerifiedPreferenceStore& store = *services().verifiedPrefs;
  const std::string renewal = LocalDateText::format(now + kRenewalSpan);
  const std::string list = GemLevelEntries::Serialize(entries);
  if (!store.transaction(
          [&] { return store.setString(TIMEGEMS_KEY, renewal) && store.setString(LEVELS_WITH_GEMS, list); }))
    logWarn("the new gem levels could not be stored; they are renewed again at the next chance");
  levelsWithGems_ = std::move(entries);
}

void TimeGemsController::ScheduleLocalNotification(double time, const std::string& title, const std::string& body) {
  services().notifications->schedule(time, title, body, kNotificationCategory);
}

}  // namespace game
