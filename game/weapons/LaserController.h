#pragma once
// A beam: line renderers and an end-point effect that are stretched along the beam object's own z
// axis to reach a target point. The player's laser, the laser ships and the dragon's heads all draw
// their beams with it. Point 0 of every line stays where the template puts it; point 1 is moved.
#include <vector>

#include "engine/core/core.h"
#include "engine/scene/line_renderer.h"

namespace velmora {

class LaserController : public Behaviour {
    VELMORA_COMPONENT(LaserController, Behaviour)
  public:
    std::vector<ComponentRef<LineRenderer>> linesRender;
    ObjectRef endLaser;           // the glow at the end of the beam, a child moved along the beam's z
    bool isLookTotarget = false;  // whether the beam object itself turns towards the target
    float length = 0.0f;          // the beam's last length along its z axis (negative: behind it)

    static void Fields(FieldList<LaserController>& f) {
        f.Add("linesRender", &LaserController::linesRender)
            .Add("endLaser", &LaserController::endLaser)
            .Add("isLookTotarget", &LaserController::isLookTotarget);
    }

    // Stretches the beam to targetPos: its length is the target's depth along the beam object's z
    // axis (in the object's own space, scale included), plus addition_z_pos.
    void SetLaserToPos(Vector3 targetPos, float addition_z_pos);
};

}  // namespace velmora
