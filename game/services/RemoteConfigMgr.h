#pragma once
// The two configuration records (Android and iOS) that switch the ad kinds, pace interstitials and
// carry an update notice. Each starts from built-in defaults, is replaced by the stored copy of the
// last document downloaded, and by a freshly downloaded one when it arrives and parses. Every
// reader in the game uses the Android record, on every platform.
#include <string>

#include "game/services/ModelConfigGameServer.h"

namespace velmora {

class GameMgr;
class PrefsMgr;
struct GameSettings;

class RemoteConfigMgr {
  public:
    // Stores the owner; the records stay zero until LoadDefaultConfig.
    explicit RemoteConfigMgr(GameMgr* _gamemgr);

    GameMgr* gameMgr;
    ModelConfigGameServer Ios_config;
    ModelConfigGameServer Android_config;

    // The built-in records, each replaced by its stored copy when that copy parses; a stored copy
    // that does not parse is ignored (and left stored until a download overwrites it).
    void LoadDefaultConfig();
    // Downloads both documents at once; each one that arrives whole and parses replaces its record
    // and is stored, as received, for the next start. Anything else changes nothing.
    void UpdateConfig();
    // True when the settings name a configuration host, so there is something to download.
    [[nodiscard]] bool HasConfigHost() const;
    // The record the game reads.
    [[nodiscard]] const ModelConfigGameServer& GetConfigPlatform() const { return Android_config; }
    // Whether the record in force asks the home screen for an update notice: update_mode 1 and
    // either the notice is an ads one, or the configured version is newer than this build.
    [[nodiscard]] bool IsUpdateNoticeDue() const;

  private:
    [[nodiscard]] const GameSettings& settings() const;
    // Fetches one document into `record`, keeping its text through `storeCopy`.
    void Download(std::string url, ModelConfigGameServer RemoteConfigMgr::*record,
                  void (PrefsMgr::*storeCopy)(const std::string&));
};

}  // namespace velmora
