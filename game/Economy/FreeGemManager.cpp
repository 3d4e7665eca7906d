/*
 * Offers gem rewards in periods and keeps the stored count and time in step with what the player
 * sees. On each update ReadPeriod turns the two stored values into a usable period, from which the
 * label, canClaim and the bottle are derived. A tap runs from HandleFreeButton through the dialog
 * to ShowRewardedAd, and a successful video or the desktop path ends in Claim. canClaim only gates
 * the dialog: Claim reads the store again and decides for itself. Despite its name, rewardsClaimed
 * holds the rewards still left.
 */
#include "game/Economy/FreeGemManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/VerifiedPreferenceStore.h"
#include "engine/text/Localization.h"
#include "engine/ui/Text.h"
#include "game/Barrels/ParticleController.h"
#include "game/Economy/LocalDateText.h"
#include "game/Gameplay/GameManager.h"
#include "game/Monetisation/AdDisplayer.h"
#include "game/Screens/GemWarningController.h"
#include "game/Screens/SoundManager.h"
#include "game/Screens/UiManagerScript.h"
#include "game/common/StorageAlerts.h"

namespace game {

using namespace engine;

namespace {

constexpr int kGemsPerVideo = 2;
constexpr int kRewardsPerPeriod = 3;

std::string tr(const Services& s, const char* term) {
  Localization* loc = s.localization;
  return loc->translate(term);
}

}  // namespace

void FreeGemManager::start() {
  PreferenceStore* prefs = services().prefs;
  VerifiedPreferenceStore* verified = services().verifiedPrefs;
  // Before any level is solved the object switches itself off and writes no keys, so the first
  // period starts only on a later visit.
  if (prefs->getInt("MaxLevelSolved", 0) <= 0) {
    gameObject().setActive(false);
    return;
  }
  // Storing the present time makes the offer due at once: the next update finds that time reached
  // and raises the count to 3, even though 0 is stored below.
  if (!prefs->hasKey(TIMEFREEGEM_KEY)) {
    verified->setString(TIMEFREEGEM_KEY, LocalDateText::format(LocalDateText::now(services())));
    if (GameObject* b = bottle.get()) b->setActive(true);
  }
  if (!prefs->hasKey(REWARDSREMAINIG)) {
    verified->setInt(REWARDSREMAINIG, 0);
    rewardsClaimed = 0;
    return;
  }
  int count = prefs->getInt(REWARDSREMAINIG, 0);
  if (count <= 0) return;
  rewardsClaimed = count;
  canClaim = true;
  if (GameObject* b = bottle.get()) b->setActive(true);
}

// Works on a local copy that is corrected step by step, so callers get a usable period even when
// the store refuses the repair. The count is settled first because the choice of a replacement
// time depends on it.
FreeGemManager::Period FreeGemManager::ReadPeriod() {
  PreferenceStore& prefs = *services().prefs;
  const double now = LocalDateText::now(services());
  const double period = rewardTimeInSeconds;
  Period p;
  p.remaining = prefs.getInt(REWARDSREMAINIG, 0);
  const std::string stored = prefs.getString(TIMEFREEGEM_KEY);
  std::optional<double> from = LocalDateText::parse(stored);
  std::string problem;
  // A stored 7 becomes 3 and a stored -1 becomes 0.
  if (p.remaining < 0 || p.remaining > kRewardsPerPeriod) {
    problem = "stored count " + std::to_string(p.remaining) + " is outside 0.." + std::to_string(kRewardsPerPeriod);
    p.remaining = std::clamp(p.remaining, 0, kRewardsPerPeriod);
  }
  if (!from && !prefs.hasKey(TIMEFREEGEM_KEY)) {
    from = now;  // as start() writes it, had the store taken it
  } else if (!from) {
    // Rewards already taken belong to a period that ends within one period from now.
    from = p.remaining >= kRewardsPerPeriod ? now : now + period;
    problem += (problem.empty() ? "" : "; ") + ("stored time '" + stored + "' does not read back");
  } else if (*from - now > period) {
    // Stored while the clock ran ahead: waiting for it would lock the offer till then.
    from = now + period;
    problem += (problem.empty() ? "" : "; ") + ("stored time '" + stored + "' is more than a period ahead");
  }
  p.availableFrom = *from;
  if (!problem.empty()) {
    // update() comes here every frame, so the flag holds the log to one line while the write is
    // tried again on each call that still finds a problem.
    if (!repairLogged_) logWarn("free gems: " + problem + "; set right");
    repairLogged_ = true;
    VerifiedPreferenceStore& verified = *services().verifiedPrefs;
    verified.transaction([&] {
      return verified.setInt(REWARDSREMAINIG, p.remaining) &&
             verified.setString(TIMEFREEGEM_KEY, LocalDateText::format(p.availableFrom));
    });
  }
  return p;
}

void FreeGemManager::update() {
  Period p = ReadPeriod();
  const double left = p.availableFrom - LocalDateText::now(services());
  rewardsClaimed = p.remaining;
  if (Text* t = txtRewards.get()) {
    if (left <= 0) {
      t->setText(tr(services(), "Notifications/DefaultFree"));
    } else if (p.remaining <= 0) {
      t->setText(tr(services(), "Notifications/TimeLeftFree") + " " + LocalDateText::span(left));
    } else {
      // Shows the rewards used: after the first claim 2 are left and the label reads "1/3".
      t->setText(std::to_string(kRewardsPerPeriod - rewardsClaimed) + "/3");
    }
  }
  if (left <= 0) {
    rewardsClaimed = kRewardsPerPeriod;
    // Written only when the count differs; otherwise a due offer would write to the store every
    // frame.
    if (p.remaining != kRewardsPerPeriod) services().verifiedPrefs->setInt(REWARDSREMAINIG, kRewardsPerPeriod);
  }
  canClaim = left <= 0 || p.remaining > 0;
  if (GameObject* b = bottle.get(); b && b->activeSelf() != canClaim) b->setActive(canClaim);
}

bool FreeGemManager::Claim() {
  Period p = ReadPeriod();
  const double now = LocalDateText::now(services());
  // Once the stored time is reached the count is whole again and this claim opens a period.
  const bool opensPeriod = p.availableFrom <= now;
  // The refill is worked out here as well, so a claim does not depend on update() having stored
  // the 3 beforehand.
  const int remaining = opensPeriod ? kRewardsPerPeriod : p.remaining;
  if (remaining <= 0) {
    logInfo("free gems: no reward left until " + LocalDateText::format(p.availableFrom));
    canClaim = false;
    return false;
  }
  VerifiedPreferenceStore& verified = *services().verifiedPrefs;
  // The && chain stops at the first write that fails and returns false, which the transaction
  // reports as not claimed.
  const bool claimed = verified.transaction([&] {
    // Only the opening claim moves the time. By default a claim at T stores count 2 and T + 7200;
    // one at T + 600 stores count 1 and leaves the time alone.
    return GameManager::StageGems(services(), kGemsPerVideo) && verified.setInt(REWARDSREMAINIG, remaining - 1) &&
           (!opensPeriod || verified.setString(TIMEFREEGEM_KEY, LocalDateText::format(now + rewardTimeInSeconds)));
  });
  if (!claimed) {
    logWarn("free gems: the reward could not be stored; nothing was given or spent");
    TellStorage(services(), StorageNotice::SaveFailed);
    return false;
  }
  rewardsClaimed = remaining - 1;
  canClaim = rewardsClaimed > 0;
  // Listeners are told only after the commit, so they cannot show a balance that was then rolled
  // back.
  GameManager::AnnounceGems(services());
  return true;
}

void FreeGemManager::FlyGems() {
  UiManagerScript* ui = UiManagerScript::Instance();
  if (ParticleController* particles = ui ? ui->GetParticleController() : nullptr)
    particles->SpawnRewardBunch(kGemsPerVideo, transform().position());
}

void FreeGemManager::HandleFreeButton() {
  GemWarningController* dialog = warningController.get();
  if (!canClaim || !dialog) return;
  dialog->SetText(tr(services(), "Levels/AwardsMessage"));
  dialog->gameObject().setActive(true);
  // The callbacks hold a handle instead of a bare pointer and test it, since this object may be
  // gone by the time the player answers.
  Handle<FreeGemManager> self(this);
  dialog->OnOpen(
      [self] {
        if (self) self->ClaimReward();
      },
      [self] {
        if (self) self->HandleHiddenPop();
      });
}

void FreeGemManager::ClaimReward() { ShowRewardedAd(); }

void FreeGemManager::ShowRewardedAd() {
  if (!services().isMobilePlatform) {
    HandleHiddenPop();
    // The desktop has no video, but the player still sees where the gems went.
    if (Claim()) FlyGems();
    return;
  }
  AdDisplayer* ads = AdDisplayer::Instance();
  if (!ads || !ads->IsRewardedVideoLoaded()) return;  // the dialog stays; the player may try again
  Handle<FreeGemManager> self(this);
  ads->ShowRewardedVideo([self](bool success) {
    if (self) self->OnRewardedVideo(success);
  });
  if (SoundManager* sound = SoundManager::Instance()) sound->PauseMusic();
}

// Closing the dialog and resuming the music happen whatever the result, because ShowRewardedAd
// left the dialog open and paused the music.
void FreeGemManager::OnRewardedVideo(bool success) {
  if (success && Claim()) FlyGems();
  HandleHiddenPop();
  if (SoundManager* sound = SoundManager::Instance()) sound->ResumeMusic();
}

void FreeGemManager::HandleHiddenPop() {
  if (GemWarningController* dialog = warningController.get()) dialog->gameObject().setActive(false);
}

}  // namespace game
