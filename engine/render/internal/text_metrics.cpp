/*
 * Measures the width of a line of text without rendering any glyphs. Width opens the requested
 * face on first use, adds up cached glyph advances and scales the sum by the font's line height.
 * Faces open at the atlas's base pixel size and scale the same way, so results agree with
 * TextAtlas layout.
 */
#include "engine/render/text_metrics.h"

#include <SDL2/SDL_ttf.h>

#include <unordered_map>

#include "engine/core/utf8.h"
#include "engine/render/internal/text_atlas.h"

namespace velmora {

const char* FontPath(TextFont font) {
    return font == TextFont::Bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                                  : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

struct TextMetrics::Impl {
    struct Face {
        TTF_Font* font = nullptr;
        bool tried = false;
        int lineHeight = 0;
        std::unordered_map<std::uint32_t, int> advances;
    };
    Face faces[2];
    bool ttf = false;

    Face& Open(TextFont which) {
        Face& f = faces[which == TextFont::Bold ? 1 : 0];
        // A failed open is remembered as well, so a missing font file is tried once and not on
        // each measurement.
        if (f.tried) return f;
        f.tried = true;
        if (!ttf) {
            if (TTF_Init() != 0) return f;
            ttf = true;
        }
        f.font = TTF_OpenFont(FontPath(which), TextAtlas::kBasePixelSize);
        if (f.font) f.lineHeight = TTF_FontHeight(f.font);
        return f;
    }
    // Fonts must be closed before TTF_Quit shuts the library down.
    ~Impl() {
        for (Face& f : faces)
            if (f.font) TTF_CloseFont(f.font);
        if (ttf) TTF_Quit();
    }
};

TextMetrics::TextMetrics() : impl_(std::make_unique<Impl>()) {}
// Defaulted here, where Impl is complete, because unique_ptr needs the full type to delete it.
TextMetrics::~TextMetrics() = default;

float TextMetrics::Width(std::string_view line, TextFont font, float size) {
    Impl::Face& f = impl_->Open(font);
    if (!f.font || f.lineHeight <= 0) return 0.0f;
    long long units = 0;
    for (std::uint32_t cp : DecodeUtf8(line)) {
        auto it = f.advances.find(cp);
        if (it == f.advances.end()) {
            int minx, maxx, miny, maxy, advance = 0;
            // A glyph without metrics counts as zero width, and that zero is cached.
            if (TTF_GlyphMetrics32(f.font, cp, &minx, &maxx, &miny, &maxy, &advance) != 0) advance = 0;
            it = f.advances.emplace(cp, advance).first;
        }
        units += it->second;
    }
    // Advances are summed as integers and scaled once: 560 units at line height 56 and size 28
    // give 280 pixels.
    return static_cast<float>(units) * size / static_cast<float>(f.lineHeight);
}

}  // namespace velmora
