#include "game/Screens/UiManagerScript.h"

#include "engine/alerts/NativeAlerts.h"
#include "engine/clock/LocalClock.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/input/DeviceKeys.h"
#include "engine/notifications/LocalNotifications.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/VerifiedPreferenceStore.h"
#include "engine/text/Localization.h"
#include "game/Gameplay/GameManager.h"
#include "game/Screens/ModalWindow.h"
#include "game/Screens/TransitionScreen.h"

namespace game {

using namespace engine;

void UiManagerScript::awake() {
  windows_.clear();
  if (!services().prefs->hasKey(GameManager::GEMS_COUNT)) services().verifiedPrefs->setInt(GameManager::GEMS_COUNT, 0);
  if (instance_ && instance_.get() != this) {
    logWarn("a second window manager in " + scene().name() + " removes itself");
    scene().destroyImmediate(gameObject());
    return;
  }
  instance_ = this;
}

void UiManagerScript::start() { windows_.clear(); }

void UiManagerScript::onDestroy() {
  if (instance_.get() == this) instance_ = nullptr;
}

void UiManagerScript::PushWindow(GameObject& window) { windows_.emplace_back(&window); }

void UiManagerScript::PopWindow() {
  if (!windows_.empty()) windows_.pop_back();
}

GameObject* UiManagerScript::TopWindow() const {
  for (auto it = windows_.rbegin(); it != windows_.rend(); ++it)
    if (GameObject* go = it->get()) return go;
  return nullptr;
}

void UiManagerScript::update() { HandleBackKey(); }

void UiManagerScript::HandleBackKey() {
  DeviceKeys* keys = services().keys;
  if (!keys->wasReleased("back")) return;
  keys->consume("back");
  // A dialog, a reveal, an ad or an alert over the panels answers first.
  if (ModalWindow::AnswerBackKey(*services().scenes)) return;
  // Behind the curtain of a scene change the panels are on their way out: closing one, or
  // asking to quit, would act on a screen the player no longer sees.
  if (TransitionScreen* curtain = TransitionScreen::Instance(); curtain && curtain->IsCovering()) return;
  // A panel destroyed while open leaves a dead entry; it is dropped on the way down.
  while (!windows_.empty()) {
    GameObject* top = windows_.back().get();
    windows_.pop_back();
    if (top) {
      top->setActive(false);
      return;
    }
  }
  AskToQuit();
}

void UiManagerScript::AskToQuit() {
  Services* m = &services();
  if (quitAsked_) return;  // one question at a time
  Localization* loc = services().localization;
  auto tr = [loc](const char* term) { return loc->translate(term); };
  Alert alert;
  alert.title = tr("Settings/ExitGameTitle");
  alert.message = tr("Settings/ExitGameMessage");
  alert.buttons = {tr("Settings/GenericYes"), tr("Settings/GenericNo")};
  Handle<UiManagerScript> self(this);
  alert.onAnswer = [self](int button) {
    UiManagerScript* ui = self.get();
    if (!ui) return;
    ui->quitAsked_ = false;
    if (button != 0) return;
    logInfo("leaving the game at the player's request");
    ui->services().app->requestQuit();
  };
  quitAsked_ = true;
  m->alerts->show(std::move(alert));
}

void UiManagerScript::ScheduleLocalNotification() {
  LocalNotifications& notifications = *services().notifications;
  if (!notifications.isInitialized()) {
    Alert alert;
    alert.title = "Alert";
    alert.message = "Please initialize first.";
    alert.buttons = {"OK"};
    services().alerts->show(std::move(alert));
    return;
  }
  // A desktop notification has a title and a body only: the subtitle heads the body. It has
  // no badge and no payload ("string", "number", "newUpdate"): those are read by a phone's
  // app when it is opened from the notification, which a desktop notification cannot do.
  const std::string body = subtitle.empty() ? message : subtitle + "\n" + message;
  const double delay = delayHours * 3600.0 + delayMinutes * 60.0 + delaySeconds;
  notifications.schedule(services().clock->now() + delay, title, body, kTestNotificationCategory);
}

}  // namespace game
