#pragma once
// What the game knows of the display: size in pixels, density, safe area, the rendering resolution
// it asked for, and whether the network can be reached (filled in by the app each frame).
#include "engine/core/math.h"
#include "engine/core/network_reachability.h"

namespace velmora {

struct Screen {
    int width = 720;
    int height = 1280;
    float dpi = 326.0f;
    Rect safeArea{0, 0, 720, 1280};
    bool fullScreen = false;
    int renderWidth = 720;
    int renderHeight = 1280;
    NetworkReachability reachability = NetworkReachability::NotReachable;
    // The platform code the game's UI test reads: on the desktop the mouse is the pointer.
    static constexpr int kPlatformDesktop = 7;
    int platform = kPlatformDesktop;
    void SetResolution(int w, int h, bool full) {
        renderWidth = w;
        renderHeight = h;
        fullScreen = full;
    }
};

}  // namespace velmora
