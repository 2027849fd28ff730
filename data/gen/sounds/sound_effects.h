#pragma once
// The game's sound effects, one function per file written.
#include "synth.h"

namespace velmora::sounds {

[[nodiscard]] Sound ButtonTick();
[[nodiscard]] Sound LaserCharge();
[[nodiscard]] Sound LaserBeam();  // loops
[[nodiscard]] Sound ExplosionSmall();
[[nodiscard]] Sound ExplosionBig();
[[nodiscard]] Sound ExplosionElectric();
[[nodiscard]] Sound ImpactRock();
[[nodiscard]] Sound LaunchRocket();
[[nodiscard]] Sound Thunder();
[[nodiscard]] Sound PlanetExplosion();

}  // namespace velmora::sounds
