#pragma once
// The game's sounds and music, and the two volume channels of its mixer.
//
// A sound is a template carrying an AudioSource, named by its resource path. The first play clones
// the template once; the clone is hidden, survives scene changes and is kept for the whole run.
// A sound played "ignoring duplicates" restarts that clone, so it never overlaps itself; otherwise a
// pooled copy of the clone plays and goes back to the pool once its clip has had time to finish.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/scene/audio_source.h"

namespace velmora {

class GameMgr;
class GameObject;
class World;

class AudioMgr {
  public:
    explicit AudioMgr(GameMgr* _gamemgr);
    ~AudioMgr();
    AudioMgr(const AudioMgr&) = delete;
    AudioMgr& operator=(const AudioMgr&) = delete;

    GameMgr* gameMgr;
    // One hidden, scene-surviving clone per sound, by the path it was loaded from.
    std::map<std::string, ComponentRef<AudioSource>> dictAudiosource;
    // The sounds worth loading before they are first needed.
    std::vector<std::string> pathsAudiosource;
    // Null when the mixer asset is missing; the volume setters then do nothing.
    std::shared_ptr<AudioMixer> mainMixed;
    std::string IDMixer_music;
    std::string IDMixer_sound;
    std::vector<std::string> musicHomes;
    std::vector<std::string> musicGameplays;
    std::function<void()> callbackLoadAsyncDone;
    int _maxojectloadasync = 0;

    void Init();

    // Levels in dB; at or below the bottom of the slider range the channel is off.
    void SetMusicVolume(float value);
    void SetSoundVolume(float value);
    // Full level or off; switching on does not bring back the last slider level.
    void SetMusicOn(bool on);
    void SetSoundOn(bool on);

    void LoadAudioSync(std::function<void()> callbackLoadDone = {});
    void LoadAudioAsync(std::function<void()> callbackLoadDone);
    // Preloads still outstanding; reaching 0 through the setter reports the preload done.
    [[nodiscard]] int MaxObjectLoadAsync() const { return _maxojectloadasync; }
    void SetMaxObjectLoadAsync(int value);

    void PlaySound(const std::string& soundName, bool ignoreDuplicate);
    // Plays the cached clone and stops it after `timePlay` wall-clock seconds.
    void PlaySoundLoop(const std::string& soundName, float timePlay);
    // Nothing for a sound that was never cached.
    void StopSound(const std::string& soundName);
    // The cached source of a sound, or null when it has not been cached.
    [[nodiscard]] AudioSource* GetAudioSource(const std::string& soundName) const;

    void PlayRandomMusicHome();
    void PlayRandomMusicGameplay();
    void StopAllMusicHome();
    void StopAllMuiscGameplay();

    // Screen changes: the other screen's music stops and this screen's music plays, carrying on
    // without a restart when it is already playing.
    void PlayMusicHome();
    void PlayMusicGameplay();
    // The tick of a pressed button; quick presses overlap instead of cutting each other off.
    void PlayButtonTick();

  private:
    // The cached source of a sound, cloning its template the first time; null when the sound cannot
    // be cloned (nothing is cached, so the next play tries again).
    AudioSource* Cache(const std::string& soundName);
    AudioSource* CacheFrom(const std::string& soundName, GameObject* tpl);
    void Unplayable(const std::string& soundName, const std::string& why);
    void PlayRandomOf(const std::vector<std::string>& musics);
    [[nodiscard]] bool AnyPlaying(const std::vector<std::string>& sounds) const;
    void SetLevel(const std::string& parameter, float decibels);

    World* world_;
    // Sounds already reported as unplayable: one log line each, however often they are asked for.
    std::set<std::string> reported_;
    // Delayed steps check this is still alive before touching the manager.
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace velmora
