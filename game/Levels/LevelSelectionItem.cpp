/*
 * Dresses a list entry with random pictures when it appears, strips it when it disappears, and
 * starts its level on a tap. The two list callbacks work as a pair: appearing adds decorations
 * without removing earlier ones, so disappearing has to run before the item is used again.
 */
#include "game/Levels/LevelSelectionItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/Levels/ListSubController.h"
#include "game/Levels/QuestStart.h"

namespace game {

using namespace engine;

void LevelSelectionItem::awake() { loadPlayScene_ = QuestStart::LoadPlaySceneCallback(services()); }

void LevelSelectionItem::OnItemAppear(const ListSubController& list, int index) {
  // Set before the early return, so an item without picture slots still starts the right level.
  level = index + 1;
  if (images.empty()) return;
  int island = services().random->range(0, static_cast<int>(images.size()));
  for (int i = 0; i < static_cast<int>(images.size()); ++i) {
    Image* slot = images[i].get();
    if (!slot) continue;
    if (i == island) {
      slot->setSprite(list.GetRandomIsland());
      slot->setColor(Color(1, 1, 1, 1));
      continue;
    }
    ObjectTemplate decoration = list.GetRandomAnimated();
    if (!decoration) continue;
    Transform& at = slot->transform();
    GameObject& made = scene().instantiate(decoration, at.position(), Quat::identity(), &at);
    if (made.getComponent<RectTransform>()) made.transform().setLocalScale({1, 1, 1});
  }
}

void LevelSelectionItem::OnItemDisappear() {
  for (auto& handle : images) {
    Image* slot = handle.get();
    if (!slot) continue;
    for (Transform* child : slot->transform().children()) scene().destroy(child->gameObject());
    slot->setSprite({});
    // Zero alpha hides the emptied slot; the island branch of OnItemAppear restores opaque white.
    slot->setColor(Color(0, 0, 0, 0));
  }
}

void LevelSelectionItem::OnClickButton() { QuestStart::Go(level, loadPlayScene_); }

}  // namespace game
