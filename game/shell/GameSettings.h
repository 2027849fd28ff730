#pragma once
// Build settings of the game: store links, the configuration server, ad identifiers. They live in
// data/Config/settings.json so that no address or key is written into the code.
#include <string>
#include <vector>

#include "engine/ads/ads.h"
#include "engine/core/fields.h"
#include "game/shell/AdsConfig.h"

namespace velmora {

class Resources;
struct JsonFile;

// Read once at start-up; the app keeps them as a world service.
struct GameSettings {
    std::string LINK_RATE_ANDROID;
    std::string LINK_RATE_IOS;
    std::string URL_ASSET_BUNDLE;
    // The HTTPS host of the remote configuration; empty means nothing is ever downloaded.
    std::string configHost;
    std::string configPathAndroid = "/Adc/velmora_android.json";
    std::string configPathIOS = "/Adc/velmora_ios.json";
    // PEM file of the certificates HTTPS requests trust instead of the system's; empty means the
    // system's. A relative path is read from the resource folder.
    std::string httpCaBundle;
    // The ad identifiers and the SDK key ("AdsConfig").
    AdsConfig adsConfig;
    // How the desktop ad network behaves ("adNetwork").
    AdNetworkSettings adNetwork;
    // The planet's hull is drawn grouped, simplified and without the parts its skin hides; false
    // draws every part in full, to compare pictures (`--set leanHull=false`).
    bool leanHull = true;

    static void Fields(FieldList<GameSettings>& f);
};

// Reads data/Config/settings.json; a missing file gives the defaults, a broken one throws. Each
// override "key=value" (from --set) replaces one setting before it is read: the key is a member
// name, or "AdsConfig.<name>" / "adNetwork.<name>"; the value is JSON, or else a plain string. An
// override without "=" or of an unknown setting throws.
[[nodiscard]] GameSettings LoadGameSettings(Resources& resources,
                                            const std::vector<std::string>& overrides = {});
// The settings in a parsed settings file; a bad one throws LoadError naming file and line.
[[nodiscard]] GameSettings ReadGameSettings(const JsonFile& json);

}  // namespace velmora
