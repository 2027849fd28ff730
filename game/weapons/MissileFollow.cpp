/*
 * Steers by setting the body's velocities outright each frame, from the cross product of the
 * target direction and the heading.
 */
#include "game/weapons/MissileFollow.h"

namespace velmora {

void MissileFollow::Update() {
    GameObject* aim = target.Get();
    if (!aim || !rb) return;
    targetDir = Normalized(aim->transform().position() - rb->position());
    currentDir = transform()->forward();
    crossProduct = Cross(targetDir, currentDir);
    // The product turns from target to heading, so it is negated. Heading z with the target along
    // x gives -y, and the turn about +y brings z towards x.
    rb->angularVelocity = -crossProduct * speed;
    rb->velocity = currentDir * speed;
}

}  // namespace velmora
