#pragma once
// The GIF area of the end panel: under the panel, the looping preview of the attempt with
// the export control beside it, and in its place the progress panel of an export.

namespace engine {
class RectTransform;
}

namespace game {
class EndPanelController;
}

namespace game::scenes {

// Adds the area to the end panel `panel` and its controller to the panel's object.
EndPanelController& buildGifShare(engine::RectTransform& panel);

}  // namespace game::scenes
