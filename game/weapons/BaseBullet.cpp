#include "game/weapons/BaseBullet.h"

#include "engine/scene/physics_components.h"
#include "engine/voxel/voxel_volume.h"
#include "game/objects/SimplePool.h"
#include "game/shell/GameConfig.h"
#include "game/weapons/BaseWeaponController.h"
#include "game/weapons/PlanetDamage.h"
#include "game/weapons/SwitchPlanetEvent.h"

namespace velmora {

void BaseBullet::OnEnable() {
    if (auto* body = GetComponent<Rigidbody>()) body->velocity = transform()->forward() * speed;
    SubscribeSwitchPlanet(*world(), GameEvents::Bind(this, &BaseBullet::OnSwitchPlanet));
}

void BaseBullet::OnDisable() {
    UnsubscribeSwitchPlanet(*world(), GameEvents::Bind(this, &BaseBullet::OnSwitchPlanet));
}

void BaseBullet::OnSwitchPlanet() {
    SimplePool::Despawn(gameObject(), false);
}

void BaseBullet::OnTriggerEnter(Collider& other) {
    Vector3 here = transform()->position();
    if (other.gameObject()->CompareTag(Tags::Shield)) {
        // The shield's ship is found upwards from the shield, whatever body the shield moves with.
        if (auto* ship = other.gameObject()->GetComponentInParent<BaseWeaponController>())
            ship->ReceiveDamage(GameConfig::Damame_Bulletwarship);
    } else if (auto* planet = world()->Service<PlanetDamage>()) {
        // The hole is centred where the bullet is now, not where its trigger first touched the rock.
        planet->Carve(
            PlanetHit{.pos = here, .radiusHole = radiusHole, .power = power, .radiusSurface = radiusSurface});
    }
    if (explosionEffect) SimplePool::Spawn(explosionEffect, here, kQuaternionIdentity);
    SimplePool::Despawn(gameObject(), false);
}

}  // namespace velmora
