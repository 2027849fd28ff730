#pragma once
// The remote configuration record: the ad switches, the interstitial pacing and the update notice.
// Its field names are also the member names of the JSON document the game downloads and stores.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// A string field that is unset (std::nullopt) differs from one set to "": the built-in records set
// only the ad unit identifiers and leave the other strings unset, and a document can do either.
struct ModelConfigGameServer {
    std::optional<std::string> version_name;
    std::int32_t version_code = 0;
    std::int32_t admob_show_banner = 0;
    std::int32_t admob_show_inter = 0;
    std::int32_t admob_show_native = 0;
    std::int32_t admob_show_reward = 0;
    std::int32_t inter_start = 0;
    std::int32_t inter_delay = 0;
    std::optional<std::string> admob_banner;
    std::optional<std::string> admob_inter;
    std::optional<std::string> admob_native;
    std::optional<std::string> admob_reward;
    std::optional<std::string> admob_account;
    std::optional<std::string> product;
    std::int32_t update_mode = 0;
    std::optional<std::string> update_tile;
    std::optional<std::string> update_message;
    std::optional<std::string> update_action;
    std::optional<std::string> update_link;
    std::int32_t update_is_ads = 0;
    std::int32_t banner_reload = 0;
    std::int32_t event_inter_play = 0;

    bool operator==(const ModelConfigGameServer&) const = default;
};

enum class ConfigPlatform { Android, Ios };

// The AdMob ad unit identifiers a built-in record carries; they come from the game's settings.
struct AdMobUnitIds {
    std::string banner;
    std::string inter;
    std::string reward;
};

// The record in force before any document is stored: every ad kind on, an interstitial at most
// every 60 s, the given ad units, no native unit (""), and on iOS a banner reload every 60 s.
// Every other field is zero or unset.
[[nodiscard]] ModelConfigGameServer DefaultModelConfig(ConfigPlatform platform, const AdMobUnitIds& ids);

// Reads a downloaded or stored document. It must be one JSON object; members with other names are
// ignored and absent members leave their field zero or unset (the defaults are not merged in).
// Integer fields take JSON numbers with an integral value that fits in 32 bits; string fields take
// JSON strings, or null for unset. Anything else (not JSON, not an object, a member of the wrong
// type, an integer out of range, a document over kMaxConfigDocumentBytes) gives no record, and
// `whyNot`, when given, says which of these it was in words that quote nothing of the document.
// Never throws.
inline constexpr std::size_t kMaxConfigDocumentBytes = 1u << 20;
[[nodiscard]] std::optional<ModelConfigGameServer> ParseModelConfig(std::string_view json,
                                                                    std::string* whyNot = nullptr) noexcept;

// The record as a JSON object (unset strings as null), for state dumps.
[[nodiscard]] nlohmann::json ToJson(const ModelConfigGameServer& config);

}  // namespace velmora
