#pragma once
// The pseudo-language "xx": English texts with every letter accented and about 30% more
// characters inside brackets ("Retry" -> "[Ŕéţŕý ~]"). It shows at a glance which texts
// on screen are not translated (no brackets), which are cut off (no closing bracket) and
// which fonts lack accented glyphs. "<#>" and "{[NAME]}" are kept as they are, so numbers
// and parameters still fill in.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

std::string pseudoLocalize(std::string_view text);

// Code points of a UTF-8 text (bytes that do not start a sequence are not counted).
size_t utf8Length(std::string_view text);

}  // namespace engine
