#pragma once
// An axis-aligned rectangle of texels: columns [x, x + width), rows [y, y + height).
#include <algorithm>

namespace velmora {

struct TexelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    [[nodiscard]] bool Empty() const { return width <= 0 || height <= 0; }
    [[nodiscard]] int Right() const { return x + width; }
    [[nodiscard]] int Bottom() const { return y + height; }
    [[nodiscard]] long long Area() const { return Empty() ? 0 : static_cast<long long>(width) * height; }
    [[nodiscard]] bool Contains(int px, int py) const {
        return px >= x && px < Right() && py >= y && py < Bottom();
    }
    // True when the two rectangles share a texel or an edge, so their union wastes nothing between them.
    [[nodiscard]] bool Touches(const TexelRect& o) const {
        return !Empty() && !o.Empty() && x <= o.Right() && o.x <= Right() && y <= o.Bottom() &&
               o.y <= Bottom();
    }
    bool operator==(const TexelRect&) const = default;
};

[[nodiscard]] inline TexelRect Union(const TexelRect& a, const TexelRect& b) {
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    const int x0 = std::min(a.x, b.x);
    const int y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.Right(), b.Right());
    const int y1 = std::max(a.Bottom(), b.Bottom());
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace velmora
