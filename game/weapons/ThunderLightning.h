#pragma once
// The thunder weapon's lightning: a lightning bolt that can also strike as a quick series. Every
// 0.03 s of game time it draws one more bolt between the same two points until the series' time is
// used up; a new series replaces the one still running. The series runs on this component, so its
// object must be shown.
#include "engine/fx/lightning_bolt.h"

namespace velmora {

class ThunderLightning : public LightningBolt {
    VELMORA_COMPONENT(ThunderLightning, LightningBolt)
  public:
    static constexpr float kBoltInterval = 0.03f;

    RoutineHandle corouActiveLightning;  // the running series, if any

    ThunderLightning() = default;
    // A copy takes the look; a series belongs to the component that started it.
    ThunderLightning(const ThunderLightning& other) : LightningBolt(other) {}

    // Bolts from _start to _end for _time seconds: 0.2 s makes 7, 0.03 s makes 1, 0 makes none.
    void ActiveLightningInTime(float _time, Vector3 _start, Vector3 _end);

  private:
    Routine ieActiveLightning(float _time, Vector3 _start, Vector3 _end);
};

}  // namespace velmora
