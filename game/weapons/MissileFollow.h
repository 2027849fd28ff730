#pragma once
// Homing steering: every frame it turns its rigid body towards the target object and pushes it
// forward at `speed`. The turn rate grows with the sine of the angle off target and with the speed,
// so a missile far off its heading swings round fast and settles as it lines up. Without a target
// the body is left alone.
#include "engine/scene/rigidbody.h"
#include "game/weapons/BaseWeaponController.h"

namespace velmora {

class MissileFollow : public BaseWeaponController {
    VELMORA_COMPONENT(MissileFollow, BaseWeaponController)
  public:
    ObjectRef target;    // set by the owner, at any time
    float speed = 5.0f;  // forward speed, and the turn gain
    Rigidbody* rb = nullptr;
    Vector3 targetDir{0.0f};     // last unit direction towards the target
    Vector3 currentDir{0.0f};    // last forward direction
    Vector3 crossProduct{0.0f};  // targetDir × currentDir

    static void Fields(FieldList<MissileFollow>& f) { f.Add("speed", &MissileFollow::speed); }

    void Awake() override { rb = GetComponent<Rigidbody>(); }
    void Update() override;
};

}  // namespace velmora
