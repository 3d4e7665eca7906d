/*
 * Draws scenes and canvas shapes into off-screen renderers, then compares the result with a
 * committed picture or reads single pixels back. Tests with particles advance them by a fixed
 * number of 1/60 s steps before drawing, so a picture does not depend on the machine's speed.
 * Pixels are read or compared after endFrame, when the frame is complete. One test draws nothing
 * and scans the shipped SVG files as text instead.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "ImageCompare.h"
#include "RenderFixture.h"
#include "engine/core/Log.h"
#include "engine/render/ParticlePresets.h"
#include "engine/render/ParticleSystem.h"
#include "engine/resources/ResourceStore.h"

namespace engine {
namespace {

using testing::RenderWorld;

// A small play scene: background, floor, a shooting clock with its arrow, aim guide and
// halo, waiting clocks with their turning indicators (one mirrored), hazards, pick-ups,
// portals and a bullet with its trail, with effects frozen at fixed times.
void buildPlayScene(RenderWorld& w) {
  // The view is 10 world units high and, at 9:16, 5.625 wide, so this covers it exactly.
  w.sprite("Sprites/Backgrounds/000", {0, 0}, {5.625f, 10}, 0, SortingLayer::Background);
  w.sprite("Sprites/bottom_wall", {0, -4.75f}, {5.625f, 0.5f});

  auto& shooter = w.sprite("Sprites/clock", {-1.2f, -2.6f}, {1, 1});
  // Order -1 puts the glow behind the clock although it is created later; the guide at 1 and the
  // arrow at 2 lie above both.
  w.sprite("Sprites/shooting_glow", {-1.2f, -2.6f}, {1.4f, 1.4f}, 0, SortingLayer::Default, -1);
  // The arrow hangs on the clock and the guide on the arrow, so the arrow's turn carries the guide
  // with it.
  auto& arrow = w.scene().createObject("arrow", &shooter.transform());
  arrow.transform().setLocalRotation(Quat::fromZ(-35));
  arrow.addComponent<SpriteRenderer>("Sprites/arrow", Vec2{0.4f, 1.6f}, SortingLayer::Default, 2);
  auto& guide = w.scene().createObject("guide", &arrow.transform());
  guide.transform().setLocalPosition({0, 0.6f, 0});
  auto& g = guide.addComponent<SpriteRenderer>("Sprites/aim_guide", Vec2{0.16f, 3}, SortingLayer::Default, 1);
  // With the pivot at one end instead of the middle, the guide's 3 units all lie on one side of
  // its origin, 0.6 along the arrow.
  g.setPivot({0.5f, 0});
  g.setColor(Color::white().withAlpha(0.66f));

  struct Waiting {
    const char* art;
    Vec2 at;
    float scale;
    bool counterClockwise;
  } waiting[] = {{"Sprites/clock_90", {1.3f, -0.6f}, 1, false},
                 {"Sprites/clock_180", {-1.4f, 1.2f}, 0.8f, true},
                 {"Sprites/clock_random", {1.2f, 2.6f}, 0.8f, false},
                 {"Sprites/barrel_drag", {-1.0f, 3.6f}, 0.9f, false}};
  for (const Waiting& c : waiting) {
    auto& clock = w.sprite(c.art, c.at, {1, 1});
    // The indicator is a child and shrinks with its clock: 1.4 units at scale 0.8 show as 1.12.
    clock.transform().setLocalScale({c.scale, c.scale, 1});
    auto& ind = w.scene().createObject("indicator", &clock.transform());
    // One picture serves both turning directions, mirrored for the counter-clockwise clock.
    ind.addComponent<SpriteRenderer>("Sprites/direction_cw", Vec2{1.4f, 1.4f}, SortingLayer::Default, 1)
        .setFlipX(c.counterClockwise);
  }
  w.sprite("Sprites/saw", {0.9f, 0.9f}, {1, 1}, 20).transform().setLocalScale({0.7f, 0.7f, 1});
  w.sprite("Sprites/reflect_wall", {0.2f, -3.9f}, {2, 0.3f}, 8);
  w.sprite("Sprites/star", {-1.8f, 2.6f}, {0.6f, 0.6f});
  w.sprite("Sprites/portal_red", {-2.0f, -0.4f}, {0.8f, 0.8f});
  w.sprite("Sprites/portal_blue", {2.0f, 4.2f}, {0.8f, 0.8f});
  w.sprite("Sprites/morning_star", {-0.3f, 2.2f}, {0.8f, 0.8f});

  // The bullet has flown 0.3 s from the arrow tip, its trail behind it.
  auto& bullet = w.sprite("BulletCharacters/004", {-1.2f, -2.6f}, {0.28f, 0.28f});
  // As a child of the bullet the trail needs no moving of its own.
  auto& trailObj = w.scene().createObject("trail", &bullet.transform());
  auto& trail = trailObj.addComponent<ParticleSystem>(particles::bulletTrail(2));
  // The trail preset emits nothing until it is given a rate.
  trail.setEmissionRate(30);
  // Sine and cosine of 35 degrees, matching the arrow's turn of -35; change the two together or
  // the bullet leaves the guide.
  Vec2 dir = Vec2{0.5736f, 0.8192f};  // 35 degrees right of up
  Vec2 start = Vec2{-1.2f, -2.6f} + dir * 0.6f;
  auto& impact = w.scene().createObject("impact");
  impact.transform().setLocalPosition({1.3f, -0.6f, 0});
  auto& burst = impact.addComponent<ParticleSystem>(particles::barrelImpact());
  // By the last step the bullet is 10 * 18 / 60 * 0.5 = 1.5 units past its start, near (0, -0.88).
  for (int i = 1; i <= 18; ++i) {
    bullet.transform().setLocalPosition({start + dir * (10.0f * i / 60 * 0.5f), 0});
    // Steps the trail and the impact burst alike, after the bullet has moved, so the trail follows
    // the bullet's path.
    w.system->advanceParticles(1.0f / 60);
  }
  (void)burst;
}

TEST(RenderImage, PlaySceneMatchesReference) {
  RenderWorld w(360, 640);
  ASSERT_TRUE(w.renderer);
  buildPlayScene(w);
  w.draw();
  auto diff = testing::compareWithReference(*w.renderer, "play_scene");
  EXPECT_TRUE(diff.ok) << diff.message;
  // An upper limit, not an exact count: it fails when sprites that share a texture stop being
  // drawn together.
  EXPECT_LE(w.renderer->stats().batches, 40) << "draws are batched per texture";
}

TEST(RenderImage, GalleryOfAllArtMatchesReference) {
  RenderWorld w(540, 960);
  ASSERT_TRUE(w.renderer);
  w.sprite("Sprites/Backgrounds/001", {0, 0}, {5.625f, 10}, 0, SortingLayer::Background);
  struct Art {
    const char* path;
    Vec2 size;
  } art[] = {
      {"Sprites/clock", {1, 1}},
      {"Sprites/clock_90", {1, 1}},
      {"Sprites/clock_180", {1, 1}},
      {"Sprites/clock_random", {1, 1}},
      {"Sprites/clock_swing", {1, 1}},
      {"Sprites/barrel_drag", {1, 1}},
      {"Sprites/drag_center", {0.3f, 0.3f}},
      {"Sprites/direction_cw", {1.4f, 1.4f}},
      {"Sprites/arrow", {0.4f, 1.6f}},
      {"Sprites/shooting_glow", {1.4f, 1.4f}},
      {"Sprites/saw", {1, 1}},
      {"Sprites/sword", {0.3f, 1.6f}},
      {"Sprites/morning_star", {0.8f, 0.8f}},
      {"Sprites/morning_star_chain", {0.12f, 1}},
      {"Sprites/portal_red", {0.8f, 0.8f}},
      {"Sprites/portal_blue", {0.8f, 0.8f}},
      {"Sprites/dart_launcher", {0.6f, 0.9f}},
      {"Sprites/dart", {0.25f, 1}},
      {"Sprites/death_ray_emitter", {0.8f, 0.8f}},
      {"Sprites/death_ray_beam", {0.3f, 1}},
      {"Sprites/star", {0.6f, 0.6f}},
      {"Sprites/gem", {0.6f, 0.6f}},
      {"Sprites/aim_guide", {0.16f, 1.2f}},
  };
  int i = 0;
  for (const Art& a : art) {
    // Five pictures a row, so the 23 entries fill rows 0 to 4. Entry 7 is row 1, column 2, at x =
    // 0 and y = 2.5.
    int row = i / 5;
    w.sprite(a.path, {-2.1f + (i % 5) * 1.05f, 4.1f - row * 1.6f}, a.size);
    ++i;
  }
  w.sprite("Sprites/bladed_wall", {-1.2f, -3.8f}, {2, 0.4f});
  w.sprite("Sprites/reflect_wall", {1.3f, -3.8f}, {2, 0.3f});
  for (int c = 0; c < 12; ++c) {
    char path[32];
    // Gives 000 to 011, and the longest path fits the buffer with room to spare. Character 7 lands
    // in the lower row, second from the left.
    std::snprintf(path, sizeof path, "BulletCharacters/%03d", c);
    // Drawn twice their size so faces can be checked; true size is 0.28.
    w.sprite(path, {-2.4f + (c % 6) * 0.95f, c < 6 ? -2.75f : -3.3f}, {0.56f, 0.56f});
  }
  const char* parts[] = {"glow", "spark",    "smoke", "star",   "gem_shard",
                         "ring", "confetti", "heart", "bubble", "diamond"};
  // The bound must match the length of parts; a larger one would read past the array.
  for (int p = 0; p < 10; ++p) {
    auto& go = w.sprite(std::string("Sprites/Particles/") + parts[p], {-2.5f + p * 0.55f, -4.45f}, {0.45f, 0.45f});
    go.getComponent<SpriteRenderer>()->setColor(Color::hex(0xffc93c));
  }
  w.draw();
  auto diff = testing::compareWithReference(*w.renderer, "gallery");
  EXPECT_TRUE(diff.ok) << diff.message;
}

// Every store item as the folders and the trail table hold them: the backgrounds as
// thumbnails, the characters twice their size and at their true size, and each trail behind
// a bullet that has flown for a third of a second.
TEST(RenderImage, StoreItemsMatchReference) {
  RenderWorld w(540, 960);
  ASSERT_TRUE(w.renderer);
  // The folders are listed at run time, so adding a background or character changes this picture
  // without a change here, and its reference then has to be renewed.
  ResourceStore resources(testing::resourceRoot());
  std::vector<std::string> backgrounds = resources.folder("Sprites/Backgrounds");
  std::vector<std::string> characters = resources.folder("BulletCharacters");
  for (std::size_t b = 0; b < backgrounds.size(); ++b) {
    // Whole-number division on purpose: item 5 is row 1, column 1, at (-0.7, 1.3). Dividing as
    // float would slide each item down a little from its neighbour.
    const std::size_t rowIndex = b / 4;  // whole rows
    const auto row = static_cast<float>(rowIndex);
    Vec2 at{-2.1f + static_cast<float>(b % 4) * 1.4f, 3.75f - row * 2.45f};
    w.sprite(backgrounds[b], at, {1.3f, 2.3f}, 0, SortingLayer::Background, 1);
  }
  for (std::size_t c = 0; c < characters.size(); ++c) {
    const std::size_t rowIndex = c / 9;  // whole rows
    const auto row = static_cast<float>(rowIndex);
    w.sprite(characters[c], {-2.4f + static_cast<float>(c % 9) * 0.6f, -0.35f - row * 0.62f}, {0.56f, 0.56f});
    // The true-size copies share a single line, 0.32 apart, whatever row the large one is in.
    w.sprite(characters[c], {-2.56f + c * 0.32f, -1.7f}, {0.28f, 0.28f});
  }
  std::vector<GameObject*> bullets;
  for (int t = 0; t < particles::bulletTrailCount(); ++t) {
    // Characters are reused when there are more trails than characters. The check for an empty
    // folder comes first because the remainder by zero is undefined.
    auto& bullet = w.sprite(characters.empty() ? "" : characters[t % characters.size()], {0, 0}, {0.28f, 0.28f});
    auto& trail = w.scene().createObject("trail", &bullet.transform());
    trail.addComponent<ParticleSystem>(particles::bulletTrail(t)).setEmissionRate(30);
    bullets.push_back(&bullet);
  }
  // Twenty steps of 1/60 s carry the bullets 1.9 units to the right; at step 10 they are 0.95
  // along.
  for (int i = 1; i <= 20; ++i) {
    for (std::size_t t = 0; t < bullets.size(); ++t) {
      const std::size_t rowIndex = t / 2;  // whole rows
      const auto row = static_cast<float>(rowIndex);
      // Even trails start on the left and odd ones on the right: trail 3 is in row 1 at (0.35,
      // -3.05).
      Vec2 start{t % 2 ? 0.35f : -2.45f, -2.5f - row * 0.55f};
      bullets[t]->transform().setLocalPosition({start + Vec2{1.9f * i / 20, 0}, 0});
    }
    // Called once a step, after all bullets have moved, because it advances every trail in the
    // world. Inside the inner loop it would age them once for each bullet.
    w.system->advanceParticles(1.0f / 60);
  }
  w.draw();
  auto diff = testing::compareWithReference(*w.renderer, "store_items");
  EXPECT_TRUE(diff.ok) << diff.message;
}

// Our SVG reader takes a bare number in a bounding-box gradient as user units, so
// x2="1" ends the gradient one unit in and paints the whole shape in the last stop.
TEST(RenderImage, ShippedGradientsGiveTheirCoordinatesInPercent) {
  // Matches an opening tag up to its first closing bracket, line breaks included, so a tag spread
  // over several lines is still found.
  const std::regex gradient(R"(<(linear|radial)Gradient[^>]*>)");
  // The leading blank stops r from matching the end of a longer attribute name. The quote must
  // follow the digits directly, so x2="1" matches and x2="100%" does not.
  const std::regex bare(R"(\s(x1|y1|x2|y2|cx|cy|r|fx|fy)="[-0-9.]+")");
  int checked = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(testing::resourceRoot())) {
    if (e.path().extension() != ".svg") continue;
    std::string text = readFile(e.path()).value_or("");
    // The count is raised in the loop header, so tags passed over by continue are counted too.
    for (std::sregex_iterator it(text.begin(), text.end(), gradient), end; it != end; ++it, ++checked) {
      std::string tag = it->str();
      // In user space a plain number is the right unit, so these tags are exempt.
      if (tag.find("userSpaceOnUse") != std::string::npos) continue;
      EXPECT_FALSE(std::regex_search(tag, bare)) << e.path().string() << ": " << tag;
    }
  }
  // A wrong folder or a pattern that matches nothing would otherwise pass without looking at a
  // single gradient.
  EXPECT_GT(checked, 0);
}

TEST(RenderImage, CanvasDrawingMatchesReference) {
  RenderWorld w(270, 480);
  ASSERT_TRUE(w.renderer);
  Renderer& r = *w.renderer;
  // The layout is made for a canvas 1080 units wide: the box starts at 60 and is 960 wide, leaving
  // 60 on the right. At 270 pixels across, one pixel covers four units.
  r.beginFrame(Color::hex(0x1b1e33));
  r.fillRect(Space::Canvas, {60, 80, 960, 300}, Color::hex(0x4cc9f0));
  r.strokeRect(Space::Canvas, {60, 80, 960, 300}, Color::hex(0x2b2d42), 16);
  TextStyle title;
  title.size = 120;
  title.weight = FontWeight::Bold;
  title.align = TextAlign::Center;
  title.color = Color::hex(0x2b2d42);
  r.drawText("Level 12", Space::Canvas, {540, 150}, title);
  r.fillCircle(Space::Canvas, {270, 700}, 150, Color::hex(0xffc93c));
  r.strokeCircle(Space::Canvas, {810, 700}, 150, Color::hex(0xef476f), 30);
  // A clip keeps the big text inside the lower box.
  r.pushClip(Space::Canvas, {100, 1000, 880, 300});
  TextStyle big;
  big.size = 260;
  big.color = Color::hex(0x06d6a0);
  r.drawText("Clipped ✓", Space::Canvas, {60, 1000}, big);
  // Has to come before the wrapped text, which starts at 1400, below the clip's lower edge at
  // 1300, and would be cut away.
  r.popClip();
  TextStyle wrapped;
  wrapped.size = 64;
  wrapped.wrapWidth = 900;
  wrapped.color = Color::hex(0xfff4d6);
  r.drawText("Tap to shoot: the bullet flies along the arrow into the next clock.", Space::Canvas, {90, 1400}, wrapped);
  const float border[4] = {40, 40, 40, 40};
  r.drawNineSlice(r.texture("Sprites/clock"), Space::Canvas, {650, 1750, 360, 140}, border, 1, Color::white());
  r.endFrame();
  auto diff = testing::compareWithReference(r, "canvas");
  EXPECT_TRUE(diff.ok) << diff.message;

  Vec2 box = r.measureText("Level 12", title);
  EXPECT_GT(box.x, 300);
  EXPECT_NEAR(box.y, 140, 15);
  Vec2 two = r.measureText("Tap to shoot: the bullet flies along the arrow into the next clock.", wrapped);
  EXPECT_LE(two.x, 900);
  // The 120-unit title measures about 140 high, so one line at 64 would be about 75; a height
  // above 128 therefore needs at least two lines.
  EXPECT_GT(two.y, 2 * 64) << "wraps onto more lines";
}

TEST(RenderImage, ParticlesAtAFixedTimeGiveTheSameImage) {
  // Builds a new world on every call, so two runs share nothing but the seed and the number of
  // steps.
  auto render = [](uint64_t seed) {
    RenderWorld w(180, 320);
    auto& go = w.scene().createObject("fx");
    ParticleSettings s = particles::passLevelWithStar();
    s.seed = seed;
    go.addComponent<ParticleSystem>(s);
    for (int i = 0; i < 30; ++i) w.system->advanceParticles(1.0f / 60);
    w.draw();
    std::vector<uint8_t> px;
    int wd = 0, ht = 0;
    w.renderer->readPixels(px, wd, ht);
    return px;
  };
  std::vector<uint8_t> a = render(1), b = render(1), c = render(2);
  // The lambda does not check readPixels. If reading failed, a and b would both be empty and
  // compare equal.
  ASSERT_FALSE(a.empty());
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(a == c);
}

// At a height of 300 the 9:16 view is 168.75 wide, saved as 169 pixels. The view is cleared red
// and the bars green, so any green in the result means that a bar was saved too.
TEST(RenderImage, LetterboxIsOutsideTheSavedView) {
  RenderWorld w(400, 300);
  w.renderer->beginFrame(Color(1, 0, 0), Color(0, 1, 0));
  w.renderer->endFrame();
  std::vector<uint8_t> px;
  int wd = 0, ht = 0;
  ASSERT_TRUE(w.renderer->readPixels(px, wd, ht));
  EXPECT_EQ(wd, 169);
  EXPECT_EQ(ht, 300);
  // Pixels are four bytes each, with red first and green second.
  for (size_t i = 0; i < px.size(); i += 4) {
    ASSERT_EQ(px[i], 255) << "pixel " << i / 4;
    ASSERT_EQ(px[i + 1], 0) << "pixel " << i / 4;
  }
}

TEST(RenderImage, BadInputIsLoggedOnceAndSkipped) {
  std::vector<std::string> lines;
  // Collects what is logged while the test runs, so that the lines can be counted below.
  ScopedLogSink sink([&](LogLevel, std::string_view t) { lines.emplace_back(t); });
  std::string error;
  EXPECT_EQ(Renderer::createOffscreen(0, 100, testing::resourceRoot(), &error), nullptr);
  EXPECT_NE(error.find("out of range"), std::string::npos);

  RenderWorld w(90, 160);
  // Drops what was logged while the first renderer was refused and the world was set up; the count
  // below is for the sprites alone.
  lines.clear();
  w.sprite("Sprites/no_such_art", {0, 0}, {1, 1});
  w.sprite("Sprites/no_such_art", {1, 0}, {1, 1});
  w.sprite("../outside", {1, 0}, {1, 1});
  w.draw();
  w.draw();
  // Three sprites name two bad paths and are drawn twice, which would be six lines if each attempt
  // were logged.
  EXPECT_EQ(lines.size(), 2u) << "one line per missing path";
  EXPECT_FALSE(w.renderer->texture("Sprites/no_such_art"));

  w.renderer->beginFrame();
  w.renderer->popClip();  // unbalanced: logged, no harm
  w.renderer->endFrame();
  EXPECT_FALSE(w.renderer->savePng("/nonexistent-dir/x.png"));
}

TEST(RenderImage, LineCoversItsSegmentAndNothingBeside) {
  RenderWorld w(270, 480);  // 48 pixels a world unit
  ASSERT_TRUE(w.renderer);
  Renderer& r = *w.renderer;
  r.beginFrame(Color::black());
  r.drawLine(Space::World, {-2, -3}, {2, 3}, Color::hex(0xff0000), 0.2f);
  r.drawLine(Space::World, {1, 1}, {1, 1}, Color::hex(0x00ff00), 0.2f);  // no length: nothing
  r.endFrame();
  std::vector<uint8_t> px;
  int width = 0, height = 0;
  ASSERT_TRUE(r.readPixels(px, width, height));
  auto at = [&](Vec2 world) -> std::array<int, 3> {
    // Turns a world point into a pixel: the view's left edge is at -2.8125 and its top at 5, with
    // rows counted downwards. The world origin gives (135, 240), the middle of the picture. The
    // point must lie inside the view, since the index is not checked.
    int x = static_cast<int>((world.x + 2.8125f) * 48), y = static_cast<int>((5 - world.y) * 48);
    const uint8_t* p = &px[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2]};
  };
  // Samples the middle of the line from 5 to 95 percent of its length, away from the edges of its
  // ends.
  for (float t : {0.05f, 0.3f, 0.5f, 0.8f, 0.95f})
    EXPECT_EQ(at({-2 + 4 * t, -3 + 6 * t}), (std::array<int, 3>{255, 0, 0})) << t;
  // The line reaches 0.1 to either side of its middle, and this point is about 0.42 away.
  EXPECT_EQ(at({0.5f, 0}), (std::array<int, 3>{0, 0, 0}));        // beside the middle
  // Lies on the line's own direction, about 0.54 beyond its start, so it would be painted if the
  // line ran too long.
  EXPECT_EQ(at({-2.3f, -3.45f}), (std::array<int, 3>{0, 0, 0}));  // past the end
  // The red line passes about 0.28 from here, so black shows that the line without length left no
  // dot.
  EXPECT_EQ(at({1, 1}), (std::array<int, 3>{0, 0, 0}));
}

}  // namespace
}  // namespace engine
