// Writes the game's sound effects and music as WAV files:
//   make_sounds <data folder>
// into <data folder>/Sounds and <data folder>/AudioSources/Musics.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "creature_sounds.h"
#include "music.h"
#include "ship_sounds.h"
#include "sound_effects.h"
#include "wav_writer.h"

namespace {

using velmora::sounds::Sound;

// The path is relative to the data folder. The generator is stored uncalled, so building the table
// renders nothing.
struct Output {
    const char* path;
    std::function<Sound()> make;
};

}  // namespace

int main(int argc, char** argv) {
    // A wrong argument count exits with 2, which a calling script can tell from the 1 of a failed
    // write.
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sounds <data folder>\n");
        return 2;
    }
    namespace s = velmora::sounds;
    const std::filesystem::path root = argv[1];
    const std::vector<Output> outputs = {
        {"Sounds/button_tick.wav", s::ButtonTick},
        {"Sounds/soundlaser_charge.wav", s::LaserCharge},
        {"Sounds/soundlaser_beam.wav", s::LaserBeam},
        {"Sounds/explosion_small.wav", s::ExplosionSmall},
        {"Sounds/explosion_big.wav", s::ExplosionBig},
        {"Sounds/explosion_electric.wav", s::ExplosionElectric},
        {"Sounds/impact_rock.wav", s::ImpactRock},
        {"Sounds/launch_rocket.wav", s::LaunchRocket},
        {"Sounds/thunder.wav", s::Thunder},
        {"Sounds/planet_explosion.wav", s::PlanetExplosion},
        {"Sounds/shield_up.wav", s::ShieldUp},
        {"Sounds/shield_break.wav", s::ShieldBreak},
        {"Sounds/blackhole_rumble.wav", s::BlackholeRumble},
        {"Sounds/warship_gun.wav", s::WarshipGun},
        {"Sounds/dragon_roar.wav", s::DragonRoar},
        {"Sounds/dragon_beam.wav", s::DragonBeam},
        {"Sounds/worm_grind.wav", s::WormGrind},
        {"AudioSources/Musics/home.wav", s::HomeMusic},
        {"AudioSources/Musics/gameplay.wav", s::GameplayMusic},
        {"AudioSources/Musics/win.wav", s::WinStinger},
        {"AudioSources/Musics/lose.wav", s::LoseStinger},
    };
    // Sounds are rendered and written one by one, so this loop holds a single finished sound at a
    // time. The first failed write ends the run: files already written stay, and later rows are
    // not made.
    for (const Output& output : outputs) {
        const std::filesystem::path path = root / output.path;
        std::error_code ec;
        // Passing an error code keeps a filesystem error from throwing here. The code is not
        // examined, so whether a row succeeded is decided by WriteWav alone.
        std::filesystem::create_directories(path.parent_path(), ec);
        const Sound sound = output.make();
        if (!velmora::sounds::WriteWav(path, sound)) {
            std::fprintf(stderr, "make_sounds: cannot write %s\n", path.string().c_str());
            return 1;
        }
    }
    return 0;
}
