#pragma once
// Command-line flags of the game.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/network_reachability.h"
#include "engine/core/result.h"

namespace velmora {

struct Options {
    bool headless = false;
    // Fixed frame time and no pacing even with a window (rendered tests, reproducible screenshots).
    bool fixedStep = false;
    std::int64_t frames = -1;  // -1: until the player quits
    std::uint64_t seed = 1;
    std::string dataDir;
    std::string profileDir;
    std::string dumpState;
    std::string replay;
    std::string record;
    std::string screenshot;
    // --set key=value, in order: settings that replace those of data/Config/settings.json.
    std::vector<std::string> settingOverrides;
    int windowWidth = 720;
    int windowHeight = 1280;
    float frameTime = 1.0f / 90.0f;  // headless fixed step
    // What the game reads as the network's reachability; empty: the machine's own interfaces.
    std::optional<NetworkReachability> network;
    // --present gl: draw frames into the window with OpenGL even under a software rasteriser,
    // instead of showing them through the window's pixel surface (auto).
    bool presentThroughGl = false;
    bool help = false;
    // --render-model TEMPLATE --out NAME.png [--size N]: draw the template's picture into
    // "<player data>/RenderModel/NAME.png" and exit instead of playing.
    std::string renderModel;
    std::string renderOut;
    int renderSize = 256;
    // --render-list FILE --out-dir DIR: every picture of the list (see RenderModelList) into DIR
    // as NAME.png, in one run, and exit instead of playing.
    std::string renderList;
    std::string renderOutDir;
    [[nodiscard]] bool Renders() const { return !renderModel.empty() || !renderList.empty(); }
};

// Parses argv (without the program's name). A bad flag fails with a message naming it ("--frames
// needs a number of frames, not x", "unknown flag --x").
[[nodiscard]] Result<Options> ParseOptions(const std::vector<std::string>& args);
[[nodiscard]] const char* UsageText();

}  // namespace velmora
