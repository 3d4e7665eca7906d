#pragma once
// The menu scene's window manager: a stack of the panels open over the menu, so that the
// device's back key closes the latest one; with none open the back key asks whether to
// leave the game. A modal over the panels (ModalWindow) takes the key first. One registers
// per scene; a second removes itself at once. At creation it also makes sure the gem
// wallet exists ("GEMS" starts at 0). It also schedules the test notification a tester
// asks for from the settings panel.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

class CanvasBurst;
class ParticleController;

class UiManagerScript : public engine::Behaviour {
 public:
  static UiManagerScript* Instance() { return instance_.get(); }

  // The reward screens fly their gems through these; null where the scene has none.
  engine::Handle<ParticleController> particleController;
  engine::Handle<CanvasBurst> hitParticle;
  ParticleController* GetParticleController() const { return particleController.get(); }
  CanvasBurst* GetHitParticle() const { return hitParticle.get(); }

  engine::Handle<engine::GameObject> storeScreen;
  engine::GameObject* StoreScreen() const { return storeScreen.get(); }

  // The test notification.
  std::string title = "Bienvenido a Vantorix";
  std::string subtitle = "Demo Notification Subtitle";
  std::string message = "Demo notification message";
  bool fakeNewUpdate = true;
  int delayHours = 0;
  int delayMinutes = 0;
  int delaySeconds = 15;
  static constexpr const char* kTestNotificationCategory = "notification.category.test";

  // Callers show the panel themselves first.
  void PushWindow(engine::GameObject& window);
  // Removes the top entry without hiding anything; callers hide their panel themselves.
  void PopWindow();
  int WindowCount() const { return static_cast<int>(windows_.size()); }
  // The top panel still alive, or null.
  engine::GameObject* TopWindow() const;

  // Schedules the test notification after the delay; refused with an alert until the
  // notification service is initialized.
  void ScheduleLocalNotification();

  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;

 private:
  void HandleBackKey();
  void AskToQuit();

  std::vector<engine::Handle<engine::GameObject>> windows_;
  bool quitAsked_ = false;  // the exit alert is on screen
  static inline engine::Handle<UiManagerScript> instance_;
};

}  // namespace game
