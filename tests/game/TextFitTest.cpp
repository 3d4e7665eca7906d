// Every text of every panel of both scenes fits its box in every language, the
// pseudo-language included: none runs past its rect, none shrinks below a readable size.
// Every object of the scene is switched on, so panels that open later are measured too.
// A failure names the language, the scene, the element's path and the text.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "SimulateHarness.h"
#include "app/GameRuntime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Renderer.h"
#include "engine/text/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/Gameplay/GameManager.h"
#include "game/Screens/TutorialController.h"

using namespace vx::testing;

namespace {

std::string pathOf(engine::GameObject& o) {
  std::string path = o.name();
  for (engine::Transform* t = o.transform().parent(); t; t = t->parent()) path = t->gameObject().name() + "/" + path;
  return path;
}

void activateAll(engine::Scene& scene) {
  scene.forEachObject([](engine::GameObject& o) { o.setActive(true); });
}

// The texts of the scene in view that do not fit, one line each.
std::vector<std::string> misfits(app::GameRuntime& rt, engine::Renderer& renderer, const std::string& label) {
  std::vector<std::string> out;
  rt.ui().layout();
  auto check = [&](engine::Scene& scene) {
    std::vector<engine::Text*> texts;
    scene.findObjectsOfType(texts);
    for (engine::Text* t : texts) {
      auto* rt2 = t->getComponent<engine::RectTransform>();
      if (!rt2 || t->text().empty()) continue;
      const engine::RectF box = rt2->canvasRect();
      if (box.w <= 0 || box.h <= 0) continue;
      const engine::Text::Fit f = t->fit(renderer, box);
      if (f.ok()) continue;
      std::ostringstream line;
      line << label << " " << pathOf(t->gameObject()) << ": \"" << t->text() << "\" "
           << (f.overflows ? "runs past its box" : "shrinks too far") << " (" << f.box.x << "x" << f.box.y << " at "
           << f.size << " in " << box.w << "x" << box.h << ")";
      out.push_back(line.str());
    }
  };
  rt.scenes().forEachScene(check);
  return out;
}

}  // namespace

TEST(TextFit, EveryPanelInEveryLanguage) {
  std::string error;
  std::unique_ptr<engine::Renderer> renderer =
      engine::Renderer::createOffscreen(1080, 1920, app::shippedResourceRoot(), &error);
  if (!renderer) GTEST_SKIP() << "no off-screen renderer: " << error;
  Simulator sim;  // a fresh data folder
  std::vector<std::string> languages;
  {
    app::RuntimeConfig probe;
    probe.common = sim.common;
    app::GameRuntime rt(probe);
    languages = rt.services().localization->languages();
  }
  ASSERT_GE(languages.size(), 3u) << "en, es and the pseudo-language";
  std::vector<std::string> all;
  for (const std::string& lang : languages) {
    for (const char* scene : {"FirstScene", "GameScene"}) {
      game::GameManager::levelLoaded = 1;
      game::GameManager::gameMode = game::GameMode::Quest;
      app::RuntimeConfig config;
      config.common = sim.common;
      config.common.lang = lang;
      config.renderer = renderer.get();
      app::GameRuntime rt(config);
      ASSERT_TRUE(rt.loadScene(scene));
      for (int i = 0; i < 3; ++i) rt.runFrame(1.0f / 60);
      rt.scenes().forEachScene(activateAll);
      // The tutorial's overlays are made when their step comes: make each one here.
      if (auto* tutorial = rt.scenes().activeScene()->findObjectOfType<game::TutorialController>(true)) {
        for (const engine::ObjectTemplate* step :
             {&tutorial->tutorialOne, &tutorial->tutorialTwo, &tutorial->tutorialGems, &tutorial->tutorialDrag})
          rt.scenes().activeScene()->instantiate(*step, {}, {}, &tutorial->transform()).setActive(true);
      }
      rt.runFrame(1.0f / 60);
      for (std::string& line : misfits(rt, *renderer, lang + " " + scene)) all.push_back(std::move(line));
    }
  }
  std::ostringstream report;
  for (const std::string& line : all) report << line << "\n";
  EXPECT_TRUE(all.empty()) << all.size() << " texts do not fit:\n" << report.str();
}
