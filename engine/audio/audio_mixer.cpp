/*
 * Builds a tree of volume groups from JSON and turns their decibel levels into linear gains. Load
 * reads the file and passes its text to Parse, which checks each group against those already
 * accepted, appends it, and finally runs Recompute. SetFloat changes one level and runs Recompute
 * again. Handles from FindGroup share the group states and the gains are atomic, so a voice
 * holding one picks up the new value without being told.
 */
#include "engine/audio/audio_mixer.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/audio/decibels.h"
#include "engine/audio/internal/mixer_group_state.h"
#include "engine/core/bounded_file.h"

namespace velmora {
namespace {

using Json = nlohmann::json;

// Reads an optional string member; false (with `error` set) when it is there but not a string.
bool ReadString(const Json& object, const char* key, std::string& out, std::string& error) {
    // A missing key leaves `out` as it was, so the caller's default stands.
    const auto it = object.find(key);
    if (it == object.end()) {
        return true;
    }
    if (!it->is_string()) {
        error = std::string("\"") + key + "\" must be a string";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

}  // namespace

const std::string& AudioMixerGroup::Name() const {
    static const std::string kNone;
    return state_ ? state_->name : kNone;
}

float AudioMixerGroup::Gain() const {
    // Relaxed order is enough, since the gain is read by itself and publishes no other data.
    return state_ ? state_->gain.load(std::memory_order_relaxed) : 1.0f;
}

AudioMixer::AudioMixer(AudioMixer&&) noexcept = default;
AudioMixer& AudioMixer::operator=(AudioMixer&&) noexcept = default;
AudioMixer::~AudioMixer() = default;

Result<AudioMixer> AudioMixer::Load(const std::filesystem::path& path) {
    Result<std::string> text = ReadBoundedFile(path, kMaxJsonFileBytes);
    if (!text.Ok()) return text.Error();
    return Parse(text.Value(), path.string());
}

Result<AudioMixer> AudioMixer::Parse(std::string_view json, const std::string& file) {
    Json root;
    try {
        root = Json::parse(json);
    } catch (const Json::exception& e) {
        return Error{file, 0, std::string("not valid JSON: ") + e.what()};
    }
    if (!root.is_object()) {
        return Error{file, 0, "the mixer must be a JSON object"};
    }
    for (auto it = root.begin(); it != root.end(); ++it)
        if (it.key() != "name" && it.key() != "groups")
            return Error{file, 0, "unknown key \"" + it.key() + "\""};
    AudioMixer mixer;
    std::string error;
    if (!ReadString(root, "name", mixer.name_, error)) {
        return Error{file, 0, error};
    }
    const auto groups = root.find("groups");
    if (groups == root.end() || !groups->is_array() || groups->empty()) {
        return Error{file, 0, "\"groups\" must be a non-empty array"};
    }
    for (std::size_t i = 0; i < groups->size(); ++i) {
        const Json& entry = (*groups)[i];
        // Messages count groups from 1, so array entry 0 is reported as "group 1".
        const auto fail = [&](const std::string& why) {
            return Error{file, 0, "group " + std::to_string(i + 1) + ": " + why};
        };
        if (!entry.is_object()) {
            return fail("must be an object");
        }
        // A misspelt key such as "volum" fails here; if it were ignored, the group would quietly
        // keep its default level.
        for (auto it = entry.begin(); it != entry.end(); ++it)
            if (it.key() != "name" && it.key() != "parent" && it.key() != "exposed" && it.key() != "volume")
                return fail("unknown key \"" + it.key() + "\"");
        auto state = std::make_shared<detail::MixerGroupState>();
        std::string parent;
        if (!ReadString(entry, "name", state->name, error) || !ReadString(entry, "parent", parent, error) ||
            !ReadString(entry, "exposed", state->exposed, error)) {
            return fail(error);
        }
        if (state->name.empty()) {
            return fail("needs a \"name\"");
        }
        // The mixer holds just the groups before this one, so each name is compared with the
        // earlier ones. Names must be unique because children find their parents by name.
        if (mixer.FindGroup(state->name).IsValid()) {
            return fail("the name \"" + state->name + "\" is used twice");
        }
        // SetFloat stops at its first match, so a second group exposed under the same parameter
        // could not be reached.
        if (!state->exposed.empty() && mixer.GetFloat(state->exposed).has_value()) {
            return fail("the parameter \"" + state->exposed + "\" is exposed twice");
        }
        // The level is optional, and both ends of the range are accepted.
        if (const auto volume = entry.find("volume"); volume != entry.end()) {
            // A group's attenuation goes from silence (-80 dB) to a boost of +20 dB.
            if (!volume->is_number() || !(volume->get<double>() >= -80.0 && volume->get<double>() <= 20.0)) {
                return fail("\"volume\" must be a number of dB from -80 to 20");
            }
            state->decibels = volume->get<float>();
        }
        if (i == 0 && !parent.empty()) {
            return fail("the first group is the root and has no parent");
        }
        if (i > 0) {
            if (parent.empty()) {
                return fail("needs a \"parent\" (only the first group is the root)");
            }
            // Because the list holds earlier groups alone, a parent's index is lower than its
            // child's and no cycle can form. A group that names itself or a later group finds no
            // match and fails below.
            for (std::size_t p = 0; p < mixer.groups_.size(); ++p) {
                if (mixer.groups_[p]->name == parent) {
                    state->parent = static_cast<int>(p);
                }
            }
            if (state->parent < 0) {
                return fail("the parent \"" + parent + "\" is not a group listed before it");
            }
        }
        mixer.groups_.push_back(std::move(state));
    }
    // Levels are only stored while parsing; this fills in the gains once the whole tree is known.
    mixer.Recompute();
    return mixer;
}

// The handle shares ownership of the state, so it stays usable after the mixer is gone. Parse
// keeps names unique, so going on past a match cannot change the result.
AudioMixerGroup AudioMixer::FindGroup(std::string_view name) const {
    AudioMixerGroup group;
    for (const auto& state : groups_) {
        if (state->name == name) {
            group.state_ = state;
        }
    }
    return group;
}

std::vector<std::string> AudioMixer::ExposedParameters() const {
    std::vector<std::string> names;
    for (const auto& state : groups_) {
        if (!state->exposed.empty()) {
            names.push_back(state->exposed);
        }
    }
    return names;
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
    for (const auto& state : groups_) {
        // Groups that are not exposed have an empty parameter name, so without the first test an
        // empty argument would match one of them.
        if (!parameter.empty() && state->exposed == parameter) {
            // Not-a-number is stored as -80, so GetFloat never hands it back from here. Other
            // values are kept as given and limited only in the gain: 30 reads back as 30 but
            // sounds like 20.
            state->decibels = std::isnan(decibels) ? kSilenceDecibels : decibels;
            Recompute();
            return true;
        }
    }
    return false;
}

std::optional<float> AudioMixer::GetFloat(std::string_view parameter) const {
    for (const auto& state : groups_) {
        if (!parameter.empty() && state->exposed == parameter) {
            return state->decibels;
        }
    }
    return std::nullopt;
}

// Depends on parents standing before their children, so the parent's gain read here is already the
// new one. A root at -20 dB has gain 0.1, and a child at -20 dB under it gets 0.1 times 0.1, or
// 0.01. A silent parent has gain 0 and mutes everything below it.
void AudioMixer::Recompute() {
    for (const auto& state : groups_) {
        float gain = DecibelsToGain(state->decibels);
        if (state->parent >= 0) {
            gain *= groups_[static_cast<std::size_t>(state->parent)]->gain.load(std::memory_order_relaxed);
        }
        state->gain.store(gain, std::memory_order_relaxed);
    }
}

}  // namespace velmora
