#pragma once
// A UTF-8 text in its element's rect (DejaVu Sans through the renderer). With a term set,
// the text is the term's translation, taken again whenever the language changes; setText
// replaces it with a literal text. With shrinkToFit the size is the largest from minSize
// to size at which the text fits the rect (measured when drawn; headless runs keep size).

#include <string>
#include <string_view>

#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"

namespace engine {

class ParameterSource;

class Text final : public Graphic {
 public:
  enum class VerticalAlign { Top, Middle, Bottom };

  Text() { setRaycastTarget(false); }
  explicit Text(std::string text, float size = 48) : text_(std::move(text)), size_(size) { setRaycastTarget(false); }

  const std::string& text() const { return text_; }
  // A literal text; clears the term.
  void setText(std::string text);
  const std::string& term() const { return term_; }
  // Shows the term's translation now and after every language change. Without a
  // localization service the term itself is shown.
  void setTerm(std::string term, const ParameterSource* params = nullptr);

  float size() const { return size_; }
  void setSize(float s) { size_ = s > 0 ? s : 1; }
  bool shrinkToFit() const { return shrink_; }
  void setShrinkToFit(bool on, float minSize = 16) {
    shrink_ = on;
    minSize_ = minSize > 0 ? minSize : 1;
  }
  TextAlign align() const { return align_; }
  void setAlign(TextAlign a) { align_ = a; }
  VerticalAlign verticalAlign() const { return valign_; }
  void setVerticalAlign(VerticalAlign v) { valign_ = v; }
  bool wrap() const { return wrap_; }
  void setWrap(bool on) { wrap_ = on; }
  // With wrap and shrinkToFit: one line, shrunk, while it stays readable (a button's word);
  // two or more lines only past that.
  void setOneLineFirst(bool on) { oneLineFirst_ = on; }
  FontWeight weight() const { return weight_; }
  void setWeight(FontWeight w) { weight_ = w; }
  // The size used by the last draw.
  float drawnSize() const { return drawnSize_; }

  // How the text sits in `rect` as it would be drawn: the size it takes (shrunk to fit when
  // it may), the box it then fills, and whether that is a fault: the box runs past the
  // rect, or the text had to shrink below kReadableShare of its size (or kReadableSize).
  struct Fit {
    float size = 0;
    Vec2 box;
    bool overflows = false;
    bool tooSmall = false;
    bool ok() const { return !overflows && !tooSmall; }
  };
  static constexpr float kReadableShare = 0.6f;
  static constexpr float kReadableSize = 24;
  Fit fit(Renderer& renderer, RectF rect);

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  void draw(Renderer& renderer, RectF rect, float alpha) override;

 private:
  void translate();
  void listen(bool on);
  float fittingSize(Renderer& renderer, RectF rect);
  // The longest run of bytes between spaces and line breaks (a word, by its bytes); the
  // pseudo-language's padding of tildes is not a word.
  std::string_view longestWord() const;

  std::string text_;
  std::string term_;
  const ParameterSource* params_ = nullptr;
  float size_ = 48;
  float minSize_ = 16;
  bool shrink_ = false;
  TextAlign align_ = TextAlign::Center;
  VerticalAlign valign_ = VerticalAlign::Middle;
  bool wrap_ = true;
  bool oneLineFirst_ = false;
  bool wrapped_ = true;  // whether the fitted size was found with lines wrapped
  FontWeight weight_ = FontWeight::Regular;
  float drawnSize_ = 0;
  int listener_ = 0;
  // Shrink-to-fit is measured again only when the text or the box changed.
  std::string fittedText_;
  Vec2 fittedBox_;
  float fittedSize_ = 0;
};

}  // namespace engine
