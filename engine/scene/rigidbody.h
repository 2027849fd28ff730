#pragma once
// A simulated body. Colliders on its object and its descendants (down to the next body) move with
// it; without a body a collider is static. The settings, velocities and forces are the physics
// server's PhysicsBody (engine/physics/physics_body.h); this component puts them in the scene.
//
// Dynamic bodies are driven by the simulation: their pose is written to the transform after every
// fixed step, and setting the transform between steps teleports them. Kinematic bodies are driven
// by their transform (tweens, scripts): the simulation reads their pose before every step and they
// push dynamic bodies, touch the planet and fire contacts, but are never pushed themselves.
//
// A hidden body leaves the simulation with its velocities and pending forces cleared, and comes
// back where its transform is when it is shown again.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/physics_body.h"

namespace velmora {

class Rigidbody : public Component, public PhysicsBody {
    VELMORA_COMPONENT(Rigidbody, Component)
  public:
    static void Fields(FieldList<Rigidbody>& f) {
        f.Add("mass", &Rigidbody::mass)
            .Add("drag", &Rigidbody::drag)
            .Add("angularDrag", &Rigidbody::angularDrag)
            .Add("useGravity", &Rigidbody::useGravity)
            .Add("gravityScale", &Rigidbody::gravityScale)
            .Add("isKinematic", &Rigidbody::isKinematic)
            .Add("collisionDetectionMode", &Rigidbody::collisionDetectionMode);
    }

    // Where the simulation has the body: its transform's pose, which the simulation keeps current.
    [[nodiscard]] Vector3 position() const;
    [[nodiscard]] Quaternion rotation() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace velmora
