#pragma once
// Fallback values for two parameters of translated texts, offered to every text while
// enabled; a dialog's own parameters take precedence.

#include "engine/core/Component.h"
#include "engine/text/Localization.h"

namespace game {

class GlobalParametersRegisterer : public engine::Behaviour, public engine::ParameterSource {
 public:
  // "COST" gives "1", "ITEM_NAME" a sample character name, anything else none.
  std::optional<std::string> GetParameterValue(std::string_view ParamName) const override;

  void onEnable() override;
  void onDisable() override;
};

}  // namespace game
