/*
 * Scales each step by the frame's time, so the pace does not depend on the frame rate.
 */
#include "game/weapons/MovingObjectDirection.h"

namespace velmora {

void MovingObjectDirection::Update() {
    Transform& t = *transform();
    t.Translate(t.up() * (speed * world()->time().deltaTime));
}

}  // namespace velmora
