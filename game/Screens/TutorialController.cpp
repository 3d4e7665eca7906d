/*
 * Shows a tutorial overlay the first time its step is asked for, and halts game time while an
 * overlay explains. ShowTutorial maps the step to a preference key and a template, and creates the
 * overlay as a child of the controller. A TutorialItem knows only its own pausing flag, so it
 * searches the scene for other pausing items before it restarts time.
 */
#include "game/Screens/TutorialController.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/VerifiedPreferenceStore.h"
#include "engine/time/Time.h"
#include "game/Levels/GemLevelEntries.h"

namespace game {

using namespace engine;

void TutorialController::ShowTutorial(int step) {
  const std::string* key = nullptr;
  const ObjectTemplate* overlay = nullptr;
  switch (step) {
    case 0: key = &TUTORIAL_ONE_KEY_PREF, overlay = &tutorialOne; break;
    case 1: key = &TUTORIAL_TWO_KEY_PREF, overlay = &tutorialTwo; break;
    case 2: key = &TUTORIAL_GEMS, overlay = &tutorialGems; break;
    case 3: key = &TUTORIAL_DRAG, overlay = &tutorialDrag; break;
    default: return;
  }
  PreferenceStore* prefs = services().prefs;
  VerifiedPreferenceStore* verified = services().verifiedPrefs;
  if (prefs->hasKey(*key)) return;
  if (step == 2) verified->setInt(GemLevelEntries::GEMS_ENABLED, 1);
  // Written before the template is checked, so a step without an overlay counts as shown and warns
  // only once.
  verified->setInt(*key, 1);
  if (!*overlay) {
    logWarn("tutorial step " + std::to_string(step) + " has no overlay");
    return;
  }
  scene().instantiate(*overlay, transform().position(), {}, &transform());
}

void TutorialItem::StopTime() {
  pausing_ = true;
  services().time->setTimeScale(0);
}

// Two steps can be open at once (a level of 9 or more asks for two): time comes back only
// when the last pausing one is dismissed.
void TutorialItem::ResumeTime() {
  pausing_ = false;
  std::vector<TutorialItem*> items;
  scene().findObjectsOfType(items);
  // An item already marked for destruction does not count, or its flag would hold the time scale
  // at 0.
  for (TutorialItem* other : items)
    if (other != this && other->pausing_ && !other->gameObject().destroyPending()) return;
  services().time->setTimeScale(1);
}

}  // namespace game
