#pragma once
// Short vibrations for outcomes. On the desktop: a rumble on the first connected game
// controller, when there is one; otherwise nothing, silently.

namespace engine {

enum class HapticType { Selection, Success, Warning, Failure, Light, Medium, Heavy };

class Haptics {
 public:
  virtual ~Haptics() = default;
  virtual void play(HapticType type) = 0;
};

class NullHaptics final : public Haptics {
 public:
  void play(HapticType) override {}
};

// Needs the window (it starts the game controllers); opens the controller on first use and
// again after it was unplugged.
class ControllerHaptics final : public Haptics {
 public:
  ~ControllerHaptics() override;
  void play(HapticType type) override;

 private:
  void* controller_ = nullptr;  // SDL_GameController, kept out of this header
};

}  // namespace engine
