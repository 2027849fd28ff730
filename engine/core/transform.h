#pragma once
// Position, rotation and scale of a scene object relative to its parent, and the hierarchy.
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace velmora {

class GameObject;

class Transform {
  public:
    explicit Transform(GameObject* owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    [[nodiscard]] GameObject* gameObject() const { return owner_; }

    [[nodiscard]] Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) { localPosition_ = p; }
    [[nodiscard]] Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q) { localRotation_ = glm::normalize(q); }
    [[nodiscard]] Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) { localScale_ = s; }
    [[nodiscard]] Vector3 localEulerAngles() const { return EulerAngles(localRotation_); }
    void SetLocalEulerAngles(Vector3 e) { localRotation_ = Euler(e); }

    [[nodiscard]] Vector3 position() const;
    void SetPosition(Vector3 p);
    [[nodiscard]] Quaternion rotation() const;
    void SetRotation(Quaternion q);
    [[nodiscard]] Vector3 eulerAngles() const { return EulerAngles(rotation()); }
    void SetEulerAngles(Vector3 e) { SetRotation(Euler(e)); }
    [[nodiscard]] Vector3 lossyScale() const;

    [[nodiscard]] Vector3 forward() const { return rotation() * Vector3{0, 0, 1}; }
    [[nodiscard]] Vector3 up() const { return rotation() * Vector3{0, 1, 0}; }
    [[nodiscard]] Vector3 right() const { return rotation() * Vector3{1, 0, 0}; }
    // Absolute: the rotation that looks along v with world up.
    void SetForward(Vector3 v) { SetRotation(LookRotation(v, Vector3{0, 1, 0})); }
    // Absolute: the rotation that turns +x onto v (up is not preserved).
    void SetRight(Vector3 v) { SetRotation(FromToRotation(Vector3{1, 0, 0}, v)); }
    void SetUp(Vector3 v) { SetRotation(FromToRotation(Vector3{0, 1, 0}, v)); }

    [[nodiscard]] Matrix4 localToWorldMatrix() const;
    [[nodiscard]] Matrix4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    [[nodiscard]] Vector3 TransformPoint(Vector3 p) const {
        return Vector3(localToWorldMatrix() * Vector4(p, 1));
    }
    // World to local, including scale (the full inverse of the object's matrix).
    [[nodiscard]] Vector3 InverseTransformPoint(Vector3 p) const {
        return Vector3(worldToLocalMatrix() * Vector4(p, 1));
    }
    [[nodiscard]] Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    [[nodiscard]] Vector3 InverseTransformDirection(Vector3 d) const { return glm::inverse(rotation()) * d; }

    // Rotates by Euler degrees about the object's own axes.
    void Rotate(Vector3 eulerDegrees) {
        localRotation_ = glm::normalize(localRotation_ * Euler(eulerDegrees));
    }
    // Rotates about a world axis through a world point; a zero axis does nothing.
    void RotateAround(Vector3 point, Vector3 axis, float degrees);
    void Translate(Vector3 worldDelta) { SetPosition(position() + worldDelta); }
    void LookAt(Vector3 worldPoint) { SetRotation(LookRotation(worldPoint - position())); }

    // Hierarchy. Children are kept in order, hidden ones included.
    [[nodiscard]] Transform* parent() const { return parent_; }
    // Keeps the world pose when worldPositionStays. A new child goes last; a child already under
    // the parent keeps its place.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    [[nodiscard]] int childCount() const { return static_cast<int>(children_.size()); }
    [[nodiscard]] Transform* GetChild(int i) const;
    [[nodiscard]] const std::vector<Transform*>& children() const { return children_; }
    [[nodiscard]] int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    // A direct child by exact name, or null.
    [[nodiscard]] Transform* Find(std::string_view name) const;
    [[nodiscard]] bool IsChildOf(const Transform* other) const;
    [[nodiscard]] Transform* root();

  private:
    friend class GameObject;
    friend class World;
    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1, 1, 1};
};

}  // namespace velmora
