/*
 * Registers the projectile component types and gives the weapons one shared way to play a sound.
 * Callers of PlayProjectileSound need not know whether the audio manager exists yet.
 */
#include "game/weapons/ProjectileComponents.h"

#include "engine/assets/component_registry.h"
#include "game/services/AudioMgr.h"
#include "game/shell/GameMgr.h"
#include "game/weapons/AsteroidController.h"
#include "game/weapons/AsteroidExplosionController.h"
#include "game/weapons/BigRocketController.h"
#include "game/weapons/ElectricBomb.h"
#include "game/weapons/ElectricExplosionEffect.h"
#include "game/weapons/MissileFollow.h"
#include "game/weapons/RocketController.h"

namespace velmora {

// Templates find their components by registered name, so a new projectile type needs its own line
// here.
void RegisterProjectileComponents(ComponentRegistry& r) {
    r.Register<RocketController>();
    r.Register<BigRocketController>();
    r.Register<MissileFollow>();
    r.Register<ElectricBomb>();
    r.Register<ElectricExplosionEffect>();
    r.Register<AsteroidController>();
    r.Register<AsteroidExplosionController>();
}

void PlayProjectileSound(World& world, const char* sound, bool ignoreDuplicate) {
    GameMgr* game = world.Service<GameMgr>();
    // The game manager can be present without its audio manager, so both are tested; a sound asked
    // for too early is dropped, not kept for later.
    if (game && game->audioMgr) game->audioMgr->PlaySound(sound, ignoreDuplicate);
}

}  // namespace velmora
