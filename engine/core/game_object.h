#pragma once
// A scene object: a name, a tag, a layer, its own active flag, a transform and its components.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/core/transform.h"

namespace velmora {

class World;

class GameObject {
  public:
    GameObject(World* world, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    [[nodiscard]] const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    [[nodiscard]] const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    [[nodiscard]] bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    [[nodiscard]] int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    [[nodiscard]] Transform& transform() { return transform_; }
    [[nodiscard]] const Transform& transform() const { return transform_; }
    [[nodiscard]] World* world() const { return world_; }
    [[nodiscard]] ObjectHandle handle() const { return handle_; }
    [[nodiscard]] ObjectRef ref() { return ObjectRef(this); }

    // The object's own flag, whatever its parents are.
    [[nodiscard]] bool activeSelf() const { return activeSelf_; }
    // Shown and every ancestor shown (and part of a scene, not a stored template).
    [[nodiscard]] bool activeInHierarchy() const { return activeInHierarchy_; }
    // Runs enable or disable handlers of the affected behaviours inside this call. Setting the
    // current value again does nothing.
    void SetActive(bool active);

    [[nodiscard]] bool isTemplate() const { return isTemplate_; }
    [[nodiscard]] bool destroyed() const { return destroyed_; }
    // Bumped each time a pool hands the object out; see UseRef.
    [[nodiscard]] std::uint32_t useGeneration() const { return useGeneration_; }
    void BeginNewUse() { ++useGeneration_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    // Adds a component; it is awoken and enabled at once when the object is active.
    Component* AttachComponent(std::unique_ptr<Component> component);
    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // The first component assignable to T (base classes match).
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    // Self first, then descendants in pre-order; hidden ones only when includeHidden.
    template <class T>
    T* GetComponentInChildren(bool includeHidden = true) const {
        if (!includeHidden && !activeInHierarchy_ && !isTemplate_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto* child : transform_.children())
            if (auto* t = child->gameObject()->GetComponentInChildren<T>(includeHidden)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeHidden = true) const {
        std::vector<T*> out;
        CollectInChildren(out, includeHidden);
        return out;
    }
    // Self, then ancestors.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (auto* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }

  private:
    friend class World;
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeHidden) const {
        if (!includeHidden && !activeInHierarchy_) return;
        GetComponents(out);
        for (auto* child : transform_.children()) child->gameObject()->CollectInChildren(out, includeHidden);
    }

    World* world_;
    ObjectHandle handle_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool isTemplate_ = false;
    bool destroyed_ = false;
    int scene_ = 0;  // the scene this object's tree belongs to; see World
    std::uint32_t useGeneration_ = 0;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeHidden) const {
    return gameObject_ ? gameObject_->GetComponentInChildren<T>(includeHidden) : nullptr;
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_ ? gameObject_->GetComponentInParent<T>() : nullptr;
}

template <class T>
ComponentRef<T>::ComponentRef(T* component)
    : object_(component ? component->gameObject() : nullptr), component_(component) {}

template <class T>
void FieldTraits<ComponentRef<T>>::FromJson(ComponentRef<T>& o, const Json& v, const FieldContext& c) {
    if (json_access::IsNull(v)) {
        o = {};
        return;
    }
    if (!json_access::IsString(v)) c.Fail("expected \"@path\" to an object of the tree");
    std::string path = json_access::GetString(v);
    GameObject* target = c.ResolvePath(path);
    T* comp = target->GetComponent<T>();
    if (!comp) c.Fail("\"" + path + "\" has no " + T::StaticType().name);
    o = ComponentRef<T>(comp);
}
template <class T>
void FieldTraits<ComponentRef<T>>::ToJson(const ComponentRef<T>& v, Json& out) {
    auto* c = v.Get();
    if (c)
        json_access::SetString(out, c->gameObject()->name());
    else
        json_access::SetNull(out);
}
template <class T>
void FieldTraits<ComponentRef<T>>::Remap(ComponentRef<T>& v, const RefRemapper& m) {
    T* c = v.Get();
    if (!c) return;
    if (Component* mapped = m.Map(static_cast<Component*>(c))) v = ComponentRef<T>(static_cast<T*>(mapped));
}

}  // namespace velmora
