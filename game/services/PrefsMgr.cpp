/*
 * Maps each preference to one key of the game manager's store. Some flags are recorded by the mere
 * presence of their key, while the switches, volumes, counters and configuration texts are read by
 * value with a fallback for a missing key. The sound and music switches also pass the new state to
 * the audio manager.
 */
#include "game/services/PrefsMgr.h"

#include "engine/storage/storage.h"
#include "game/services/AudioMgr.h"
#include "game/shell/GameMgr.h"

namespace velmora {

PrefsMgr::PrefsMgr(GameMgr* _gamemgr) : gameMgr(_gamemgr) {}

// Looks the store up on each call, so the constructor needs only the pointer, but the game manager
// must have a store before any accessor runs.
KeyValueStore& PrefsMgr::store() const {
    return *gameMgr->store();
}

bool PrefsMgr::IsFirstPlay() const {
    return !store().HasKey(PrefFirstPlay);
}
void PrefsMgr::SetIsFirstPlay(bool) {
    store().SetInt(PrefFirstPlay, 1);
}
bool PrefsMgr::IsTutorialDone() const {
    return store().HasKey(PrefTutorial);
}
// Presence is the flag, so once the key is written this setter cannot take it back.
void PrefsMgr::SetIsTutorialDone(bool v) {
    if (v) store().SetInt(PrefTutorial, 1);
}
float PrefsMgr::MusicVolume() const {
    return store().GetFloat(PrefMusicVolume, 0.0f);
}
void PrefsMgr::SetMusicVolume(float v) {
    store().SetFloat(PrefMusicVolume, v);
}
float PrefsMgr::SoundVolume() const {
    return store().GetFloat(PrefSoundVolume, 0.0f);
}
void PrefsMgr::SetSoundVolume(float v) {
    store().SetFloat(PrefSoundVolume, v);
}
int PrefsMgr::GraphicQuality() const {
    return store().GetInt(PrefGraphicQuality, 1);
}
void PrefsMgr::SetGraphicQuality(int v) {
    store().SetInt(PrefGraphicQuality, v);
}
bool PrefsMgr::SoundOn() const {
    return store().GetInt(PrefSoundOn, 1) == 1;
}
void PrefsMgr::SetSoundOn(bool v) {
    store().SetInt(PrefSoundOn, v ? 1 : 0);
    // The choice is saved first and does not depend on an audio manager existing; without one,
    // only the stored value changes.
    if (gameMgr->audioMgr) gameMgr->audioMgr->SetSoundOn(v);
}
bool PrefsMgr::MusicOn() const {
    return store().GetInt(PrefMusicOn, 1) == 1;
}
void PrefsMgr::SetMusicOn(bool v) {
    store().SetInt(PrefMusicOn, v ? 1 : 0);
    if (gameMgr->audioMgr) gameMgr->audioMgr->SetMusicOn(v);
}
bool PrefsMgr::VibratorOn() const {
    return store().GetInt(PrefVibratorOn, 1) == 1;
}
void PrefsMgr::SetVibratorOn(bool v) {
    store().SetInt(PrefVibratorOn, v ? 1 : 0);
}
bool PrefsMgr::IsRateGame() const {
    return store().HasKey(PrefRateGame);
}
void PrefsMgr::SetIsRateGame(bool v) {
    if (v) store().SetInt(PrefRateGame, 1);
}
std::string PrefsMgr::AndroidConfig() const {
    return store().GetString(PrefAndroidConfig, "");
}
// Keeps the text exactly as given, with no check here. RemoteConfigMgr calls this only after the
// text has parsed.
void PrefsMgr::SetAndroidConfig(const std::string& v) {
    store().SetString(PrefAndroidConfig, v);
}
std::string PrefsMgr::IOSConfig() const {
    return store().GetString(PrefIOSConfig, "");
}
void PrefsMgr::SetIOSConfig(const std::string& v) {
    store().SetString(PrefIOSConfig, v);
}
int PrefsMgr::DislikeGame() const {
    return store().GetInt(PrefDislikeGame, 0);
}
void PrefsMgr::SetDislikeGame(int v) {
    store().SetInt(PrefDislikeGame, v);
}
int PrefsMgr::SessionPlay() const {
    return store().GetInt(PrefSessionPlay, 0);
}
// Overwrites the stored number and does not add to it; a caller that counts must read SessionPlay,
// add and write the sum back.
void PrefsMgr::SetSessionPlay(int v) {
    store().SetInt(PrefSessionPlay, v);
}

}  // namespace velmora
