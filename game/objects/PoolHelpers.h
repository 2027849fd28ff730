#pragma once
// Small behaviours templates carry to manage their own life in the pool.
#include <vector>

#include "engine/core/core.h"

namespace velmora {

// Returns its object to the pool after a delay (game time, or real time when ignoreTimescale),
// unless probalityNoDespawn is positive.
class AutoDeSpawn : public Behaviour {
    VELMORA_COMPONENT(AutoDeSpawn, Behaviour)
public:
    float timeDelay = 1.0f;
    bool ignoreTimescale = false;
    float probalityNoDespawn = -1.0f;
    static void Fields(FieldList<AutoDeSpawn>& f) {
        f.Add("timeDelay", &AutoDeSpawn::timeDelay)
            .Add("ignoreTimescale", &AutoDeSpawn::ignoreTimescale)
            .Add("probalityNoDespawn", &AutoDeSpawn::probalityNoDespawn);
    }
    void OnEnable() override;
    void OnDisable() override;
    Routine ieDespawn();
};

// Hides its object (without returning it to the pool) after a delay.
class AutoDisable : public Behaviour {
    VELMORA_COMPONENT(AutoDisable, Behaviour)
public:
    float timeDelay = 1.0f;
    bool ignoreTimescale = false;
    static void Fields(FieldList<AutoDisable>& f) {
        f.Add("timeDelay", &AutoDisable::timeDelay).Add("ignoreTimescale", &AutoDisable::ignoreTimescale);
    }
    void OnEnable() override;
    void OnDisable() override;
    Routine ieDisable();
};

// Clones its templates once per run of the game, whichever instance first runs.
class SpawnOnceObject : public Behaviour {
    VELMORA_COMPONENT(SpawnOnceObject, Behaviour)
public:
    std::vector<TemplateRef> prefabs;
    static inline bool isSpawned = false;
    static void Fields(FieldList<SpawnOnceObject>& f) { f.Add("prefabs", &SpawnOnceObject::prefabs); }
    void Start() override;
};

}  // namespace velmora
