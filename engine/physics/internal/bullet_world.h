#pragma once
// The Bullet objects of one physics world, and the conversions to and from them. Only the
// physics area's own sources include this.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/math.h"
#include "engine/physics/internal/physics_scene.h"

namespace velmora::physics_detail {

inline btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return Quaternion{q.w(), q.x(), q.y(), q.z()};
}
inline btTransform ToBt(Vector3 p, Quaternion q) {
    return btTransform(ToBt(q), ToBt(p));
}

// Layers decide which Bullet objects are ever paired: a pair needs a body on one side, layers that
// touch both ways, and two different bodies.
struct LayerFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const auto* a = Info(p0);
        const auto* b = Info(p1);
        if (!a || !b || !(a->bodySide || b->bodySide)) return false;
        if (a->bodySide && b->bodySide && a->body == b->body) return false;
        return (a->touches & b->layerBits) && (b->touches & a->layerBits);
    }
    static const ProxyInfo* Info(btBroadphaseProxy* p) {
        return static_cast<const ProxyInfo*>(
            static_cast<btCollisionObject*>(p->m_clientObject)->getUserPointer());
    }
};

struct BulletWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    LayerFilter filter;

    BulletWorld() {
        // Gravity, forces and drag are integrated by the scene, per body.
        world.setGravity(btVector3(0, 0, 0));
        world.getPairCache()->setOverlapFilterCallback(&filter);
    }
};

}  // namespace velmora::physics_detail
