#pragma once
// The menu's store screen: built hidden under the menu canvas, opened through the window
// stack by the menu's store button and by the gem counter.

namespace engine {
class RectTransform;
}

namespace game {
class UiPopController;
}

namespace game::scenes {

// Also hands the screen to the window manager on `canvas` (its storeScreen) and sets the
// gem counters' store opener. The returned notice's button closes the store.
UiPopController& buildStorePanel(engine::RectTransform& canvas);

}  // namespace game::scenes
