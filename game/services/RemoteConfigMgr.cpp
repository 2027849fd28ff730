#include "game/services/RemoteConfigMgr.h"

#include "game/services/PrefsMgr.h"
#include "game/services/ServerMgr.h"
#include "game/shell/GameConfig.h"
#include "game/shell/GameMgr.h"
#include "game/shell/GameSettings.h"

namespace velmora {

namespace {

[[nodiscard]] std::string DocumentUrl(const GameSettings& s, const std::string& path) {
    return "https://" + s.configHost + path;
}

// How a download is named in the log: scheme, host and path; the query may carry tokens.
[[nodiscard]] std::string LoggedUrl(const std::string& url) {
    return url.substr(0, url.find_first_of("?#"));
}

}  // namespace

RemoteConfigMgr::RemoteConfigMgr(GameMgr* _gamemgr) : gameMgr(_gamemgr) {}

const GameSettings& RemoteConfigMgr::settings() const {
    // A world without settings runs on the built-in ones: no host, so nothing is downloaded.
    static const GameSettings kBuiltIn;
    const GameSettings* s = gameMgr->world()->Service<GameSettings>();
    return s ? *s : kBuiltIn;
}

void RemoteConfigMgr::LoadDefaultConfig() {
    const GameSettings& s = settings();
    Android_config = DefaultModelConfig(ConfigPlatform::Android, {s.adsConfig.ID_ADMOB_ANDROID_BANNER,
                                                                  s.adsConfig.ID_ADMOB_ANDROID_INTERSTITIAL,
                                                                  s.adsConfig.ID_ADMOB_ANDROID_REWARDVIDEO});
    Ios_config = DefaultModelConfig(ConfigPlatform::Ios,
                                    {s.adsConfig.ID_ADMOB_IOS_BANNER, s.adsConfig.ID_ADMOB_IOS_INTERSTITIAL,
                                     s.adsConfig.ID_ADMOB_IOS_REWARDVIDEO});

    PrefsMgr& prefs = *gameMgr->prefsMgr;
    if (const std::string stored = prefs.AndroidConfig(); !stored.empty()) {
        if (auto parsed = ParseModelConfig(stored)) Android_config = std::move(*parsed);
    }
    if (const std::string stored = prefs.IOSConfig(); !stored.empty()) {
        if (auto parsed = ParseModelConfig(stored)) Ios_config = std::move(*parsed);
    }
}

bool RemoteConfigMgr::HasConfigHost() const {
    return !settings().configHost.empty();
}

void RemoteConfigMgr::UpdateConfig() {
    // The two downloads share nothing and may finish in either order; each one touches only its
    // own record and its own stored copy.
    const GameSettings& s = settings();
    Download(DocumentUrl(s, s.configPathAndroid), &RemoteConfigMgr::Android_config,
             &PrefsMgr::SetAndroidConfig);
    Download(DocumentUrl(s, s.configPathIOS), &RemoteConfigMgr::Ios_config, &PrefsMgr::SetIOSConfig);
}

void RemoteConfigMgr::Download(std::string url, ModelConfigGameServer RemoteConfigMgr::*record,
                               void (PrefsMgr::*storeCopy)(const std::string&)) {
    std::string logged = LoggedUrl(url);
    // One line for each download that changes nothing, with its reason but never the query or the
    // document itself.
    auto failed = [this, logged](const std::string& reason) {
        gameMgr->world()->log().Write("Remote configuration: the download from " + logged + " failed (" +
                                      (reason.empty() ? std::string("no reason given") : reason) +
                                      "); the record is kept");
    };
    gameMgr->serverMgr->DownloadFromURL(
        std::move(url),
        [this, record, storeCopy, logged](HttpRequestCallback result, const std::string& text) {
            if (result == HttpRequestCallback::Error) return;  // logged by the failure callback
            Log& log = gameMgr->world()->log();
            std::string whyNot;
            auto parsed = ParseModelConfig(text, &whyNot);
            if (!parsed) {
                log.Write("Remote configuration: the document from " + logged + " is not a configuration (" +
                          whyNot + "); the record is kept");
                return;
            }
            if (text.find_first_not_of(" \t\r\n{}") == std::string::npos)
                log.Write("Remote configuration: the document from " + logged +
                          " has no members; every value is now zero");
            // The record goes first and whole; the text is kept only once it is known to parse.
            this->*record = std::move(*parsed);
            (gameMgr->prefsMgr.get()->*storeCopy)(text);
        },
        std::move(failed));
}

bool RemoteConfigMgr::IsUpdateNoticeDue() const {
    const ModelConfigGameServer& config = GetConfigPlatform();
    if (config.update_mode != 1) return false;
    if (config.update_is_ads == 1) return true;
    return config.update_is_ads == 0 && config.version_code > GameConfig::GAME_VERSION_CODE;
}

}  // namespace velmora
