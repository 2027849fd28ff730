#pragma once
// The audio constants: the mixer's levels in decibels and the resource path of every sound and
// music. A sound's path names both its template (.json) and, by convention, its clip (.wav).
namespace velmora {

struct AudioConfig {
    // The volume sliders run from MIN to MAX; anything at or below MIN is heard as off.
    static constexpr float MIN_MUSIC_VOLUME = -50.0f;
    static constexpr float MAX_MUSIC_VOLUME = 0.0f;
    static constexpr float MIN_SFX_VOLUME = -50.0f;
    static constexpr float MAX_SFX_VOLUME = 0.0f;
    static constexpr float VOLUME_OFF = -90.0f;

    static constexpr const char* Music_LevelWin = "AudioSources/Musics/music_win";
    static constexpr const char* Music_LevelLose = "AudioSources/Musics/music_lose";
    static constexpr const char* Music_bghome = "AudioSources/Musics/music_home";
    static constexpr const char* Music_bggameplay = "AudioSources/Musics/music_gameplay";

    static constexpr const char* Sound_buttonTick = "Sounds/button_tick";
    static constexpr const char* Sound_Laser_Charge = "Sounds/soundlaser_charge";
    static constexpr const char* Sound_Laser_Beam = "Sounds/soundlaser_beam";

    // The weapons' impacts, explosions and launches.
    static constexpr const char* Sound_Explosion_Small = "Sounds/explosion_small";
    static constexpr const char* Sound_Explosion_Big = "Sounds/explosion_big";
    static constexpr const char* Sound_Explosion_Electric = "Sounds/explosion_electric";
    static constexpr const char* Sound_Impact_Rock = "Sounds/impact_rock";
    static constexpr const char* Sound_Launch_Rocket = "Sounds/launch_rocket";
    static constexpr const char* Sound_Thunder = "Sounds/thunder";
    static constexpr const char* Sound_Planet_Explosion = "Sounds/planet_explosion";
    // The shield coming up and breaking, the black hole's rumble, the warship's guns.
    static constexpr const char* Sound_Shield_Up = "Sounds/shield_up";
    static constexpr const char* Sound_Shield_Break = "Sounds/shield_break";
    static constexpr const char* Sound_Blackhole = "Sounds/blackhole_rumble";
    static constexpr const char* Sound_Warship_Gun = "Sounds/warship_gun";

    // The creatures: the dragon's roar and head beams, the worm's grinding through the rock.
    static constexpr const char* Sound_Dragon_Roar = "Sounds/dragon_roar";
    static constexpr const char* Sound_Dragon_Beam = "Sounds/dragon_beam";
    static constexpr const char* Sound_Worm_Grind = "Sounds/worm_grind";
};

}  // namespace velmora
