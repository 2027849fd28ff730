#pragma once
// The physics of one world, reached as a world service. Each frame it runs fixed steps for the
// game time that has passed (none while the time scale is 0), then tells behaviours which contacts
// and triggers began during those steps.
//
// One fixed step:
//   1. kinematic bodies and static colliders take their transforms' poses; a dynamic body whose
//      transform was set since the last step is teleported there;
//   2. dynamic bodies gain gravity, the forces summed since the last step, and drag;
//   3. bodies move and push each other;
//   4. every body is swept against the planet along its motion: dynamic ones stop on the rock
//      (keeping the part of their motion along the surface), kinematic ones only report it;
//   5. dynamic bodies write their pose to their transforms (the pose of the last step: nothing is
//      interpolated between steps).
// A kinematic body is swept along whatever move its transform made since the last step, so a tween
// flying a rocket into the rock reports the contact where it met the surface. Queries first bring
// poses up to date, so they see what scripts and tweens moved this frame.
//
// Events. Only beginnings are reported: OnCollisionEnter for solid pairs, OnTriggerEnter when
// either side is a trigger. Both sides hear of it, each on its collider's object and, when
// different, on its body's object. Pairs touch only when the layer matrix lets their layers touch
// and at least one of them has a body. An event is dropped when, by its turn, its receiver or the
// collider it names has been hidden, destroyed or reused from the pool earlier in the same
// dispatch: one step can report a rocket touching several things, and the first handler that
// despawns it ends the rest.
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/layer_mask.h"
#include "engine/core/math.h"
#include "engine/physics/layer_collision_matrix.h"
#include "engine/physics/raycast_hit.h"

namespace velmora {

class Collider;
class GameObject;
class PhysicsBody;
class PhysicsCollider;
class Rigidbody;
class World;

inline constexpr LayerMask kAllLayers{~0u};

// Whether a query reports triggers.
enum class TriggerQuery { Collide, Ignore };

struct PhysicsWorldDef {
    float fixedTimeStep = 0.02f;
    Vector3 gravity{0.0f, -9.81f, 0.0f};
    // A slow frame runs at most this many steps; the game time beyond them is dropped.
    int maxStepsPerFrame = 8;
};

class PhysicsWorld {
  public:
    explicit PhysicsWorld(World& world, const PhysicsWorldDef& def = {});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    [[nodiscard]] float fixedTimeStep() const { return fixedTimeStep_; }
    // Values that are not positive and finite are refused.
    void SetFixedTimeStep(float seconds);
    [[nodiscard]] Vector3 gravity() const { return gravity_; }
    void SetGravity(Vector3 gravity) { gravity_ = gravity; }

    [[nodiscard]] const LayerCollisionMatrix& layerCollisionMatrix() const { return matrix_; }
    void SetLayerCollisionMatrix(const LayerCollisionMatrix& matrix);
    void IgnoreLayerCollision(int a, int b, bool ignore = true);

    // The frame system: steps for this frame's game time, then dispatches the events.
    void RunFrame();
    // Steps for `gameSeconds` of game time (plus what earlier frames left over); returns the number
    // of steps run. Events wait for DispatchEvents.
    int Simulate(float gameSeconds);
    void DispatchEvents();

    // The nearest collider on a layer of mask along the ray. The direction need not be unit length;
    // a zero one hits nothing. Colliders the ray starts inside are not hit.
    [[nodiscard]] std::optional<RaycastHit> Raycast(
        Vector3 origin, Vector3 direction, float maxDistance = std::numeric_limits<float>::infinity(),
        LayerMask mask = kAllLayers, TriggerQuery triggers = TriggerQuery::Collide) const;
    // Colliders on a layer of mask that the ball touches, a ball inside one (or inside the rock)
    // included.
    [[nodiscard]] std::vector<Collider*> OverlapSphere(Vector3 centre, float radius,
                                                       LayerMask mask = kAllLayers,
                                                       TriggerQuery triggers = TriggerQuery::Collide) const;
    [[nodiscard]] bool CheckSphere(Vector3 centre, float radius, LayerMask mask = kAllLayers,
                                   TriggerQuery triggers = TriggerQuery::Collide) const;

    // Called by the scene's components as they are shown and hidden: the component (handed back to
    // game code in events and query results), its physics side, and the object it sits on.
    void AddBody(Rigidbody& component, PhysicsBody& body, GameObject& object);
    void RemoveBody(PhysicsBody& body, GameObject* object);
    void AddCollider(Collider& component, PhysicsCollider& collider, GameObject& object);
    void RemoveCollider(PhysicsCollider& collider, GameObject* object);
    [[nodiscard]] Rigidbody* AttachedBody(const PhysicsCollider& collider) const;

  private:
    struct Impl;
    World& world_;
    float fixedTimeStep_;
    Vector3 gravity_;
    int maxStepsPerFrame_;
    double accumulator_ = 0.0;
    LayerCollisionMatrix matrix_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace velmora
