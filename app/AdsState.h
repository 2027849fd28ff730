#pragma once
// The app's side of the ads: the desktop SDK's definition from the settings, and the "ads" part of
// the state dump. Neither carries an identifier or the SDK key.
#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/core/fields.h"

namespace velmora {

class AdSdk;
class AdsMgr;
struct AdSdkDef;
struct GameSettings;
struct Screen;

// The desktop network of the settings, seeded with the run's seed, asking `screen` (which the app
// keeps up to date) whether the network is reachable; house ads of the game's planets.
[[nodiscard]] AdSdkDef DesktopAdSdkDef(const GameSettings& settings, std::uint64_t seed,
                                       const Screen& screen);
// initialised, per format loaded/showing, retry attempts, last error code, rewards paid,
// interstitials shown, the banner's state and height, the close button while one is shown.
[[nodiscard]] Json AdsStateDump(AdsMgr& ads, const AdSdk* sdk);
// The configuration record with its ad unit and account identifiers replaced by "(set)".
[[nodiscard]] Json RedactAdIds(Json config);

}  // namespace velmora
