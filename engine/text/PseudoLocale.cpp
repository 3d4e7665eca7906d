#include "engine/text/PseudoLocale.h"

#include <array>

namespace engine {

namespace {

// Accented look-alikes from Latin-1 and Latin Extended, all present in the shipped font.
constexpr std::array<const char*, 26> kLower{"á", "ƀ", "ç", "ď", "é", "ƒ", "ĝ", "ĥ", "í", "ĵ", "ķ", "ĺ", "ṁ",
                                             "ñ", "ó", "þ", "ǫ", "ŕ", "š", "ţ", "ú", "ṽ", "ŵ", "ẋ", "ý", "ž"};
constexpr std::array<const char*, 26> kUpper{"Á", "Ɓ", "Ç", "Ď", "É", "Ƒ", "Ĝ", "Ĥ", "Í", "Ĵ", "Ķ", "Ĺ", "Ṁ",
                                             "Ñ", "Ó", "Þ", "Ǫ", "Ŕ", "Š", "Ţ", "Ú", "Ṽ", "Ŵ", "Ẋ", "Ý", "Ž"};

// Length of a token at the start of `rest` that must survive untouched, or 0.
size_t protectedToken(std::string_view rest) {
  if (rest.starts_with("<#>")) return 3;
  if (rest.starts_with("{[")) {
    size_t end = rest.find("]}", 2);
    if (end != std::string_view::npos) return end + 2;
  }
  return 0;
}

}  // namespace

size_t utf8Length(std::string_view text) {
  size_t n = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

std::string pseudoLocalize(std::string_view text) {
  if (text.empty()) return {};
  std::string out = "[";
  for (size_t i = 0; i < text.size();) {
    if (size_t token = protectedToken(text.substr(i))) {
      out.append(text.substr(i, token));
      i += token;
      continue;
    }
    char c = text[i++];
    if (c >= 'a' && c <= 'z')
      out += kLower[c - 'a'];
    else if (c >= 'A' && c <= 'Z')
      out += kUpper[c - 'A'];
    else
      out += c;
  }
  // "[", " " and "]" count towards the 30%; at least one "~" so the end is always visible.
  size_t n = utf8Length(text);
  size_t extra = (n * 3 + 9) / 10;
  size_t tildes = extra > 4 ? extra - 3 : 1;
  out += ' ';
  out.append(tildes, '~');
  out += ']';
  return out;
}

}  // namespace engine
