#pragma once
// The object pool every spawn goes through. Pools are keyed by template; Spawn reuses the most
// recently hidden clone (last in, first out) or clones a new one, and Despawn hides a clone and keeps
// it. The pool table lives with the world (one per run of the game) and is never shrunk.
#include <map>
#include <memory>
#include <vector>

#include "engine/core/core.h"

namespace velmora {

class SimplePool {
  public:
    static constexpr int DEFAULT_POOL_SIZE = 50;

    class Pool {
      public:
        Pool(GameObject* prefab, int initialQty);
        GameObject* Spawn(Vector3 pos, Quaternion rot);
        void Despawn(GameObject* obj);
        [[nodiscard]] GameObject* GetLastObjActive() const { return lastObjectActive.Get(); }
        [[nodiscard]] int ActiveCount() const;
        [[nodiscard]] int InactiveCount() const;

        int nextId = 1;
        std::vector<ObjectRef> inactive;  // a stack: the back is the top
        ObjectRef lastObjectActive;
        GameObject* prefab;
        std::vector<ObjectRef> all;  // every clone made, for counts in the state dump
    };

    // Marks a pooled clone and names its pool.
    class PoolMember : public Behaviour {
        VELMORA_COMPONENT(PoolMember, Behaviour)
      public:
        Pool* myPool = nullptr;
    };

    // A template reference that names no loaded template spawns nothing; the overload taking a log
    // also says so there.
    static GameObject* Spawn(const TemplateRef& prefab, Vector3 pos, Quaternion rot);
    static GameObject* Spawn(Log& log, const TemplateRef& prefab, Vector3 pos, Quaternion rot);
    static GameObject* Spawn(GameObject* prefab, Vector3 pos, Quaternion rot);
    static void Despawn(GameObject* obj, bool _forceDespawn = false);
    static void Init(GameObject* prefab, int qty);
    static void Preload(GameObject* prefab, int qty);
    static GameObject* GetLastActiveobj(GameObject* prefab);

    // The pools of a world, for tests and the state dump.
    struct Table {
        std::map<GameObject*, std::unique_ptr<Pool>> pools;
    };
    static Table& pools(World& world);
};

}  // namespace velmora
