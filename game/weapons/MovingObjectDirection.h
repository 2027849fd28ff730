#pragma once
// Moves its object steadily along the object's own up axis (drifting sparks, rising smoke).
#include "engine/core/core.h"

namespace velmora {

class MovingObjectDirection : public Behaviour {
    VELMORA_COMPONENT(MovingObjectDirection, Behaviour)
  public:
    float speed = 1.0f;  // units per second

    static void Fields(FieldList<MovingObjectDirection>& f) { f.Add("speed", &MovingObjectDirection::speed); }

    void Update() override;
};

}  // namespace velmora
