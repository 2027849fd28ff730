#pragma once
// A CPU-side RGBA8 image that weapons paint into, with the untouched original kept beside it so the
// planet surface can be restored, and the sub-rectangles changed since the last upload so the
// renderer only re-sends what a mark touched.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/paint/texel_rect.h"

namespace velmora {

class PaintableTexture {
  public:
    // More separate rectangles than this are merged (the cheapest merges first): an upload of a few
    // slightly larger rectangles beats many tiny calls.
    static constexpr int kMaxDirtyRects = 8;

    PaintableTexture() = default;
    // Takes rows top to bottom, 4 bytes a texel. Throws std::invalid_argument when the size is not
    // positive or the pixel count does not match.
    PaintableTexture(int width, int height, std::vector<std::uint8_t> rgba);
    // Reads a PNG (any channel count, expanded to RGBA). Throws std::runtime_error naming the file.
    [[nodiscard]] static PaintableTexture Load(const std::string& path);

    [[nodiscard]] int Width() const { return width_; }
    [[nodiscard]] int Height() const { return height_; }
    [[nodiscard]] std::span<const std::uint8_t> Pixels() const { return pixels_; }
    [[nodiscard]] glm::u8vec4 Pixel(int x, int y) const;
    [[nodiscard]] glm::u8vec4 OriginalPixel(int x, int y) const;
    // True when nothing has been painted since creation or the last Clear.
    [[nodiscard]] bool IsUntouched() const { return touched_.Empty(); }

    // Back to the untouched original. Only the painted region is copied back and reported dirty.
    void Clear();

    // Rectangles changed since the last TakeDirtyRects, disjoint and non-touching.
    [[nodiscard]] const std::vector<TexelRect>& DirtyRects() const { return dirty_; }
    [[nodiscard]] std::vector<TexelRect> TakeDirtyRects();

    // The lowest alpha in each square of kCellSize x kCellSize texels, cells row by row from the top
    // left, kept up to date by MarkChanged and Clear: where a surface is cut open can be found
    // without reading every texel. Revision() grows with every change.
    static constexpr int kCellSize = 8;
    [[nodiscard]] int CellsAcross() const { return cellsAcross_; }
    [[nodiscard]] int CellsDown() const { return cellsDown_; }
    [[nodiscard]] std::uint8_t CellMinAlpha(int cx, int cy) const {
        return cellMinAlpha_[static_cast<std::size_t>(cy) * cellsAcross_ + cx];
    }
    [[nodiscard]] std::uint64_t Revision() const { return revision_; }

    // For painters: row y of the image (width * 4 bytes) to change in place, then report what changed.
    [[nodiscard]] std::uint8_t* MutableRow(int y) {
        return pixels_.data() + static_cast<std::size_t>(y) * width_ * 4;
    }
    void MarkChanged(TexelRect rect);

  private:
    void AddDirty(TexelRect rect);
    void UpdateCells(TexelRect rect);

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
    // Shared by copies: the original never changes.
    std::shared_ptr<const std::vector<std::uint8_t>> original_;
    std::vector<TexelRect> dirty_;
    TexelRect touched_;  // bounds of every change since the last Clear
    int cellsAcross_ = 0;
    int cellsDown_ = 0;
    std::vector<std::uint8_t> cellMinAlpha_;
    std::uint64_t revision_ = 0;
};

}  // namespace velmora
