/*
 * Turns configuration text into a record and back through one table, which pairs each JSON name
 * with a pointer to the member it fills. ParseModelConfig bounds the size, parses the text and
 * walks the table, using ToInt32 to decide whether a number fits; the first unsuitable member
 * abandons the whole record, so a caller gets a complete one or none. ToJson walks the same table
 * in the other direction. DefaultModelConfig does not use the table and sets members directly.
 */
#include "game/services/ModelConfigGameServer.h"

#include <array>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <variant>

namespace velmora {
namespace {

using IntField = std::int32_t ModelConfigGameServer::*;
using StringField = std::optional<std::string> ModelConfigGameServer::*;

struct FieldEntry {
    const char* name;
    // The alternative held here selects the branch in both ParseModelConfig and ToJson. A member
    // of a third type needs a new alternative and a branch in each of them, since their else
    // branches assume StringField.
    std::variant<IntField, StringField> member;
};

// The one list of the record's members: the parser and the dump both walk it, in document order.
constexpr std::array<FieldEntry, 22> kFields = {{
    {"version_name", &ModelConfigGameServer::version_name},
    {"version_code", &ModelConfigGameServer::version_code},
    {"admob_show_banner", &ModelConfigGameServer::admob_show_banner},
    {"admob_show_inter", &ModelConfigGameServer::admob_show_inter},
    {"admob_show_native", &ModelConfigGameServer::admob_show_native},
    {"admob_show_reward", &ModelConfigGameServer::admob_show_reward},
    {"inter_start", &ModelConfigGameServer::inter_start},
    {"inter_delay", &ModelConfigGameServer::inter_delay},
    {"admob_banner", &ModelConfigGameServer::admob_banner},
    {"admob_inter", &ModelConfigGameServer::admob_inter},
    {"admob_native", &ModelConfigGameServer::admob_native},
    {"admob_reward", &ModelConfigGameServer::admob_reward},
    {"admob_account", &ModelConfigGameServer::admob_account},
    {"product", &ModelConfigGameServer::product},
    {"update_mode", &ModelConfigGameServer::update_mode},
    {"update_tile", &ModelConfigGameServer::update_tile},
    {"update_message", &ModelConfigGameServer::update_message},
    {"update_action", &ModelConfigGameServer::update_action},
    {"update_link", &ModelConfigGameServer::update_link},
    {"update_is_ads", &ModelConfigGameServer::update_is_ads},
    {"banner_reload", &ModelConfigGameServer::banner_reload},
    {"event_inter_play", &ModelConfigGameServer::event_inter_play},
}};

// Narrows a JSON number without ever wrapping it. Booleans, strings, null, arrays and objects
// match none of the three tests and end at the last return.
[[nodiscard]] std::optional<std::int32_t> ToInt32(const nlohmann::json& value) {
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    // Unsigned values go first because is_number_integer is also true for them. Read as int64,
    // 18446744073709551615 would become -1 and pass the range test below; here it exceeds
    // 2147483647 and is refused.
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(kMax)) return std::nullopt;
        return static_cast<std::int32_t>(v);
    }
    if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        if (v < kMin || v > kMax) return std::nullopt;
        return static_cast<std::int32_t>(v);
    }
    if (value.is_number_float()) {
        // 60.0 is the number 60; 60.5 is not an integer and does not become one.
        const double v = value.get<double>();
        // The range is tested before the cast because converting a double that does not fit the
        // integer type is undefined. A double holds both 32-bit limits exactly, so the comparisons
        // are precise: 1e3 gives 1000, while 2147483648.0 is refused.
        if (!std::isfinite(v) || std::trunc(v) != v || v < kMin || v > kMax) return std::nullopt;
        return static_cast<std::int32_t>(v);
    }
    return std::nullopt;
}

}  // namespace

ModelConfigGameServer DefaultModelConfig(ConfigPlatform platform, const AdMobUnitIds& ids) {
    ModelConfigGameServer config;
    config.admob_show_banner = 1;
    config.admob_show_inter = 1;
    config.admob_show_native = 1;
    config.admob_show_reward = 1;
    config.inter_start = 0;
    config.inter_delay = 60;
    config.admob_banner = ids.banner;
    config.admob_inter = ids.inter;
    config.admob_native = "";
    config.admob_reward = ids.reward;
    config.banner_reload = platform == ConfigPlatform::Ios ? 60 : 0;
    return config;
}

std::optional<ModelConfigGameServer> ParseModelConfig(std::string_view json, std::string* whyNot) noexcept {
    // Writes the reason only when the caller passed a string. A successful parse leaves that
    // string untouched, so the returned optional, not the text, tells success from failure.
    const auto refuse = [whyNot](const char* reason) -> std::optional<ModelConfigGameServer> {
        if (whyNot) *whyNot = reason;
        return std::nullopt;
    };
    try {
        // Checked before parsing, so an oversized text costs no parsing work. Exactly 1048576
        // bytes is still accepted.
        if (json.size() > kMaxConfigDocumentBytes) return refuse("larger than 1 MiB");
        nlohmann::json document;
        try {
            document = nlohmann::json::parse(json);
        } catch (const nlohmann::json::parse_error& e) {
            // The parser's own message quotes the text it stopped at; only the place is told.
            if (whyNot) *whyNot = "not valid JSON (at byte " + std::to_string(e.byte) + ")";
            return std::nullopt;
        } catch (const nlohmann::json::exception&) {
            // parse_error derives from this exception type, so its handler has to stand first. A
            // number such as 1e999 is well-formed JSON but overflows a double, and ends up here.
            return refuse("not valid JSON (a number out of range)");
        }
        if (!document.is_object()) return refuse("not a JSON object");
        ModelConfigGameServer config;
        for (const FieldEntry& field : kFields) {
            const auto found = document.find(field.name);
            if (found == document.end()) continue;
            if (const auto* member = std::get_if<IntField>(&field.member)) {
                const auto value = ToInt32(*found);
                // Null is refused for an integer member, unlike for a string one: {"inter_delay":
                // null} gives no record, while {"product": null} does.
                if (!value) return refuse("a number member is not a 32-bit integer");
                // get_if returns a pointer to the stored member pointer, so one star reads that
                // pointer and the .* operator applies it to config.
                config.** member = *value;
            } else {
                const auto stringMember = std::get<StringField>(field.member);
                if (found->is_string()) {
                    config.*stringMember = found->get<std::string>();
                } else if (!found->is_null()) {
                    return refuse("a text member is not a string");
                }
            }
        }
        return config;
    } catch (...) {
        // Only running out of memory gets here; a document is never worth a crash.
        return refuse("out of memory");
    }
}

nlohmann::json ToJson(const ModelConfigGameServer& config) {
    nlohmann::json out = nlohmann::json::object();
    for (const FieldEntry& field : kFields) {
        if (const auto* member = std::get_if<IntField>(&field.member)) {
            out[field.name] = config.**member;
        } else {
            const auto& value = config.*std::get<StringField>(field.member);
            // Both arms are built as json because the conditional needs one common type. Writing
            // null keeps the name in the dump even when the string is unset.
            out[field.name] = value ? nlohmann::json(*value) : nlohmann::json(nullptr);
        }
    }
    return out;
}

}  // namespace velmora
