#pragma once
// References to scene objects. An ObjectHandle is the world's id of an object (engine/core/handle.h),
// so a handle to a destroyed object reads as gone instead of dangling. A UseRef also remembers which
// pooled use of the object it was taken in: once the pool hands the object out again, the old UseRef
// is stale.
#include <cstdint>
#include <functional>

#include "engine/core/handle.h"

namespace velmora {

class GameObject;
class World;
class Component;

struct ObjectTag;
using ObjectHandle = Handle<ObjectTag>;

class ObjectRef {
  public:
    ObjectRef() = default;
    ObjectRef(GameObject* object);  // NOLINT: implicit from a live object is the common case
    ObjectRef(World* world, ObjectHandle handle) : world_(world), handle_(handle) {}

    // The object, or null when it has been destroyed (or the reference was never set).
    [[nodiscard]] GameObject* Get() const;
    GameObject* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    [[nodiscard]] ObjectHandle handle() const { return handle_; }
    [[nodiscard]] World* world() const { return world_; }
    bool operator==(const ObjectRef& o) const { return handle_ == o.handle_ && world_ == o.world_; }

  private:
    World* world_ = nullptr;
    ObjectHandle handle_;
};

// A component on an object; components are only removed with their object, so the pointer is
// valid exactly while the object lives.
template <class T>
class ComponentRef {
  public:
    ComponentRef() = default;
    ComponentRef(T* component);  // NOLINT
    [[nodiscard]] T* Get() const { return object_.Get() ? component_ : nullptr; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    [[nodiscard]] const ObjectRef& object() const { return object_; }
    bool operator==(const ComponentRef& o) const {
        return object_ == o.object_ && component_ == o.component_;
    }

  private:
    ObjectRef object_;
    T* component_ = nullptr;
};

// One use of a (pooled) object: stale once the object is destroyed, hidden, or handed out again.
class UseRef {
  public:
    UseRef() = default;
    explicit UseRef(GameObject* object);
    // True while the object lives, is shown, and is still in the use this reference was taken in.
    [[nodiscard]] bool Valid() const;
    [[nodiscard]] GameObject* Get() const { return Valid() ? object_.Get() : nullptr; }

  private:
    ObjectRef object_;
    std::uint32_t use_ = 0;
};

}  // namespace velmora
