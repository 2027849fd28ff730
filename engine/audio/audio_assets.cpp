/*
 * Teaches a Resources object to load sound clips and mixers by registering one loader lambda per
 * type. Each lambda runs the type's own Load on the file it is given, throws LoadError when that
 * fails, and otherwise returns the value behind a shared_ptr<void>.
 */
#include "engine/audio/audio_assets.h"

#include <memory>

#include "engine/assets/resources.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"

namespace velmora {

namespace {

// A file that exists but cannot be read stops the load with the file named, like a broken template.
[[noreturn]] void Broken(const std::string& path, const Error& error) {
    throw LoadError(path + ": " + error.What());
}

}  // namespace

void RegisterAudioLoaders(Resources& resources) {
    resources.RegisterLoader(
        typeid(AudioClip), {".wav", ".ogg"},
        [](Resources&, const std::filesystem::path& file, const std::string& path) {
            auto clip = AudioClip::Load(file);
            if (!clip) Broken(path, clip.Error());
            // The cast drops the static type, but the control block still destroys an AudioClip,
            // so a caller must cast back to the registered type.
            return std::static_pointer_cast<void>(std::make_shared<AudioClip>(std::move(clip).Value()));
        });
    resources.RegisterLoader(
        typeid(AudioMixer), {".json"},
        [](Resources&, const std::filesystem::path& file, const std::string& path) {
            auto mixer = AudioMixer::Load(file);
            if (!mixer) Broken(path, mixer.Error());
            return std::static_pointer_cast<void>(std::make_shared<AudioMixer>(std::move(mixer).Value()));
        });
}

}  // namespace velmora
