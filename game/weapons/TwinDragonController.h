#pragma once
// The twin dragon: a long, two-headed mechanical dragon that dives in towards the touched spot, winds
// around the planet on a random path close to its surface and leaves again. Every 6 to 9 seconds of
// its flight it plays its attack animation, whose events start and stop a beam from each head; a
// beam carves the rock it reaches (or damages a shield in its way).
#include <vector>

#include "engine/tween/animation_curve.h"
#include "engine/tween/animation_curve_field.h"
#include "game/weapons/BaseWeaponController.h"

namespace velmora {

class Animator;
class BoneChainRig;
class LaserController;

class TwinDragonController : public BaseWeaponController {
    VELMORA_COMPONENT(TwinDragonController, BaseWeaponController)
  public:
    // The approach, from 40 units out down to the flight's sphere of 11.5, and the departure.
    static constexpr float kStartDistance = 40.0f;
    static constexpr float kApproach[] = {35.0f, 25.0f, 17.0f, 11.5f};
    static constexpr float kFlightRadius = 11.5f;
    static constexpr float kDepartDistance = 35.0f;
    static constexpr int kArcsMin = 6;
    static constexpr int kArcsEnd = 9;  // 6 to 8 arcs
    static constexpr float kFirstArcMinLength = 3.0f;
    static constexpr float kPointSpacing = 1.8f;
    static constexpr float kArcJitter = 0.7f;
    static constexpr float kBend = 2.0f;
    static constexpr float kSpeed = 3.0f;
    static constexpr int kPathResolution = 10;
    // The attack timer: a first wait of 3 to 6 s, then an attack every 6 to 9 s.
    static constexpr float kFirstWaitMin = 3.0f, kFirstWaitMax = 6.0f;
    static constexpr float kAttackWaitMin = 6.0f, kAttackWaitMax = 9.0f;
    static constexpr const char* kAttackState = "TwinDragon_Attack_1";
    // The beams: ray reach, the hole and mark of a carving frame, the frames between two carves,
    // the shield damage, the beam's free length on a miss.
    static constexpr float kBeamRange = 200.0f;
    static constexpr float kBeamHole = 0.95f;
    static constexpr float kBeamMark = 1.0f;
    static constexpr int kBeamCarveGap = 2;
    static constexpr float kBeamDamage = 3.0f;
    static constexpr float kBeamFreeLength = 30.0f;

    AnimationCurve cuverMove = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);

    static void Fields(FieldList<TwinDragonController>& f) {
        f.Add("cuverMove", &TwinDragonController::cuverMove);
    }

    std::vector<Transform*> trBodys;
    std::vector<Vector3> def_localPos_body;
    std::vector<Vector3> wayPoints;
    Transform* trContainBody = nullptr;
    Transform* trContainHead = nullptr;
    LaserController* laserHeadLeft = nullptr;
    LaserController* laserHeadRight = nullptr;
    RoutineHandle corouLaserHeadLeft;
    RoutineHandle corouLaserHeadRight;
    Animator* m_animator = nullptr;
    // How many arcs the current flight winds over the planet.
    int arcCount = 0;

    // Builds the flight towards the touched point and starts it; replaces any flight under way.
    void StartMove(Vector3 pointStart);
    // The attack animation's events.
    void HeadLeftAttack();
    void HeadRightAttack();
    void StopLaserHeadLeft();
    void StopLaserHeadRight();
    Routine ieFrequence();
    Routine ieLaserAttack(Transform* _trHead, bool _isleft);

    void Awake() override;
    bool OnAnimationEvent(std::string_view function) override;

  protected:
    void OnDisable() override;

  private:
    [[nodiscard]] BoneChainRig* Rig() const;
    void PoseBody();
};

}  // namespace velmora
