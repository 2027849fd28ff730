// Planets of cloud and gas: Jupiter, Saturn (and its ring), Uranus, Neptune, Venus.
#include <algorithm>
#include <cmath>

#include "noise.h"
#include "planets.h"

namespace velmora::gen {
namespace {

constexpr float kPi = 3.14159265f;

// North is positive. The clamp keeps asin from returning NaN when y passes 1, through rounding or
// through the offset that Bands adds.
float Latitude(glm::vec3 d) {
    return std::asin(std::clamp(d.y, -1.0f, 1.0f));
}
// Zero points along +z and the angle grows towards +x, from -pi to pi.
float Longitude(glm::vec3 d) {
    return std::atan2(d.x, d.z);
}
// The inverse of Latitude and Longitude: (0, 0) gives (0, 0, 1).
glm::vec3 FromLonLat(float lon, float lat) {
    return {std::cos(lat) * std::sin(lon), std::sin(lat), std::cos(lat) * std::cos(lon)};
}
// Takes the short way round: 3.5 becomes about -2.78. Without it a storm across the ±pi seam would
// be cut in two.
float WrapPi(float a) {
    return std::remainder(a, 2.0f * kPi);
}

// An oval storm at (lon, lat) with half-sizes a (east) and b (north), radians.
struct Storm {
    float lon, lat, a, b;
    // Distance in storm radii, 1 on its edge.
    [[nodiscard]] float Reach(glm::vec3 d) const {
        const float lat0 = Latitude(d);
        // A step in longitude covers less ground away from the equator; the cosine turns it into
        // distance along the surface, comparable with a.
        const float dx = WrapPi(Longitude(d) - lon) * std::cos(lat0) / a;
        const float dy = (lat0 - lat) / b;
        return std::sqrt(dx * dx + dy * dy);
    }
    // The direction to sample the bands at, so that they wind around the storm.
    [[nodiscard]] glm::vec3 Swirl(glm::vec3 d, float turns) const {
        const float lat0 = Latitude(d);
        float dx = WrapPi(Longitude(d) - lon) * std::cos(lat0) / a;
        float dy = (lat0 - lat) / b;
        const float r2 = dx * dx + dy * dy;
        // At three radii the turn has decayed to under a thousandth of its full angle, so stopping
        // here leaves no visible edge.
        if (r2 > 9.0f) return d;
        // turns is in radians, not revolutions: with 2.2 the centre rotates by 2.2 and the storm's
        // edge, where r2 is 1, by about 0.99.
        const float ang = turns * std::exp(-r2 * 0.8f);
        const float c = std::cos(ang), s = std::sin(ang);
        const float rx = c * dx - s * dy, ry = s * dx + c * dy;
        const float lat1 = lat + ry * b;
        // Undoes the scaling with the cosine of the rotated latitude, kept above 0.05 so that a
        // point near a pole does not divide by almost zero.
        return FromLonLat(lon + rx * a / std::max(std::cos(lat1), 0.05f), lat1);
    }
};

// Banded giant: the ramp is read at the latitude (0 north pole .. 1 south pole), disturbed so
// band edges wave and streak.
glm::vec3 Bands(const Noise& n, const Ramp& ramp, glm::vec3 d, float wave, float streak) {
    // The noise changes eleven times faster along y than along x or z, which stretches its
    // features into streaks along the bands.
    const glm::vec3 s(d.x * 2.0f, d.y * 22.0f, d.z * 2.0f);
    // Only y is displaced, so the bands shift north or south but keep their order in the ramp. The
    // inner noise bends the outer one and makes the waves less regular.
    const float lat = Latitude(d + glm::vec3(0, wave * n.Fbm(d * 3.0f + n.Fbm(d * 6.0f, 3) * 0.8f, 5), 0));
    glm::vec3 c = ramp(0.5f - lat / kPi);
    c *= 1.0f + streak * n.Fbm(s + glm::vec3(3.0f), 5);
    return c;
}

}  // namespace

Image MakeJupiter(int width, int height) {
    const Noise n(6001);
    // Stops must rise in position, because Ramp takes the first one at or beyond the value it
    // looks up.
    const Ramp ramp{{{0.00f, Rgb(0x8e8170)},
                     {0.12f, Rgb(0x9c8a72)},
                     {0.20f, Rgb(0xcdbb9c)},
                     {0.26f, Rgb(0xa87c5a)},
                     {0.31f, Rgb(0xe4d6bc)},
                     {0.37f, Rgb(0xb07a52)},
                     {0.42f, Rgb(0x9a5e3e)},
                     {0.46f, Rgb(0xe8d2b0)},
                     {0.50f, Rgb(0xdcb894)},
                     {0.54f, Rgb(0xead8ba)},
                     {0.58f, Rgb(0xa4664a)},
                     {0.63f, Rgb(0xb8805a)},
                     {0.67f, Rgb(0xeadcc2)},
                     {0.72f, Rgb(0xb48866)},
                     {0.78f, Rgb(0xd8c6a6)},
                     {0.85f, Rgb(0xa08a70)},
                     {1.00f, Rgb(0x8a7e70)}}};
    // South of the equator: latitude -0.38 falls at 0.5 + 0.38 / pi, about 0.62 on the ramp. The
    // spot is twice as wide as it is tall.
    const Storm redSpot{0.9f, -0.38f, 0.21f, 0.105f};
    Rng rng(6002);
    std::vector<Storm> ovals;
    // The ovals share one southern latitude with slight jitter. They are drawn before the texel
    // loop, so the random sequence does not depend on how threads share the rows.
    for (int i = 0; i < 7; ++i)
        ovals.push_back({rng.Uniform(-kPi, kPi), -0.62f + rng.Uniform(-0.03f, 0.03f), 0.07f, 0.04f});
    Image image(width, height);
    ForEachTexel(image, [&](int, int, glm::vec3 d) {
        // The bands are read at the wound direction q, but distances use the plain d: the colours
        // swirl while the spot's outline stays a clean oval.
        const glm::vec3 q = redSpot.Swirl(d, 2.2f);
        glm::vec3 c = Bands(n, ramp, q, 0.06f, 0.18f);
        const float r = redSpot.Reach(d);
        const glm::vec3 spot = glm::mix(Rgb(0xd88a5c), Rgb(0xb4482e), SmoothStep(0.0f, 0.8f, r)) *
                               (1.0f + 0.08f * n.Fbm(q * 14.0f, 3));
        // The collar is strongest at r = 1.12, with 60 percent cover, and drops to about a third
        // of that at 1.0 and 1.24.
        c = glm::mix(c, Rgb(0xf0e2cc), std::exp(-std::pow((r - 1.12f) / 0.12f, 2.0f)) * 0.6f);  // pale collar
        // The falling edge gives full cover inside 0.85 and none beyond 1.02. The spot goes over
        // the collar and hides its inner side.
        c = glm::mix(c, spot, SmoothStep(1.02f, 0.85f, r));
        for (const Storm& o : ovals)
            c = glm::mix(c, Rgb(0xf4ece0), SmoothStep(1.0f, 0.6f, o.Reach(d)) * 0.85f);
        return glm::vec4(c, 1.0f);
    });
    return image;
}

Image MakeSaturn(int width, int height) {
    const Noise n(7001);
    const Ramp ramp{{{0.00f, Rgb(0xa7a184)},
                     {0.10f, Rgb(0xb9a77c)},
                     {0.18f, Rgb(0xd6c08e)},
                     {0.26f, Rgb(0xc8ab78)},
                     {0.33f, Rgb(0xe3cf9e)},
                     {0.40f, Rgb(0xd4b882)},
                     {0.46f, Rgb(0xecdcae)},
                     {0.50f, Rgb(0xf0e2b6)},
                     {0.55f, Rgb(0xe6d3a2)},
                     {0.61f, Rgb(0xcfb27c)},
                     {0.68f, Rgb(0xdfc994)},
                     {0.76f, Rgb(0xc6aa78)},
                     {0.85f, Rgb(0xbca67e)},
                     {1.00f, Rgb(0xa39c82)}}};
    Image image(width, height);
    // With no storm the direction goes straight into Bands, and a wave a quarter of Jupiter's
    // keeps the edges nearly level.
    ForEachTexel(image,
                 [&](int, int, glm::vec3 d) { return glm::vec4(Bands(n, ramp, d, 0.015f, 0.05f), 1.0f); });
    return image;
}

// Colour and opacity depend only on the distance from the planet, with the inner edge at x = 0, so
// one row is computed and then repeated.
Image MakeSaturnRing(int width, int height) {
    const Noise n(7101);
    Image image(width, height);
    std::vector<glm::vec4> strip(width);
    for (int x = 0; x < width; ++x) {
        const float f = (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
        // Left unset here; each branch below must assign both a and c.
        float a;
        glm::vec3 c;
        if (f < 0.2f) {  // faint inner ring
            a = 0.12f + 0.25f * SmoothStep(0.0f, 0.2f, f);
            c = Rgb(0x8c7d6a);
        } else if (f < 0.56f) {  // the broad bright ring
            a = 0.8f + 0.15f * SmoothStep(0.2f, 0.45f, f);
            c = glm::mix(Rgb(0xcdb994), Rgb(0xeadbb8), SmoothStep(0.2f, 0.5f, f));
        } else if (f < 0.62f) {  // the wide dark gap
            a = 0.05f;
            c = Rgb(0x6e6458);
        } else if (f < 0.93f) {  // outer ring with its narrow gap
            // The narrow gap is a dip centred on 0.875, where opacity falls from 0.7 to 0.1.
            a = 0.7f - 0.6f * std::exp(-std::pow((f - 0.875f) / 0.004f, 2.0f));
            c = Rgb(0xcbb896);
        } else {
            // A single thin ringlet at 0.965; the rest of this outermost stretch is almost
            // transparent.
            a = 0.45f * std::exp(-std::pow((f - 0.965f) / 0.006f, 2.0f));
            c = Rgb(0xd8cab0);
        }
        // Fine ringlets.
        const float ringlets = n.Fbm(glm::vec3(f * 90.0f, 0.5f, 0.5f), 4);
        // The noise varies only with f, which makes clean circles. It scales the opacity rather
        // than adding to it, so the gaps stay faint.
        a = std::clamp(a * (0.85f + 0.35f * ringlets), 0.0f, 1.0f);
        c *= 0.92f + 0.16f * n.Fbm(glm::vec3(f * 40.0f, 4.5f, 0.5f), 3);
        // Both edges fade rather than cut.
        a *= SmoothStep(0.0f, 0.02f, f) * SmoothStep(1.0f, 0.98f, f);
        // The colour is not multiplied by a: the strip holds straight alpha.
        strip[x] = glm::vec4(glm::clamp(c, 0.0f, 1.0f), a);
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.At(x, y) = strip[x];
    return image;
}

Image MakeUranus(int width, int height) {
    const Noise n(8001);
    const Ramp ramp{{{0.0f, Rgb(0xc4ecee)},
                     {0.2f, Rgb(0xb2e2e6)},
                     {0.35f, Rgb(0xa4d8de)},
                     {0.45f, Rgb(0x9dd2da)},
                     {0.55f, Rgb(0xa2d6dc)},
                     {0.7f, Rgb(0x98ccd6)},
                     {0.85f, Rgb(0x90c4d0)},
                     {1.0f, Rgb(0x8cc0cc)}}};
    Image image(width, height);
    // The smallest wave and streak of the four banded planets, for a nearly featureless disc.
    ForEachTexel(image,
                 [&](int, int, glm::vec3 d) { return glm::vec4(Bands(n, ramp, d, 0.01f, 0.025f), 1.0f); });
    return image;
}

Image MakeNeptune(int width, int height) {
    const Noise n(9001);
    const Ramp ramp{{{0.0f, Rgb(0x2a4aa8)},
                     {0.2f, Rgb(0x3460c4)},
                     {0.35f, Rgb(0x3a6ad4)},
                     {0.45f, Rgb(0x305cc4)},
                     {0.55f, Rgb(0x3a6ad0)},
                     {0.65f, Rgb(0x2e56ba)},
                     {0.8f, Rgb(0x3462c8)},
                     {1.0f, Rgb(0x2440a0)}}};
    const Storm darkSpot{-0.6f, -0.36f, 0.24f, 0.12f};
    Image image(width, height);
    ForEachTexel(image, [&](int, int, glm::vec3 d) {
        // As on Jupiter, q winds the bands and wisps around the storm while d measures its
        // outline.
        const glm::vec3 q = darkSpot.Swirl(d, 1.4f);
        glm::vec3 c = Bands(n, ramp, q, 0.02f, 0.08f);
        // Bright wisps at a few latitudes, long and thin.
        const float lat = Latitude(q);
        // Three soft latitude belts, the one near the equator weaker, say where wisps may appear.
        // Reading them at q's latitude bends them around the storm.
        const float zones = std::exp(-std::pow((lat - 0.45f) / 0.06f, 2.0f)) +
                            std::exp(-std::pow((lat + 0.75f) / 0.05f, 2.0f)) +
                            0.7f * std::exp(-std::pow((lat + 0.1f) / 0.04f, 2.0f));
        // Only ridges above 0.55 show, in full from 0.85. The tenfold stretch in y makes them long
        // and thin.
        const float wisp =
            SmoothStep(0.55f, 0.85f, n.Ridged(glm::vec3(q.x * 3.0f, q.y * 30.0f, q.z * 3.0f), 4));
        c = glm::mix(c, Rgb(0xe8f0ff), wisp * zones * 0.8f);
        const float r = darkSpot.Reach(d);
        // Drawn after the wisps, so the dark spot covers those that cross it.
        c = glm::mix(c, Rgb(0x14246a), SmoothStep(1.0f, 0.7f, r) * 0.9f);
        // White companion clouds trail along the storm's southern edge.
        const float lat0 = Latitude(d);
        // The belt is centred at -0.36 - 0.12 * 1.25 = -0.51, just south of the edge at -0.48.
        // Straight below the storm's centre r is 1.25 there, and the second factor is still about
        // 0.91; it reaches zero at 1.9, which keeps the clouds near the storm.
        const float companion =
            std::exp(-std::pow((lat0 - (darkSpot.lat - darkSpot.b * 1.25f)) / 0.03f, 2.0f)) *
            SmoothStep(1.9f, 1.1f, r);
        c = glm::mix(c, Rgb(0xf2f6ff), companion * 0.85f);
        return glm::vec4(c, 1.0f);
    });
    return image;
}

Image MakeVenus(int width, int height) {
    const Noise n(10001);
    // Unlike the banded planets, this ramp is not read by latitude: it runs from dark to pale
    // cloud and is indexed by the noise value t.
    const Ramp ramp{{{0.0f, Rgb(0xb87a3c)},
                     {0.3f, Rgb(0xd6a058)},
                     {0.55f, Rgb(0xe8c47c)},
                     {0.8f, Rgb(0xf2dca0)},
                     {1.0f, Rgb(0xfaeec4)}}};
    Image image(width, height);
    ForEachTexel(image, [&](int, int, glm::vec3 d) {
        // Thick swirling cloud: noise warped by noise, with winds that band it by latitude.
        const glm::vec3 w1(n.Fbm(d * 1.6f, 4), n.Fbm(d * 1.6f + glm::vec3(5.2f), 4),
                           n.Fbm(d * 1.6f + glm::vec3(9.7f), 4));
        // The three noise reads in w1 push the sample point in different directions, which folds
        // the cloud into swirls. The larger y scale flattens them along the latitudes.
        const glm::vec3 p = glm::vec3(d.x * 2.0f, d.y * 3.5f, d.z * 2.0f) + w1 * 1.6f;
        const float lat = Latitude(d);
        // The sine adds a light banding that repeats about every 0.9 radians of latitude, and w1.x
        // shifts its phase so the lines wander.
        const float t = 0.5f + 0.75f * n.Fbm(p, 6, 0.55f) + 0.12f * std::sin(lat * 7.0f + 3.0f * w1.x);
        return glm::vec4(ramp(std::clamp(t, 0.0f, 1.0f)), 1.0f);
    });
    return image;
}

}  // namespace velmora::gen
