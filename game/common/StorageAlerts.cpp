/*
 * Turns a storage condition into a localized alert with a single button. The two public functions
 * just pick a pair of text keys; the shared helper translates them and hands the finished alert to
 * the alert service.
 */
#include "game/common/StorageAlerts.h"

#include <string>

#include "engine/alerts/NativeAlerts.h"
#include "engine/core/Services.h"
#include "engine/text/Localization.h"

namespace game {

namespace {

void tell(engine::Services& services, const char* title, const char* message) {
  // Localization and alerts are used without a null check, so both services must be set before a
  // notice is sent.
  engine::Localization& loc = *services.localization;
  engine::Alert alert;
  alert.title = loc.translate(title);
  alert.message = loc.translate(message);
  alert.buttons = {loc.translate("Menu/Ok")};
  services.alerts->show(std::move(alert));
}

}  // namespace

void TellAnotherInstance(engine::Services& services) {
  tell(services, "Game/SecondInstanceTitle", "Game/SecondInstanceMessage");
}

void TellStorage(engine::Services& services, StorageNotice notice) {
  // A value outside these four shows nothing.
  switch (notice) {
    case StorageNotice::SaveFailed: tell(services, "Game/SaveFailedTitle", "Game/SaveFailedMessage"); break;
    case StorageNotice::ReadOnly: tell(services, "Game/StorageReadOnlyTitle", "Game/StorageReadOnlyMessage"); break;
    case StorageNotice::InMemory: tell(services, "Game/StorageInMemoryTitle", "Game/StorageInMemoryMessage"); break;
    case StorageNotice::Repaired: tell(services, "Game/StorageRepairedTitle", "Game/StorageRepairedMessage"); break;
  }
}

}  // namespace game
