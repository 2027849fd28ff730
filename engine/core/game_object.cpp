/*
 * Stores a changed active flag or a new component first, then notifies the object's world, which
 * must not be null.
 */
#include "engine/core/game_object.h"

#include "engine/core/world.h"

namespace velmora {

GameObject::GameObject(World* world, std::string name)
    : world_(world), name_(std::move(name)), transform_(this) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
    // A destroyed object keeps its flag, and the world is not told.
    if (activeSelf_ == active || destroyed_) return;
    activeSelf_ = active;
    world_->OnActiveChanged(this);
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
    // Taken now because the move below leaves component null.
    Component* raw = component.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(component));
    world_->OnComponentAttached(this, raw);
    return raw;
}

}  // namespace velmora
