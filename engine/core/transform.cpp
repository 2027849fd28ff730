/*
 * Stores each pose relative to the parent and works out world values by walking up the parent
 * chain on every call. Nothing is cached, so moving a parent needs no update of its children, but
 * deep chains make each query dearer. World setters convert through the parent's current pose, so
 * the parent must be placed first. Parent and child links are changed together, and the world is
 * told after a reparent.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace velmora {

Matrix4 Transform::localToWorldMatrix() const {
    Matrix4 local = TRS(localPosition_, localRotation_, localScale_);
    // The parent's matrix stands on the left, so a point goes through the local transform first.
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Vector3 Transform::position() const {
    return parent_ ? Vector3(parent_->localToWorldMatrix() * Vector4(localPosition_, 1)) : localPosition_;
}

void Transform::SetPosition(Vector3 p) {
    // With an unrotated, unscaled parent at (10, 0, 0), a world p of (12, 0, 0) is stored as (2,
    // 0, 0).
    localPosition_ = parent_ ? Vector3(parent_->worldToLocalMatrix() * Vector4(p, 1)) : p;
}

Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quaternion q) {
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

Vector3 Transform::lossyScale() const {
    // A product per component that ignores rotation, so under a rotated, unevenly scaled parent it
    // only approximates the true world scale.
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    if (glm::length(axis) < 1e-7f) return;
    Quaternion q = AngleAxis(degrees, axis);
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // Refuses itself and its own descendants: a cycle would make the walks up the parent chain
    // endless.
    if (parent == this || (parent && parent->IsChildOf(this))) return;
    // The world pose and active state must be read before the links change, as both depend on the
    // old parent.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    bool wasActive = owner_->activeInHierarchy();
    if (parent_ != parent) {
        if (parent_) std::erase(parent_->children_, this);
        parent_ = parent;
        if (parent_) parent_->children_.push_back(this);
    }
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        if (parent_) {
            Vector3 ps = parent_->lossyScale();
            // A world scale of 6 under a parent scale of 2 gives a local 3. A zero parent
            // component can't be divided by, so the world value is kept.
            localScale_ = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                           ps.z != 0 ? ws.z / ps.z : ws.z};
        } else {
            localScale_ = ws;
        }
    }
    owner_->world()->OnParentChanged(owner_, wasActive);
}

Transform* Transform::GetChild(int i) const {
    return i >= 0 && i < static_cast<int>(children_.size()) ? children_[i] : nullptr;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& c = parent_->children_;
    std::erase(c, this);
    // The size no longer counts this child: of three siblings two remain, so an index of 5 becomes
    // 2, the last place.
    index = std::clamp(index, 0, static_cast<int>(c.size()));
    c.insert(c.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (!parent_) return;
    SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

Transform* Transform::Find(std::string_view name) const {
    for (auto* c : children_)
        if (c->owner_->name() == name) return c;
    return nullptr;
}

// A transform counts as a child of itself, and deeper descendants count too.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

}  // namespace velmora
