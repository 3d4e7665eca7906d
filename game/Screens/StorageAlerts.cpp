/*
 * Turns a storage notice into a one-button alert: the notice picks a pair of localization terms,
 * these are translated into the current language, and the finished alert is handed to the alert
 * service.
 */
#include "game/Screens/StorageAlerts.h"

#include <string>

#include "engine/alerts/NativeAlerts.h"
#include "engine/core/Services.h"
#include "engine/text/Localization.h"

namespace game {

void TellStorage(engine::Services& services, StorageNotice notice) {
  const char* title = "Game/SaveFailedTitle";
  const char* message = "Game/SaveFailedMessage";
  switch (notice) {
    // The initial terms already fit this case, so a value outside the enumeration would also be
    // told as a failed save.
    case StorageNotice::SaveFailed: break;
    case StorageNotice::ReadOnly:
      title = "Game/StorageReadOnlyTitle";
      message = "Game/StorageReadOnlyMessage";
      break;
    case StorageNotice::InMemory:
      title = "Game/StorageInMemoryTitle";
      message = "Game/StorageInMemoryMessage";
      break;
    case StorageNotice::Repaired:
      title = "Game/StorageRepairedTitle";
      message = "Game/StorageRepairedMessage";
      break;
  }
  engine::Localization& loc = *services.localization;
  engine::Alert alert;
  alert.title = loc.translate(title);
  alert.message = loc.translate(message);
  alert.buttons = {loc.translate("Menu/Ok")};
  services.alerts->show(std::move(alert));
}

}  // namespace game
