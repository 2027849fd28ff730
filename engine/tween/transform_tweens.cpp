/*
 * Each function here wraps one transform property in a getter and a setter and hands them to the
 * TweenManager, which reads the start value when the tween starts, not at the call. World
 * functions pair world accessors and local ones pair local accessors; mixing them would add a
 * change measured in one space to a start in another. OnTransform puts the transform's address and
 * a life check into every definition before the manager gets it.
 */
#include "engine/tween/transform_tweens.h"

#include "engine/core/object_ref.h"

namespace velmora {

namespace {

// Ties the tween to the transform and to its object's life, keeping any check the caller added.
TweenDef OnTransform(Transform& transform, TweenDef def) {
    // Replaces any target the caller set, since KillTweens matches on this address.
    def.target = &transform;
    ObjectRef object(transform.gameObject());
    if (def.isAlive) {
        // The old check is moved into the closure before the assignment replaces it. The object is
        // tested first, so once it is gone the caller's check is no longer run.
        def.isAlive = [object, callerCheck = std::move(def.isAlive)] {
            return object.Get() && callerCheck();
        };
    } else {
        def.isAlive = [object] { return object.Get() != nullptr; };
    }
    return def;
}

}  // namespace

TweenHandle DOMove(TweenManager& tweens, Transform& transform, Vector3 end, TweenDef def) {
    // The closures hold a plain pointer that keeps nothing alive; the manager asks isAlive before
    // it calls them.
    Transform* t = &transform;
    return tweens.To<Vector3>([t] { return t->position(); }, [t](Vector3 p) { t->SetPosition(p); }, end,
                              OnTransform(transform, std::move(def)));
}

TweenHandle DOLocalMove(TweenManager& tweens, Transform& transform, Vector3 end, TweenDef def) {
    Transform* t = &transform;
    return tweens.To<Vector3>([t] { return t->localPosition(); }, [t](Vector3 p) { t->SetLocalPosition(p); },
                              end, OnTransform(transform, std::move(def)));
}

TweenHandle DOScale(TweenManager& tweens, Transform& transform, Vector3 end, TweenDef def) {
    // With speedBased, going from (1, 1, 1) to (1, 1, 3) at duration 4 covers 2 units in 0.5
    // seconds.
    Transform* t = &transform;
    return tweens.To<Vector3>([t] { return t->localScale(); }, [t](Vector3 s) { t->SetLocalScale(s); }, end,
                              OnTransform(transform, std::move(def)));
}

TweenHandle DORotateQuaternion(TweenManager& tweens, Transform& transform, Quaternion end, TweenDef def) {
    // A quaternion cannot hold whole turns: an end 360 degrees from the start is no change.
    Transform* t = &transform;
    return tweens.To<Quaternion>([t] { return t->rotation(); }, [t](Quaternion q) { t->SetRotation(q); }, end,
                                 OnTransform(transform, std::move(def)));
}

TweenHandle DOLocalRotateQuaternion(TweenManager& tweens, Transform& transform, Quaternion end,
                                    TweenDef def) {
    Transform* t = &transform;
    return tweens.To<Quaternion>([t] { return t->localRotation(); },
                                 [t](Quaternion q) { t->SetLocalRotation(q); }, end,
                                 OnTransform(transform, std::move(def)));
}

TweenHandle DORotate(TweenManager& tweens, Transform& transform, Vector3 euler, RotateMode mode,
                     TweenDef def) {
    Transform* t = &transform;
    return tweens.Rotate([t] { return t->rotation(); }, [t](Quaternion q) { t->SetRotation(q); }, euler, mode,
                         OnTransform(transform, std::move(def)));
}

TweenHandle DOLocalRotate(TweenManager& tweens, Transform& transform, Vector3 euler, RotateMode mode,
                          TweenDef def) {
    Transform* t = &transform;
    return tweens.Rotate([t] { return t->localRotation(); }, [t](Quaternion q) { t->SetLocalRotation(q); },
                         euler, mode, OnTransform(transform, std::move(def)));
}

TweenHandle DOPath(TweenManager& tweens, Transform& transform, std::vector<Vector3> waypoints, PathDef path,
                   TweenDef def) {
    Transform* t = &transform;
    // Each accessor is filled in only if empty, and in world space to match the positions below.
    if (!path.getRotation) path.getRotation = [t] { return t->rotation(); };
    if (!path.setRotation) path.setRotation = [t](Quaternion q) { t->SetRotation(q); };
    return tweens.Path([t] { return t->position(); }, [t](Vector3 p) { t->SetPosition(p); },
                       std::move(waypoints), std::move(path), OnTransform(transform, std::move(def)));
}

int KillTweens(TweenManager& tweens, const Transform& transform) {
    // Tweens of every kind count: a running move and a running scale give 2.
    return tweens.KillTarget(&transform);
}

}  // namespace velmora
