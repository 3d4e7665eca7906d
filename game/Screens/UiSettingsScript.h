#pragma once
// The settings panel: the music and sound switches, the two volume sliders and the
// language. Every time it is shown it reads the sound manager's stored state, so it opens
// as the player left it; every change goes straight to the sound manager, which keeps it.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Slider;
class Toggle;
class Button;
}  // namespace engine

namespace game {

// The preference that keeps the chosen language between runs.
inline constexpr const char* kLanguagePrefKey = "LANGUAGE";

class UiSettingsScript : public engine::Behaviour {
 public:
  engine::Handle<engine::Slider> mainMusicSlider, sfxMusicSlider;
  engine::Handle<engine::Toggle> musicToggle, soundToggle;
  engine::Handle<engine::Button> btnLanguageEn, btnLanguageEs;
  // The marks of the chosen language, shown on its button; optional.
  engine::Handle<engine::GameObject> markLanguageEn, markLanguageEs;

  void MusicSliderController(float volume);
  void SfxSliderController(float volume);
  void MusicToggleController(bool on);
  void SoundToggleController(bool on);
  // "en" or "es"; an unknown code keeps the language (with a log line).
  void SetLanguage(const char* code);

  void awake() override;
  void onEnable() override;

 private:
  void ShowLanguage();
};

}  // namespace game
