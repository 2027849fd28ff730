#pragma once
// The space worm. It dives into the planet from above its launch point, tunnels through the inside
// along a random path and bursts out on a random side; on every fourth step of its flight each of its
// dig points that is inside the rock carves a hole there. Its bones hang under "Armature"; the rig on
// its first child lets the body trail its head once the flight starts.
#include <cstdint>
#include <vector>

#include "game/weapons/BaseWeaponController.h"

namespace velmora {

class BoneChainRig;

class SpaceWormController : public BaseWeaponController {
    VELMORA_COMPONENT(SpaceWormController, BaseWeaponController)
  public:
    static constexpr int kDivePoints = 10;
    static constexpr float kDiveFrom = 40.0f;  // the dive runs from 40 down to 13 units out
    static constexpr float kDiveStep = 3.0f;
    static constexpr float kDiveJitter = 2.0f;
    static constexpr int kTunnels = 2;
    static constexpr float kTunnelRadii[] = {8.0f, 7.0f, 5.0f, 3.0f, 6.0f, 13.0f};
    static constexpr int kExitPoints = 10;
    static constexpr float kExitFrom = 15.0f;  // the exit runs from 15 out to 42 units
    static constexpr float kExitStep = 3.0f;
    static constexpr float kExitJitter = 2.0f;
    static constexpr int kPathResolution = 10;
    static constexpr int kCheckEvery = 4;     // updates between two carve checks
    static constexpr float kDigProbe = 0.5f;  // radius of the ball that asks whether a dig point is in rock
    static constexpr float kBonePoseSlack = 0.5f;  // bones start at their offsets / (speedMove + 0.5)

    float speedMove = 9.5f;
    float radiusDig = 0.9f;
    float radiusClearSurface = 1.1f;
    std::vector<ObjectRef> pointDigs;
    // The look of the flight: the rock thrown up where the first dig point carves (spawned through
    // the pool, at most once per sprayInterval seconds) and how often the grinding sound restarts.
    TemplateRef rockSpray;
    float sprayInterval = 0.3f;
    float grindInterval = 2.0f;

    static void Fields(FieldList<SpaceWormController>& f) {
        f.Add("speedMove", &SpaceWormController::speedMove)
            .Add("radiusDig", &SpaceWormController::radiusDig)
            .Add("radiusClearSurface", &SpaceWormController::radiusClearSurface)
            .Add("pointDigs", &SpaceWormController::pointDigs)
            .Add("rockSpray", &SpaceWormController::rockSpray)
            .Add("sprayInterval", &SpaceWormController::sprayInterval)
            .Add("grindInterval", &SpaceWormController::grindInterval);
    }

    Transform* trContainBone = nullptr;
    std::vector<Vector3> waypoints;
    std::vector<Vector3> defPosBones;
    std::vector<Quaternion> defLocalRotations;
    // Updates until the next carve check. Kept from one flight to the next.
    std::int32_t delayCheckDestroy = 0;

    // Builds the path from where the worm is and starts the flight.
    void StartMove();
    // One step of the flight: every fourth one carves where the dig points are in the rock.
    void CheckDestroy();

    void Awake() override;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    [[nodiscard]] BoneChainRig* Rig() const;
    // The sounds and sprays of one carve check that carved; `head` is whether the first dig point did.
    void ShowDigging(bool head, Vector3 at);

    double nextSpray_ = 0.0;
    double nextGrind_ = 0.0;
};

}  // namespace velmora
