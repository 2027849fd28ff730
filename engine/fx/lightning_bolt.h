#pragma once
// A lightning bolt effect. Each CreateBolt call draws one jagged bolt between two world points, with
// a few forks branching off it, and lets it fade out over its life. Several bolts may be alive at
// once (a thunder strike is a quick series of them). The shape comes from the world's random
// source, so a seeded run draws the same bolts.
#include <vector>

#include "engine/core/component.h"
#include "engine/render/frame.h"
#include "engine/scene/drawable.h"

namespace velmora {

class LightningBolt : public Behaviour, public Drawable {
    VELMORA_COMPONENT(LightningBolt, Behaviour)
  public:
    int segments = 12;          // pieces of the main stroke
    float jitter = 0.08f;       // sideways kick of a bend, as a share of the bolt's length
    float branchChance = 0.3f;  // chance that a fork leaves any inner bend of the main stroke
    float branchLength = 0.3f;  // a fork's length, as a share of the bolt's length
    int branchSegments = 4;     // pieces of a fork
    float width = 0.18f;        // the main stroke; forks are half as wide and thin out to nothing
    Color color{0.75f, 0.85f, 1.0f, 1.0f};
    float life = 0.12f;  // seconds of game time from full brightness to gone

    static void Fields(FieldList<LightningBolt>& f) {
        f.Add("segments", &LightningBolt::segments, FieldRange{1, 256})
            .Add("jitter", &LightningBolt::jitter)
            .Add("branchChance", &LightningBolt::branchChance)
            .Add("branchLength", &LightningBolt::branchLength)
            .Add("branchSegments", &LightningBolt::branchSegments, FieldRange{1, 64})
            .Add("width", &LightningBolt::width)
            .Add("color", &LightningBolt::color)
            .Add("life", &LightningBolt::life);
    }

    // One bolt: its strokes in world space (the main stroke first, from start to end, then the
    // forks, each starting on a bend of the main stroke) and the game time it was made.
    struct Bolt {
        std::vector<std::vector<Vector3>> strokes;
        double born = 0.0;
    };

    LightningBolt() = default;
    // A copy takes the look, not the bolts on screen.
    LightningBolt(const LightningBolt& other);

    // Draws one bolt from start to end with this component's look. Does nothing while the object is
    // hidden.
    void CreateBolt(Vector3 start, Vector3 end);

    // The bolts still on screen, oldest first.
    [[nodiscard]] const std::vector<Bolt>& bolts() const { return bolts_; }
    // How bright a bolt is now: 1 when made, falling linearly to 0 at the end of its life.
    [[nodiscard]] float Brightness(const Bolt& bolt) const;
    // The lines this frame draws: one per stroke of every bolt still bright.
    [[nodiscard]] std::vector<LineItem> LineItems() const;

    void SubmitTo(SceneRenderer& renderer) override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

  private:
    [[nodiscard]] std::vector<Vector3> Stroke(Vector3 from, Vector3 to, int pieces, float kick);
    std::vector<Bolt> bolts_;
};

}  // namespace velmora
