// The store in the menu scene: buying with gems, refusing without enough, equipping what
// is owned, the items owned from the start, and the equipped character on the bullet.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "HudTestSupport.h"
#include "MenuSession.h"
#include "app/GameRuntime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputRouter.h"
#include "engine/render/ParticlePresets.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/ResourceStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/Economy/StoreSlot.h"
#include "game/Economy/UIStorePageController.h"
#include "game/Gameplay/GameManager.h"
#include "game/common/PlayView.h"

using namespace vx::testing;

namespace {

std::vector<std::string> oneLevel() {
  return {levelRecord(1, {{.type = 0, .pos = {0, -2}, .shooting = true}, {.type = 0, .pos = {0, 2}}})};
}

// Clicks `spacing` seconds apart from t = 0.5, then a dump at the end.
SimRun runStore(Simulator& sim, const std::vector<std::string>& clicks, double after = 0.5, double spacing = 0.5) {
  app::SimulateOptions o;
  o.scene = "FirstScene";
  o.level = 0;
  std::vector<std::string> input;
  double t = 0.5;
  for (const std::string& c : clicks) {
    input.push_back(click(t, c));
    t += spacing;
  }
  o.seconds = t + after;
  o.dumpAt = {t + after - 0.05};
  return sim.run(o, input);
}

// "Page/StoreSlot_j/child" -> active, from the last dump (children follow their parent).
std::map<std::string, bool> slotParts(const SimRun& r) {
  std::map<std::string, bool> out;
  auto dumps = r.events("dump");
  if (dumps.empty()) return out;
  std::string page, slot;
  for (const Json& o : dumps.back()["objects"]) {
    std::string name = o["name"];
    if (name.ends_with("Page")) page = name;
    if (name.starts_with("StoreSlot_")) slot = name;
    if (o.value("parent", "") == "buyButton") out[page + "/" + slot + "/" + name] = o["active"];
  }
  return out;
}

bool exists(const SimRun& r, const std::string& key) { return r.prefInt(key, -1) != -1; }

enum class Kind { Character, Trail, Background };

// The items the game ships of a kind, counted from its folder (or the trail table), not
// from the store that is being tested.
int shippedItems(Kind kind) {
  engine::ResourceStore resources(app::shippedResourceRoot());
  switch (kind) {
    case Kind::Character: return static_cast<int>(resources.folder("BulletCharacters").size());
    case Kind::Trail: return engine::particles::bulletTrailCount();
    case Kind::Background: return static_cast<int>(resources.folder("Sprites/Backgrounds").size());
  }
  return 0;
}

}  // namespace

TEST(Store, PurchaseTakesGemsOwnsAndEquipsOrRefuses) {
  struct Case {
    const char* name;
    int gems;
    std::vector<std::string> clicks;
    const char* ownKey;  // the bought item's ownership key
    const char* equipKey;
    int equipped;  // expected under equipKey
    int gemsLeft;
    bool asked;  // the question was shown
    bool bought;
  };
  const Case cases[] = {
      {"character with exactly the price",
       10,
       {"btnStore", "StoreSlot_1", "acceptButton"},
       "Char_1",
       "Char",
       1,
       0,
       true,
       true},
      {"character one gem short", 9, {"btnStore", "StoreSlot_1"}, "Char_1", "Char", 0, 9, false, false},
      {"trail", 25, {"btnStore", "TrailTab", "StoreSlot_2", "acceptButton"}, "Trail_2", "Trail", 2, 15, true, true},
      {"background",
       20,
       {"btnStore", "BackgroundTab", "StoreSlot_1", "acceptButton"},
       "Background_1",
       "Background",
       1,
       0,
       true,
       true},
      {"question declined", 30, {"btnStore", "StoreSlot_1", "cancelButton"}, "Char_1", "Char", 0, 30, true, false},
      // From the gem counter, on the second sub-page: slot 0 there is item 6.
      {"via the counter, second sub-page",
       10,
       {"GemCounter", "btnTurnRight", "StoreSlot_0", "acceptButton"},
       "Char_6",
       "Char",
       6,
       0,
       true,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Simulator sim;
    seedPrefs(sim, {}, {{"GEMS", c.gems}});
    SimRun r = runStore(sim, c.clicks, 2.0);
    EXPECT_EQ(r.prefInt("GEMS"), c.gemsLeft);
    EXPECT_EQ(exists(r, c.ownKey), c.bought);
    EXPECT_EQ(r.prefInt(c.equipKey), c.equipped);
    EXPECT_EQ(r.soundCount("cashSound"), c.bought ? 1 : 0);
    // Once for the store screen, once more for the question.
    EXPECT_EQ(r.soundCount("alertOpenSound"), c.asked ? 2 : 1);
    EXPECT_EQ(r.prefInt("Trail", 0), std::string(c.equipKey) == "Trail" ? c.equipped : 0);
    EXPECT_FALSE(lastDump(r)["purchaseDialog"]);
    auto unlocks = r.events("achievement");
    ASSERT_EQ(unlocks.size(), c.bought ? 1u : 0u);
    if (c.bought) {
      EXPECT_EQ(unlocks[0]["id"], "first_purchase");
    }
  }
}

TEST(Store, CharacterPurchaseShowsTheRevealUntilItsAnimationEnds) {
  Simulator sim;
  seedPrefs(sim, {}, {{"GEMS", 10}});
  SimRun during = runStore(sim, {"btnStore", "StoreSlot_3", "acceptButton"}, 0.5);
  EXPECT_TRUE(lastDump(during)["bfdPanel"]);
  // The page is redrawn when the reveal ends: the price tag goes, the mark moves.
  EXPECT_TRUE(slotParts(during)["CharacterPage/StoreSlot_3/purchaseInfo"]);

  Simulator later;
  seedPrefs(later, {}, {{"GEMS", 10}});
  SimRun after = runStore(later, {"btnStore", "StoreSlot_3", "acceptButton"}, 2.5);
  EXPECT_FALSE(lastDump(after)["bfdPanel"]);
  auto parts = slotParts(after);
  EXPECT_FALSE(parts["CharacterPage/StoreSlot_3/purchaseInfo"]);
  EXPECT_TRUE(parts["CharacterPage/StoreSlot_3/equipImage"]);
  EXPECT_FALSE(parts["CharacterPage/StoreSlot_0/equipImage"]);
}

TEST(Store, OwnedItemsEquipWithoutSpending) {
  struct Case {
    const char* name;
    std::vector<std::string> clicks;
    const char* key;
    int equipped;
  };
  const Case cases[] = {
      {"owned character", {"btnStore", "StoreSlot_3"}, "Char", 3},
      {"already equipped: again, nothing changes", {"btnStore", "StoreSlot_0"}, "Char", 0},
      {"owned trail", {"btnStore", "TrailTab", "StoreSlot_4"}, "Trail", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Simulator sim;
    seedPrefs(sim, {}, {{"GEMS", 50}, {"Char_3", 1}, {"Trail_4", 1}});
    SimRun r = runStore(sim, c.clicks);
    EXPECT_EQ(r.prefInt(c.key), c.equipped);
    EXPECT_EQ(r.prefInt("GEMS"), 50);
    EXPECT_EQ(r.soundCount("equipSound"), 1);
    EXPECT_EQ(r.soundCount("cashSound"), 0);
    if (std::string(c.key) == "Char") {
      EXPECT_EQ(r.prefInt("Trail", 0), 0);  // a character never moves the trail
    }
    auto parts = slotParts(r);
    std::string page = std::string(c.key) == "Char" ? "CharacterPage" : "TrailPage";
    EXPECT_TRUE(parts[page + "/" + c.clicks.back() + "/equipImage"]);
    EXPECT_FALSE(parts[page + "/" + c.clicks.back() + "/purchaseInfo"]);
  }
}

TEST(Store, FreshInstallOwnsAndEquipsItemZeroOfEveryKind) {
  Simulator sim;
  SimRun r = runStore(sim, {"btnStore", "TrailTab", "BackgroundTab", "BackgroundTab"});
  for (const char* key : {"Char", "Trail", "Background"}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(r.prefInt(std::string(key) + "_0"), 1);
    EXPECT_EQ(r.prefInt(key), 0);
    EXPECT_FALSE(exists(r, std::string(key) + "_1"));
  }
  // One tab sound per actual switch: opening, trail, background; the repeat does nothing.
  EXPECT_EQ(r.soundCount("ropePull"), 3);
  auto parts = slotParts(r);
  EXPECT_TRUE(parts["BackgroundPage/StoreSlot_0/equipImage"]);
  EXPECT_FALSE(parts["BackgroundPage/StoreSlot_0/purchaseInfo"]);
  EXPECT_TRUE(parts["BackgroundPage/StoreSlot_1/purchaseInfo"]);
  // Eight backgrounds fill the first sub-page; the empty slots of a sub-page are checked
  // with the turning.
  EXPECT_TRUE(parts["BackgroundPage/StoreSlot_5/itemImage"]);
  EXPECT_TRUE(parts["BackgroundPage/StoreSlot_5/purchaseInfo"]);
}

TEST(Store, SubPagesWrapBothWays) {
  // Seventeen characters in six slots: sub-pages 0, 1 and a last one with five.
  ASSERT_EQ(shippedItems(Kind::Character), 17) << "the cases below count on the shipped characters";
  struct Case {
    const char* name;
    std::vector<std::string> turns;
    bool firstSlotShown;
    bool sixthSlotShown;
  };
  const Case cases[] = {
      {"one right", {"btnTurnRight"}, true, true},
      {"two right: the last sub-page, one slot short", {"btnTurnRight", "btnTurnRight"}, true, false},
      {"three right wraps to the first", {"btnTurnRight", "btnTurnRight", "btnTurnRight"}, true, true},
      {"left from the first: the last", {"btnTurnLeft"}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Simulator sim;
    std::vector<std::string> clicks{"btnStore"};
    clicks.insert(clicks.end(), c.turns.begin(), c.turns.end());
    auto parts = slotParts(runStore(sim, clicks));
    EXPECT_EQ(parts["CharacterPage/StoreSlot_0/itemImage"], c.firstSlotShown);
    EXPECT_EQ(parts["CharacterPage/StoreSlot_5/itemImage"], c.sixthSlotShown);
    // Nothing is for sale in an empty slot.
    EXPECT_EQ(parts["CharacterPage/StoreSlot_5/purchaseInfo"], c.sixthSlotShown);
  }
}

TEST(Store, EveryItemOfEveryKindCanBeReachedAndEquipped) {
  // Everything owned; each slot of each sub-page tapped in turn, then one turn past the last
  // (back to the first) and one turn left from the first (to the last). The equip writes
  // must name every item once, in order: a miscounted folder or table shows as a gap, an
  // extra index or a sub-page without items.
  constexpr int kSlots = 6;
  struct Page {
    Kind kind;
    const char* tab;
    const char* key;
  };
  const Page pages[] = {{Kind::Character, "CharacterTab", "Char"},
                        {Kind::Trail, "TrailTab", "Trail"},
                        {Kind::Background, "BackgroundTab", "Background"}};
  for (const Page& p : pages) {
    SCOPED_TRACE(p.key);
    const int n = shippedItems(p.kind);
    ASSERT_GT(n, 0);
    const int last = (n - 1) / kSlots;  // the sub-page turning reaches before it wraps
    EXPECT_GT(n - last * kSlots, 0) << "the last sub-page would show only empty slots";
    std::map<std::string, int> owned;
    for (int i = 0; i < n; ++i) owned[std::string(p.key) + "_" + std::to_string(i)] = 1;
    Simulator sim;
    seedPrefs(sim, {}, owned);
    std::vector<std::string> clicks{"btnStore", p.tab};
    for (int page = 0; page <= last; ++page) {
      for (int j = 0; j < kSlots; ++j) clicks.push_back("StoreSlot_" + std::to_string(j));
      clicks.emplace_back("btnTurnRight");
    }
    clicks.emplace_back("StoreSlot_0");  // wrapped to the first sub-page
    clicks.emplace_back("btnTurnLeft");
    clicks.emplace_back("StoreSlot_0");  // the last sub-page
    SimRun r = runStore(sim, clicks, 0.3, 0.3);

    std::vector<int> written;
    for (const Json& e : r.events("pref"))
      if (e["key"] == p.key && (written.empty() || written.back() != e["value"].get<int>()))
        written.push_back(e["value"].get<int>());
    std::vector<int> want(n);
    std::iota(want.begin(), want.end(), 0);
    want.push_back(0);
    want.push_back(last * kSlots);
    EXPECT_EQ(written, want);
    EXPECT_EQ(r.soundCount("cashSound"), 0);
  }
}

TEST(Store, TheBoughtCharacterFliesAsTheBullet) {
  Simulator sim;
  sim.setLevels(oneLevel());
  seedPrefs(sim, {}, {{"GEMS", 10}});
  engine::ScopedLogSink quiet{[](engine::LogLevel, std::string_view) {}};
  game::GameManager::levelLoaded = 0;
  game::GameManager::gameMode = game::GameMode::Quest;
  game::GameManager::rewardType = game::GameRewardType::OnlyCoin;
  app::RuntimeConfig config;
  config.common = sim.common;
  auto rt = std::make_unique<app::GameRuntime>(config);
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) rt->runFrame(1.0f / 60);
  };
  ASSERT_TRUE(rt->loadScene("FirstScene"));
  frames(3);
  for (const char* name : {"btnStore", "StoreSlot_5", "acceptButton"}) {
    auto centre = rt->ui().elementCentre(name);
    ASSERT_TRUE(centre) << name << " is not on screen";
    rt->input().press(*centre);
    rt->input().release(*centre);
    frames(5);
    if (std::string(name) == "StoreSlot_5") {
      // The question names the price, the item and its kind, in the player's language.
      engine::GameObject* body = rt->scenes().find("bodyText", true);
      ASSERT_NE(body, nullptr);
      EXPECT_EQ(body->getComponent<engine::Text>()->text(), "Buy Zib the Alien (character) for 10 gems?");
    }
  }

  game::GameManager::levelLoaded = 1;
  ASSERT_TRUE(rt->loadScene("GameScene"));
  frames(60);
  engine::Vec2 v = game::PlayView::worldToViewport({0, 0});
  engine::Vec2 screen{v.x * 1080.0f, (1.0f - v.y) * 1920.0f};
  rt->input().press(screen);
  rt->input().release(screen);
  frames(3);
  engine::GameObject* character = nullptr;
  rt->scenes().activeScene()->forEachObject([&](engine::GameObject& o) {
    if (o.name() == "Character" && o.transform().parent() && o.transform().parent()->gameObject().name() == "Bullet")
      character = &o;
  });
  ASSERT_NE(character, nullptr) << "no bullet was fired";
  auto* sprite = character->getComponent<engine::SpriteRenderer>();
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->sprite(), "BulletCharacters/005");
}

TEST(Store, ThePlaySceneWearsTheEquippedItemOfEveryIndex) {
  // Each stored choice of each kind, and numbers past the end or below 0 (an edited or
  // damaged profile): the picture is the chosen item, else item 0, never a missing one.
  const int characters = shippedItems(Kind::Character);
  const int trails = shippedItems(Kind::Trail);
  const int backgrounds = shippedItems(Kind::Background);
  std::vector<int> stored{-1, 99};
  for (int i = 0; i < std::max({characters, trails, backgrounds}) + 1; ++i) stored.push_back(i);
  auto item = [](const char* route, int index, int count) {
    char path[48];
    std::snprintf(path, sizeof path, "%s/%03d", route, index >= 0 && index < count ? index : 0);
    return std::string(path);
  };
  engine::ScopedLogSink quiet{[](engine::LogLevel, std::string_view) {}};
  for (int n : stored) {
    SCOPED_TRACE(n);
    Simulator sim;
    sim.setLevels(oneLevel());
    seedPrefs(sim, {}, {{"Char", n}, {"Trail", n}, {"Background", n}});
    game::GameManager::levelLoaded = 1;
    game::GameManager::gameMode = game::GameMode::Quest;
    game::GameManager::rewardType = game::GameRewardType::OnlyCoin;
    app::RuntimeConfig config;
    config.common = sim.common;
    auto rt = std::make_unique<app::GameRuntime>(config);
    ASSERT_TRUE(rt->loadScene("GameScene"));
    for (int f = 0; f < 60; ++f) rt->runFrame(1.0f / 60);
    engine::Vec2 v = game::PlayView::worldToViewport({0, 0});
    rt->input().press({v.x * 1080.0f, (1.0f - v.y) * 1920.0f});
    rt->input().release({v.x * 1080.0f, (1.0f - v.y) * 1920.0f});
    for (int f = 0; f < 3; ++f) rt->runFrame(1.0f / 60);

    std::string background, character, trail, trailSprite;
    rt->scenes().activeScene()->forEachObject([&](engine::GameObject& o) {
      const engine::Transform* parent = o.transform().parent();
      if (o.name() == "Background") background = o.getComponent<engine::SpriteRenderer>()->sprite();
      if (o.name() == "Character" && parent && parent->gameObject().name() == "Bullet")
        character = o.getComponent<engine::SpriteRenderer>()->sprite();
      if (auto* ps = o.getComponent<engine::ParticleSystem>(); ps && o.name().starts_with("BulletTrails/")) {
        trail = o.name();
        trailSprite = ps->settings.sprite;
      }
    });
    EXPECT_EQ(background, item("Sprites/Backgrounds", n, backgrounds));
    EXPECT_EQ(character, item("BulletCharacters", n, characters));
    EXPECT_EQ(trail, item("BulletTrails", n, trails));
    EXPECT_EQ(trailSprite, engine::particles::bulletTrail(n >= 0 && n < trails ? n : 0).sprite);
  }
}

// Too few gems asks nothing and plays nothing, but the tap is answered: the price shakes in
// red and the store says why; closing the store mid-shake leaves nothing askew.
TEST(Store, ATapThatCannotPayShakesThePriceAndSaysWhy) {
  MenuSession m;
  seedPrefs(m.sim, {}, {{"GEMS", 9}});
  m.start(0);
  m.click("btnStore");
  auto* slot = m.get<game::StoreSlot>("StoreSlot_1");  // the character page's, made first
  ASSERT_TRUE(slot);
  auto* tag = slot->purchaseInfo->getComponent<engine::RectTransform>();
  engine::Text* price = slot->purchaseAmmount.get();
  ASSERT_TRUE(tag && price);
  const engine::Vec2 home = tag->anchoredPosition();
  const engine::Color ink = price->color();
  m.click("StoreSlot_1");
  float furthest = 0;
  bool red = false;
  for (int f = 0; f < 20; ++f) {
    furthest = std::max(furthest, std::abs(tag->anchoredPosition().x - home.x));
    red |= price->color() != ink;
    m.frames(1);
  }
  EXPECT_GT(furthest, 5.0f) << "the price shakes";
  EXPECT_TRUE(red);
  EXPECT_TRUE(m.shown("gemWarning"));
  EXPECT_EQ(m.text("gemWarningText"), "Not enough gems");
  EXPECT_FALSE(m.shown("purchaseDialog"));
  m.frames(120);
  EXPECT_FALSE(m.shown("gemWarning")) << "the notice goes by itself";
  EXPECT_EQ(tag->anchoredPosition().x, home.x);
  EXPECT_EQ(price->color(), ink);

  m.click("StoreSlot_1");
  m.click("btnExitStore");
  m.click("btnStore");
  EXPECT_FALSE(m.shown("gemWarning"));
  EXPECT_EQ(tag->anchoredPosition().x, home.x);
  EXPECT_EQ(price->color(), ink);
  EXPECT_EQ(m.rt->prefs().getInt("GEMS", 0), 9);
}

TEST(Store, ThePageNumberFollowsTheTurnsAndNoSubPageIsEmpty) {
  MenuSession m;
  m.start();
  m.click("btnStore");
  m.frames(30);
  EXPECT_EQ(m.text("pageNumber"), "1 / 3") << "seventeen characters in six slots";
  m.click("btnTurnRight");
  EXPECT_EQ(m.text("pageNumber"), "2 / 3");
  m.click("TrailTab");
  EXPECT_EQ(m.text("pageNumber"), "1 / 2") << "ten trails";

  // Twelve items fill two sub-pages exactly: turning left from the first shows the second,
  // not a third of empty slots.
  auto* page = m.get<game::UIStorePageController>("CharacterPage");
  ASSERT_TRUE(page);
  m.click("CharacterTab");
  page->images.resize(12);
  page->currentIndex = 0;
  page->TurnLeft();
  EXPECT_EQ(page->currentIndex, 1);
  EXPECT_EQ(m.text("pageNumber"), "2 / 2");
  page->TurnRight();
  EXPECT_EQ(page->currentIndex, 0);
}
