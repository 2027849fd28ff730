/*
 * Decides per frame which hull pieces need no drawing. Begin must run first: it stores the camera,
 * keeps the covers that can hide something and projects their cut-away texture cells onto a grid
 * of screen tiles. Hides then reads that state for each piece, first testing its vertices against
 * the covers' inner balls, then its screen bounds against the open tiles. All covers share one
 * grid, so an opening in one also stops pieces behind another from being hidden. Doubtful cases
 * end in drawing the piece.
 */
#include "engine/scene/hull_cover.h"

#include <algorithm>
#include <cmath>

#include "engine/paint/paintable_texture.h"
#include "engine/paint/sphere_uv.h"

namespace velmora {

namespace {

// The determinant is the factor by which volume grows, so its cube root is the factor for lengths:
// scaling by 2 gives 8, then 2. The absolute value lets mirrored matrices through. An uneven scale
// yields only the geometric mean of its axes.
float UniformScale(const glm::mat4& m) {
    return std::cbrt(std::abs(glm::determinant(glm::mat3(m))));
}

}  // namespace

float InscribedRadius(const std::vector<glm::vec3>& positions, const std::vector<std::uint32_t>& indices) {
    float nearest = 1e30f;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        // An index past the vertices makes the whole mesh unusable. A radius of 0 is the cautious
        // answer, as no vertex can lie inside such a ball and Hides then hides nothing.
        if (indices[i] >= positions.size() || indices[i + 1] >= positions.size() ||
            indices[i + 2] >= positions.size())
            return 0.0f;
        const glm::vec3 a = positions[indices[i]], b = positions[indices[i + 1]],
                        c = positions[indices[i + 2]];
        const glm::vec3 n = glm::cross(b - a, c - a);
        const float len = glm::length(n);
        if (!(len > 1e-12f)) continue;  // a degenerate triangle covers nothing
        // The distance from the origin to the triangle's plane, 2 for a triangle lying in z = 2.
        // The plane is never farther than the triangle itself, so the result can come out too
        // small but not too large.
        nearest = std::min(nearest, std::abs(glm::dot(n / len, a)));
    }
    return nearest == 1e30f ? 0.0f : nearest;
}

void HullCover::Begin(const std::vector<SkinCover>& covers, const RenderCamera& camera) {
    camera_ = camera;
    active_.clear();
    const ViewportRect& vp = camera.viewport;
    // Leaves no active cover, so Hides returns false before it looks at a tile.
    if (vp.width < 1.0f || vp.height < 1.0f) {
        tilesX_ = tilesY_ = 0;
        return;
    }
    viewProj_ = ViewProjectionMatrix(camera);
    // Rounded up so that a partly filled last tile counts: 100 pixels make 7 tiles of 16.
    tilesX_ = static_cast<int>(std::ceil(vp.width / kTilePixels));
    tilesY_ = static_cast<int>(std::ceil(vp.height / kTilePixels));
    open_.assign(static_cast<std::size_t>(tilesX_) * tilesY_, 0);
    for (const SkinCover& c : covers) {
        if (!c.texture || c.texture->CellsAcross() == 0) continue;
        const float scale = UniformScale(c.skinToWorld);
        const glm::vec3 centre = glm::vec3(c.skinToWorld * glm::vec4(0, 0, 0, 1));
        // From inside the skin, or with the near plane cutting into it, lines of sight need not
        // cross it.
        if (camera.projection == Projection::Perspective &&
            glm::length(camera.position - centre) <= c.radius * scale + camera.nearClip)
            continue;
        // Kept in world units, since each piece comes to Hides with a matrix of its own.
        active_.push_back({centre, c.innerRadius * scale});
        MarkOpenings(c);
    }
}

bool HullCover::Project(glm::vec3 world, glm::vec2& pixel) const {
    const glm::vec4 clip = viewProj_ * glm::vec4(world, 1.0f);
    // A point at or behind the eye has no meaningful pixel, and dividing by its w would mirror it.
    // The negated test refuses NaN as well.
    if (!(clip.w > 1e-6f)) return false;
    const ViewportRect& vp = camera_.viewport;
    // Maps -1..1 to the viewport without clamping: with a width of 800, 0.5 lands 600 pixels from
    // the left edge. Callers clamp the tile numbers instead.
    pixel = {vp.x + (clip.x / clip.w * 0.5f + 0.5f) * vp.width,
             vp.y + (clip.y / clip.w * 0.5f + 0.5f) * vp.height};
    return true;
}

void HullCover::MarkRect(glm::vec2 lo, glm::vec2 hi) {
    const ViewportRect& vp = camera_.viewport;
    // For x from 20 to 30 in a viewport starting at 0, the margin widens the span to 14..36, which
    // is tiles 0 to 2. Clamping leaves an empty range for a rectangle wholly off the screen, so it
    // marks nothing.
    const int x0 = std::max(0, static_cast<int>(std::floor((lo.x - kMarginPixels - vp.x) / kTilePixels)));
    const int y0 = std::max(0, static_cast<int>(std::floor((lo.y - kMarginPixels - vp.y) / kTilePixels)));
    const int x1 =
        std::min(tilesX_ - 1, static_cast<int>(std::floor((hi.x + kMarginPixels - vp.x) / kTilePixels)));
    const int y1 =
        std::min(tilesY_ - 1, static_cast<int>(std::floor((hi.y + kMarginPixels - vp.y) / kTilePixels)));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) open_[static_cast<std::size_t>(y) * tilesX_ + x] = 1;
}

void HullCover::MarkOpenings(const SkinCover& c) {
    if (c.openBelow == 0) return;
    const PaintableTexture& t = *c.texture;
    const int across = t.CellsAcross(), down = t.CellsDown();
    // Cells holding a cut-away texel, grown by one cell (u wraps round the seam, v stops at the poles).
    std::vector<std::uint8_t>& open = cells_;
    // The buffer is shared by all covers, so the marks of the one before have to be wiped here.
    open.assign(static_cast<std::size_t>(across) * down, 0);
    bool any = false;
    for (int cy = 0; cy < down; ++cy)
        for (int cx = 0; cx < across; ++cx) {
            // The comparison is strict: with openBelow at 128, a lowest alpha of 127 opens the
            // cell and 128 does not.
            if (t.CellMinAlpha(cx, cy) >= c.openBelow) continue;
            any = true;
            for (int dy = -1; dy <= 1; ++dy) {
                const int y = cy + dy;
                if (y < 0 || y >= down) continue;
                for (int dx = -1; dx <= 1; ++dx)
                    open[static_cast<std::size_t>(y) * across + (cx + dx + across) % across] = 1;
            }
        }
    if (!any) return;
    const glm::vec3 centre = glm::vec3(c.skinToWorld * glm::vec4(0, 0, 0, 1));
    const float cellU = static_cast<float>(PaintableTexture::kCellSize) / static_cast<float>(t.Width());
    const float cellV = static_cast<float>(PaintableTexture::kCellSize) / static_cast<float>(t.Height());
    for (int cy = 0; cy < down; ++cy)
        for (int cx = 0; cx < across; ++cx) {
            if (!open[static_cast<std::size_t>(cy) * across + cx]) continue;
            const float u0 = static_cast<float>(cx) * cellU, v0 = static_cast<float>(cy) * cellV;
            // A last cell that would run past the texture's edge ends at 1.
            const float u1 = std::min(u0 + cellU, 1.0f), v1 = std::min(v0 + cellV, 1.0f);
            // The cell's corners and middle on the sphere; a cell with none of them facing the camera
            // is on the far side, where an opening shows only the skin's own inside.
            const glm::vec2 uv[5] = {{u0, v0}, {u1, v0}, {u0, v1}, {u1, v1}, {(u0 + u1) / 2, (v0 + v1) / 2}};
            bool facing = false, behind = false;
            glm::vec2 lo(1e30f), hi(-1e30f);
            for (const glm::vec2& p : uv) {
                const glm::vec3 w =
                    glm::vec3(c.skinToWorld * glm::vec4(SphereDir(p.x, p.y) * c.radius, 1.0f));
                // An orthographic camera sees every point along the same direction, so its
                // position plays no part.
                const glm::vec3 toEye =
                    camera_.projection == Projection::Perspective ? camera_.position - w : -camera_.Forward();
                // A little past the rim still counts: between its sample points a cell bulges.
                const glm::vec3 out = w - centre;
                // Compares the cosine between the outward direction and the one to the eye with
                // -0.05, which lets angles up to about 93 degrees pass.
                if (glm::dot(toEye, out) >= -0.05f * glm::length(toEye) * glm::length(out)) facing = true;
                glm::vec2 px;
                if (!Project(w, px)) {
                    behind = true;
                    continue;
                }
                lo = glm::min(lo, px);
                hi = glm::max(hi, px);
            }
            if (!facing) continue;
            // With a sample behind the eye the cell's screen bounds are unknown, so every tile is
            // marked. The huge bounds still fit an int once divided by the tile size. Nothing is
            // left to mark after that.
            if (behind) {
                MarkRect({-1e9f, -1e9f}, {1e9f, 1e9f});
                return;
            }
            MarkRect(lo, hi);
        }
}

bool HullCover::Hides(const std::vector<glm::vec3>& positions, glm::vec3 lo, glm::vec3 hi,
                      const glm::mat4& toWorld) const {
    if (active_.empty() || positions.empty()) return false;
    // Inside a cover's mesh: every vertex nearer its centre than the mesh's flat faces.
    const glm::mat4 toLocal = glm::inverse(toWorld);
    // Moving the ball into the piece's space costs one transform per cover instead of one per
    // vertex. A world radius of 10 under a scale of 2 becomes 5 here.
    const float localScale = 1.0f / UniformScale(toWorld);
    bool inside = false;
    for (const Active& a : active_) {
        const glm::vec3 centre = glm::vec3(toLocal * glm::vec4(a.centre, 1.0f));
        const float r = a.innerRadius * localScale;
        const float r2 = r * r;
        // One ball has to hold all the vertices. As a ball is convex, it then holds the triangles
        // between them too, which would not follow for vertices shared out between two covers.
        bool all = true;
        for (const glm::vec3& p : positions) {
            const glm::vec3 d = p - centre;
            if (glm::dot(d, d) >= r2) {
                all = false;
                break;
            }
        }
        if (all) {
            inside = true;
            break;
        }
    }
    if (!inside) return false;
    // No opening on the screen it covers.
    glm::vec2 plo(1e30f), phi(-1e30f);
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the corner: 5 takes hi.x, lo.y and hi.z.
        const glm::vec3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        glm::vec2 px;
        // A corner behind the eye leaves the screen bounds unknown, so the piece is drawn.
        if (!Project(glm::vec3(toWorld * glm::vec4(corner, 1.0f)), px)) return false;
        plo = glm::min(plo, px);
        phi = glm::max(phi, px);
    }
    const ViewportRect& vp = camera_.viewport;
    // No margin is added, because MarkRect has already grown the openings. A piece wholly off the
    // screen gets an empty range and counts as hidden.
    const int x0 = std::max(0, static_cast<int>(std::floor((plo.x - vp.x) / kTilePixels)));
    const int y0 = std::max(0, static_cast<int>(std::floor((plo.y - vp.y) / kTilePixels)));
    const int x1 = std::min(tilesX_ - 1, static_cast<int>(std::floor((phi.x - vp.x) / kTilePixels)));
    const int y1 = std::min(tilesY_ - 1, static_cast<int>(std::floor((phi.y - vp.y) / kTilePixels)));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (open_[static_cast<std::size_t>(y) * tilesX_ + x]) return false;
    return true;
}

int HullCover::OpenTiles() const {
    return static_cast<int>(std::count(open_.begin(), open_.end(), std::uint8_t{1}));
}

}  // namespace velmora
