/*
 * Turns a map of event values into one JSON object and sends it, under the event's name, to the
 * world's Analytics service.
 */
#include "game/objects/AnalyticsLogMgr.h"

#include "engine/core/analytics.h"
#include "engine/core/world.h"

namespace velmora {

bool AnalyticsLogMgr::LogEvent(World& world, const std::string& customEventName) {
    return LogEvent(world, customEventName, {});
}

bool AnalyticsLogMgr::LogEvent(World& world, const std::string& customEventName,
                               const std::map<std::string, Json>& eventData) {
    Analytics* analytics = world.Service<Analytics>();
    if (!analytics) return false;
    // Starts as an object rather than null, so an event without data still sends {}.
    Json params = Json::object();
    for (const auto& [key, value] : eventData) params[key] = value;
    return analytics->CustomEvent(customEventName, std::move(params));
}

}  // namespace velmora
