#pragma once
// The look of the game's panels and buttons, shared by the HUD, the dialogs and the
// platform overlays: the play art's palette (resources/Sprites/README.md), cream panels
// with ink outlines, tinted buttons that carry an icon and a word, so that no control is
// told apart by colour alone. Positions are reference canvas pixels, y down.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"

namespace game::hud {

namespace palette {
inline constexpr engine::Color ink = engine::Color::hex(0x2b2d42);
inline constexpr engine::Color cream = engine::Color::hex(0xfff4d6);
inline constexpr engine::Color gold = engine::Color::hex(0xffc93c);
inline constexpr engine::Color orange = engine::Color::hex(0xff8c42);
inline constexpr engine::Color red = engine::Color::hex(0xef476f);
inline constexpr engine::Color sky = engine::Color::hex(0x4cc9f0);
inline constexpr engine::Color blue = engine::Color::hex(0x3a86ff);
inline constexpr engine::Color green = engine::Color::hex(0x06d6a0);
inline constexpr engine::Color purple = engine::Color::hex(0x9b5de5);
inline constexpr engine::Color pink = engine::Color::hex(0xff70a6);
inline constexpr engine::Color steel = engine::Color::hex(0xc9d1e0);
inline constexpr engine::Color dim = engine::Color(0.05f, 0.06f, 0.12f, 0.72f);
}  // namespace palette

namespace sprite {
inline constexpr const char* panel = "Sprites/UI/panel";
inline constexpr const char* button = "Sprites/UI/button";
inline constexpr const char* roundButton = "Sprites/UI/round_button";
}  // namespace sprite

// A box of `size` at `anchor` of the parent, offset by `position`.
inline engine::RectTransform& box(engine::RectTransform& parent, std::string name, engine::Vec2 anchor,
                                  engine::Vec2 size, engine::Vec2 position = {}) {
  engine::RectTransform& rt = engine::ui::element(std::move(name), parent);
  rt.place(anchor, size, position);
  return rt;
}

inline engine::Image& image(engine::RectTransform& rt, std::string sprite,
                            engine::Color tint = engine::Color::white()) {
  auto& img = rt.gameObject().addComponent<engine::Image>(std::move(sprite), tint);
  img.setPreserveAspect(true);
  return img;
}

// A full-screen plain colour that takes every press behind it (a modal backdrop).
inline engine::Image& backdrop(engine::RectTransform& parent, std::string name, engine::Color color = palette::dim) {
  engine::RectTransform& rt = engine::ui::element(std::move(name), parent);
  rt.stretch();
  return rt.gameObject().addComponent<engine::Image>(std::string(), color);
}

inline engine::Image& panel(engine::RectTransform& rt) {
  auto& img = rt.gameObject().addComponent<engine::Image>(sprite::panel);
  img.setType(engine::Image::Type::Sliced);
  img.setBorder({48, 48, 48, 48});
  return img;
}

// A text filling `rt`; `term` is a localization term unless `literal`.
inline engine::Text& label(engine::RectTransform& rt, const std::string& textOrTerm, float size,
                           engine::Color color = palette::ink, bool literal = false) {
  auto& text = rt.gameObject().addComponent<engine::Text>(std::string(), size);
  if (literal) {
    text.setText(textOrTerm);
  } else {
    text.setTerm(textOrTerm);
  }
  text.setColor(color);
  text.setWeight(engine::FontWeight::Bold);
  text.setShrinkToFit(true, size * 0.5f);
  return text;
}

// A tinted button with an icon on the left and a word beside it; without a term the icon
// sits in the middle.
inline engine::Button& button(engine::RectTransform& parent, std::string name, engine::Vec2 anchor, engine::Vec2 size,
                              engine::Vec2 position, engine::Color tint, const char* icon, const std::string& term = {},
                              engine::Color textColor = engine::Color::white()) {
  engine::RectTransform& rt = box(parent, std::move(name), anchor, size, position);
  auto& bg = rt.gameObject().addComponent<engine::Image>(sprite::button, tint);
  bg.setType(engine::Image::Type::Sliced);
  bg.setBorder({40, 40, 40, 40});
  auto& b = rt.gameObject().addComponent<engine::Button>();
  b.setPlaysClickSound(true);
  float iconSize = size.y * 0.62f;
  if (icon) {
    engine::Vec2 at = term.empty() ? engine::Vec2{0, -4} : engine::Vec2{-size.x / 2 + 24 + iconSize / 2, -4};
    image(box(rt, "Icon", {0.5f, 0.5f}, {iconSize, iconSize}, at), icon).setRaycastTarget(false);
  }
  if (!term.empty()) {
    float left = icon ? 24 + iconSize + 8 : 24;
    engine::RectTransform& textRt = engine::ui::element("Label", rt);
    textRt.stretch(left, 8, 24, 16);
    // Shrinks to fit, on two lines where one would be too small to read: longer
    // languages must not push the words off the button.
    engine::Text& text = label(textRt, term, size.y * 0.36f, textColor);
    text.setOneLineFirst(true);
    text.setRaycastTarget(false);
  }
  return b;
}

// The word of a button made by button() with a term: its last child.
inline engine::Text* buttonLabel(engine::Button& b) {
  return b.gameObject().transform().children().back()->gameObject().getComponent<engine::Text>();
}

// A round button holding one icon.
inline engine::Button& roundButton(engine::RectTransform& parent, std::string name, engine::Vec2 anchor, float size,
                                   engine::Vec2 position, engine::Color tint, const char* icon) {
  engine::RectTransform& rt = box(parent, std::move(name), anchor, {size, size}, position);
  image(rt, sprite::roundButton, tint);
  auto& b = rt.gameObject().addComponent<engine::Button>();
  b.setPlaysClickSound(true);
  image(box(rt, "Icon", {0.5f, 0.5f}, {size * 0.56f, size * 0.56f}, {0, -4}), icon).setRaycastTarget(false);
  return b;
}

}  // namespace game::hud
