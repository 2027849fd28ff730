#pragma once
// Widths of text as the renderer lays it out (DejaVu Sans and Sans Bold), for wrapping and fitting
// text without a window: the same font files at the same base size as the text atlas, so a line
// measured here is as wide as it is drawn. A font opens on first use; one that cannot be opened
// measures every text as 0 wide.
#include <memory>
#include <string_view>

#include "engine/render/frame.h"

namespace velmora {

// The font file of a face.
[[nodiscard]] const char* FontPath(TextFont font);

class TextMetrics {
  public:
    TextMetrics();
    ~TextMetrics();
    TextMetrics(const TextMetrics&) = delete;
    TextMetrics& operator=(const TextMetrics&) = delete;

    // The advance of one line of UTF-8 text ('\n' is not expected) at a line height of `size` pixels.
    [[nodiscard]] float Width(std::string_view line, TextFont font, float size);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace velmora
