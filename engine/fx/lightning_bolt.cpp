/*
 * Builds jagged strokes from the world's random source and draws them as additive lines that fade.
 * CreateBolt works out the points once and stores them; after that only the brightness changes,
 * computed from scaled game time, so bolts freeze while the time scale is zero. LateUpdate drops
 * spent bolts, and SubmitTo sends the rest to the renderer. The component is listed as a drawable
 * only between OnEnable and OnDisable.
 */
#include "engine/fx/lightning_bolt.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/scene/camera.h"
#include "engine/scene/render_registry.h"
#include "engine/scene/scene_renderer.h"

namespace velmora {

namespace {
// Two unit axes across a direction, so bends can kick the stroke sideways in any way.
void CrossAxes(Vector3 dir, Vector3& a, Vector3& b) {
    // A cross product with a parallel vector vanishes, so a steep direction such as (0, 1, 0)
    // takes the right axis as its helper.
    Vector3 helper = std::abs(dir.y) < 0.9f ? kVectorUp : kVectorRight;
    a = Normalized(Cross(dir, helper));
    if (a == kVectorZero) a = kVectorRight;  // a bolt of no length still has a plane to bend in
    b = Normalized(Cross(dir, a));
    if (b == kVectorZero) b = kVectorForward;
}

RenderColor Faded(Color c, float brightness) {
    return RenderColor(c.r, c.g, c.b, c.a * brightness);
}
}  // namespace

// Lists the fields by hand, so a new look field must be added here or clones will lose it.
LightningBolt::LightningBolt(const LightningBolt& o)
    : Behaviour(o),
      Drawable(o),
      segments(o.segments),
      jitter(o.jitter),
      branchChance(o.branchChance),
      branchLength(o.branchLength),
      branchSegments(o.branchSegments),
      width(o.width),
      color(o.color),
      life(o.life) {}

// Returns pieces + 1 points, both ends exact; one piece gives a straight line. Each bend draws two
// random values, so a changed piece count shifts what later users of the seeded source get.
std::vector<Vector3> LightningBolt::Stroke(Vector3 from, Vector3 to, int pieces, float kick) {
    Random& random = world()->random();
    pieces = std::max(pieces, 1);
    Vector3 dir = Normalized(to - from);
    Vector3 a, b;
    CrossAxes(dir, a, b);
    std::vector<Vector3> points;
    points.reserve(static_cast<size_t>(pieces) + 1);
    points.push_back(from);
    for (int i = 1; i < pieces; ++i) {
        // With 4 pieces the bends sit at 0.25, 0.5 and 0.75, where the reach is about 0.71, 1 and
        // 0.71 of the kick.
        float t = static_cast<float>(i) / static_cast<float>(pieces);
        // Bends kick hardest mid-way, so the stroke leaves and meets its ends cleanly.
        float reach = kick * std::sin(kPi * t);
        points.push_back(LerpUnclamped(from, to, t) + a * (random.Range(-1.0f, 1.0f) * reach) +
                         b * (random.Range(-1.0f, 1.0f) * reach));
    }
    points.push_back(to);
    return points;
}

void LightningBolt::CreateBolt(Vector3 start, Vector3 end) {
    if (!gameObject() || !gameObject()->activeInHierarchy()) return;
    float length = Distance(start, end);
    Bolt bolt;
    bolt.born = world()->time().time;
    bolt.strokes.push_back(Stroke(start, end, segments, jitter * length));
    Random& random = world()->random();
    // A copy, because adding forks to strokes may reallocate it and leave a reference dangling.
    const std::vector<Vector3> main = bolt.strokes.front();
    Vector3 dir = Normalized(end - start);
    Vector3 a, b;
    CrossAxes(dir, a, b);
    // Skips both end points: 12 segments give 13 points and so 11 places for a fork.
    for (size_t i = 1; i + 1 < main.size(); ++i) {
        if (random.Value() >= branchChance) continue;
        // A fork runs on roughly the bolt's way, spread off to one side.
        float forkLength = branchLength * length;
        Vector3 side = Normalized(a * random.Range(-1.0f, 1.0f) + b * random.Range(-1.0f, 1.0f));
        Vector3 forkEnd = main[i] + Normalized(dir + side * 0.9f) * forkLength;
        bolt.strokes.push_back(Stroke(main[i], forkEnd, branchSegments, jitter * forkLength * 1.5f));
    }
    bolts_.push_back(std::move(bolt));
}

float LightningBolt::Brightness(const Bolt& bolt) const {
    // Also keeps the division below from dividing by zero. With a life of 0.12, an age of 0.03
    // gives 0.75.
    if (life <= 0.0f) return 0.0f;
    float age = static_cast<float>(world()->time().time - bolt.born);
    return Clamp01(1.0f - age / life);
}

std::vector<LineItem> LightningBolt::LineItems() const {
    std::vector<LineItem> items;
    for (const Bolt& bolt : bolts_) {
        float brightness = Brightness(bolt);
        if (brightness <= 0.0f) continue;
        for (size_t s = 0; s < bolt.strokes.size(); ++s) {
            LineItem item;
            item.points = bolt.strokes[s];
            bool fork = s > 0;
            item.startWidth = fork ? width * 0.5f : width;
            item.endWidth = fork ? 0.0f : width;
            item.startColor = Faded(color, brightness);
            item.endColor = Faded(color, brightness * (fork ? 0.4f : 1.0f));
            item.additive = true;
            items.push_back(std::move(item));
        }
    }
    return items;
}

void LightningBolt::SubmitTo(SceneRenderer& renderer) {
    if (!isActiveAndEnabled() || bolts_.empty()) return;
    // Without a main camera the layer test is skipped and the lines are still submitted. Masking
    // with 31 keeps the shift within 32 bits.
    if (const Camera* cam = renderer.MainCamera())
        if (!((cam->cullingMask >> (gameObject()->layer() & 31)) & 1u)) return;
    for (const LineItem& item : LineItems()) renderer.renderer().Submit(item);
}

void LightningBolt::OnEnable() {
    RenderRegistry::Of(*world()).drawables.Add(this);
}

void LightningBolt::OnDisable() {
    RenderRegistry::Of(*world()).drawables.Remove(this);
    // Otherwise bolts still bright when hidden could show again on a quick re-enable.
    bolts_.clear();
}

void LightningBolt::LateUpdate() {
    std::erase_if(bolts_, [this](const Bolt& b) { return Brightness(b) <= 0.0f; });
}

}  // namespace velmora
