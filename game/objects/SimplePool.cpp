/*
 * Hands out hidden objects again instead of cloning new ones. Each world has one table of pools,
 * keyed by the prefab's pointer, and a pool is made the first time its prefab is used. Every clone
 * carries a PoolMember pointing to its pool, which is how Despawn finds the way back from the
 * object alone.
 */
#include "game/objects/SimplePool.h"

namespace velmora {

SimplePool::Table& SimplePool::pools(World& world) {
    Table* t = world.Service<Table>();
    if (!t) {
        // The table belongs to the world; it is made on first use and lives as long as the world.
        auto owned = std::make_shared<Table>();
        t = owned.get();
        world.SetService<Table>(t);
        // The service entry is a plain pointer; without this the table would be gone at the end of
        // the block.
        world.KeepAlive(owned);
    }
    return *t;
}

SimplePool::Pool::Pool(GameObject* p, int initialQty) : prefab(p) {
    // Only reserves room in the list; no object is cloned until Spawn or Preload asks for one.
    inactive.reserve(static_cast<size_t>(initialQty));
}

GameObject* SimplePool::Pool::Spawn(Vector3 pos, Quaternion rot) {
    World& world = *prefab->world();
    for (;;) {
        if (inactive.empty()) {
            GameObject* obj = world.Instantiate(prefab, pos, rot);
            obj->SetName(prefab->name() + " (" + std::to_string(nextId) + ")");
            ++nextId;
            // Set once, at cloning; reused objects keep it.
            obj->AddComponent<PoolMember>()->myPool = this;
            lastObjectActive = ObjectRef(obj);
            all.push_back(ObjectRef(obj));
            // A clone of a hidden template starts hidden like it; whatever Spawn hands out is shown.
            if (!obj->activeSelf()) obj->SetActive(true);
            return obj;
        }
        // The object put back last is taken first.
        ObjectRef top = inactive.back();
        inactive.pop_back();
        lastObjectActive = top;
        GameObject* obj = top.Get();
        if (!obj) continue;  // destroyed with the scene that held it: drop it and look again
        obj->BeginNewUse();
        // Placed while still hidden, so it does not appear for a moment where it was last used.
        obj->transform().SetPosition(pos);
        obj->transform().SetRotation(rot);
        obj->SetActive(true);
        return obj;
    }
}

void SimplePool::Pool::Despawn(GameObject* obj) {
    obj->SetActive(false);
    inactive.push_back(ObjectRef(obj));
    lastObjectActive = {};
}

int SimplePool::Pool::ActiveCount() const {
    int n = 0;
    // `all` keeps references to destroyed clones too, so each one is resolved before it is
    // counted.
    for (auto& r : all)
        if (GameObject* g = r.Get(); g && g->activeSelf()) ++n;
    return n;
}

int SimplePool::Pool::InactiveCount() const {
    int n = 0;
    for (auto& r : inactive)
        if (r.Get()) ++n;
    return n;
}

void SimplePool::Init(GameObject* prefab, int qty) {
    if (!prefab) return;
    Table& t = pools(*prefab->world());
    // A prefab that has a pool keeps it, and the new quantity is ignored. Spawn can therefore call
    // this every time.
    if (t.pools.count(prefab)) return;
    t.pools[prefab] = std::make_unique<Pool>(prefab, qty);
}

GameObject* SimplePool::Spawn(GameObject* prefab, Vector3 pos, Quaternion rot) {
    if (!prefab) return nullptr;
    Init(prefab, DEFAULT_POOL_SIZE);
    return pools(*prefab->world()).pools[prefab]->Spawn(pos, rot);
}

GameObject* SimplePool::Spawn(const TemplateRef& prefab, Vector3 pos, Quaternion rot) {
    // Nothing to clone; the caller carries on without an object.
    return prefab.ptr ? Spawn(prefab.ptr, pos, rot) : nullptr;
}

GameObject* SimplePool::Spawn(Log& log, const TemplateRef& prefab, Vector3 pos, Quaternion rot) {
    if (!prefab.ptr) log.Write("Spawn: no template at \"" + prefab.path + "\"; nothing spawned.");
    return Spawn(prefab, pos, rot);
}

void SimplePool::Despawn(GameObject* obj, bool _forceDespawn) {
    if (!obj) return;
    auto* member = obj->GetComponent<PoolMember>();
    if (!member) {
        obj->world()->log().Write("Object '" + obj->name() +
                                  "' wasn't spawned from a pool. Destroying it instead.");
        obj->world()->Destroy(obj);
        return;
    }
    // An object already hidden is normally ignored, which keeps a second Despawn from listing it
    // twice.
    if (obj->activeSelf() || _forceDespawn) member->myPool->Despawn(obj);
}

void SimplePool::Preload(GameObject* prefab, int qty) {
    if (!prefab) return;
    Init(prefab, qty);
    std::vector<GameObject*> objs(static_cast<size_t>(std::max(qty, 0)));
    for (auto& o : objs) o = Spawn(prefab, kVectorZero, kQuaternionIdentity);
    // Hiding starts only after all have been spawned; done one by one, each Spawn would get the
    // previous object back and the pool would hold just one.
    for (auto* o : objs) Despawn(o, false);
}

GameObject* SimplePool::GetLastActiveobj(GameObject* prefab) {
    if (!prefab) return nullptr;
    Table& t = pools(*prefab->world());
    // Uses find rather than [], so asking about an unknown prefab adds no empty entry.
    auto it = t.pools.find(prefab);
    return it == t.pools.end() ? nullptr : it->second->GetLastObjActive();
}

}  // namespace velmora
