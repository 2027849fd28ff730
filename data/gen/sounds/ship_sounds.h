#pragma once
// The sounds of the shield ship, the black hole and the warship.
#include "synth.h"

namespace velmora::sounds {

[[nodiscard]] Sound ShieldUp();         // a rising, shimmering hum as the shield spans
[[nodiscard]] Sound ShieldBreak();      // glassy shatter with a falling zap
[[nodiscard]] Sound BlackholeRumble();  // six seconds of deep, swelling, sucking rumble
[[nodiscard]] Sound WarshipGun();       // one volley: a short, punchy cannon burst

}  // namespace velmora::sounds
