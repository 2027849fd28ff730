#include "game/objects/PoolHelpers.h"

#include "game/objects/SimplePool.h"

namespace velmora {

void AutoDeSpawn::OnEnable() { StartCoroutine(ieDespawn()); }
void AutoDeSpawn::OnDisable() { StopAllCoroutines(); }

Routine AutoDeSpawn::ieDespawn() {
    if (ignoreTimescale) co_await WaitForSecondsRealtime{timeDelay};
    else co_await WaitForSeconds{timeDelay};
    if (probalityNoDespawn <= 0.0f) SimplePool::Despawn(gameObject(), false);
}

void AutoDisable::OnEnable() { StartCoroutine(ieDisable()); }
void AutoDisable::OnDisable() { StopAllCoroutines(); }

Routine AutoDisable::ieDisable() {
    if (ignoreTimescale) co_await WaitForSecondsRealtime{timeDelay};
    else co_await WaitForSeconds{timeDelay};
    gameObject()->SetActive(false);
}

void SpawnOnceObject::Start() {
    if (isSpawned) return;
    isSpawned = true;
    for (auto& p : prefabs)
        if (p.ptr) world()->Instantiate(p.ptr);
}

}  // namespace velmora
