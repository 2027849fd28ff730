/*
 * Turns strings into textured quads, rasterising each code point the first time it is needed and
 * packing it into one square RGBA image. Layout splits the text into lines, measures each one for
 * alignment and then places its glyphs; both passes go through GetGlyph, which fills the cache and
 * the pixels on demand. A newly packed glyph sets the dirty flag, so the pixels should be uploaded
 * after layout and before the quads are drawn.
 */
#include "engine/render/internal/text_atlas.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <cstring>

namespace velmora {

namespace {

// The header holds the font as void* so that it needs no SDL_ttf include; this casts it back.
TTF_Font* Font(void* f) {
    return static_cast<TTF_Font*>(f);
}

// Decodes UTF-8 into lines of code points; a malformed byte becomes U+FFFD instead of stopping.
std::vector<std::vector<std::uint32_t>> DecodeLines(const std::string& s) {
    // Starts with one line, so an empty string gives one empty line and "a\n\nb" gives three.
    std::vector<std::vector<std::uint32_t>> lines(1);
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // Stays in place for a stray continuation byte, an impossible lead byte or a sequence cut
        // off by the end of the string; one byte is then consumed, so the loop always advances.
        std::uint32_t cp = 0xFFFD;
        int len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c >> 5) == 0x6 && i + 1 < s.size()) {
            // Bytes C3 A9 give (3 << 6) | 0x29 = 233, which is U+00E9.
            cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu);
            len = 2;
        } else if ((c >> 4) == 0xE && i + 2 < s.size()) {
            cp = ((c & 0x0Fu) << 12) | ((static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 6) |
                 (static_cast<unsigned char>(s[i + 2]) & 0x3Fu);
            len = 3;
        } else if ((c >> 3) == 0x1E && i + 3 < s.size()) {
            cp = ((c & 0x07u) << 18) | ((static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 12) |
                 ((static_cast<unsigned char>(s[i + 2]) & 0x3Fu) << 6) |
                 (static_cast<unsigned char>(s[i + 3]) & 0x3Fu);
            len = 4;
        }
        i += len;
        if (cp == '\n')
            lines.emplace_back();
        else
            lines.back().push_back(cp);
    }
    return lines;
}

}  // namespace

// On failure font_ stays null and error_ holds the reason. SDL_ttf counts its initialisations, so
// a failed open gives back its own TTF_Init here and the destructor does so only when a font was
// opened.
TextAtlas::TextAtlas(const std::string& fontPath) {
    if (TTF_Init() != 0) {
        error_ = std::string("SDL_ttf: ") + TTF_GetError();
        return;
    }
    font_ = TTF_OpenFont(fontPath.c_str(), kBasePixelSize);
    if (!font_) {
        error_ = fontPath + ": " + TTF_GetError();
        TTF_Quit();
        return;
    }
    ascent_ = TTF_FontAscent(Font(font_));
    lineHeight_ = TTF_FontHeight(Font(font_));
    pixels_.assign(static_cast<std::size_t>(kAtlasSize) * kAtlasSize * 4, 0);
    // The pen starts one texel in, so bilinear sampling never reaches across the atlas edge.
    dirty_ = true;
}

TextAtlas::~TextAtlas() {
    if (font_) {
        TTF_CloseFont(Font(font_));
        TTF_Quit();
    }
}

// Returns the cached glyph or makes it. Failures are cached too, with valid left false, so a
// missing glyph is not rendered again on each call. The reference survives later insertions,
// because unordered_map does not move its elements when it rehashes.
const TextAtlas::Glyph& TextAtlas::GetGlyph(std::uint32_t cp) {
    if (auto it = glyphs_.find(cp); it != glyphs_.end()) return it->second;
    Glyph g;
    int minx, maxx, miny, maxy, advance;
    if (TTF_GlyphMetrics32(Font(font_), cp, &minx, &maxx, &miny, &maxy, &advance) == 0) {
        g.advance = advance;
        SDL_Color white{255, 255, 255, 255};
        // A space needs only its advance, so it takes no room in the atlas.
        SDL_Surface* s = (cp == ' ') ? nullptr : TTF_RenderGlyph32_Blended(Font(font_), cp, white);
        if (s) {
            SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);  // bytes R,G,B,A
            SDL_FreeSurface(s);
            if (rgba && rgba->w > 0 && rgba->h > 0 && rgba->w < kAtlasSize - 2 && rgba->h < kAtlasSize - 2) {
                // Glyphs are packed left to right on shelves, with one texel between neighbours.
                // At penX_ 1000 a glyph 30 wide would need 1031 of 1024 texels, so it starts a new
                // shelf below the tallest glyph of the current one.
                if (penX_ + rgba->w + 1 > kAtlasSize) {
                    penX_ = 1;
                    penY_ += shelfHeight_ + 1;
                    shelfHeight_ = 0;
                }
                // When no shelf fits any more, the glyph keeps its advance but stays invalid: the
                // text keeps its spacing and the glyph gets no quad.
                if (penY_ + rgba->h + 1 <= kAtlasSize) {
                    g.x = penX_;
                    g.y = penY_;
                    g.w = rgba->w;
                    g.h = rgba->h;
                    g.valid = true;
                    SDL_LockSurface(rgba);
                    for (int row = 0; row < rgba->h; ++row) {
                        // Surface rows are pitch bytes apart, which may be more than w * 4, while
                        // atlas rows are exactly kAtlasSize * 4 bytes.
                        const auto* src = static_cast<const std::uint8_t*>(rgba->pixels) + row * rgba->pitch;
                        std::uint8_t* dst =
                            pixels_.data() + (static_cast<std::size_t>(g.y + row) * kAtlasSize + g.x) * 4;
                        for (int x = 0; x < rgba->w; ++x) {
                            dst[x * 4 + 0] = dst[x * 4 + 1] = dst[x * 4 + 2] = 255;
                            dst[x * 4 + 3] = src[x * 4 + 3];
                        }
                    }
                    SDL_UnlockSurface(rgba);
                    penX_ += g.w + 1;
                    shelfHeight_ = std::max(shelfHeight_, g.h);
                    dirty_ = true;
                }
            }
            if (rgba) SDL_FreeSurface(rgba);
        }
    }
    return glyphs_.emplace(cp, g).first->second;
}

// Sums the same advances that Layout steps by, in unscaled font pixels, so aligned lines match
// what is drawn.
float TextAtlas::LineWidth(const std::vector<std::uint32_t>& line) {
    float w = 0;
    for (std::uint32_t cp : line) w += static_cast<float>(GetGlyph(cp).advance);
    return w;
}

void TextAtlas::Layout(const TextItem& text, std::vector<GlyphQuad>& out) {
    if (!font_ || lineHeight_ <= 0) return;
    // The size is the full line height in pixels: with a font line height of 56, size 28 gives
    // scale 0.5.
    const float scale = text.size / static_cast<float>(lineHeight_);
    const auto lines = DecodeLines(text.text);
    float baseline = text.position.y;
    for (const auto& line : lines) {
        float x = text.position.x;
        const float width = LineWidth(line) * scale;
        if (text.align == TextAlign::Center) x -= width * 0.5f;
        if (text.align == TextAlign::Right) x -= width;
        for (std::uint32_t cp : line) {
            const Glyph& g = GetGlyph(cp);
            if (g.valid) {
                // The glyph image spans the font's full height with the baseline at the ascent.
                GlyphQuad q;
                const float top = baseline + static_cast<float>(ascent_) * scale;
                q.min = {x, top - static_cast<float>(g.h) * scale};
                q.max = {x + static_cast<float>(g.w) * scale, top};
                const float inv = 1.0f / static_cast<float>(kAtlasSize);
                // Screen y grows upwards but atlas rows run downwards, so the quad's bottom edge
                // takes the glyph's last row.
                q.uvMin = {static_cast<float>(g.x) * inv, static_cast<float>(g.y + g.h) * inv};
                q.uvMax = {static_cast<float>(g.x + g.w) * inv, static_cast<float>(g.y) * inv};
                out.push_back(q);
            }
            x += static_cast<float>(g.advance) * scale;
        }
        // Lines are exactly text.size apart, since lineHeight_ * scale equals it.
        baseline -= text.size;
    }
}

}  // namespace velmora
