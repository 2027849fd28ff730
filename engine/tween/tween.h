#pragma once
// The tweening library: values driven over time through a getter and a setter, with eases, authored
// curves, Catmull-Rom paths, loops, delays and callbacks. It knows nothing of the scene;
// transform_tweens.h aims it at scene transforms.
//
// The semantics the game relies on:
//  - A tween starts on its first update after any delay, and reads its start value then.
//  - A speed-based tween works out its duration at that moment from the start value.
//  - A tween with no length (zero duration, or a speed-based one with nothing to cover) finishes on
//    that first update. An endless loop of no length stops there too, without completing.
//  - Kill stops a tween where it is, with no completion callback. Killing a finished tween, or
//    through a stale handle, does nothing.
//  - A tween whose isAlive check fails ends silently.
//  - Tweens run in game time unless they ask for real time; nothing here knows whether the object
//    they drive is shown.
#include "engine/tween/animation_curve.h"
#include "engine/tween/catmull_rom_path.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_def.h"
#include "engine/tween/tween_handle.h"
#include "engine/tween/tween_manager.h"
