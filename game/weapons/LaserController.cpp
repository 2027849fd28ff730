/*
 * Stretches a beam from its own origin to a target by moving the far point of its lines and its
 * end object.
 */
#include "game/weapons/LaserController.h"

namespace velmora {

void LaserController::SetLaserToPos(Vector3 targetPos, float addition_z_pos) {
    Transform& beam = *transform();
    if (isLookTotarget) beam.SetForward(targetPos - beam.position());
    // Only the local z counts, so a beam that does not turn to the target keeps its tip on its own
    // axis.
    float d = beam.InverseTransformPoint(targetPos).z + addition_z_pos;
    length = d;
    Vector3 tip{0.0f, 0.0f, d};
    for (auto& line : linesRender)
        if (LineRenderer* l = line.Get()) l->SetPosition(1, tip);
    if (GameObject* end = endLaser.Get()) end->transform().SetLocalPosition(tip);
}

}  // namespace velmora
