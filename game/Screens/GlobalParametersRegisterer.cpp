/*
 * Offers itself to the localization service as a global parameter source between enable and
 * disable.
 */
#include "game/Screens/GlobalParametersRegisterer.h"

#include "engine/core/Services.h"

namespace game {

std::optional<std::string> GlobalParametersRegisterer::GetParameterValue(std::string_view ParamName) const {
  if (ParamName == "COST") return "1";
  if (ParamName == "ITEM_NAME") return "Sunny";
  return std::nullopt;
}

void GlobalParametersRegisterer::onEnable() {
  engine::Localization* loc = services().localization;
  // An already registered source is not added twice, and the texts are not all translated again.
  if (loc->hasGlobalSource(*this)) return;
  loc->addGlobalSource(*this);
  loc->relocalizeAll();
}

void GlobalParametersRegisterer::onDisable() { services().localization->removeGlobalSource(*this); }

}  // namespace game
