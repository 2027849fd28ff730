/*
 * Turns the settings file and the command-line overrides into one GameSettings. LoadGameSettings
 * parses the file, patches the JSON tree with each override and passes it to ReadGameSettings, so
 * overridden values go through the same checks as those from the file.
 */
#include "game/shell/GameSettings.h"

#include "engine/assets/record_reader.h"
#include "engine/assets/resources.h"

namespace velmora {

// These names are the JSON keys. The two nested groups are left out because ReadGameSettings reads
// them separately.
void GameSettings::Fields(FieldList<GameSettings>& f) {
    f.Add("LINK_RATE_ANDROID", &GameSettings::LINK_RATE_ANDROID)
        .Add("LINK_RATE_IOS", &GameSettings::LINK_RATE_IOS)
        .Add("URL_ASSET_BUNDLE", &GameSettings::URL_ASSET_BUNDLE)
        .Add("configHost", &GameSettings::configHost)
        .Add("configPathAndroid", &GameSettings::configPathAndroid)
        .Add("configPathIOS", &GameSettings::configPathIOS)
        .Add("httpCaBundle", &GameSettings::httpCaBundle)
        .Add("leanHull", &GameSettings::leanHull);
}

namespace {
// The settings file's members that are records of their own.
constexpr const char* kAdsConfig = "AdsConfig";
constexpr const char* kAdNetwork = "adNetwork";

// Splits at the first "=", so the value may contain more of them. "leanHull=false" stores a
// boolean, while "configHost=example" is not valid JSON and is stored as a string. Later overrides
// of the same key win.
void ApplyOverride(Json& root, const std::string& assignment) {
    const auto eq = assignment.find('=');
    if (eq == std::string::npos || eq == 0) throw LoadError("--set " + assignment + ": expected key=value");
    const std::string key = assignment.substr(0, eq), text = assignment.substr(eq + 1);
    Json value = Json::parse(text, nullptr, false);
    if (value.is_discarded()) value = text;
    // Only the key is searched for a dot, so dots in a value such as a host name do not make it a
    // group.
    const auto dot = key.find('.');
    if (dot == std::string::npos) {
        root[key] = value;
        return;
    }
    const std::string group = key.substr(0, dot);
    if (group != kAdsConfig && group != kAdNetwork)
        throw LoadError("--set " + key + ": no group of settings is called " + group);
    Json& object = root[group];
    // A group that is absent or not an object starts out empty, so one of its members can be set
    // without the file having the group.
    if (!object.is_object()) object = Json::object();
    object[key.substr(dot + 1)] = value;
}
}  // namespace

GameSettings LoadGameSettings(Resources& resources, const std::vector<std::string>& overrides) {
    auto file = resources.Locate("Config/settings", {".json"});
    JsonFile json = file ? ReadJsonFile(*file, "Config/settings.json") : JsonFile{};
    // An empty object stands in for the missing file, so overrides still apply and unset members
    // keep their defaults.
    if (!file) {
        json.name = "Config/settings.json";
        json.root = Json::object();
    }
    for (const std::string& o : overrides) ApplyOverride(json.root, o);
    return ReadGameSettings(json);
}

GameSettings ReadGameSettings(const JsonFile& json) {
    GameSettings s;
    // Works on a copy because each group is erased once read; what remains should hold only the
    // keys listed in Fields. Errors still refer to the untouched original through the JSON
    // pointer, such as "/AdsConfig".
    Json rest = json.root;
    if (rest.is_object()) {
        for (const char* group : {kAdsConfig, kAdNetwork}) {
            if (!rest.contains(group)) continue;
            const std::string pointer = std::string("/") + group;
            // Compared as a string, since comparing two const char* would compare addresses.
            if (group == std::string(kAdsConfig))
                ReadRecord(json, rest[group], pointer, s.adsConfig);
            else
                ReadRecord(json, rest[group], pointer, s.adNetwork);
            rest.erase(group);
        }
    }
    ReadRecord(json, rest, "", s);
    // The host is a name with an optional port: user information, a path or a query in it would
    // send the player's requests somewhere the settings do not plainly say.
    if (s.configHost.find_first_of("@/?#\\ \t\r\n") != std::string::npos) {
        FieldContext at;
        at.file = json.name;
        at.line = json.LineOf("/configHost");
        at.field = "configHost";
        at.Fail("a host name with an optional port (no user information, path or query)");
    }
    return s;
}

}  // namespace velmora
