/*
 * Plays sounds and music through cached clones of sound templates and sets the levels of two mixer
 * channels. Playback and preloading both end in CacheFrom, which keeps one clone per path in
 * dictAudiosource; stopping and the is-it-playing test look only there and never load anything. A
 * play either restarts that clone or spawns a pooled copy of it, and music takes the first way so
 * that it can be found and stopped by name. Callbacks that run later and use the manager first
 * test a weak reference to alive_.
 */
#include "game/services/AudioMgr.h"

#include "engine/assets/resources.h"
#include "game/objects/SimplePool.h"
#include "game/services/AudioConfig.h"
#include "game/shell/GameMgr.h"

namespace velmora {

AudioMgr::AudioMgr(GameMgr* _gamemgr) : gameMgr(_gamemgr), world_(_gamemgr->world()) {
    IDMixer_music = "MusicVolume";
    IDMixer_sound = "SoundVolume";
    musicHomes = {};
    musicGameplays = {};
    if (Resources* res = gameMgr->resources()) {
        try {
            mainMixed = res->Load<AudioMixer>("MainMixed");
        } catch (const LoadError& e) {
            world_->log().Write(e.what());
        }
    }
    // The world gets a raw pointer while mainMixed holds the owning reference, so the destructor
    // has to withdraw the service before this object goes.
    if (mainMixed) {
        // Every audio source in the world routes its group through this mixer.
        world_->SetService<AudioMixer>(mainMixed.get());
    } else {
        world_->log().Write("MainMixed: no audio mixer; the volume and sound switches have no effect");
    }
    Init();
}

AudioMgr::~AudioMgr() {
    // Clears the service only while it is still this mixer; one registered since by other code
    // stays in place.
    if (mainMixed && world_->Service<AudioMixer>() == mainMixed.get())
        world_->SetService<AudioMixer>(nullptr);
}

void AudioMgr::Init() {
    pathsAudiosource = {AudioConfig::Sound_buttonTick, AudioConfig::Sound_Laser_Charge,
                        AudioConfig::Sound_Laser_Beam};
    dictAudiosource.clear();
    // The music lists are appended to, not reset, so Init is meant to run once: a second entry
    // would make PlayRandomOf draw from the random sequence.
    musicHomes.emplace_back(AudioConfig::Music_bghome);
    musicGameplays.emplace_back(AudioConfig::Music_bggameplay);
}

void AudioMgr::SetLevel(const std::string& parameter, float decibels) {
    if (mainMixed) mainMixed->SetFloat(parameter, decibels);
}

void AudioMgr::SetMusicVolume(float value) {
    // With the bottom at -50 dB, a value of -50 or less is sent as -90, while -49 passes
    // unchanged. Values above the maximum are not clamped here.
    SetLevel(IDMixer_music, value <= AudioConfig::MIN_MUSIC_VOLUME ? AudioConfig::VOLUME_OFF : value);
}

void AudioMgr::SetSoundVolume(float value) {
    SetLevel(IDMixer_sound, value <= AudioConfig::MIN_SFX_VOLUME ? AudioConfig::VOLUME_OFF : value);
}

void AudioMgr::SetMusicOn(bool on) {
    SetLevel(IDMixer_music, on ? AudioConfig::MAX_MUSIC_VOLUME : AudioConfig::VOLUME_OFF);
}

void AudioMgr::SetSoundOn(bool on) {
    SetLevel(IDMixer_sound, on ? AudioConfig::MAX_SFX_VOLUME : AudioConfig::VOLUME_OFF);
}

void AudioMgr::Unplayable(const std::string& soundName, const std::string& why) {
    // insert reports true only the first time a name is added, which limits the log to one line
    // per sound whatever the later reasons are.
    if (reported_.insert(soundName).second)
        world_->log().Write(soundName + ": " + why + "; the sound is not played");
}

AudioSource* AudioMgr::GetAudioSource(const std::string& soundName) const {
    auto it = dictAudiosource.find(soundName);
    // An entry whose reference yields null counts as not cached, so CacheFrom clones again and
    // overwrites it.
    return it == dictAudiosource.end() ? nullptr : it->second.Get();
}

AudioSource* AudioMgr::CacheFrom(const std::string& soundName, GameObject* tpl) {
    // Checked again although Cache has just done so, because an asynchronous preload arrives here
    // directly and a play may have cached the same path in the meantime.
    if (AudioSource* cached = GetAudioSource(soundName)) return cached;
    if (!tpl) {
        Unplayable(soundName, "no sound template");
        return nullptr;
    }
    GameObject* clone = world_->Instantiate(tpl);
    auto* source = clone->GetComponentInChildren<AudioSource>();
    if (!source) {
        world_->Destroy(clone);
        Unplayable(soundName, "the template has no AudioSource");
        return nullptr;
    }
    world_->DontDestroyOnLoad(clone);
    clone->SetActive(false);
    dictAudiosource[soundName] = ComponentRef<AudioSource>(source);
    return source;
}

AudioSource* AudioMgr::Cache(const std::string& soundName) {
    if (AudioSource* cached = GetAudioSource(soundName)) return cached;
    Resources* res = gameMgr->resources();
    GameObject* tpl = nullptr;
    // Without resources tpl stays null, and CacheFrom reports the missing template.
    if (res) {
        try {
            tpl = res->LoadTemplate(soundName);
        } catch (const LoadError& e) {
            // A broken sound file must not stop the game: it stays silent and the line says why.
            Unplayable(soundName, e.what());
            return nullptr;
        }
    }
    return CacheFrom(soundName, tpl);
}

void AudioMgr::LoadAudioSync(std::function<void()> callbackLoadDone) {
    for (const std::string& path : pathsAudiosource) (void)Cache(path);
    if (callbackLoadDone) callbackLoadDone();
}

void AudioMgr::LoadAudioAsync(std::function<void()> callbackLoadDone) {
    callbackLoadAsyncDone = std::move(callbackLoadDone);
    // Set to the full count before any request starts, so a request that completes at once cannot
    // bring the count to 0 early. Three paths count down 3, 2, 1, 0.
    _maxojectloadasync = static_cast<int>(pathsAudiosource.size());
    for (const std::string& path : pathsAudiosource) {
        gameMgr->LoadObjectAsync(path,
                                 [this, alive = std::weak_ptr<char>(alive_), path](ResourceRequest& request) {
                                     // Must come before any use of the captured this, which may
                                     // dangle once the manager is destroyed.
                                     if (alive.expired()) return;
                                     (void)CacheFrom(path, request.asset);
                                     // Counts down even when CacheFrom returned null, so one
                                     // unplayable sound does not hold back the done callback.
                                     SetMaxObjectLoadAsync(MaxObjectLoadAsync() - 1);
                                 });
    }
}

void AudioMgr::SetMaxObjectLoadAsync(int value) {
    _maxojectloadasync = value;
    // The callback is kept after it runs, so setting 0 again runs it again.
    if (value == 0 && callbackLoadAsyncDone) callbackLoadAsyncDone();
}

void AudioMgr::PlaySound(const std::string& soundName, bool ignoreDuplicate) {
    AudioSource* source = Cache(soundName);
    if (!source) return;
    if (ignoreDuplicate) {
        // The cached clone is kept inactive until its first direct play, so it is activated before
        // Play.
        source->gameObject()->SetActive(true);
        source->Play();
        return;
    }
    GameObject* copy = SimplePool::Spawn(source->gameObject(), kVectorZero, kQuaternionIdentity);
    if (!copy) return;
    if (auto* copySource = copy->GetComponentInChildren<AudioSource>()) copySource->Play();
    // The copy goes back once its clip is over; if it was meanwhile recycled or its scene went, the
    // new use is not this one's to end.
    gameMgr->DelayAction(source->length(), [use = UseRef(copy)] {
        // Captures only the reference to the copy and not the manager, so no alive_ check is
        // needed here.
        if (GameObject* done = use.Get()) SimplePool::Despawn(done);
    });
}

void AudioMgr::PlaySoundLoop(const std::string& soundName, float timePlay) {
    AudioSource* source = Cache(soundName);
    if (!source) return;
    source->gameObject()->SetActive(true);
    source->Play();
    gameMgr->DelayAction(timePlay, [this, alive = std::weak_ptr<char>(alive_), soundName] {
        // Stops by name, looking the clone up again when the time is over instead of holding a
        // source pointer across the delay.
        if (!alive.expired()) StopSound(soundName);
    });
}

void AudioMgr::StopSound(const std::string& soundName) {
    if (AudioSource* source = GetAudioSource(soundName)) source->Stop();
}

void AudioMgr::PlayRandomOf(const std::vector<std::string>& musics) {
    // Leaves before the draw, since an empty list has no valid index.
    if (musics.empty()) return;
    // A single entry needs no draw, and leaves the game's random sequence as it was.
    const int pick = musics.size() == 1 ? 0 : world_->random().Range(0, static_cast<int>(musics.size()));
    // Passing true plays the cached clone itself; a pooled copy would be out of reach of StopSound
    // and AnyPlaying.
    PlaySound(musics[static_cast<size_t>(pick)], true);
}

void AudioMgr::PlayRandomMusicHome() {
    PlayRandomOf(musicHomes);
}

void AudioMgr::PlayRandomMusicGameplay() {
    PlayRandomOf(musicGameplays);
}

void AudioMgr::StopAllMusicHome() {
    for (const std::string& music : musicHomes) StopSound(music);
}

void AudioMgr::StopAllMuiscGameplay() {
    for (const std::string& music : musicGameplays) StopSound(music);
}

bool AudioMgr::AnyPlaying(const std::vector<std::string>& sounds) const {
    for (const std::string& sound : sounds)
        if (AudioSource* source = GetAudioSource(sound); source && source->isPlaying()) return true;
    return false;
}

void AudioMgr::PlayMusicHome() {
    // The other screen's music is stopped first, even when this screen's music is already playing
    // and nothing new is started.
    StopAllMuiscGameplay();
    if (!AnyPlaying(musicHomes)) PlayRandomMusicHome();
}

void AudioMgr::PlayMusicGameplay() {
    StopAllMusicHome();
    if (!AnyPlaying(musicGameplays)) PlayRandomMusicGameplay();
}

void AudioMgr::PlayButtonTick() {
    // This sound is also in pathsAudiosource, so after a preload the first press finds its clone
    // ready.
    PlaySound(AudioConfig::Sound_buttonTick, false);
}

}  // namespace velmora
