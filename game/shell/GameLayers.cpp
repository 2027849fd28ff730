/*
 * Builds the collision matrix in two passes and hands it to the physics world in one call.
 */
#include "game/shell/GameLayers.h"

#include "engine/physics/physics.h"

namespace velmora {

void ConfigureGameLayers(PhysicsWorld& physics) {
    LayerCollisionMatrix m;
    // The clearing must come first, or it would wipe the four pairs opened below: weapon and
    // bullet, each against core and shield.
    for (int layer : {GameLayers::Core, GameLayers::Surface, GameLayers::Shield, GameLayers::Weapon,
                      GameLayers::Bullet, GameLayers::Effect})
        m.SetMask(layer, LayerMask{});
    for (int moving : {GameLayers::Weapon, GameLayers::Bullet})
        for (int solid : {GameLayers::Core, GameLayers::Shield}) m.Set(moving, solid, true);
    physics.SetLayerCollisionMatrix(m);
}

}  // namespace velmora
