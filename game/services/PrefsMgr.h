#pragma once
// The game's single access point to the player's persistent store. Every read goes to the store;
// nothing is cached here. Keys are public fields because a few screens use them directly.
#include <string>

namespace velmora {

class GameMgr;
class KeyValueStore;

class PrefsMgr {
  public:
    explicit PrefsMgr(GameMgr* _gamemgr);

    std::string PrefFirstPlay = "firstplay";
    std::string PrefTutorial = "tutorial";
    std::string PrefMusicVolume = "PrefMusicVolume";
    std::string PrefSoundVolume = "PrefSoundVolume";
    std::string PrefGraphicQuality = "GraphicQuality";
    std::string PrefSoundOn = "SoundOn";
    std::string PrefMusicOn = "MusicOn";
    std::string PrefVibratorOn = "VibrationOn";
    std::string PrefRateGame = "RateGame";
    std::string PrefAndroidConfig = "android_config";
    std::string PrefIOSConfig = "ios_config";
    std::string PrefDislikeGame = "dislikegame";
    std::string PrefSessionPlay = "sessionplay";
    GameMgr* gameMgr;

    // True until "firstplay" has been written; writing any value stores 1.
    [[nodiscard]] bool IsFirstPlay() const;
    void SetIsFirstPlay(bool value);
    // True once "tutorial" exists; writing false changes nothing.
    [[nodiscard]] bool IsTutorialDone() const;
    void SetIsTutorialDone(bool value);
    [[nodiscard]] float MusicVolume() const;
    void SetMusicVolume(float v);
    [[nodiscard]] float SoundVolume() const;
    void SetSoundVolume(float v);
    [[nodiscard]] int GraphicQuality() const;
    void SetGraphicQuality(int v);
    // Switches read as on only when the stored integer is exactly 1 (absent reads as on).
    [[nodiscard]] bool SoundOn() const;
    void SetSoundOn(bool v);
    [[nodiscard]] bool MusicOn() const;
    void SetMusicOn(bool v);
    [[nodiscard]] bool VibratorOn() const;
    void SetVibratorOn(bool v);
    [[nodiscard]] bool IsRateGame() const;
    void SetIsRateGame(bool v);
    [[nodiscard]] std::string AndroidConfig() const;
    void SetAndroidConfig(const std::string& v);
    [[nodiscard]] std::string IOSConfig() const;
    void SetIOSConfig(const std::string& v);
    [[nodiscard]] int DislikeGame() const;
    void SetDislikeGame(int v);
    [[nodiscard]] int SessionPlay() const;
    void SetSessionPlay(int v);

    [[nodiscard]] KeyValueStore& store() const;
};

}  // namespace velmora
