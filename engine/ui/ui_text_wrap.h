#pragma once
// Word wrap for UI texts: lines no wider than a width, broken at spaces where they can be (the
// spaces at a break are dropped) and inside a word only when the word alone is wider than a line
// (as many characters as fit, at least one per line). Line breaks already in the text stay.
#include <functional>
#include <string>
#include <string_view>

namespace velmora {

// `width` measures one line. A width of 0 or less leaves the text as it is.
[[nodiscard]] std::string WrapText(std::string_view text, float maxWidth,
                                   const std::function<float(std::string_view)>& width);

}  // namespace velmora
