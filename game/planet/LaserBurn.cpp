/*
 * Deepens a held laser's reach by a bounded step each call, or restarts it at the hit when the aim
 * moves.
 */
#include "game/planet/LaserBurn.h"

#include <algorithm>

namespace velmora {

float LaserBurn::Reach(float hitDistance, float holeRadius, float deltaTime) {
    bool ownFloor = reach_ && hitDistance >= *reach_ && hitDistance <= *reach_ + holeRadius + kFloorSlack;
    if (ownFloor)
        reach_ = std::min(*reach_ + kDeepenRate * deltaTime, hitDistance);
    else
        reach_ = hitDistance;
    return *reach_;
}

}  // namespace velmora
