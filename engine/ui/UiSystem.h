#pragma once
// Lays out, draws and hit-tests every enabled Canvas of the loaded scenes. It is the input
// router's UI layer: a press goes to the topmost raycast target under the point — skipping
// inactive objects, subtrees whose CanvasGroup does not block raycasts and points outside
// a RectMask — and from there to the nearest pointer handler on that element or its parents
// up to the canvas. A target without a handler still takes the press, so a full-screen
// backdrop keeps it from the world. Canvases find the system through the services'
// observer list, so it must outlive the scenes.
//
// Layout runs before each hit test and each draw: one top-down pass, no allocation once the
// canvas list is settled.

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Services.h"
#include "engine/input/InputRouter.h"

namespace engine {

class Canvas;
class GameObject;
class Renderer;
class RenderSystem;

class UiSystem final : public LifecycleObserver, public PointerLayer {
 public:
  explicit UiSystem(Services& services);
  ~UiSystem() override;
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  // The system registered with these services, if any.
  static UiSystem* of(const Services& services);

  // Played by buttons that opt in (Button::setPlaysClickSound); set once by the runtime.
  void setClickSound(std::function<void()> sound) { clickSound_ = std::move(sound); }
  void playClickSound() const;

  // Becomes the router's UI layer; draws as the render system's overlay.
  void attach(InputRouter& input) { input.setUiLayer(this); }
  void attach(RenderSystem& render);

  Behaviour* hitTest(Vec2 canvas) override;
  void layout();
  void draw(Renderer& renderer);

  // The active UI element with that name (topmost canvas first), and its rect's centre:
  // what a scripted `click` taps.
  GameObject* findElement(std::string_view name);
  std::optional<Vec2> elementCentre(std::string_view name);

  // Called by Canvas.
  void add(Canvas& canvas);
  void remove(Canvas& canvas);
  void sortingChanged() { sorted_ = false; }
  int canvasCount() const { return static_cast<int>(canvases_.size()); }

 private:
  std::function<void()> clickSound_;
  struct Entry {
    Handle<Canvas> canvas;
    uint64_t sequence;
  };
  void sort();

  Services& services_;
  std::vector<Entry> canvases_;  // bottom first
  uint64_t sequence_ = 0;
  bool sorted_ = true;
};

}  // namespace engine
