/*
 * Finds which texels of a sphere's texture lie within a mark and burns them. MarkBounds narrows
 * the image to one or two rectangles, and PaintSphereMark walks these in groups of four texels,
 * measuring the 3D distance from each texel's point on the sphere to the hit. Round marks can take
 * a vector path that must give the same values as the scalar one. The brush then gets a distance
 * from 0 at the centre to 1 at the edge, plus a grain value, and the changed area is reported to
 * the texture once per rectangle.
 */
#include "engine/paint/sphere_mark.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/paint/decal_shape.h"
#include "engine/paint/paintable_texture.h"
#include "engine/paint/sphere_uv.h"

namespace velmora {
namespace {

// atan2 to about 1e-5 rad: plenty for picking a decal's reach, far cheaper than the library call.
float FastAtan2(float y, float x) {
    const float ax = std::fabs(x), ay = std::fabs(y);
    const float hi = std::max(ax, ay);
    // Both inputs are zero, so there is no direction; returning here avoids dividing zero by zero.
    if (hi == 0.0f) return 0.0f;
    const float a = std::min(ax, ay) / hi;
    const float s = a * a;
    // The polynomial covers slopes from 0 to 1, that is up to 45 degrees, and the lines below
    // unfold the other octants. For y = 1 and x = -1 it gives about 0.785, which becomes about
    // 2.356.
    float r = ((-0.0464964749f * s + 0.15931422f) * s - 0.327622764f) * s * a + a;
    if (ay > ax) r = 1.57079637f - r;
    if (x < 0.0f) r = 3.14159274f - r;
    return y < 0.0f ? -r : r;
}

// Per-texel grain, fixed to the texel so a repeated mark does not flicker.
float Grain(int x, int y) {
    // RoundLanes repeats this hash with the same constants and shifts. A change here must be made
    // there too, or the grain would differ between the grouped texels and the last few of a row.
    std::uint32_t h =
        static_cast<std::uint32_t>(x) * 0x8DA6B343u ^ static_cast<std::uint32_t>(y) * 0xD8163841u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return static_cast<float>(h >> 8) / 16777216.0f;
}

#if defined(__SSE2__)
constexpr bool kFourAtOnce = true;

// a * b for each 32-bit lane, wrapping, as SSE2 has no such multiply.
__m128i MulLo32(__m128i a, __m128i b) {
    // The multiply takes lanes 0 and 2 and yields 64-bit products, so lanes 1 and 3 are shifted
    // down for a second one. The shuffles keep the low half of each product and the unpack
    // restores lane order.
    const __m128i even = _mm_mul_epu32(a, b);
    const __m128i odd = _mm_mul_epu32(_mm_srli_epi64(a, 32), _mm_srli_epi64(b, 32));
    return _mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)),
                              _mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0)));
}

// Four texels of a row of a round mark, from column x on: each one's distance t and grain as the
// one-texel code works them out (the same operations in the same order), and as bits the texels
// inside the mark.
unsigned RoundLanes(float st, float ct, const float* colSin, const float* colCos, glm::vec3 centre, float r2,
                    float invR, int x, int y, float* t, float* grain) {
    // Reads four floats from each column table, so the caller must have a full group left.
    const __m128 ox = _mm_sub_ps(_mm_mul_ps(_mm_set1_ps(st), _mm_loadu_ps(colSin)), _mm_set1_ps(centre.x));
    const float oy = ct - centre.y;
    const __m128 oz = _mm_sub_ps(_mm_mul_ps(_mm_set1_ps(st), _mm_loadu_ps(colCos)), _mm_set1_ps(centre.z));
    const __m128 d2 = _mm_add_ps(_mm_add_ps(_mm_mul_ps(ox, ox), _mm_set1_ps(oy * oy)), _mm_mul_ps(oz, oz));
    const auto inside = static_cast<unsigned>(_mm_movemask_ps(_mm_cmplt_ps(d2, _mm_set1_ps(r2))));
    // Leaves t and grain unwritten when no texel is inside. Otherwise all four lanes are filled,
    // outside ones included, so the returned bits decide which to use.
    if (!inside) return 0;
    _mm_storeu_ps(t, _mm_mul_ps(_mm_sqrt_ps(d2), _mm_set1_ps(invR)));
    const __m128i xs = _mm_add_epi32(_mm_set1_epi32(x), _mm_setr_epi32(0, 1, 2, 3));
    __m128i h = _mm_xor_si128(MulLo32(xs, _mm_set1_epi32(static_cast<int>(0x8DA6B343u))),
                              _mm_set1_epi32(static_cast<int>(static_cast<std::uint32_t>(y) * 0xD8163841u)));
    h = _mm_xor_si128(h, _mm_srli_epi32(h, 15));
    h = MulLo32(h, _mm_set1_epi32(0x2C1B3C6D));
    h = _mm_xor_si128(h, _mm_srli_epi32(h, 12));
    // h >> 8 fits in 24 bits, so the signed conversion is exact.
    _mm_storeu_ps(grain, _mm_div_ps(_mm_cvtepi32_ps(_mm_srli_epi32(h, 8)), _mm_set1_ps(16777216.0f)));
    return inside;
}
#else
constexpr bool kFourAtOnce = false;
// Lets the shared call compile without SSE2; the caller tests kFourAtOnce first and takes the
// scalar path.
unsigned RoundLanes(float, float, const float*, const float*, glm::vec3, float, float, int, int, float*,
                    float*) {
    return 0;
}
#endif

MarkSpans Full(int width, int height) {
    MarkSpans s;
    s.rects[0] = {0, 0, width, height};
    s.count = 1;
    return s;
}

}  // namespace

// Returns a slightly generous area: each texel still has to be tested for distance.
MarkSpans MarkBounds(int width, int height, float sphereRadius, glm::vec3 centre, float radius) {
    const float R = sphereRadius;
    if (width <= 0 || height <= 0 || !(R > 0.0f) || !(radius > 0.0f)) return {};
    const float L = glm::length(centre);
    if (!std::isfinite(L)) return {};
    // A hit at the sphere's centre has no direction, and every surface point is about R away from
    // it, so the mark covers all or nothing.
    if (L < 1e-6f * R) return R < radius ? Full(width, height) : MarkSpans{};

    // Sphere points within the radius form a cap around the hit's direction: |R d - c| < r holds
    // exactly when the angle to the hit's direction is below acos(cosMax).
    const float cosMax = (R * R + L * L - radius * radius) / (2.0f * R * L);
    // At 1 or more the surface is out of reach, as with R = 1, L = 3 and radius 1, which gives
    // 1.5. At -1 or less the mark encloses the sphere. In between, R = L = radius = 1 gives 0.5, a
    // cap of 60 degrees.
    if (cosMax >= 1.0f) return {};
    if (cosMax <= -1.0f) return Full(width, height);
    const float capAngle = std::acos(cosMax);

    const glm::vec3 n = centre / L;
    // Angle down from +y, which is row 0. The clamp guards acos against a component that rounding
    // has pushed past 1.
    const float polar = std::acos(std::clamp(n.y, -1.0f, 1.0f));
    const float fh = static_cast<float>(height), fw = static_cast<float>(width);
    // One texel of margin on each side absorbs rounding; the per-texel test is exact.
    const int y0 =
        std::clamp(static_cast<int>(std::floor((polar - capAngle) / kSpherePi * fh)) - 1, 0, height);
    const int y1 =
        std::clamp(static_cast<int>(std::ceil((polar + capAngle) / kSpherePi * fh)) + 1, 0, height);
    if (y1 <= y0) return {};

    MarkSpans spans;
    // Around a pole the cap meets every longitude, and the asin formula below would not hold.
    const bool coversPole = polar - capAngle <= 0.0f || polar + capAngle >= kSpherePi;
    if (coversPole) {
        spans.rects[0] = {0, y0, width, y1 - y0};
        spans.count = 1;
        return spans;
    }
    // Widest longitude reached by a cap that keeps clear of both poles.
    const float halfSpan = std::asin(std::min(1.0f, std::sin(capAngle) / std::sin(polar)));
    // The middle column faces +z, and u grows towards +x.
    const float uc = 0.5f + std::atan2(n.x, n.z) / kSphereTwoPi;
    const int x0 = static_cast<int>(std::floor((uc - halfSpan / kSphereTwoPi) * fw)) - 1;
    const int x1 = static_cast<int>(std::ceil((uc + halfSpan / kSphereTwoPi) * fw)) + 1;
    // Tested before the seam cases, since splitting a span this wide would make the two rectangles
    // overlap and burn some texels twice.
    if (x1 - x0 >= width) {
        spans.rects[0] = {0, y0, width, y1 - y0};
        spans.count = 1;
    } else if (x0 < 0) {
        spans.rects[0] = {0, y0, x1, y1 - y0};
        // The part left of column 0 reappears at the right edge: with width 100, columns -5 to 19
        // become 0 to 19 and 95 to 99.
        spans.rects[1] = {x0 + width, y0, -x0, y1 - y0};
        spans.count = 2;
    } else if (x1 > width) {
        spans.rects[0] = {x0, y0, width - x0, y1 - y0};
        spans.rects[1] = {0, y0, x1 - width, y1 - y0};
        spans.count = 2;
    } else {
        spans.rects[0] = {x0, y0, x1 - x0, y1 - y0};
        spans.count = 1;
    }
    return spans;
}

int PaintSphereMark(PaintableTexture& texture, const SphereMark& mark, const BurnStyle& style) {
    const int W = texture.Width(), H = texture.Height();
    const MarkSpans spans = MarkBounds(W, H, mark.sphereRadius, mark.centre, mark.radius);
    const float R = mark.sphereRadius;
    const float r2 = mark.radius * mark.radius;
    const float invR = 1.0f / mark.radius;
    int changedCount = 0;
    const BurnBrush brush(mark.hardness, style);
    std::vector<float> colSin, colCos;

    for (int s = 0; s < spans.count; ++s) {
        const TexelRect& rect = spans.rects[s];
        // Longitude depends on the column alone, so its sine and cosine are worked out once here
        // and reused for each row.
        colSin.resize(rect.width);
        colCos.resize(rect.width);
        for (int i = 0; i < rect.width; ++i) {
            const float phi =
                ((static_cast<float>(rect.x + i) + 0.5f) / static_cast<float>(W) - 0.5f) * kSphereTwoPi;
            colSin[i] = std::sin(phi);
            colCos[i] = std::cos(phi);
        }
        int minX = W, minY = H, maxX = -1, maxY = -1;
        for (int y = rect.y; y < rect.Bottom(); ++y) {
            const float theta = (static_cast<float>(y) + 0.5f) / static_cast<float>(H) * kSpherePi;
            // Height of the row's ring on the sphere and the ring's radius; with the column tables
            // they give each texel centre's 3D point.
            const float st = std::sin(theta) * R, ct = std::cos(theta) * R;
            std::uint8_t* row = texture.MutableRow(y);
            // Texels in groups of four along the row, burnt together; the row's last few one by one.
            for (int i0 = 0; i0 < rect.width; i0 += 4) {
                const int lanes = std::min(4, rect.width - i0);
                std::array<float, 4> t{};
                std::array<float, 4> grain{};
                unsigned inside = 0;
                // A shaped mark needs each texel's direction as well, so it goes through the
                // scalar path.
                if (kFourAtOnce && lanes == 4 && mark.shape == nullptr) {
                    inside = RoundLanes(st, ct, colSin.data() + i0, colCos.data() + i0, mark.centre, r2, invR,
                                        rect.x + i0, y, t.data(), grain.data());
                } else {
                    for (int k = 0; k < lanes; ++k) {
                        const int i = i0 + k;
                        const glm::vec3 o = glm::vec3(st * colSin[i], ct, st * colCos[i]) - mark.centre;
                        const float d2 = glm::dot(o, o);
                        if (d2 >= r2) continue;
                        float tk = std::sqrt(d2) * invR;
                        if (mark.shape != nullptr) {
                            const float angle =
                                FastAtan2(glm::dot(o, mark.axisY), glm::dot(o, mark.axisX)) + mark.turn;
                            // Rescales the distance to the outline in this direction: 0.4 of the
                            // radius against a reach of 0.5 gives 0.8, while a reach of 0.3 gives
                            // 1.33 and is skipped. As the reach never exceeds 1, the bounds of the
                            // full radius still hold.
                            tk /= mark.shape->At(angle);
                            if (tk >= 1.0f) continue;
                        }
                        t[static_cast<std::size_t>(k)] = tk;
                        grain[static_cast<std::size_t>(k)] = Grain(rect.x + i, y);
                        inside |= 1u << k;
                    }
                }
                if (!inside) continue;
                std::uint8_t* texels = row + static_cast<std::size_t>(rect.x + i0) * 4;
                unsigned changed = 0;
                // Depends on the group size only, so shaped marks are burnt in fours too. A
                // shorter last group goes singly, which keeps the brush within the rectangle.
                if (lanes == 4) {
                    changed = brush.BurnFour(texels, t.data(), grain.data(), inside);
                } else {
                    for (int k = 0; k < lanes; ++k) {
                        const auto lane = static_cast<std::size_t>(k);
                        if ((inside >> k & 1u) && brush.Burn(texels + 4 * lane, t[lane], grain[lane]))
                            changed |= 1u << k;
                    }
                }
                // The bit counts below need at least one set bit to give a valid lane.
                if (!changed) continue;
                changedCount += static_cast<int>((changed & 1u) + (changed >> 1 & 1u) + (changed >> 2 & 1u) +
                                                 (changed >> 3 & 1u));
                // Lowest and highest changed lanes: bits 0110 give lanes 1 and 2.
                minX = std::min(minX, rect.x + i0 + std::countr_zero(changed));
                maxX = std::max(maxX, rect.x + i0 + 31 - std::countl_zero(changed));
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
        // Reported per rectangle, because joint bounds of a mark across the seam would span the
        // whole width. A maxX of -1 means that nothing changed.
        if (maxX >= 0) texture.MarkChanged({minX, minY, maxX - minX + 1, maxY - minY + 1});
    }
    return changedCount;
}

}  // namespace velmora
