/*
 * Connects the settings controls to the sound manager and the localization service. awake
 * subscribes the handlers, onEnable copies the stored state into the controls without notifying,
 * and from then on a handler passes the player's change straight on. The panel holds no settings
 * of its own: the sound values come from the sound manager, the language from the localization
 * service.
 */
#include "game/Screens/UiSettingsScript.h"

#include "engine/storage/PreferenceStore.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/text/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/Screens/SoundManager.h"

namespace game {

using namespace engine;

void UiSettingsScript::awake() {
  Handle<UiSettingsScript> self(this);
  // Serves sliders and toggles alike: the generic value parameter takes the control's float or
  // bool and passes it to the given handler. A control that is not set is skipped, and the handle
  // is checked at each event because the panel may be gone by then.
  auto bind = [&self](auto& handle, auto method) {
    if (auto* control = handle.get())
      control->onValueChanged.subscribe([self, method](auto value) {
        if (UiSettingsScript* s = self.get()) (s->*method)(value);
      });
  };
  bind(mainMusicSlider, &UiSettingsScript::MusicSliderController);
  bind(sfxMusicSlider, &UiSettingsScript::SfxSliderController);
  bind(musicToggle, &UiSettingsScript::MusicToggleController);
  bind(soundToggle, &UiSettingsScript::SoundToggleController);
  if (Button* en = btnLanguageEn.get())
    en->onClick.subscribe([self] {
      if (self) self->SetLanguage("en");
    });
  if (Button* es = btnLanguageEs.get())
    es->onClick.subscribe([self] {
      if (self) self->SetLanguage("es");
    });
}

void UiSettingsScript::onEnable() {
  SoundManager* sound = SoundManager::Instance();
  if (!sound) return;
  // Restoring shown state, not a change: no notifications.
  if (Slider* s = mainMusicSlider.get()) s->setValue(sound->GetMainMusicVolume(), false);
  if (Slider* s = sfxMusicSlider.get()) s->setValue(sound->GetSFXVolume(), false);
  if (Toggle* t = musicToggle.get()) t->setIsOn(!sound->IsMusicOff(), false);
  if (Toggle* t = soundToggle.get()) t->setIsOn(!sound->IsMuted(), false);
  ShowLanguage();
}

void UiSettingsScript::MusicSliderController(float volume) {
  if (SoundManager* sound = SoundManager::Instance()) sound->SetMainMusicVolume(volume);
}

void UiSettingsScript::SfxSliderController(float volume) {
  if (SoundManager* sound = SoundManager::Instance()) sound->SetSFXVolume(volume);
}

void UiSettingsScript::MusicToggleController(bool on) {
  SoundManager* sound = SoundManager::Instance();
  // The sound manager offers only a toggle for music, so it is called just when the wanted state
  // differs: on = true with the music off toggles, on = true with it already playing does nothing.
  if (sound && on == sound->IsMusicOff()) sound->ToggleMusic();
}

void UiSettingsScript::SoundToggleController(bool on) {
  SoundManager* sound = SoundManager::Instance();
  // The switch means sound on while the manager reports muted, so equal values are the mismatch:
  // on = true while muted toggles, on = false while muted leaves it alone.
  if (sound && on == sound->IsMuted()) sound->ToggleMute();
}

void UiSettingsScript::SetLanguage(const char* code) {
  Localization* loc = services().localization;
  // A refused code returns before the preference is written, so the stored choice stays as it was.
  if (!loc->setLanguage(code)) {
    logWarn(std::string("language \"") + code + "\" is not available");
    return;
  }
  // Kept for the next start (a --lang on the command line still wins).
  services().prefs->setString(kLanguagePrefKey, loc->language());
  // The language change itself makes every text on screen translate again.
  ShowLanguage();
}

// The chosen language's button carries the mark and no longer takes a tap.
void UiSettingsScript::ShowLanguage() {
  Localization* loc = services().localization;
  // With a language other than these two, both buttons stay tappable and neither mark shows.
  std::string lang = loc->language();
  if (Button* en = btnLanguageEn.get()) en->setInteractable(lang != "en");
  if (Button* es = btnLanguageEs.get()) es->setInteractable(lang != "es");
  if (GameObject* mark = markLanguageEn.get()) mark->setActive(lang == "en");
  if (GameObject* mark = markLanguageEs.get()) mark->setActive(lang == "es");
}

}  // namespace game
