#pragma once
// The simulation behind PhysicsWorld: the records of bodies and colliders, the Bullet world that
// moves bodies and finds body-to-body contacts, the planet sweeps, and the queries. Nothing here
// runs game code; it reports which pairs began touching and PhysicsWorld tells the behaviours.
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include "engine/core/layer_mask.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/slot_pool.h"
#include "engine/physics/internal/world_shape.h"
#include "engine/physics/layer_collision_matrix.h"
#include "engine/physics/physics_slot.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/raycast_hit.h"

class btCollisionShape;
class btCollisionObject;
class btCompoundShape;
class btRigidBody;
class btEmptyShape;

namespace velmora {

class Collider;
class GameObject;
class PhysicsBody;
class PhysicsCollider;
class PlanetShape;
class Rigidbody;

namespace physics_detail {

struct BulletWorld;

inline constexpr std::uint32_t kNoBody = UINT32_MAX;

// What a Bullet object stands for; its user pointer points here.
struct ProxyInfo {
    std::uint32_t layerBits = 0;      // the layers of the colliders it carries
    std::uint32_t touches = 0;        // the layers those may touch
    bool bodySide = false;            // moves with a body (static pairs never touch)
    bool isBody = false;              // a body's compound (children are its solid colliders)
    std::uint32_t index = 0;          // the body's or the collider's slot
    std::uint32_t body = UINT32_MAX;  // the body it moves with
};

enum class ColliderRole { Planet, Solid, Ghost, Static };

struct ColliderRecord {
    Collider* component = nullptr;        // what events and queries hand to game code
    PhysicsCollider* collider = nullptr;  // the shape and trigger flag
    GameObject* object = nullptr;
    const PlanetShape* planet = nullptr;  // set for planet colliders at each sync
    std::uint32_t id = 0;                 // unique over the run: pairs are keyed by it
    ColliderRole role = ColliderRole::Static;
    std::uint32_t body = kNoBody;
    int child = -1;  // compound child while Solid
    bool trigger = false;
    int layer = 0;
    WorldShape shape;
    Vector4 dims{-1.0f};
    std::unique_ptr<btCollisionShape> btShape;
    std::unique_ptr<btCollisionObject> own;  // Ghost and Static colliders
    ProxyInfo proxy;
};

struct LocalProbe {
    std::uint32_t collider = 0;  // slot
    Vector3 local{0.0f};         // in the body's frame
    float radius = 0.0f;
};

struct BodyRecord {
    Rigidbody* component = nullptr;  // what events and queries hand to game code
    PhysicsBody* state = nullptr;    // the settings read and the velocities written
    GameObject* object = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;
    std::vector<std::uint32_t> solids;    // collider slots, in compound child order
    std::vector<std::uint32_t> triggers;  // collider slots
    std::vector<LocalProbe> probes;
    bool kinematic = false;
    float mass = 1.0f;
    bool continuous = true;
    bool inWorld = false;
    bool dirty = true;
    bool fresh = true;  // not stepped yet: no sweep from a stale pose
    Vector3 lastPosition{0.0f};
    Quaternion lastRotation{1, 0, 0, 0};
    Vector3 prePosition{0.0f};
    Quaternion preRotation{1, 0, 0, 0};
    Vector3 stepVelocity{0.0f};
    ProxyInfo proxy;
};

struct RawContact {
    Vector3 pointOnA{0.0f};
    Vector3 pointOnB{0.0f};
    Vector3 normalOnB{0.0f};  // out of B towards A
    float separation = 0.0f;
};

// A pair that began touching during a step.
struct BeginReport {
    std::uint32_t a = 0, b = 0;  // collider slots
    bool trigger = false;
    std::vector<RawContact> contacts;  // the deepest first
};

// A planet collider in the simulation with its rock.
struct PlanetRef {
    const ColliderRecord* record = nullptr;
    std::uint32_t slot = 0;
};

// A body's move over one step: its pose before the step and after it.
struct BodyMove {
    Vector3 prePos{0.0f};
    Quaternion preRot{1, 0, 0, 0};
    Vector3 postPos{0.0f};
    Quaternion postRot{1, 0, 0, 0};
};

class PhysicsScene {
  public:
    // Faults found while simulating (a record that lost its partner) are written to log.
    PhysicsScene(const LayerCollisionMatrix& matrix, Log& log);
    ~PhysicsScene();
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    void AddBody(Rigidbody& component, PhysicsBody& body, GameObject& object);
    void RemoveBody(PhysicsBody& body);
    void AddCollider(Collider& component, PhysicsCollider& collider, GameObject& object);
    void RemoveCollider(PhysicsCollider& collider);
    void MatrixChanged() { filtersDirty_ = true; }
    [[nodiscard]] Rigidbody* AttachedBody(const PhysicsCollider& collider);

    // Brings the Bullet world up to date with the scene objects (attachments, shapes, poses); a step
    // also needs the balls that meet the planet.
    void Sync(bool forStep = false);
    // One fixed step; the pairs that began touching go to begins.
    void Step(float dt, Vector3 gravity, std::vector<BeginReport>& begins);

    [[nodiscard]] std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 unitDirection, float maxDistance,
                                                    LayerMask mask, TriggerQuery triggers);
    void OverlapSphere(Vector3 centre, float radius, LayerMask mask, TriggerQuery triggers,
                       std::vector<Collider*>& out, bool firstOnly);

    [[nodiscard]] const ColliderRecord* ColliderAt(std::uint32_t slot) const { return colliders_.At(slot); }
    [[nodiscard]] const BodyRecord* BodyAt(std::uint32_t slot) const { return bodies_.At(slot); }

  private:
    void ResolveAttachments();
    void SyncCollider(std::uint32_t slot, ColliderRecord& c);
    void SyncBody(BodyRecord& b, bool forStep);
    void RebuildBody(std::uint32_t slot, BodyRecord& b);
    void RemoveFromWorld(BodyRecord& b);
    void DropOwnObject(ColliderRecord& c);
    void RefreshFilters();
    [[nodiscard]] const ColliderRecord* ColliderOf(const ProxyInfo& info, int child) const;
    void CollectBulletContacts(std::vector<BeginReport>& begins);
    // A body against the planets over one step: a dynamic body stops on the rock and is pushed out
    // of it (StopOnRock, Depenetrate), then every collider of the body reports the rock it began to
    // touch (ReportPlanetContacts).
    void SweepPlanets(BodyRecord& b, std::vector<BeginReport>& begins);
    // Cuts a dynamic body's move short where its first solid ball meets the rock, keeping the rest of
    // the move along the surface and taking the part into the rock out of the velocity; returns the
    // fraction of the move where it met the rock.
    [[nodiscard]] std::optional<float> StopOnRock(const BodyRecord& b, const std::vector<PlanetRef>& planets,
                                                  BodyMove& move, Vector3& velocity) const;
    // Pushes the end of the move out of any rock the solid balls are left in.
    void Depenetrate(const BodyRecord& b, const std::vector<PlanetRef>& planets, BodyMove& move,
                     Vector3& velocity) const;
    // movedTo is where the solid balls of a dynamic body were swept to, stopped the fraction of that
    // sweep where they met the rock.
    void ReportPlanetContacts(const BodyRecord& b, const std::vector<PlanetRef>& planets,
                              const BodyMove& move, Vector3 movedTo, std::optional<float> stopped,
                              std::vector<BeginReport>& begins);
    [[nodiscard]] bool Meets(const ColliderRecord& c, const PlanetRef& p) const;
    void Touch(std::uint64_t key, bool trigger, std::uint32_t a, std::uint32_t b,
               std::vector<RawContact> contacts, std::vector<BeginReport>& begins);
    [[nodiscard]] bool WasTouching(std::uint64_t key) const { return touching_.count(key) != 0; }
    void ForgetPairsOf(std::uint32_t colliderId);

    const LayerCollisionMatrix& matrix_;
    Log& log_;
    std::unique_ptr<BulletWorld> bullet_;
    SlotPool<PhysicsBodyTag, BodyRecord> bodies_;
    SlotPool<PhysicsColliderTag, ColliderRecord> colliders_;
    std::vector<std::uint32_t> planets_;                      // collider slots of planet colliders
    std::vector<std::unique_ptr<btCollisionShape>> retired_;  // freed once no compound holds them
    std::unordered_set<std::uint64_t> touching_;              // pairs touching after the last step
    std::unordered_set<std::uint64_t> touchingNow_;
    std::uint32_t nextColliderId_ = 1;
    bool topologyDirty_ = false;
    bool filtersDirty_ = false;
};

[[nodiscard]] inline std::uint64_t PairKey(std::uint32_t idA, std::uint32_t idB) {
    if (idA > idB) std::swap(idA, idB);
    return (static_cast<std::uint64_t>(idA) << 32) | idB;
}

// The earliest fraction of the move a -> b at which a ball of radius touches the rock, if any.
[[nodiscard]] std::optional<float> SweepSphere(const PlanetShape& shape, Vector3 a, Vector3 b, float radius);

}  // namespace physics_detail
}  // namespace velmora
