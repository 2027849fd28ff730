#pragma once
// Named custom events forwarded to the world's analytics sink (the desktop keeps them in
// "analytics.jsonl" in the player's data folder). No game flow sends events; the ads' revenue
// reports are the first users.
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace velmora {

class World;

struct AnalyticsLogMgr {
    // False when there is no sink or the sink did not keep the event.
    static bool LogEvent(World& world, const std::string& customEventName);
    static bool LogEvent(World& world, const std::string& customEventName,
                         const std::map<std::string, nlohmann::json>& eventData);
};

}  // namespace velmora
