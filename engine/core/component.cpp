/*
 * Answers type questions by walking the chain of type descriptions, and passes enabling and
 * coroutine calls on to the world of the component's object. A component not yet attached has no
 * world, so these calls test for the object first.
 */
#include "engine/core/component.h"

#include "engine/core/world.h"

namespace velmora {

// Compares addresses, not names, so each type needs a single description; the function-local
// statics provide it. A type counts as itself.
bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

// The first match wins. Inherited fields are listed first, so a base's field hides a derived one
// of the same name.
const TypeInfo::Binding* TypeInfo::FindField(std::string_view n) const {
    for (auto& b : fields)
        if (b.field->name == n) return &b;
    return nullptr;
}

const TypeInfo& Component::StaticType() {
    static const TypeInfo info = [] {
        TypeInfo t;
        t.name = "Component";
        return t;
    }();
    return info;
}

const TypeInfo& Behaviour::StaticType() {
    static const TypeInfo info = [] {
        TypeInfo t;
        t.name = "Behaviour";
        t.base = &Component::StaticType();
        return t;
    }();
    return info;
}

Transform* Component::transform() const {
    return gameObject_ ? &gameObject_->transform() : nullptr;
}
World* Component::world() const {
    return gameObject_ ? gameObject_->world() : nullptr;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Stored before the world is told, so code it runs in response already reads the new value.
    // Unattached, only the flag changes.
    enabled_ = enabled;
    if (gameObject_) gameObject_->world()->OnComponentEnabledChanged(this);
}

bool Component::isActiveAndEnabled() const {
    return gameObject_ && gameObject_->activeInHierarchy() && enabledNow_;
}

// Only the object's activity is tested, so a disabled component on an active object may still
// start one. An unattached component gets the empty handle without a log line.
RoutineHandle Component::StartCoroutine(Routine routine) {
    if (!gameObject_ || !gameObject_->activeInHierarchy()) {
        if (gameObject_)
            gameObject_->world()->log().Write("Coroutine couldn't be started because the game object '" +
                                              gameObject_->name() + "' is inactive!");
        return {};
    }
    return gameObject_->world()->routines().Start(this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle handle) {
    if (gameObject_ && handle) gameObject_->world()->routines().Stop(handle);
}

void Component::StopAllCoroutines() {
    if (gameObject_) gameObject_->world()->routines().StopAllOwnedBy(this);
}

}  // namespace velmora
