#pragma once
// The physics server's side of a simulated body: the settings the simulation reads and the state it
// writes. The scene's Rigidbody component is one; the server never sees the component itself.
//
// Forces. Force and Acceleration are continuous: everything added between two fixed steps is summed
// and acted over the next step, then cleared (a force added every rendered frame therefore acts
// once per step with the sum of the frames since the last one; a frame that runs no step keeps it
// for the next). Impulse and VelocityChange act at once on the velocity.
#include <utility>

#include "engine/core/fields.h"
#include "engine/core/math.h"
#include "engine/core/not_copied.h"
#include "engine/physics/physics_slot.h"

namespace velmora {

class PhysicsWorld;
namespace physics_detail {
class PhysicsScene;
}

enum class ForceMode {
    Force,           // newtons, continuous, divided by the mass
    Acceleration,    // units/s², continuous, whatever the mass
    Impulse,         // newton-seconds, at once, divided by the mass
    VelocityChange,  // units/s, at once, whatever the mass
};

enum class CollisionDetectionMode {
    Discrete,    // against other bodies only where they are at each step
    Continuous,  // swept against other bodies too (the planet is always swept)
};

template <>
struct EnumNames<CollisionDetectionMode> {
    static constexpr std::pair<CollisionDetectionMode, const char*> values[] = {
        {CollisionDetectionMode::Discrete, "Discrete"},
        {CollisionDetectionMode::Continuous, "Continuous"},
    };
};

class PhysicsBody {
  public:
    float mass = 1.0f;
    float drag = 0.0f;          // linear: v /= 1 + drag·dt each step
    float angularDrag = 0.05f;  // the same on the angular velocity
    bool useGravity = true;     // the world's gravity, times gravityScale
    float gravityScale = 1.0f;  // this body's own share of it (negative pulls up)
    bool isKinematic = false;
    CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Continuous;

    // World space; units/s and radians/s. Ignored while kinematic.
    Vector3 velocity{0.0f};
    Vector3 angularVelocity{0.0f};

    // Ignored while kinematic; a non-finite value is dropped.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);

  protected:
    PhysicsBody() = default;
    PhysicsBody(const PhysicsBody&) = default;
    PhysicsBody& operator=(const PhysicsBody&) = default;
    ~PhysicsBody() = default;

    // Velocities and pending forces back to zero: nothing of a body's last flight carries over.
    void ClearMotion();

  private:
    friend class PhysicsWorld;
    friend class physics_detail::PhysicsScene;
    // A clone of a template registers on its own; it never shares the template's record.
    NotCopied<PhysicsBodyId> slot_;
    Vector3 pendingForce_{0.0f};         // continuous force since the last step
    Vector3 pendingAcceleration_{0.0f};  // continuous acceleration since the last step
};

}  // namespace velmora
