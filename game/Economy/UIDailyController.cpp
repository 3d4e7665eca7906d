/*
 * Runs a calendar of daily rewards whose state lives in four stored preferences: a started marker,
 * the day, the week and the next opening time. onEnable turns them into either the claim or the
 * countdown, and update swaps the countdown for the claim once the time is up. HandleClaimBtn
 * stores the reward, the following day and a new opening time in one transaction, and changes the
 * screen only after that has succeeded. Reads go through the plain preferences and writes through
 * the verified ones, so RenderRewards sees a claim only once it is stored.
 */
#include "game/Economy/UIDailyController.h"

#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Services.h"
#include "engine/resources/ResourceStore.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/VerifiedPreferenceStore.h"
#include "engine/text/Localization.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Barrels/CanvasBurst.h"
#include "game/Barrels/ParticleController.h"
#include "game/Economy/LocalDateText.h"
#include "game/Gameplay/GameManager.h"
#include "game/Levels/Achievements.h"
#include "game/Screens/UiManagerScript.h"
#include "game/Screens/UiPopController.h"
#include "game/common/StorageAlerts.h"

namespace game {

using namespace engine;

namespace {

constexpr int kDaysPerWeek = 7;
// Compared with "MaxLevelSolved": at 8 the screen hides itself and the button's pop-up appears, at
// 9 the screen stays and the pop-up does not.
constexpr int kFirstOfferedLevel = 9;

int plainInt(const Services& s, const std::string& key, int fallback = 0) {
  return s.prefs ? s.prefs->getInt(key, fallback) : fallback;
}
bool plainHas(const Services& s, const std::string& key) { return s.prefs && s.prefs->hasKey(key); }
// Serves the first set-up, which goes on whatever the write gives. The claim calls setInt itself
// because it needs the result.
void storeInt(const Services& s, const std::string& key, int value) {
  if (s.verifiedPrefs) s.verifiedPrefs->setInt(key, value);
}

}  // namespace

void UIDailyController::awake() {
  // Counted as the store's character page lists them, so both agree on the items.
  if (const ResourceStore* resources = services().resources)
    totalSkins = static_cast<int>(resources->folder(spriteRoute).size());
}

void UIDailyController::onEnable() {
  if (plainInt(services(), "MaxLevelSolved") < kFirstOfferedLevel) {
    // Leaves before any calendar key is read or written, so the calendar starts on the first visit
    // after the level is reached. UiBtnDailyController::lateUpdate then drops the window entry of
    // the hidden screen.
    gameObject().setActive(false);
    return;
  }
  if (plainHas(services(), ENABLE_REWARDS_KEY)) {
    if (TimeLeft() <= 0) {
      EnableClaim();
    } else {
      DisambleClaim();
    }
  } else {
    // First visit: day 0 of week 0 is open at once, without waiting for the time just stored. The
    // marker sends later visits to the branch above.
    NewTimer();
    storeInt(services(), ENABLE_REWARDS_KEY, 1);
    storeInt(services(), NUMBER_DAY_KEY, 0);
    storeInt(services(), NUMBER_WEEK_KEY, 0);
    EnableClaim();
  }
  RenderRewards();
}

void UIDailyController::update() {
  // bandTimer is true only while the countdown shows. EnableClaim clears it, which also ends the
  // reading and parsing of the stored time on each frame.
  if (!bandTimer) return;
  double left = TimeLeft();
  if (Text* t = txtTimer.get()) t->setText(" " + LocalDateText::span(left));
  if (left <= 0) EnableClaim();
}

// The result goes negative once the opening time has passed, so callers test for <= 0 and not for
// 0.
double UIDailyController::TimeLeft() const {
  std::string stored = services().prefs->getString(NEXT_REWARD_TIME_KEY);
  std::optional<double> at = LocalDateText::parse(stored);
  if (!at) {
    // A time that no longer reads back opens the day rather than locking the calendar.
    logWarn("daily: stored opening time '" + stored + "' does not read back; the day is open");
    return 0;
  }
  double left = *at - LocalDateText::now(services());
  // The next day always opens within two days of a claim (tomorrow, at the opening
  // hour). A time further ahead was stored while the device clock ran ahead; waiting for
  // it would lock the calendar until that date, so the day is open.
  constexpr double kCalendarSpan = 2 * 86400.0;
  // A claim stores a time 24 + hourOfDay hours ahead at most, reached at midnight: 33 hours for
  // hourOfDay 9. An hourOfDay above 24 could pass this limit and open the day early.
  if (left > kCalendarSpan) {
    logWarn("daily: stored opening time '" + stored + "' is beyond the calendar's span; the day is open");
    return 0;
  }
  return left;
}

void UIDailyController::EnableClaim() {
  if (GameObject* g = uiClaim.get()) g->setActive(true);
  if (GameObject* g = uiTimer.get()) g->setActive(false);
  bandTimer = false;
}

void UIDailyController::DisambleClaim() {
  if (GameObject* g = uiClaim.get()) g->setActive(false);
  if (GameObject* g = uiTimer.get()) g->setActive(true);
  bandTimer = true;
}

// Goes one day ahead, then shifts to hourOfDay sharp. At 14:30:20 with hourOfDay 9, hour is 14 and
// 1820 seconds of it have gone, so next is now + 86400 - 18000 - 1820, which is 9:00:00 tomorrow.
// A claim at 8:00 also leads to tomorrow's 9:00, 25 hours on.
bool UIDailyController::NewTimer() {
  double now = std::floor(LocalDateText::now(services()));
  double intoDay = now - std::floor(now / 86400) * 86400;
  double hour = std::floor(intoDay / 3600);
  double next = now + 86400 + (hourOfDay - hour) * 3600 - (intoDay - hour * 3600);
  return services().verifiedPrefs->setString(NEXT_REWARD_TIME_KEY, LocalDateText::format(next));
}

void UIDailyController::HandleClaimBtn() {
  if (rewards.empty()) {
    logWarn("daily: the calendar has no weeks");
    return;
  }
  int weeks = static_cast<int>(rewards.size());
  int day = plainInt(services(), NUMBER_DAY_KEY);
  int week = plainInt(services(), NUMBER_WEEK_KEY);
  // Both numbers index the calendar below, and a stored week can fall outside it when the list of
  // weeks has become shorter.
  if (day < 0 || day >= kDaysPerWeek || week < 0 || week >= weeks) {
    logWarn("daily: stored day " + std::to_string(day) + " of week " + std::to_string(week) +
            " is outside the calendar; starting it again");
    day = week = 0;
  }
  const auto& days = rewards[week].days;
  // Kept because day moves on below, while the particles must start from the slot that was
  // claimed.
  const int claimedDay = day;
  std::optional<ItemReward> reward;
  // A week with fewer than seven entries leaves reward empty: the claim then pays nothing but
  // still moves the calendar on.
  if (day < static_cast<int>(days.size())) reward = days[day];
  // The week changes only when the day wraps: with two weeks, day 6 of week 1 leads to day 0 of
  // week 0.
  day = (day + 1) % kDaysPerWeek;
  if (day == 0) week = (week + 1) % weeks;
  // The reward and the move to the next day hold together: after a failure or a kill the
  // day is claimed exactly once, never twice and never lost.
  int skin = -1;
  VerifiedPreferenceStore& verified = *services().verifiedPrefs;
  const bool claimed = verified.transaction([&] {
    // The first step that gives false skips the rest and fails the transaction. Day and week have
    // already moved on here, so claiming day 0 of week 0 passes 1 to StageDailyClaim.
    return (!reward || AddCurrency(*reward, skin)) && verified.setInt(NUMBER_DAY_KEY, day) &&
           verified.setInt(NUMBER_WEEK_KEY, week) && NewTimer() &&
           Achievements::StageDailyClaim(verified, week * kDaysPerWeek + day);
  });
  if (!claimed) {
    logWarn("daily: the claim could not be stored; the day stays open");
    TellStorage(services(), StorageNotice::SaveFailed);
    return;
  }
  // Announcements wait for the commit, so nothing is shown for a claim that did not hold.
  Achievements::DailyClaimCommitted(services());
  if (reward && reward->item == RewardType::gems) {
    GameManager::AnnounceGems(services());
    ShowParticle(*reward, claimedDay);
  }
  // Stays -1 except on a skin day. Character 0 is a valid result, hence >= 0.
  if (skin >= 0) EnableCharacterBFD(skin);
  DisambleClaim();
  RenderRewards();
}

// Runs inside the claim's transaction, so it only writes; sounds, particles and the reveal belong
// after the commit.
bool UIDailyController::AddCurrency(ItemReward itemReward, int& skin) {
  switch (itemReward.item) {
    case RewardType::skin: {
      std::optional<int> unlocked = unlockSkin();
      skin = unlocked.value_or(-1);
      return unlocked.has_value();
    }
    case RewardType::gems: return GameManager::StageGems(services(), itemReward.amount);
  }
  // A reward type without a case pays nothing. Giving false instead would fail the claim each time
  // and hold the calendar on that day.
  return true;
}

// Collects the numbers that have no key and draws one of them: with five characters and 0, 1 and 3
// owned, the list is {2, 4} and a draw of 1 unlocks character 4. Ownership is the presence of the
// key, not its value.
std::optional<int> UIDailyController::unlockSkin() {
  std::vector<int> locked;
  for (int id = 0; id < totalSkins; ++id)
    if (!plainHas(services(), characterPrefKey + std::to_string(id))) locked.push_back(id);
  // Nothing is left to unlock, yet this counts as success, so a full collection does not block the
  // calendar. The claim then reveals character 0.
  if (locked.empty()) return 0;
  int at = services().random->range(0, static_cast<int>(locked.size()));
  if (!services().verifiedPrefs->setInt(characterPrefKey + std::to_string(locked[at]), 1)) return std::nullopt;
  return locked[at];
}

// Display only: the gems are already stored, so a missing manager or slot costs the player
// nothing.
void UIDailyController::ShowParticle(ItemReward item, int day) {
  UiManagerScript* ui = UiManagerScript::Instance();
  GameObject* slot = day >= 0 && day < static_cast<int>(rewardsList.size()) ? rewardsList[day].get() : nullptr;
  if (!ui || !slot) return;
  const Vec3 from = slot->transform().position();
  if (CanvasBurst* hit = ui->GetHitParticle()) {
    hit->gameObject().setActive(true);
    hit->transform().setPosition(from);
    hit->Play();
  }
  if (ParticleController* particles = ui->GetParticleController()) particles->SpawnRewardBunch(item.amount, from);
}

void UIDailyController::EnableCharacterBFD(int characterIndex) {
  if (GameObject* p = bfdPanel.get()) p->setActive(true);
  if (Text* t = characterName.get()) {
    std::string term = "Character/" + std::to_string(characterIndex);
    Localization* loc = services().localization;
    t->setText(loc->translate(term));
  }
  char path[64];
  // Sprite names carry three digits, so character 7 gives "BulletCharacters/007", while its
  // translation term above uses the bare number.
  std::snprintf(path, sizeof path, "%s%03d", spriteRoute.c_str(), characterIndex);
  if (Image* img = bfdCharaterImage.get()) img->setSprite(path);
}

void UIDailyController::OnBFDEnds() {
  if (GameObject* p = bfdPanel.get()) p->setActive(false);
}

// The stored day is the next one to claim. With day 2, slots 0 and 1 are drawn broken, slot 2 as
// today and the rest as normal. After the seventh claim the day is 0 and the following week is
// drawn unclaimed.
void UIDailyController::RenderRewards() {
  if (rewards.empty()) return;
  int day = plainInt(services(), NUMBER_DAY_KEY);
  int week = plainInt(services(), NUMBER_WEEK_KEY);
  if (week < 0 || week >= static_cast<int>(rewards.size())) week = 0;
  const auto& days = rewards[week].days;
  // Stops at the shorter list; slots beyond the week's days keep their look.
  for (size_t b = 0; b < rewardsList.size() && b < days.size(); ++b) {
    GameObject* slot = rewardsList[b].get();
    if (!slot) continue;
    const ItemReward& r = days[b];
    Text* text = slot->getComponentInChildren<Text>(true);
    std::vector<Image*> imgs;
    slot->getComponentsInChildren(imgs, true);
    if (text) text->setText(std::to_string(r.amount));
    size_t type = static_cast<size_t>(r.item);
    if (imgs.size() >= 2 && type < images.size()) imgs[1]->setSprite(images[type]);
    if (imgs.empty()) continue;
    const bool claimed = static_cast<int>(b) < day;
    if (claimed) {
      imgs[0]->setSprite(imageBroken);
      if (text) text->setText("");
      if (imgs.size() >= 2) imgs[1]->setSprite(imageBroken);
    } else {
      imgs[0]->setSprite(static_cast<int>(b) == day ? imageToday : imageNormal);
    }
    // A claimed day shows its mark once: the icon's copy of it stays hidden.
    if (imgs.size() >= 2) imgs[1]->gameObject().setActive(!claimed);
  }
}

// The menu pushes the screen after enabling it, so the entry of a screen that hid itself
// is only there once the click is over.
void UiBtnDailyController::lateUpdate() {
  UiManagerScript* ui = UiManagerScript::Instance();
  GameObject* screen = dailyScreen.get();
  // All conditions are needed: a window above the screen must not be popped in its place, and a
  // visible screen keeps its entry.
  if (ui && screen && ui->TopWindow() == screen && !screen->activeSelf()) ui->PopWindow();
}

void UiBtnDailyController::HandlePop() {
  if (plainInt(services(), "MaxLevelSolved") > kFirstOfferedLevel - 1) return;
  UiPopController* pop = popController.get();
  if (!pop) return;
  pop->gameObject().setActive(true);
  if (UiManagerScript* ui = UiManagerScript::Instance()) ui->PushWindow(pop->gameObject());
  // The callback may run after the pop-up is gone, so it holds a handle and checks it. Its
  // PopWindow answers the PushWindow above.
  Handle<GameObject> shown(&pop->gameObject());
  pop->OnOpen([shown] {
    if (GameObject* go = shown.get()) go->setActive(false);
    if (UiManagerScript* ui = UiManagerScript::Instance()) ui->PopWindow();
  });
}

}  // namespace game
