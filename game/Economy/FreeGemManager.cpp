#include "game/Economy/FreeGemManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/VerifiedPreferenceStore.h"
#include "engine/text/Localization.h"
#include "engine/ui/Text.h"
#include "game/Economy/LocalDateText.h"
#include "game/Gameplay/GameManager.h"
#include "game/Monetisation/AdDisplayer.h"
#include "game/Screens/GemWarningController.h"
#include "game/Screens/SoundManager.h"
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
  if (prefs->getInt("MaxLevelSolved", 0) <= 0) {
    gameObject().setActive(false);
    return;
  }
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

void FreeGemManager::update() {
  PreferenceStore* prefs = services().prefs;
  std::string stored = prefs->getString(TIMEFREEGEM_KEY);
  std::optional<double> from = LocalDateText::parse(stored);
  if (!from) {
    // Unreadable: start the period again from now rather than lock the offer.
    logWarn("free gems: stored time '" + stored + "' does not read back; starting from now");
    from = LocalDateText::now(services());
    services().verifiedPrefs->setString(TIMEFREEGEM_KEY, LocalDateText::format(*from));
  }
  double left = *from - LocalDateText::now(services());
  int count = prefs->getInt(REWARDSREMAINIG, 0);
  if (Text* t = txtRewards.get()) {
    if (left <= 0) {
      t->setText(tr(services(), "Notifications/DefaultFree"));
    } else if (count <= 0) {
      t->setText(tr(services(), "Notifications/TimeLeftFree") + " " + LocalDateText::span(left));
    } else {
      t->setText(std::to_string(kRewardsPerPeriod - rewardsClaimed) + "/3");
    }
  }
  if (left <= 0) {
    canClaim = true;
    if (count != kRewardsPerPeriod && services().verifiedPrefs)
      services().verifiedPrefs->setInt(REWARDSREMAINIG, kRewardsPerPeriod);
  }
}

void FreeGemManager::HandleFreeButton() {
  GemWarningController* dialog = warningController.get();
  if (!canClaim || !dialog) return;
  dialog->SetText(tr(services(), "Levels/AwardsMessage"));
  dialog->gameObject().setActive(true);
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
    if (!GameManager::AddGems(services(), kGemsPerVideo)) TellStorage(services(), StorageNotice::SaveFailed);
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

// The menu has no particle layer yet, so a watched video only adds the gems.
void FreeGemManager::OnRewardedVideo(bool success) {
  if (success && !GameManager::AddGems(services(), kGemsPerVideo)) TellStorage(services(), StorageNotice::SaveFailed);
  HandleHiddenPop();
  if (SoundManager* sound = SoundManager::Instance()) sound->ResumeMusic();
}

void FreeGemManager::HandleHiddenPop() {
  if (GemWarningController* dialog = warningController.get()) dialog->gameObject().setActive(false);
}

}  // namespace game
