#pragma once
// The frame the platform overlays (house ads, alerts, the share notice) are built in: a
// root with a canvas of its own above every scene's, the overlay's behaviour on it, and
// for a modal one a full-screen backdrop that takes every press behind it.

#include <string>

#include "engine/ui/Canvas.h"
#include "game/common/HudStyle.h"

namespace game::hud {

template <class T>
struct OverlayFrame {
  T& self;
  engine::RectTransform& canvas;
};

// Fills a fresh root object: its canvas draws at `sortingOrder`, above the scenes'.
template <class T>
OverlayFrame<T> overlay(engine::GameObject& root, int sortingOrder) {
  auto& canvas = root.addComponent<engine::RectTransform>();
  root.addComponent<engine::Canvas>().setSortingOrder(sortingOrder);
  return {root.addComponent<T>(), canvas};
}

template <class T>
struct ModalFrame {
  T& self;
  engine::RectTransform& view;  // the backdrop; the overlay's contents go in it
};

// An overlay whose view blocks the screen while it is shown; hide the view once its
// contents are built, so that they are created active.
template <class T>
ModalFrame<T> modalOverlay(engine::GameObject& root, int sortingOrder, std::string viewName,
                           engine::Color color = palette::dim) {
  OverlayFrame<T> frame = overlay<T>(root, sortingOrder);
  return {frame.self, *backdrop(frame.canvas, std::move(viewName), color).rectTransform()};
}

}  // namespace game::hud
