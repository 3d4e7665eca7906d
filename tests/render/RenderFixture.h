/*
 * Wires a scene, a clock and a render system together for the render tests. A test fills the
 * active scene, advances particles through the system, then calls draw, which needs a world made
 * with a size.
 */
#pragma once
// An off-screen renderer over the shipped art and a bare scene to put sprites in.

#include <memory>
#include <string>

#include "engine/core/SceneManager.h"
#include "engine/core/Services.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"

namespace engine::testing {

inline std::string resourceRoot() { return std::string(VX_SOURCE_DIR) + "/resources"; }

struct RenderWorld {
  // The order of the members matters: scenes is built from services, and destruction runs
  // backwards, so system goes before the renderer, scenes and time it was given.
  Services services;
  Time time;
  SceneManager scenes{services};
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<RenderSystem> system;

  // Without a size there is no renderer, as in headless runs.
  explicit RenderWorld(int width = 0, int height = 0) {
    if (width > 0) renderer = Renderer::createOffscreen(width, height, resourceRoot());
    scenes.registerScene("Test", [](Scene&) {});
    // scene() dereferences the active scene, so one has to be loaded before a test can use it.
    scenes.loadSceneNow("Test");
    system = std::make_unique<RenderSystem>(scenes, time, renderer.get());
  }
  Scene& scene() { return *scenes.activeScene(); }

  GameObject& sprite(const std::string& art, Vec2 at, Vec2 size, float angle = 0,
                     SortingLayer layer = SortingLayer::Default, int order = 0) {
    GameObject& go = scene().createObject(art);
    go.transform().setLocalPosition({at, 0});
    go.transform().setLocalRotation(Quat::fromZ(angle));
    go.addComponent<SpriteRenderer>(art, size, layer, order);
    return go;
  }
  void draw() {
    renderer->beginFrame();
    system->drawWorld(*renderer);
    renderer->endFrame();
  }
};

}  // namespace engine::testing
