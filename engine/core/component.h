#pragma once
// Components and behaviours. A behaviour overrides the handlers it needs; the world calls them:
//   Awake      once, when its object first becomes active (inside the clone or show call)
//   OnEnable   every time it becomes active and enabled (right after Awake the first time)
//   Start      once, before its first Update (deferred to the next frame's update step)
//   Update / LateUpdate   every frame while active and enabled
//   OnDisable  every time it stops being active (hiding, destruction, scene unload); its timed
//              routines are stopped right after
//   OnDestroy  when the object is destroyed
// Declare a concrete type with VELMORA_COMPONENT(Type, Base) and list its data fields in a static
// Fields(FieldList<Type>&).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/routine.h"

namespace velmora {

class GameObject;
class Transform;
class World;
class Component;
struct Collision;  // defined by the physics area
class Collider;    // defined by the physics area

// Run-time description of a component type: its name in data files, its base, its fields and its
// place in the start-up order of one scene (lower runs first).
struct TypeInfo {
    std::string name;
    const TypeInfo* base = nullptr;
    int executionOrder = 0;
    struct Binding {
        const FieldInfo* field;
        void* (*self)(Component*);  // the component as the record type that declared the field
    };
    std::vector<Binding> fields;
    std::vector<FieldInfo> ownFields;
    std::unique_ptr<Component> (*create)() = nullptr;
    [[nodiscard]] bool IsA(const TypeInfo& other) const;
    [[nodiscard]] const Binding* FindField(std::string_view name) const;
};

class Component {
  public:
    Component() = default;
    // Copies configured values only; the copy starts unattached, never awoken, with no routines.
    Component(const Component& other) : enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    [[nodiscard]] virtual const TypeInfo& Type() const = 0;
    [[nodiscard]] virtual std::unique_ptr<Component> Clone() const = 0;
    static const TypeInfo& StaticType();

    [[nodiscard]] GameObject* gameObject() const { return gameObject_; }
    [[nodiscard]] Transform* transform() const;
    [[nodiscard]] World* world() const;
    [[nodiscard]] bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    [[nodiscard]] bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeHidden = true) const;
    template <class T>
    T* GetComponentInParent() const;

    // Timed routines owned by this component (see routine.h). Starting one on an object that is
    // not active is refused with a log line and gives an empty handle.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    // An animation clip calling a named method on the behaviours of its object. Returns true when
    // this behaviour has a method of that name.
    virtual bool OnAnimationEvent(std::string_view) { return false; }

  private:
    friend class World;
    friend class GameObject;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enabledNow_ = false;  // OnEnable ran and OnDisable has not
    int updateSlot_ = -1;
};

// A scripted behaviour of the game (same machinery; the name says what it is for).
class Behaviour : public Component {
  public:
    static const TypeInfo& StaticType();
};

namespace component_detail {
template <class T, class Base>
const TypeInfo& BuildType(const char* name) {
    static const TypeInfo info = [name] {
        TypeInfo t;
        t.name = name;
        t.base = &Base::StaticType();
        if constexpr (requires { T::kExecutionOrder; })
            t.executionOrder = T::kExecutionOrder;
        else
            t.executionOrder = t.base->executionOrder;
        FieldList<T> list;
        if constexpr (HasFields<T>) {
            // Only when T declares its own list (not one inherited from Base).
            if constexpr (!requires(FieldList<Base> & b) { T::Fields(b); }) T::Fields(list);
        }
        t.ownFields = list.fields();
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            t.create = [] { return std::unique_ptr<Component>(new T()); };
        return t;
    }();
    static const bool bound = [] {
        auto& t = const_cast<TypeInfo&>(info);
        t.fields = t.base->fields;
        for (auto& f : t.ownFields)
            t.fields.push_back({&f, [](Component* c) -> void* { return static_cast<T*>(c); }});
        return true;
    }();
    (void)bound;
    return info;
}
}  // namespace component_detail

// For a base class that is never attached itself (it may be abstract).
#define VELMORA_ABSTRACT_COMPONENT(Type_, Base_)                             \
  public:                                                                    \
    static const ::velmora::TypeInfo& StaticType() {                         \
        return ::velmora::component_detail::BuildType<Type_, Base_>(#Type_); \
    }                                                                        \
    [[nodiscard]] const ::velmora::TypeInfo& Type() const override {         \
        return StaticType();                                                 \
    }                                                                        \
                                                                             \
  private:

#define VELMORA_COMPONENT(Type_, Base_)                                          \
    VELMORA_ABSTRACT_COMPONENT(Type_, Base_)                                     \
  public:                                                                        \
    [[nodiscard]] std::unique_ptr<::velmora::Component> Clone() const override { \
        return std::make_unique<Type_>(*this);                                   \
    }                                                                            \
                                                                                 \
  private:

// Component references in data: "@path/to/child" naming an object of the tree, whose first
// component of type T is taken.
template <class T>
struct FieldTraits<ComponentRef<T>> {
    static void FromJson(ComponentRef<T>& o, const Json& v, const FieldContext& c);
    static void ToJson(const ComponentRef<T>& v, Json& out);
    static void Remap(ComponentRef<T>& v, const RefRemapper& m);
};

}  // namespace velmora
