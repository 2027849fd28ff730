// Planets with solid ground: Earth (and its clouds), Mercury, Mars, Pluto, and the hull rock.
#include <algorithm>
#include <cmath>

#include "crater_field.h"
#include "noise.h"
#include "planets.h"

namespace velmora::gen {
namespace {

constexpr float kPi = 3.14159265f;

// Three sums read at shifted places, so the components of the offset differ from each other.
// Callers add the result to a sampling point to bend the noise into less regular shapes; each call
// costs three Fbm sums.
glm::vec3 Warp(const Noise& n, glm::vec3 p, int octaves) {
    return {n.Fbm(p + glm::vec3(13.7f, 0, 0), octaves), n.Fbm(p + glm::vec3(0, 41.3f, 0), octaves),
            n.Fbm(p + glm::vec3(0, 0, 77.1f), octaves)};
}

// Shading pass shared by the cratered worlds: albedo from fn, light from the height's slope.
template <class Albedo, class Height>
Image Relief(int width, int height, float strength, Height&& heightAt, Albedo&& albedoAt) {
    std::vector<float> heights(static_cast<std::size_t>(width) * height);
    Image image(width, height);
    // Heights are completed over the whole map first, because the shading below is handed the full
    // array. The colour returned here is only a placeholder that the second pass replaces.
    ForEachTexel(image, [&](int x, int y, glm::vec3 d) {
        heights[static_cast<std::size_t>(y) * width + x] = heightAt(d);
        return glm::vec4(0);
    });
    ForEachTexel(image, [&](int x, int y, glm::vec3 d) {
        const float light = Emboss(heights, width, height, x, y, strength);
        return glm::vec4(glm::clamp(albedoAt(d) * light, 0.0f, 1.0f), 1.0f);
    });
    return image;
}

}  // namespace

// Elevation e decides everything: below zero is sea, coloured by depth, and above it land is
// coloured by latitude, moisture and height. The land layers are mixed in order, so later ones
// cover earlier ones.
Image MakeEarth(int width, int height) {
    const Noise n(1001), detail(1002);
    const Ramp ocean{
        {{0.0f, Rgb(0x2d86b8)}, {0.08f, Rgb(0x1c5f9c)}, {0.35f, Rgb(0x0c2f6b)}, {1.0f, Rgb(0x081f4d)}}};
    Image image(width, height);
    ForEachTexel(image, [&](int, int, glm::vec3 d) {
        const glm::vec3 p = d * 1.5f + Warp(n, d * 1.8f, 3) * 0.45f;
        const float e = n.Fbm(p, 7) + 0.1f * d.y * d.y - 0.08f;  // a little more land towards the poles
        // This is the sine of the latitude, not an angle: 0.95 lies at about 72 degrees.
        const float lat = std::fabs(d.y);
        glm::vec3 c;
        if (e < 0.0f) {
            // An elevation of -0.14 reads the ramp at 0.35, and -0.4 reaches its darkest end.
            c = ocean(-e * 2.5f);
        } else {
            const float moist =
                detail.Fbm(d * 3.0f + glm::vec3(50.0f), 4) + 0.35f * (1.0f - SmoothStep(0.0f, 0.3f, lat));
            // The dry belt is at full strength for sines from 0.3 to 0.45, about 17 to 27 degrees
            // on both sides of the equator.
            const float dry = SmoothStep(0.1f, 0.3f, lat) * (1.0f - SmoothStep(0.45f, 0.6f, lat));
            const glm::vec3 green = glm::mix(Rgb(0x4e8a3a), Rgb(0x2a5a26), SmoothStep(0.0f, 0.35f, moist));
            const glm::vec3 desert = glm::mix(Rgb(0xd8c08a), Rgb(0xb48e5a), SmoothStep(-0.2f, 0.2f, moist));
            c = glm::mix(green, desert, dry * (1.0f - SmoothStep(-0.15f, 0.1f, moist)));
            c = glm::mix(c, Rgb(0x8d8f72), SmoothStep(0.62f, 0.78f, lat));  // tundra
            c = glm::mix(c, Rgb(0x7a6650), SmoothStep(0.16f, 0.3f, e));     // uplands
            c = glm::mix(c, Rgb(0xeef2f4), SmoothStep(0.33f, 0.4f, e));     // snowy peaks
            // The blend runs from sand to land, so e = 0 is pure beach and from 0.015 up the
            // colour mixed so far shows unchanged.
            c = glm::mix(Rgb(0xc8b98a), c, SmoothStep(0.0f, 0.015f, e));    // beaches
            c *= 0.9f + 0.2f * detail.Fbm(d * 24.0f, 3);
        }
        // Mixed in after the sea and land branches join, so the caps cover both. The noise makes
        // their edge ragged.
        const float ice = SmoothStep(0.95f, 0.97f, lat + 0.03f * detail.Fbm(d * 6.0f, 4));
        c = glm::mix(c, Rgb(0xf2f6fa), ice);
        return glm::vec4(c, 1.0f);
    });
    return image;
}

// The cloud cover is carried in alpha alone, for laying over the surface.
Image MakeEarthClouds(int width, int height) {
    const Noise n(1101);
    Image image(width, height);
    ForEachTexel(image, [&](int, int, glm::vec3 d) {
        // Stretched along the latitude and swirled, as weather is.
        const glm::vec3 w = Warp(n, d * 2.2f, 4) * 0.6f;
        // The larger factor on y makes features shorter from north to south than they are wide.
        const glm::vec3 p = glm::vec3(d.x * 2.4f, d.y * 4.5f, d.z * 2.4f) + w;
        const float lat = std::asin(std::clamp(d.y, -1.0f, 1.0f));
        // The cosine peaks at the equator and at 60 degrees and dips at 30 degrees and the poles.
        // The sum is 0.2 at the equator and about -0.08 at 30 degrees.
        const float belts = 0.12f * std::cos(lat * 6.0f) + 0.08f * (1.0f - std::fabs(d.y));
        const float c = n.Fbm(p, 7, 0.55f) + belts;
        const float a = SmoothStep(0.02f, 0.38f, c) * 0.92f;
        // Colour stays white where the layer is clear, so filtering never darkens cloud edges.
        return glm::vec4(glm::vec3(0.97f, 0.98f, 1.0f), a);
    });
    return image;
}

// One crater field serves both callbacks, so the darkened floors and pale ejecta line up with the
// craters in the height map.
Image MakeMercury(int width, int height) {
    Rng rng(2001);
    const CraterField craters(rng, 650, 0.01f, 0.13f);
    const Noise n(2002);
    return Relief(
        width, height, 2.6f, [&](glm::vec3 d) { return craters.At(d).height + 0.4f * n.Fbm(d * 5.0f, 5); },
        [&](glm::vec3 d) {
            const CraterSample s = craters.At(d);
            const float g =
                0.52f + 0.09f * n.Fbm(d * 2.5f + glm::vec3(9.0f), 5) + 0.05f * n.Fbm(d * 20.0f, 3);
            glm::vec3 c = glm::vec3(g) * glm::vec3(1.02f, 1.0f, 0.96f);
            c *= 1.0f - 0.12f * s.floor;
            c = glm::mix(c, glm::vec3(0.82f, 0.81f, 0.79f), s.ejecta * 0.6f);
            return c;
        });
}

// The colour is built in layers: ground, dark regions, canyon, then polar caps, which go last so
// that nothing tints the ice.
Image MakeMars(int width, int height) {
    Rng rng(3001);
    const CraterField craters(rng, 140, 0.01f, 0.11f);
    const Noise n(3002);
    const Ramp ground{
        {{0.0f, Rgb(0x8e3b1f)}, {0.45f, Rgb(0xb8552c)}, {0.7f, Rgb(0xc97a4a)}, {1.0f, Rgb(0xd99a6a)}}};
    return Relief(
        width, height, 1.8f,
        [&](glm::vec3 d) { return craters.At(d).height * 0.7f + 0.6f * n.Fbm(d * 4.0f, 5); },
        [&](glm::vec3 d) {
            glm::vec3 c = ground(0.5f + 0.9f * n.Fbm(d * 3.0f + glm::vec3(4.0f), 6));
            // Dark albedo regions sprawl across the middle latitudes.
            const glm::vec3 q = d * 1.6f + Warp(n, d * 2.0f, 3) * 0.5f;
            // Dark regions keep full strength up to about 33 degrees of latitude and are gone by
            // about 53.
            const float dark = SmoothStep(0.05f, 0.25f, n.Fbm(q + glm::vec3(30.0f), 5)) *
                               (1.0f - SmoothStep(0.55f, 0.8f, std::fabs(d.y)));
            c = glm::mix(c, Rgb(0x5c3222), dark * 0.75f);
            // A great canyon just south of the equator.
            const float lon = std::atan2(d.x, d.z), lat = std::asin(std::clamp(d.y, -1.0f, 1.0f));
            // A Gaussian across latitude, centred 0.14 radians (8 degrees) south, with noise
            // bending its course. The longitude steps limit it to -1.4 to 0 radians, tapering at
            // both ends. The base may be negative, so the exponent must stay a whole number.
            const float canyon =
                std::exp(-std::pow((lat + 0.14f + 0.03f * n.Fbm(d * 8.0f, 3)) / 0.025f, 2.0f)) *
                SmoothStep(-1.4f, -1.1f, lon) * (1.0f - SmoothStep(-0.3f, 0.0f, lon));
            c = glm::mix(c, Rgb(0x4a2418), canyon * 0.8f);
            const float edge = 0.04f * n.Fbm(d * 7.0f, 4);
            // The northern cap starts at a lower sine than the southern one, 0.965 against 0.98,
            // and so is larger.
            c = glm::mix(c, Rgb(0xf4eee8), SmoothStep(0.965f, 0.975f, d.y + edge));
            c = glm::mix(c, Rgb(0xe8e2dc), SmoothStep(0.98f, 0.988f, -d.y + edge));
            return c;
        });
}

Image MakePluto(int width, int height) {
    Rng rng(4001);
    const CraterField craters(rng, 90, 0.01f, 0.07f);
    const Noise n(4002);
    // The heart faces forward (+z), a little north of the equator.
    const float heartLat = 0.22f;
    const glm::vec3 centre{0.0f, std::sin(heartLat), std::cos(heartLat)};
    const glm::vec3 east{1, 0, 0};
    // Centre, east and north are unit length and at right angles. Swapping the operands would
    // point north southwards and turn the heart upside down.
    const glm::vec3 north = glm::cross(centre, east);
    return Relief(
        width, height, 2.5f,
        [&](glm::vec3 d) { return craters.At(d).height * 0.6f + 0.3f * n.Fbm(d * 5.0f, 4); },
        [&](glm::vec3 d) {
            glm::vec3 c = glm::mix(Rgb(0xc9a884), Rgb(0xe2cfb0), 0.5f + 0.8f * n.Fbm(d * 3.5f, 6));
            // A long dark red-brown belt along the equator, broken by the heart.
            const float lat = std::asin(std::clamp(d.y, -1.0f, 1.0f));
            const float beltNoise = 0.12f * n.Fbm(d * 4.0f + glm::vec3(7.0f), 5);
            // The edges are given high to low, so the step falls: 1 within 0.12 radians of the
            // belt's middle, 0 beyond 0.22. The second factor opens gaps where its noise is
            // negative.
            const float belt = SmoothStep(0.22f, 0.12f, std::fabs(lat + 0.12f + beltNoise)) *
                               SmoothStep(-0.1f, 0.15f, n.Fbm(d * 1.3f + glm::vec3(20.0f), 3) + 0.15f);
            c = glm::mix(c, glm::mix(Rgb(0x5a2c1c), Rgb(0x7a4028), 0.5f + n.Fbm(d * 9.0f, 3)), belt * 0.85f);
            // The bright heart, drawn in the plane tangent to its centre.
            if (glm::dot(d, centre) > 0.0f) {
                const glm::vec2 p =
                    glm::vec2(glm::dot(d, east), glm::dot(d, north) + 0.12f) / 0.6f +
                    0.12f * glm::vec2(n.Fbm(d * 6.0f, 4), n.Fbm(d * 6.0f + glm::vec3(3.0f), 4));
                const float x = p.x, y = p.y * 1.1f;
                const float k = x * x + y * y - 1.0f;
                // The curve (x² + y² - 1)³ - x²y³ is negative inside the heart, -1 at its origin,
                // and zero on the outline. The falling step below turns that into coverage with a
                // soft edge.
                const float heart = k * k * k - x * x * y * y * y;
                const float inside = SmoothStep(0.05f, -0.08f, heart);
                c = glm::mix(c, glm::mix(Rgb(0xf6f1e8), Rgb(0xe8dccb), 0.5f + n.Fbm(d * 12.0f, 3)), inside);
            }
            return c;
        });
}

// Draws colour and height first, then shades the colour by the slope between neighbours. Both
// passes wrap, so the tile's edges meet.
Image MakeRock(int size) {
    const Noise n(5001);
    constexpr int kPeriod = 6;
    // The image spans exactly six noise units, so the column after the last would sample the same
    // noise as column 0.
    const float scale = static_cast<float>(kPeriod) / static_cast<float>(size);
    const Ramp rock{
        {{0.0f, Rgb(0x2e2b28)}, {0.35f, Rgb(0x4f4943)}, {0.65f, Rgb(0x6e665c)}, {1.0f, Rgb(0x8c8479)}}};
    std::vector<float> heights(static_cast<std::size_t>(size) * size);
    Image image(size, size);
    ParallelRows(size, [&](int y) {
        for (int x = 0; x < size; ++x) {
            const glm::vec3 p(static_cast<float>(x) * scale, static_cast<float>(y) * scale, 0.5f);
            // Doubling the point doubles the span, hence the doubled period. The high power leaves
            // only thin lines near the crests: 0.9 becomes 0.43, but 0.7 only 0.06.
            const float cracks = std::pow(n.Ridged(p * 2.0f, 4, kPeriod * 2), 8.0f);
            const float h = n.Fbm(p, 6, 0.55f, kPeriod) - 0.6f * cracks;
            heights[static_cast<std::size_t>(y) * size + x] = h;
            image.At(x, y) = glm::vec4(rock(0.55f + 0.9f * h), 1.0f);
        }
    });
    // A separate pass, since the slope reads rows above and below that must already be filled in.
    ParallelRows(size, [&](int y) {
        for (int x = 0; x < size; ++x) {
            auto h = [&](int xx, int yy) {
                // Adding size keeps the index positive: for a size of 512, column -1 becomes 511.
                return heights[static_cast<std::size_t>((yy + size) % size) * size + (xx + size) % size];
            };
            // Positive where the ground falls towards higher x and y, so those faces brighten; a
            // slope of 0.05 gives a factor of 1.3. Neighbours lie closer together in a larger
            // image, which flattens the relief.
            const float slope = (h(x - 1, y) - h(x + 1, y)) + (h(x, y - 1) - h(x, y + 1));
            glm::vec4& c = image.At(x, y);
            c = glm::vec4(glm::clamp(glm::vec3(c) * (1.0f + slope * 6.0f), 0.0f, 1.0f), 1.0f);
        }
    });
    return image;
}

}  // namespace velmora::gen
