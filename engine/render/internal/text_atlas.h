#pragma once
// Glyphs of one font rendered once into an RGBA atlas (white, coverage in alpha) and laid out into
// screen-space quads. The font library stays inside text_atlas.cpp.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/frame.h"

namespace velmora {

struct GlyphQuad {
    glm::vec2 min{0.0f}, max{0.0f};  // pixels, bottom-left origin
    glm::vec2 uvMin{0.0f}, uvMax{0.0f};
};

class TextAtlas {
  public:
    static constexpr int kAtlasSize = 1024;
    static constexpr int kBasePixelSize = 48;

    // An atlas that cannot open the font lays out nothing; Error() says why.
    explicit TextAtlas(const std::string& fontPath);
    ~TextAtlas();
    TextAtlas(const TextAtlas&) = delete;
    TextAtlas& operator=(const TextAtlas&) = delete;

    [[nodiscard]] bool Ok() const { return font_ != nullptr; }
    [[nodiscard]] const std::string& Error() const { return error_; }

    // Quads for the text, adding any glyph not yet in the atlas.
    void Layout(const TextItem& text, std::vector<GlyphQuad>& out);

    // Atlas pixels, top row first, and whether glyphs were added since the last MarkUploaded.
    [[nodiscard]] const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
    [[nodiscard]] bool Dirty() const { return dirty_; }
    void MarkUploaded() { dirty_ = false; }

  private:
    struct Glyph {
        int x = 0, y = 0, w = 0, h = 0;  // atlas cell, top-left origin
        int advance = 0;
        bool valid = false;
    };
    const Glyph& GetGlyph(std::uint32_t codepoint);
    [[nodiscard]] float LineWidth(const std::vector<std::uint32_t>& line);

    void* font_ = nullptr;  // TTF_Font
    std::string error_;
    int ascent_ = 0;
    int lineHeight_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::unordered_map<std::uint32_t, Glyph> glyphs_;
    int penX_ = 1, penY_ = 1, shelfHeight_ = 0;
    bool dirty_ = false;
};

}  // namespace velmora
