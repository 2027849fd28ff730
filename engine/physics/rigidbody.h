#pragma once
// A simulated body. Colliders on its object and its descendants (down to the next body) move with
// it; without a body a collider is static.
//
// Dynamic bodies are driven by the simulation: their pose is written to the transform after every
// fixed step, and setting the transform between steps teleports them. Kinematic bodies are driven
// by their transform (tweens, scripts): the simulation reads their pose before every step and they
// push dynamic bodies, touch the planet and fire contacts, but are never pushed themselves.
//
// Forces. Force and Acceleration are continuous: everything added between two fixed steps is summed
// and acted over the next step, then cleared (a force added every rendered frame therefore acts
// once per step with the sum of the frames since the last one; a frame that runs no step keeps it
// for the next). Impulse and VelocityChange act at once on the velocity.
//
// A hidden body leaves the simulation with its velocities and pending forces cleared, and comes
// back where its transform is when it is shown again.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/physics_slot.h"

namespace velmora {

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

class Rigidbody : public Component {
    VELMORA_COMPONENT(Rigidbody, Component)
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

    static void Fields(FieldList<Rigidbody>& f) {
        f.Add("mass", &Rigidbody::mass)
            .Add("drag", &Rigidbody::drag)
            .Add("angularDrag", &Rigidbody::angularDrag)
            .Add("useGravity", &Rigidbody::useGravity)
            .Add("gravityScale", &Rigidbody::gravityScale)
            .Add("isKinematic", &Rigidbody::isKinematic)
            .Add("collisionDetectionMode", &Rigidbody::collisionDetectionMode);
    }

    // Ignored while kinematic; a non-finite value is dropped.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    // Where the simulation has the body: its transform's pose, which the simulation keeps current.
    [[nodiscard]] Vector3 position() const;
    [[nodiscard]] Quaternion rotation() const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld;
    friend class physics_detail::PhysicsScene;
    PhysicsSlot slot_;
    Vector3 pendingForce_{0.0f};         // continuous force since the last step
    Vector3 pendingAcceleration_{0.0f};  // continuous acceleration since the last step
};

}  // namespace velmora
