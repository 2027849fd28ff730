#pragma once
// The frame clock. Game time is scaled and stands still while the time scale is 0; real (unscaled)
// time always advances. Both are constant within a frame.
#include <cstdint>

namespace velmora {

struct Time {
    double time = 0.0;          // scaled seconds since start
    float deltaTime = 0.0f;     // scaled seconds of this frame (0 while paused)
    double unscaledTime = 0.0;  // real seconds since start
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    std::int64_t frameCount = 0;  // frames begun so far; the first frame is 1
    int targetFrameRate = 60;
    float maximumDeltaTime = 1.0f / 3.0f;  // a stall never advances game time by more than this
};

}  // namespace velmora
