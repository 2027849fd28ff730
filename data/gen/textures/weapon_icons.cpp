/*
 * Builds icons as float images by evaluating small drawing functions at sample points.
 * MakeWeaponIcons walks a table of names and functions, and Draw calls the chosen function 16
 * times per pixel and averages the results. A drawing function knows nothing of pixels: it gets a
 * point in the unit square, with y growing upwards, and paints its layers from back to front into
 * a Paint. The shape helpers give values that are zero or negative inside, so subtracting a number
 * makes a shape fatter. Turn and Place change the point instead of the shape, which lets whole
 * drawings such as Ship be reused at other sizes. The drawing functions keep no state between
 * calls, so rows can be drawn in parallel.
 */
#include "weapon_icons.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace velmora::gen {
namespace {

constexpr int kSize = 128;
constexpr int kSamples = 4;  // per pixel along each axis
constexpr float kPi = 3.14159265f;

// Layers painted one over the other on a transparent sample: Fill covers where d <= 0 with a
// brightness, Cut clears it again.
struct Paint {
    // Coverage is 0 or 1 for a single sample; soft edges come only from averaging the samples in
    // Draw.
    glm::vec2 out{1.0f, 0.0f};  // brightness, coverage
    // A layer replaces what was there and does not blend with it, so the last Fill that covers the
    // sample decides its brightness. Only the sign of d counts, which is why scaled distances from
    // Place still work.
    void Fill(float d, float light) {
        if (d <= 0) out = {light, 1.0f};
    }
    void Cut(float d) {
        if (d <= 0) out = {1.0f, 0.0f};
    }
};

using IconFn = void (*)(Paint&, glm::vec2);

Image Draw(IconFn fn) {
    Image img(kSize, kSize, {0, 0, 0, 0});
    // Each row writes only its own pixels, so the rows share the image without a lock.
    ParallelRows(kSize, [&](int row) {
        for (int x = 0; x < kSize; ++x) {
            float light = 0, cover = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Samples sit at the centres of a 4 by 4 grid inside the pixel, at 0.125,
                    // 0.375, 0.625 and 0.875. Image row 0 is the top, so the row is flipped here:
                    // row 0 becomes 127 and y comes out close to 1.
                    const glm::vec2 p{
                        (static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples) / kSize,
                        (static_cast<float>(kSize - 1 - row) + (static_cast<float>(sy) + 0.5f) / kSamples) /
                            kSize};
                    Paint paint;
                    fn(paint, p);
                    light += paint.out.x * paint.out.y;
                    cover += paint.out.y;
                }
            const float a = cover / static_cast<float>(kSamples * kSamples);
            // Brightness is averaged over the covered samples only, so an edge pixel keeps its
            // shade and just its alpha falls. With 8 of 16 samples covered at 0.8, l is 0.8 and a
            // is 0.5; dividing by all 16 would give a dark rim of 0.4. A pixel nothing covers is
            // white with alpha 0, which also avoids dividing by zero.
            const float l = cover > 0 ? light / cover : 1.0f;
            img.At(x, row) = {l, l, l, a};
        }
    });
    return img;
}

float Circle(glm::vec2 p, glm::vec2 c, float r) {
    return glm::length(p - c) - r;
}

// b is half the full size with the rounding included: r rounds the corners inwards and does not
// enlarge the box. Keep r no larger than the smaller half size.
float Box(glm::vec2 p, glm::vec2 c, glm::vec2 b, float r) {
    const glm::vec2 q = glm::abs(p - c) - b + glm::vec2(r);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// The result is never negative, so callers subtract half the wanted width to get a stroke with
// round ends; 0.085 gives a stroke 0.17 wide. The two ends must differ, or the division is 0 / 0.
float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 pa = p - a, ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h);
}

// Negative inside the triangle, whichever way round its corners go.
float Triangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    // The sign of the cross product tells which way round the corners go, and it turns all three
    // edge distances positive on the inner side. The smallest of them is the nearest edge, negated
    // to match the other shapes.
    const float turn = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) > 0 ? 1.0f : -1.0f;
    auto edge = [&](glm::vec2 e0, glm::vec2 e1) {
        const glm::vec2 e = e1 - e0;
        return turn * (e.x * (p.y - e0.y) - e.y * (p.x - e0.x)) / glm::length(e);
    };
    return -std::min({edge(a, b), edge(b, c), edge(c, a)});
}

// p turned by -angle about c, so a shape drawn upright appears turned by angle.
glm::vec2 Turn(glm::vec2 p, glm::vec2 c, float angle) {
    const float s = std::sin(-angle), co = std::cos(-angle);
    const glm::vec2 q = p - c;
    return c + glm::vec2(co * q.x - s * q.y, s * q.x + co * q.y);
}

// p in the frame of a shape drawn at unit size around (0.5, 0.5), shown scaled by s around c.
glm::vec2 Place(glm::vec2 p, glm::vec2 c, float s) {
    // With s = 0.5, a point 0.1 to the right of c lands at 0.5 + 0.1 / 0.5 = 0.7, so the shape
    // appears at half size with its middle on c.
    return (p - c) / s + glm::vec2(0.5f);
}

// An upright rocket around (0.5, 0.5): body, nose, fins, a window and a flame.
void Rocket(Paint& k, glm::vec2 p) {
    // y grows upwards, so this triangle with its tip at 0.16 is the flame and the one with its tip
    // at 0.9 is the nose. Both reach 0.02 into the body, which spans 0.28 to 0.72, so no gap shows
    // at the joints.
    k.Fill(Triangle(p, {0.5f, 0.16f}, {0.41f, 0.3f}, {0.59f, 0.3f}), 0.75f);
    k.Fill(Triangle(p, {0.3f, 0.26f}, {0.42f, 0.46f}, {0.42f, 0.3f}), 0.8f);
    k.Fill(Triangle(p, {0.7f, 0.26f}, {0.58f, 0.46f}, {0.58f, 0.3f}), 0.8f);
    k.Fill(Box(p, {0.5f, 0.5f}, {0.1f, 0.22f}, 0.04f), 1.0f);
    k.Fill(Triangle(p, {0.4f, 0.7f}, {0.6f, 0.7f}, {0.5f, 0.9f}), 1.0f);
    k.Fill(Circle(p, {0.5f, 0.58f}, 0.045f), 0.45f);
}

// A ship seen from above, nose up: a dart hull with swept wings and a cockpit.
void Ship(Paint& k, glm::vec2 p) {
    k.Fill(Triangle(p, {0.5f, 0.62f}, {0.14f, 0.24f}, {0.86f, 0.24f}), 0.7f);
    k.Fill(Triangle(p, {0.5f, 0.9f}, {0.36f, 0.18f}, {0.64f, 0.18f}), 1.0f);
    k.Fill(Box(p, {0.5f, 0.16f}, {0.09f, 0.04f}, 0.02f), 0.55f);
    k.Fill(Circle(p, {0.5f, 0.5f}, 0.055f), 0.35f);
}

void Meteor(Paint& k, glm::vec2 p) {
    const glm::vec2 q = p - glm::vec2(0.5f);
    const float a = std::atan2(q.y, q.x);
    // The outline's radius varies with the angle between about 0.245 and 0.355. The factors 5 and
    // 9 must stay whole numbers, or the outline would have a step where atan2 jumps from pi to
    // -pi.
    const float bumps = 0.035f * std::sin(a * 5.0f) + 0.02f * std::sin(a * 9.0f + 1.0f);
    k.Fill(glm::length(q) - (0.3f + bumps), 0.9f);
    k.Fill(Circle(p, {0.42f, 0.58f}, 0.07f), 0.55f);
    k.Fill(Circle(p, {0.6f, 0.42f}, 0.05f), 0.55f);
    k.Fill(Circle(p, {0.56f, 0.64f}, 0.03f), 0.6f);
}

void Laser(Paint& k, glm::vec2 p) {
    k.Fill(Segment(p, {0.22f, 0.22f}, {0.9f, 0.9f}) - 0.085f, 0.55f);
    k.Fill(Segment(p, {0.22f, 0.22f}, {0.9f, 0.9f}) - 0.035f, 1.0f);
    k.Fill(Box(Turn(p, {0.2f, 0.2f}, kPi / 4), {0.2f, 0.2f}, {0.1f, 0.13f}, 0.03f), 0.8f);
    k.Fill(Circle(p, {0.2f, 0.2f}, 0.05f), 1.0f);
}

void BigRocket(Paint& k, glm::vec2 p) {
    // Turning by -45 degrees points the nose to the upper right. At scale 1.2 the tip lies 0.4 *
    // 1.2 = 0.48 from the middle, just inside the picture.
    Rocket(k, Place(Turn(p, {0.5f, 0.5f}, -kPi / 4), {0.5f, 0.5f}, 1.2f));
}

void OrbitShip(Paint& k, glm::vec2 p) {
    Ship(k, Place(p, {0.5f, 0.56f}, 0.85f));
    k.Fill(Segment(p, {0.5f, 0.16f}, {0.5f, 0.02f}) - 0.03f, 1.0f);
}

void Meteorite(Paint& k, glm::vec2 p) {
    // The three trails are shifted across the diagonal and drawn before the rock, which then hides
    // their inner ends.
    for (float o : {-0.1f, 0.0f, 0.1f})
        k.Fill(Segment(p, {0.5f + o * 0.7f, 0.5f - o * 0.7f}, {0.9f + o, 0.9f - o}) - 0.025f, 0.6f);
    Meteor(k, Place(p, {0.42f, 0.42f}, 0.9f));
}

void SmallRockets(Paint& k, glm::vec2 p) {
    // The rockets are 0.4 * 0.7 = 0.28 wide across the fins and their centres 0.3 apart, so they
    // stay separate.
    for (glm::vec2 c : {glm::vec2{0.2f, 0.42f}, glm::vec2{0.5f, 0.58f}, glm::vec2{0.8f, 0.42f}})
        Rocket(k, Place(p, c, 0.7f));
}

void ChargingShip(Paint& k, glm::vec2 p) {
    const float r = glm::length(p - glm::vec2(0.5f));
    // Taking the absolute distance from a radius turns a disc into a ring, here from 0.385 to
    // 0.455.
    k.Fill(std::abs(r - 0.42f) - 0.035f, 0.85f);
    const float a = std::atan2(p.y - 0.5f, p.x - 0.5f);
    // Six dashes, one every 60 degrees and each about 18 degrees wide. The factor must be whole so
    // the pattern closes at the atan2 seam.
    if (std::cos(a * 6.0f) > 0.6f) k.Fill(std::abs(r - 0.33f) - 0.015f, 0.6f);
    Ship(k, Place(p, {0.5f, 0.5f}, 0.55f));
}

void ShieldShip(Paint& k, glm::vec2 p) {
    const float r = glm::length(p - glm::vec2(0.5f, 0.22f));
    // Only the part above 0.2 is drawn, which makes a dome; the base plate below spans 0.14 to 0.2
    // and meets its cut edge.
    if (p.y >= 0.2f) {
        k.Fill(r - 0.42f, 0.35f);
        k.Fill(std::abs(r - 0.4f) - 0.04f, 1.0f);
    }
    k.Fill(Box(p, {0.5f, 0.17f}, {0.44f, 0.03f}, 0.02f), 0.9f);
    Ship(k, Place(p, {0.5f, 0.4f}, 0.42f));
}

void Warship(Paint& k, glm::vec2 p) {
    k.Fill(Triangle(p, {0.06f, 0.42f}, {0.94f, 0.42f}, {0.84f, 0.22f}), 1.0f);
    k.Fill(Box(p, {0.45f, 0.32f}, {0.37f, 0.1f}, 0.02f), 1.0f);
    k.Fill(Box(p, {0.42f, 0.5f}, {0.18f, 0.08f}, 0.02f), 0.8f);
    k.Fill(Box(p, {0.36f, 0.64f}, {0.07f, 0.07f}, 0.02f), 0.7f);
    k.Fill(Segment(p, {0.58f, 0.55f}, {0.86f, 0.66f}) - 0.025f, 0.9f);
    k.Fill(Segment(p, {0.26f, 0.55f}, {0.08f, 0.63f}) - 0.02f, 0.9f);
    for (float x : {0.22f, 0.38f, 0.54f, 0.7f}) k.Fill(Circle(p, {x, 0.31f}, 0.03f), 0.4f);
}

void Bomb(Paint& k, glm::vec2 p) {
    k.Fill(Circle(p, {0.44f, 0.4f}, 0.3f), 0.9f);
    k.Fill(Box(Turn(p, {0.6f, 0.62f}, -kPi / 4), {0.6f, 0.62f}, {0.08f, 0.06f}, 0.01f), 0.6f);
    k.Fill(Circle(p, {0.34f, 0.5f}, 0.07f), 1.0f);
    k.Fill(Segment(p, {0.64f, 0.66f}, {0.72f, 0.76f}) - 0.02f, 0.8f);
    // abs folds the four quarters into one, so a single formula draws a four-pointed star. Along
    // an axis the product is zero and the tips reach 0.1; on the diagonal the product pulls the
    // edge in to about 0.029 per axis.
    const glm::vec2 q = glm::abs(p - glm::vec2(0.76f, 0.8f));
    k.Fill(q.x * q.y * 60.0f + std::max(q.x, q.y) * 0.3f + (q.x + q.y) * 0.7f - 0.1f, 1.0f);
}

// One dragon head facing right: skull, an open jaw, a horn and an eye.
void DragonHead(Paint& k, glm::vec2 p) {
    k.Fill(Triangle(p, {0.3f, 0.66f}, {0.14f, 0.96f}, {0.44f, 0.72f}), 0.75f);
    k.Fill(Circle(p, {0.36f, 0.5f}, 0.2f), 1.0f);
    k.Fill(Triangle(p, {0.4f, 0.66f}, {0.4f, 0.44f}, {0.9f, 0.5f}), 1.0f);
    k.Fill(Triangle(p, {0.4f, 0.4f}, {0.4f, 0.22f}, {0.84f, 0.3f}), 0.85f);
    // Opens the mouth. Cut clears everything painted so far at the sample, a caller's earlier
    // layers included, so a second head must not have its mouth over the first.
    k.Cut(Triangle(p, {0.56f, 0.44f}, {0.94f, 0.44f}, {0.94f, 0.34f}));
    k.Fill(Circle(p, {0.42f, 0.56f}, 0.04f), 0.25f);
}

void TwinDragon(Paint& k, glm::vec2 p) {
    DragonHead(k, Place(p, {0.6f, 0.62f}, 0.55f));
    // Mirroring x makes this head face left, and its centre, given as 0.6, appears at 0.4.
    DragonHead(k, Place({1.0f - p.x, p.y}, {0.6f, 0.38f}, 0.55f));
}

void BlackHole(Paint& k, glm::vec2 p) {
    const glm::vec2 q = p - glm::vec2(0.5f);
    const float r = glm::length(q), a = std::atan2(q.y, q.x);
    // Two spiral arms: the angle shifts by 10 radians per unit of radius, about half a turn
    // between 0.13 and 0.44. The arms are filled where this exceeds 0.45, and brighten from 0.5 at
    // the rim to about 0.87 near the middle.
    const float arms = std::cos(2.0f * (a - 10.0f * r));
    if (r < 0.44f && r > 0.13f) k.Fill(0.45f - arms, 0.5f + 1.2f * (0.44f - r));
    k.Fill(r - 0.13f, 1.0f);
    k.Fill(r - 0.09f, 0.1f);
}

void MeteorShower(Paint& k, glm::vec2 p) {
    for (glm::vec2 c : {glm::vec2{0.28f, 0.62f}, glm::vec2{0.58f, 0.34f}, glm::vec2{0.7f, 0.74f}}) {
        k.Fill(Segment(p, c, c + glm::vec2(0.22f)) - 0.02f, 0.6f);
        Meteor(k, Place(p, c, 0.46f));
    }
}

void Thunder(Paint& k, glm::vec2 p) {
    k.Fill(Triangle(p, {0.62f, 0.94f}, {0.26f, 0.44f}, {0.56f, 0.44f}) - 0.01f, 1.0f);
    k.Fill(Triangle(p, {0.44f, 0.56f}, {0.74f, 0.56f}, {0.38f, 0.06f}) - 0.01f, 1.0f);
    k.Fill(Box(p, {0.5f, 0.5f}, {0.12f, 0.06f}, 0.0f), 1.0f);
}

void PlanetDestroyer(Paint& k, glm::vec2 p) {
    k.Fill(Circle(p, {0.32f, 0.32f}, 0.26f), 0.8f);
    const glm::vec2 hit{0.44f, 0.44f};
    // The cracks are cut out of the planet before the beam is drawn, so they do not break the
    // beam.
    for (float a : {0.7f, 2.0f, 3.4f, 4.6f})
        k.Cut(Segment(p, hit, hit + 0.24f * glm::vec2(std::cos(a + 2.6f), std::sin(a + 2.6f))) - 0.018f);
    k.Fill(Segment(p, hit, {0.7f, 0.7f}) - 0.03f, 1.0f);
    // Turned by 135 degrees, the nose points to the lower left, at the planet, and the hull covers
    // the end of the beam.
    Ship(k, Place(Turn(p, {0.76f, 0.76f}, 3.0f * kPi / 4), {0.76f, 0.76f}, 0.4f));
}

void SpaceWorm(Paint& k, glm::vec2 p) {
    for (int i = 5; i >= 0; --i) {
        const float t = static_cast<float>(i) / 5.0f;
        const glm::vec2 c{0.14f + 0.62f * t, 0.48f + 0.16f * std::sin(t * 2.4f * kPi)};
        k.Fill(Circle(p, c, 0.08f + 0.04f * t), i % 2 ? 0.75f : 0.95f);
    }
    // This repeats the loop's position for t = 1, so a change to the body's curve has to be made
    // here too or the head comes off.
    const glm::vec2 head{0.76f, 0.48f + 0.16f * std::sin(2.4f * kPi)};
    k.Fill(Circle(p, head + glm::vec2(0.1f, 0.0f), 0.1f), 1.0f);
    k.Fill(Triangle(p, head + glm::vec2(0.14f, 0.04f), head + glm::vec2(0.28f, 0.1f),
                    head + glm::vec2(0.2f, 0.0f)),
           0.8f);
    k.Fill(Triangle(p, head + glm::vec2(0.14f, -0.04f), head + glm::vec2(0.28f, -0.1f),
                    head + glm::vec2(0.2f, 0.0f)),
           0.8f);
    k.Fill(Circle(p, head + glm::vec2(0.12f, 0.04f), 0.025f), 0.2f);
}

}  // namespace

std::vector<std::pair<std::string, Image>> MakeWeaponIcons() {
    // The order here is the order of the result. The names become file names and need not match
    // the functions: OrbitShip is saved as "Weapon_LaserShip1".
    const std::pair<const char*, IconFn> icons[] = {
        {"Laser", Laser},
        {"BigRocket", BigRocket},
        {"LaserShip1", OrbitShip},
        {"Meteorite", Meteorite},
        {"SmallRocket", SmallRockets},
        {"LaserShip2", ChargingShip},
        {"ShipShield", ShieldShip},
        {"WarShip1", Warship},
        {"Bomb", Bomb},
        {"MachineDragon", TwinDragon},
        {"Blackhole", BlackHole},
        {"MeteoriteShower", MeteorShower},
        {"Thunder", Thunder},
        {"SuperLaserShip", PlanetDestroyer},
        {"SpaceWorm", SpaceWorm},
    };
    std::vector<std::pair<std::string, Image>> out;
    for (const auto& [name, fn] : icons) out.emplace_back(std::string("Weapon_") + name, Draw(fn));
    return out;
}

}  // namespace velmora::gen
