#pragma once
// How deep a held laser burns. The planet's rock answers a ray the instant it is carved, so a laser
// that carved a hole of its radius at every frame's hit would drill one radius deeper each frame and
// tunnel through the planet in a tenth of a second, after which its ray finds nothing and the beam
// goes out. A burn keeps its own reach along the laser's ray instead: while the ray keeps meeting
// the floor of the crater the burn is making, the reach deepens at a bounded pace, so the crater
// grows (deeper, and wider with the beam's jitter) while the beam stays on the rock. Rock nearer than
// the reach, or clearly beyond the crater's floor, means the aim moved: the burn starts there afresh.
#include <optional>

namespace velmora {

class LaserBurn {
  public:
    // The deepest a burn goes into the rock per second of holding, in world units.
    static constexpr float kDeepenRate = 1.5f;
    // How far past reach + hole radius a hit may lie and still be the floor of this burn's crater
    // (the carve's jitter and the voxel grid put the floor a little beyond the hole's radius).
    static constexpr float kFloorSlack = 0.35f;

    // The distance along the laser's ray to carve at this frame, given the distance at which the ray
    // met rock, the hole's radius and the frame's time.
    [[nodiscard]] float Reach(float hitDistance, float holeRadius, float deltaTime);
    // Forgets the burn: the next hit starts a new one where it lands.
    void Reset() { reach_.reset(); }
    [[nodiscard]] std::optional<float> reach() const { return reach_; }

  private:
    std::optional<float> reach_;
};

}  // namespace velmora
