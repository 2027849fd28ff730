// Ray casts and sphere overlaps: Bullet's tree finds the body and static colliders along a ray,
// the planet answers for itself, and overlaps are exact tests on the few colliders there are.
#include <algorithm>
#include <functional>

#include "engine/core/game_object.h"
#include "engine/physics/internal/bullet_world.h"
#include "engine/physics/internal/physics_scene.h"
#include "engine/physics/physics_collider.h"
#include "engine/physics/planet_shape.h"

namespace velmora::physics_detail {

namespace {

// Far enough for any ray the game casts; Bullet needs an end point.
constexpr float kLongestRay = 1.0e5f;

// Keeps the nearest hit of a ray that passes the layer, trigger and start-inside filters.
// Filtering runs twice: needsCollision drops whole objects before any shape is tested, then
// addSingleResult judges the single collider that was struck.
struct LayerRayCallback : btCollisionWorld::RayResultCallback {
    LayerMask mask;
    TriggerQuery triggers;
    Vector3 origin;
    std::function<const ColliderRecord*(const ProxyInfo&, int)> colliderOf;
    const ColliderRecord* hitCollider = nullptr;
    btVector3 hitNormal;

    LayerRayCallback(LayerMask m, TriggerQuery t, Vector3 o,
                     std::function<const ColliderRecord*(const ProxyInfo&, int)> of)
        : mask(m), triggers(t), origin(o), colliderOf(std::move(of)) {}

    // Coarse test on the object's layer bits: one bit shared with the mask lets it through, so the
    // struck collider's own layer is checked again later. Objects without a ProxyInfo are skipped.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* info = static_cast<const ProxyInfo*>(
            static_cast<btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
        return info && (info->layerBits & mask.value) != 0;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const auto* info = static_cast<const ProxyInfo*>(r.m_collisionObject->getUserPointer());
        // For a compound shape Bullet puts the child's index in m_triangleIndex. Without local
        // shape info, -1 goes to colliderOf instead.
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        const ColliderRecord* c = info ? colliderOf(*info, child) : nullptr;
        // Returning the unchanged fraction rejects the hit without shortening the ray, so a
        // collider behind a filtered one can still be found. A collider that holds the origin is
        // passed over in the same way.
        if (!c || !mask.Contains(c->layer) || (c->trigger && triggers == TriggerQuery::Ignore) ||
            ContainsPoint(c->shape, origin))
            return m_closestHitFraction;
        // Shrinking the fraction makes Bullet discard whatever lies farther, so the last accepted
        // hit is the nearest.
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        hitCollider = c;
        hitNormal = normalInWorldSpace
                        ? r.m_hitNormalLocal
                        : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

}  // namespace

std::optional<RaycastHit> PhysicsScene::Raycast(Vector3 origin, Vector3 dir, float maxDistance,
                                                LayerMask mask, TriggerQuery triggers) {
    Sync();
    // An infinite maxDistance would give Bullet an infinite end point, hence the cap.
    float limit = std::min(maxDistance, kLongestRay);
    const ColliderRecord* best = nullptr;
    RaycastHit hit;

    LayerRayCallback cb(mask, triggers, origin,
                        [this](const ProxyInfo& info, int child) { return ColliderOf(info, child); });
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * limit);
    bullet_->world.rayTest(from, to, cb);
    if (cb.hitCollider) {
        best = cb.hitCollider;
        // The fraction runs along the capped ray: 0.25 with a limit of 100 gives 25. This is a
        // world distance only if dir has unit length.
        hit.distance = cb.m_closestHitFraction * limit;
        hit.point = origin + dir * hit.distance;
        hit.normal = Normalized(FromBt(cb.hitNormal));
    }
    for (std::uint32_t slot : planets_) {
        const ColliderRecord* p = colliders_.At(slot);
        if (!p || !p->planet || !mask.Contains(p->layer)) continue;
        // A ray that starts in the rock does not see the planet it is inside.
        if (p->planet->SignedDistance(origin) < 0.0f) continue;
        // The best distance so far bounds the cast, and on a tie the earlier hit stays.
        auto h = p->planet->Raycast(origin, dir, best ? hit.distance : limit);
        if (!h || (best && h->distance >= hit.distance)) continue;
        best = p;
        hit.point = h->point;
        hit.normal = h->normal;
        hit.distance = h->distance;
    }
    if (!best) return std::nullopt;
    hit.collider = best->component;
    // A collider without a body reports a null rigidbody and its own object's transform; otherwise
    // the transform is that of the body's object.
    const BodyRecord* body = best->body != kNoBody ? bodies_.At(best->body) : nullptr;
    hit.rigidbody = body ? body->component : nullptr;
    hit.transform = body ? &body->object->transform() : &best->object->transform();
    return hit;
}

// Results are appended in slot order. With firstOnly, out must come in empty, since anything
// already in it counts as the first find. ForEach cannot be stopped early, so the remaining visits
// just return.
void PhysicsScene::OverlapSphere(Vector3 centre, float radius, LayerMask mask, TriggerQuery triggers,
                                 std::vector<Collider*>& out, bool firstOnly) {
    Sync();
    colliders_.ForEach([&](auto, const ColliderRecord& c) {
        if (firstOnly && !out.empty()) return;
        if (!mask.Contains(c.layer) || (c.trigger && triggers == TriggerQuery::Ignore)) return;
        // Planets have to be asked through their own shape because OverlapsSphere answers false
        // for that kind.
        bool touches = c.role == ColliderRole::Planet
                           ? c.planet && c.planet->SphereOverlapsSolid(centre, radius)
                           : OverlapsSphere(c.shape, centre, radius);
        if (touches) out.push_back(c.component);
    });
}

}  // namespace velmora::physics_detail
