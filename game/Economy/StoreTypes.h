#pragma once
// The kinds of store items. Their names also build localization terms ("Character/3",
// "Notifications/Store_TrailPurchaseParam").

#include <string>

namespace game {

enum class eItemStoreType { Character = 0, Trail = 1, Background = 2 };

inline const char* itemTypeName(eItemStoreType type) {
  switch (type) {
    case eItemStoreType::Character: return "Character";
    case eItemStoreType::Trail: return "Trail";
    case eItemStoreType::Background: return "Background";
  }
  return "Character";
}

// "{0}/{1}": the term naming an item ("Trail/0").
inline std::string itemNameTerm(eItemStoreType type, int index) {
  return std::string(itemTypeName(type)) + "/" + std::to_string(index);
}

}  // namespace game
