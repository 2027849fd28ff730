/*
 * Casts a ray that only the planet's core can stop, using the game's own layer mask when it is
 * available.
 */
#include "game/weapons/CoreRaycast.h"

#include "engine/physics/physics_world.h"
#include "game/shell/GameLayers.h"
#include "game/shell/GameMgr.h"
#include "game/shell/ResourceHolders.h"

namespace velmora {

std::optional<RaycastHit> RaycastCore(World& world, Vector3 origin, Vector3 direction, float maxDistance) {
    const PhysicsWorld* physics = world.Service<PhysicsWorld>();
    if (!physics) return std::nullopt;
    GameMgr* gm = world.Service<GameMgr>();
    // Without a game manager or mask holder, the Core layer alone still keeps other layers out.
    LayerMask mask =
        gm && gm->layermaskMgr ? gm->layermaskMgr->maskCorePlanet : LayerMask::Of({GameLayers::Core});
    return physics->Raycast(origin, direction, maxDistance, mask);
}

}  // namespace velmora
