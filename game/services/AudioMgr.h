#pragma once
// Music and sounds through the game's mixer. (Placeholder until the audio manager lands: it keeps
// the two switches so the preferences can drive it.)
namespace velmora {

class GameMgr;

class AudioMgr {
public:
    explicit AudioMgr(GameMgr* _gamemgr) : gameMgr(_gamemgr) {}
    GameMgr* gameMgr;
    void SetSoundOn(bool on) { soundOn_ = on; }
    void SetMusicOn(bool on) { musicOn_ = on; }
    [[nodiscard]] bool soundOnForTests() const { return soundOn_; }

private:
    bool soundOn_ = true;
    bool musicOn_ = true;
};

}  // namespace velmora
