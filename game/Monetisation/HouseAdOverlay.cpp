/*
 * Shows whatever ad the HouseAds object says is running. Build creates the widgets once and leaves
 * the view hidden; from then on update copies the ad's state into them on each frame, so no ad
 * state is kept here. Closing goes the other way: the button and the back key only call close() on
 * the ads object, and the view disappears when update finds nothing showing.
 */
#include "game/Monetisation/HouseAdOverlay.h"

#include <cmath>

#include "engine/ads/HouseAds.h"
#include "engine/core/Services.h"
#include "engine/text/Localization.h"
#include "game/Screens/ModalWindow.h"
#include "game/common/Overlay.h"

namespace game {

using namespace engine;
namespace pal = hud::palette;

void HouseAdOverlay::Build(GameObject& root, HouseAds& ads) {
  auto frame = hud::modalOverlay<HouseAdOverlay>(root, kSortingOrder, "HouseAd", Color::hex(0x1b1e33));
  HouseAdOverlay& self = frame.self;
  RectTransform& view = frame.view;
  self.ads_ = &ads;
  self.view_ = view.gameObject();

  RectTransform& tag = hud::box(view, "AdTag", {0, 0}, {300, 80}, {190, 90});
  hud::label(tag, "Ads/Sponsored", 40, pal::steel);
  self.poster_ =
      hud::image(hud::box(view, "AdPoster", {0.5f, 0.5f}, {900, 1200}, {0, -60}), "Sprites/UI/house_ad_interstitial");
  // The poster is only a picture and takes no pointer hits.
  self.poster_->setRaycastTarget(false);
  RectTransform& headline = hud::box(view, "AdHeadline", {0.5f, 1}, {960, 120}, {0, -330});
  self.headline_ = hud::label(headline, "", 64, Color::white(), true);
  RectTransform& countdown = hud::box(view, "AdCountdown", {0.5f, 1}, {900, 80}, {0, -230});
  self.countdown_ = hud::label(countdown, "", 44, pal::gold, true);

  RectTransform& bar = hud::box(view, "AdProgress", {0.5f, 1}, {800, 28}, {0, -170});
  bar.gameObject().addComponent<Image>(std::string(), pal::ink);
  RectTransform& fill = ui::element("AdProgressFill", bar);
  fill.stretch(4, 4, 4, 4);
  Image& f = fill.gameObject().addComponent<Image>(std::string(), pal::gold);
  // A horizontally filled image lets update show the elapsed share through the fill amount,
  // without resizing the bar.
  f.setType(Image::Type::Filled);
  f.setFillMethod(Image::FillMethod::Horizontal);
  self.progress_ = f;
  self.progressBar_ = bar.gameObject();

  Button& close = hud::button(view, "btnAdClose", {1, 0}, {260, 120}, {-170, 100}, pal::steel, "Sprites/UI/icon_close",
                              "Ads/Close", pal::ink);
  close.setPlaysClickSound(false);
  // The view is not hidden here; that is left to update, so the screen cannot disagree with the
  // ads object.
  close.onClick.subscribe([&self] {
    if (self.ads_) self.ads_->close();
  });
  self.close_ = close;
  self.closeLabel_ = hud::buttonLabel(close);
  // The back key closes the ad only once it has been watched: an interstitial when its
  // close button is offered, a rewarded video when the reward is earned (never a skip).
  HouseAds* a = &ads;
  view.gameObject().addComponent<ModalWindow>().onBack = [a] {
    const auto& showing = a->showing();
    if (showing && a->canClose() && (showing->kind == AdKind::Interstitial || showing->rewarded)) a->close();
  };
  // Starts hidden; update turns the view on when there is an ad.
  view.gameObject().setActive(false);
}

void HouseAdOverlay::update() {
  GameObject* view = view_.get();
  if (!ads_ || !view) return;
  const auto& showing = ads_->showing();
  // This has to come before the early return, since it is also what hides the view after an ad.
  view->setActive(showing.has_value());
  if (!showing) return;
  bool rewarded = showing->kind == AdKind::Rewarded;
  Localization* loc = services().localization;
  auto tr = [loc](const char* term) { return loc->translate(term); };
  // Rounded up, so 4.2 seconds reads 5 and 0 appears only when no time is left.
  int left = static_cast<int>(std::ceil(ads_->secondsLeft()));

  if (Image* p = poster_.get())
    p->setSprite(rewarded ? "Sprites/UI/house_ad_rewarded" : "Sprites/UI/house_ad_interstitial");
  if (Text* h = headline_.get()) h->setText(tr(rewarded ? "Ads/RewardedHeadline" : "Ads/InterstitialHeadline"));
  if (Text* c = countdown_.get()) {
    if (rewarded) {
      c->setText(showing->rewarded ? tr("Ads/RewardEarned")
                                   : replacePlaceholder(tr("Ads/RewardIn"), std::to_string(left)));
    } else {
      // An interstitial's countdown goes blank at 0 instead of showing a zero.
      c->setText(left > 0 ? replacePlaceholder(tr("Ads/CloseIn"), std::to_string(left)) : std::string());
    }
  }
  if (GameObject* bar = progressBar_.get()) bar->setActive(rewarded);
  // The bar fills as the video plays: 6 of 15 seconds gives 0.4. A length of 0 counts as full,
  // which avoids dividing by zero.
  if (Image* fill = progress_.get(); fill && rewarded)
    fill->setFillAmount(showing->length > 0 ? showing->elapsed / showing->length : 1.0f);
  // The ads object decides when closing is allowed; the countdown text has no say in it.
  if (Button* close = close_.get()) close->gameObject().setActive(ads_->canClose());
  if (Text* l = closeLabel_.get()) l->setText(tr(rewarded && !showing->rewarded ? "Ads/Skip" : "Ads/Close"));
}

}  // namespace game
