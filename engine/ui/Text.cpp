/*
 * Draws a literal or translated text, shrunk to its rect when asked. The shown string is in text_;
 * while a term is set, translate rewrites it on enabling and on each language change. Both draw
 * and fit call fittingSize first, since it also sets wrapped_, which decides the wrap width they
 * measure with.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Services.h"
#include "engine/text/Localization.h"

namespace engine {

void Text::setText(std::string text) {
  term_.clear();
  params_ = nullptr;
  text_ = std::move(text);
}

// The pointer params is kept and used again at later translations, so its object must live as long
// as the term is set.
void Text::setTerm(std::string term, const ParameterSource* params) {
  term_ = std::move(term);
  params_ = params;
  translate();
}

void Text::translate() {
  if (term_.empty()) return;
  Localization* loc = services().localization;
  text_ = loc ? loc->translate(term_, params_) : term_;
}

// A listener_ of 0 means not registered, so repeated calls do nothing, as when onDestroy follows
// onDisable. The callback holds this and must be removed before the text is gone.
void Text::listen(bool on) {
  Localization* loc = services().localization;
  if (!loc) return;
  if (on && listener_ == 0) {
    listener_ = loc->addListener([this] { translate(); });
  } else if (!on && listener_ != 0) {
    loc->removeListener(listener_);
    listener_ = 0;
  }
}

// Texts listen only while enabled, and catch up with a change they missed when enabled again.
void Text::onEnable() {
  listen(true);
  translate();
}
void Text::onDisable() { listen(false); }
void Text::onDestroy() { listen(false); }

float Text::fittingSize(Renderer& renderer, RectF rect) {
  if (!shrink_ || minSize_ >= size_) {
    wrapped_ = wrap_;
    return size_;
  }
  if (fittedText_ == text_ && fittedBox_ == Vec2{rect.w, rect.h} && fittedSize_ > 0) return fittedSize_;
  TextStyle style;
  style.weight = weight_;
  // Wrapped, a word wider than the box would be cut in two: it must fit on its own.
  const std::string_view longest = longestWord();
  auto fits = [&](float s) {
    style.size = s;
    Vec2 m = renderer.measureText(text_, style);
    if (m.x > rect.w + 0.5f || m.y > rect.h + 0.5f) return false;
    if (style.wrapWidth <= 0 || longest.size() == text_.size()) return true;
    TextStyle word = style;
    word.wrapWidth = 0;
    return renderer.measureText(longest, word).x <= rect.w + 0.5f;
  };
  // The largest whole size from `lo` to size_ that fits, or none.
  auto largest = [&](float lo) -> float {
    // The full size is tried first, as it may be fractional and the search below tests whole sizes
    // only.
    if (fits(size_)) return size_;
    int a = static_cast<int>(std::ceil(lo)), b = static_cast<int>(size_);
    if (a > b || !fits(static_cast<float>(a))) return 0;
    while (a < b) {
      // Here a is known to fit and everything above b is ruled out. Rounding up keeps the loop
      // moving: with 16 and 17 left, mid is 17, and either a rises or b drops.
      int mid = (a + b + 1) / 2;
      if (fits(static_cast<float>(mid)))
        a = mid;
      else
        b = mid - 1;
    }
    return static_cast<float>(a);
  };
  float best = 0;
  if (wrap_ && oneLineFirst_) {
    style.wrapWidth = 0;
    // The lower limit for one line: size 48 gives 28.8, so whole sizes down to 29 are tried; size
    // 30 gives 24, and size 20 stays at 20. A larger minSize_ raises it.
    best = largest(std::max(minSize_, std::min(size_, std::max(size_ * kReadableShare, kReadableSize))));
    wrapped_ = best <= 0;
  } else {
    wrapped_ = wrap_;
  }
  if (best <= 0) {
    style.wrapWidth = wrap_ ? rect.w : 0;
    best = largest(minSize_);
    // Nothing fits, so the smallest size is used and the text runs over; fit reports that as
    // overflows.
    if (best <= 0) best = minSize_;
  }
  fittedText_ = text_;
  fittedBox_ = {rect.w, rect.h};
  fittedSize_ = best;
  return best;
}

std::string_view Text::longestWord() const {
  std::string_view text = text_, best;
  while (!text.empty()) {
    const std::size_t start = text.find_first_not_of(" \n~");
    if (start == std::string_view::npos) break;
    text.remove_prefix(start);
    const std::size_t end = std::min(text.find_first_of(" \n~"), text.size());
    if (end > best.size()) best = text.substr(0, end);
    text.remove_prefix(end);
  }
  return best;
}

Text::Fit Text::fit(Renderer& renderer, RectF rect) {
  Fit f;
  f.size = fittingSize(renderer, rect);
  TextStyle style;
  style.size = f.size;
  style.weight = weight_;
  style.wrapWidth = wrapped_ ? rect.w : 0;
  f.box = text_.empty() ? Vec2{} : renderer.measureText(text_, style);
  f.overflows = f.box.x > rect.w + 0.5f || f.box.y > rect.h + 0.5f;
  // At size 48 the limit is 28.3, so 29 passes and 28 counts as too small.
  f.tooSmall = !text_.empty() && f.size < std::min(size_, std::max(size_ * kReadableShare, kReadableSize)) - 0.5f;
  return f;
}

void Text::draw(Renderer& renderer, RectF rect, float alpha) {
  Color c = drawColor(alpha);
  if (c.a <= 0 || text_.empty()) return;
  TextStyle style;
  style.size = fittingSize(renderer, rect);
  style.weight = weight_;
  style.color = c;
  style.align = align_;
  style.wrapWidth = wrapped_ ? rect.w : 0;
  drawnSize_ = style.size;
  Vec2 box = renderer.measureText(text_, style);
  // The x is the edge or centre that the alignment refers to, not always the box's left side.
  float x = align_ == TextAlign::Left ? rect.x : align_ == TextAlign::Right ? rect.x + rect.w : rect.x + rect.w * 0.5f;
  float y = rect.y;
  if (valign_ == VerticalAlign::Middle)
    y += (rect.h - box.y) * 0.5f;
  else if (valign_ == VerticalAlign::Bottom)
    y += rect.h - box.y;
  renderer.drawText(text_, Space::Canvas, {x, y}, style);
}

}  // namespace engine
