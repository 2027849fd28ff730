/*
 * Resolves references through the world on each use instead of holding on to the object pointer.
 */
#include "engine/core/object_ref.h"

#include "engine/core/world.h"

namespace velmora {

// A null or already destroyed object leaves the reference unset.
ObjectRef::ObjectRef(GameObject* object) {
    if (object && !object->destroyed()) {
        world_ = object->world();
        handle_ = object->handle();
    }
}

GameObject* ObjectRef::Get() const {
    return world_ ? world_->Resolve(handle_) : nullptr;
}

UseRef::UseRef(GameObject* object) : object_(object), use_(object ? object->useGeneration() : 0) {}

// A UseRef made from null is never valid, since its object does not resolve.
bool UseRef::Valid() const {
    GameObject* o = object_.Get();
    return o && o->useGeneration() == use_ && o->activeSelf();
}

}  // namespace velmora
