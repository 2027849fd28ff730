#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"

namespace velmora {

namespace detail {
struct MixerGroupState;
struct MixerGroupAccess;
}  // namespace detail

// A handle to one group of a loaded mixer. The default handle routes to no group: full level.
// A voice holds its group's handle, so changing a level reaches the voices already playing.
class AudioMixerGroup {
  public:
    AudioMixerGroup() = default;

    [[nodiscard]] bool IsValid() const { return state_ != nullptr; }
    // Empty for the default handle.
    [[nodiscard]] const std::string& Name() const;
    // Linear gain of the group and all its parents together; 1 for the default handle.
    [[nodiscard]] float Gain() const;

  private:
    friend class AudioMixer;
    friend struct detail::MixerGroupAccess;
    std::shared_ptr<detail::MixerGroupState> state_;
};

// A mixer asset: a tree of groups, each with a level in dB, some exposed to the game under a
// parameter name ("MusicVolume"). A group's gain is its own level times its parent's.
//
// The file is JSON:
//   { "name": "MainMixed",
//     "groups": [ { "name": "Master" },
//                 { "name": "Music", "parent": "Master", "volume": 0, "exposed": "MusicVolume" } ] }
// The first group is the root; every other group names a parent listed before it.
class AudioMixer {
  public:
    [[nodiscard]] static Result<AudioMixer> Load(const std::filesystem::path& path);
    // `file` names the text in errors.
    [[nodiscard]] static Result<AudioMixer> Parse(std::string_view json, const std::string& file);

    AudioMixer(AudioMixer&&) noexcept;
    AudioMixer& operator=(AudioMixer&&) noexcept;
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;
    ~AudioMixer();

    [[nodiscard]] const std::string& Name() const { return name_; }
    // The group of that name, or the default handle when there is none.
    [[nodiscard]] AudioMixerGroup FindGroup(std::string_view name) const;
    [[nodiscard]] std::vector<std::string> ExposedParameters() const;

    // Sets an exposed level in dB, live for every voice routed through it. False when no group
    // exposes that name.
    bool SetFloat(std::string_view parameter, float decibels);
    // The level last set (or loaded); nothing when no group exposes that name.
    [[nodiscard]] std::optional<float> GetFloat(std::string_view parameter) const;

  private:
    AudioMixer() = default;
    void Recompute();

    std::string name_;
    // Parents before children, so one pass recomputes every gain.
    std::vector<std::shared_ptr<detail::MixerGroupState>> groups_;
};

}  // namespace velmora
