/*
 * Keeps a painted image, its original and three records of change in step. Painters write through
 * MutableRow and then call MarkChanged, which clips the rectangle, widens the touched bounds,
 * queues an upload and refreshes the alpha cells. Clear follows the same path after copying the
 * original back over the touched bounds. Taking the dirty rectangles empties the upload queue
 * alone, so a later Clear still knows what to restore. A write that is not reported escapes all of
 * this.
 */
#include "engine/paint/paintable_texture.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

// The loader stays private to this file, so no other part of the game sees stb or clashes with
// another copy of it.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_FAILURE_USERMSG
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace velmora {

PaintableTexture::PaintableTexture(int width, int height, std::vector<std::uint8_t> rgba)
    : width_(width), height_(height), pixels_(std::move(rgba)) {
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument("PaintableTexture: size " + std::to_string(width) + "x" +
                                    std::to_string(height) + " is not positive");
    }
    const std::size_t expected = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    if (pixels_.size() != expected) {
        throw std::invalid_argument("PaintableTexture: " + std::to_string(pixels_.size()) + " bytes for " +
                                    std::to_string(width) + "x" + std::to_string(height) +
                                    " RGBA, expected " + std::to_string(expected));
    }
    // Copied only after the size checks, so the original has the same layout as the working pixels
    // and one offset serves both.
    original_ = std::make_shared<const std::vector<std::uint8_t>>(pixels_);
    // Rounds up so a partial cell at the edge counts: a width of 20 gives 3 cells, the last 4
    // texels wide.
    cellsAcross_ = (width + kCellSize - 1) / kCellSize;
    cellsDown_ = (height + kCellSize - 1) / kCellSize;
    cellMinAlpha_.assign(static_cast<std::size_t>(cellsAcross_) * cellsDown_, 255);
    UpdateCells({0, 0, width, height});
}

// Rescans whole cells rather than just the rectangle, because the lowest alpha may lie outside it
// and may rise again after Clear. The rectangle must be non-empty and inside the image, since its
// corners index the cell table unchecked. Columns 6 to 9, for example, refresh cells 0 and 1.
void PaintableTexture::UpdateCells(TexelRect rect) {
    ++revision_;
    const int cx0 = rect.x / kCellSize, cy0 = rect.y / kCellSize;
    const int cx1 = (rect.Right() - 1) / kCellSize, cy1 = (rect.Bottom() - 1) / kCellSize;
    for (int cy = cy0; cy <= cy1; ++cy) {
        const int y1 = std::min((cy + 1) * kCellSize, height_);
        for (int cx = cx0; cx <= cx1; ++cx) {
            const int x0 = cx * kCellSize, x1 = std::min(x0 + kCellSize, width_);
            std::uint8_t low = 255;
            for (int y = cy * kCellSize; y < y1; ++y) {
                const std::uint8_t* p = pixels_.data() + (static_cast<std::size_t>(y) * width_ + x0) * 4 + 3;
                for (int x = x0; x < x1; ++x, p += 4) low = std::min(low, *p);
            }
            cellMinAlpha_[static_cast<std::size_t>(cy) * cellsAcross_ + cx] = low;
        }
    }
}

PaintableTexture PaintableTexture::Load(const std::string& path) {
    int w = 0, h = 0, channels = 0;
    // The final 4 asks stb for RGBA whatever the file holds, so the size computed below uses 4
    // bytes a texel and not the reported channel count.
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (data == nullptr) {
        throw std::runtime_error(path + ": cannot read PNG (" + stbi_failure_reason() + ")");
    }
    std::vector<std::uint8_t> rgba(data, data + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(data);
    return PaintableTexture(w, h, std::move(rgba));
}

// The coordinates are not checked; the caller keeps them inside the image.
glm::u8vec4 PaintableTexture::Pixel(int x, int y) const {
    const std::uint8_t* p = pixels_.data() + (static_cast<std::size_t>(y) * width_ + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

glm::u8vec4 PaintableTexture::OriginalPixel(int x, int y) const {
    const std::uint8_t* p = original_->data() + (static_cast<std::size_t>(y) * width_ + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

void PaintableTexture::Clear() {
    // With nothing painted, the revision and the dirty list stay as they are.
    if (touched_.Empty()) return;
    const std::size_t rowBytes = static_cast<std::size_t>(touched_.width) * 4;
    for (int y = touched_.y; y < touched_.Bottom(); ++y) {
        const std::size_t offset = (static_cast<std::size_t>(y) * width_ + touched_.x) * 4;
        std::copy_n(original_->data() + offset, rowBytes, pixels_.data() + offset);
    }
    // The touched bounds are reset last because both calls still need them, and the cells must be
    // read after the pixels are restored.
    AddDirty(touched_);
    UpdateCells(touched_);
    touched_ = {};
}

std::vector<TexelRect> PaintableTexture::TakeDirtyRects() {
    std::vector<TexelRect> out;
    out.swap(dirty_);
    return out;
}

void PaintableTexture::MarkChanged(TexelRect rect) {
    // Keep the rectangle inside the image whatever the painter computed.
    const int x0 = std::max(rect.x, 0);
    const int y0 = std::max(rect.y, 0);
    const int x1 = std::min(rect.Right(), width_);
    const int y1 = std::min(rect.Bottom(), height_);
    // A rectangle wholly outside the image, or an empty one, leaves the revision alone.
    if (x1 <= x0 || y1 <= y0) return;
    const TexelRect clipped{x0, y0, x1 - x0, y1 - y0};
    touched_ = Union(touched_, clipped);
    AddDirty(clipped);
    UpdateCells(clipped);
}

// Keeps the list free of touching rectangles and at most kMaxDirtyRects long.
void PaintableTexture::AddDirty(TexelRect rect) {
    // Swallow every rectangle the new one touches, repeating because the union may reach further.
    bool merged = true;
    while (merged) {
        merged = false;
        for (std::size_t i = 0; i < dirty_.size(); ++i) {
            if (dirty_[i].Touches(rect)) {
                rect = Union(rect, dirty_[i]);
                dirty_.erase(dirty_.begin() + static_cast<std::ptrdiff_t>(i));
                merged = true;
                // The erase shifted the entries and the rectangle grew, so the scan starts again
                // from the first. Each restart has removed an entry, so the loop ends.
                break;
            }
        }
    }
    dirty_.push_back(rect);
    while (dirty_.size() > static_cast<std::size_t>(kMaxDirtyRects)) {
        // Merge the pair whose union adds the least area, then fold in anything it now touches.
        std::size_t bestA = 0, bestB = 1;
        long long bestCost = std::numeric_limits<long long>::max();
        for (std::size_t a = 0; a < dirty_.size(); ++a) {
            for (std::size_t b = a + 1; b < dirty_.size(); ++b) {
                // The cost is the unchanged area the merge would upload: two 10x10 rectangles side
                // by side with a gap of 10 join into 30x10, which wastes 100 texels.
                const long long cost =
                    Union(dirty_[a], dirty_[b]).Area() - dirty_[a].Area() - dirty_[b].Area();
                if (cost < bestCost) {
                    bestCost = cost;
                    bestA = a;
                    bestB = b;
                }
            }
        }
        const TexelRect joined = Union(dirty_[bestA], dirty_[bestB]);
        // The higher index goes first; erasing bestA before it would shift bestB by one.
        dirty_.erase(dirty_.begin() + static_cast<std::ptrdiff_t>(bestB));
        dirty_.erase(dirty_.begin() + static_cast<std::ptrdiff_t>(bestA));
        // Nine entries less the joined two leave seven, so the nested call ends with eight at most
        // and does not merge by cost again.
        AddDirty(joined);
    }
}

}  // namespace velmora
