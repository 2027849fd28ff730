#include "game/objects/AnalyticsLogMgr.h"

#include "engine/core/world.h"
#include "engine/storage/analytics_sink.h"

namespace velmora {

bool AnalyticsLogMgr::LogEvent(World& world, const std::string& customEventName) {
    return LogEvent(world, customEventName, {});
}

bool AnalyticsLogMgr::LogEvent(World& world, const std::string& customEventName,
                               const std::map<std::string, nlohmann::json>& eventData) {
    AnalyticsSink* sink = world.Service<AnalyticsSink>();
    if (!sink) return false;
    nlohmann::json params = nlohmann::json::object();
    for (const auto& [key, value] : eventData) params[key] = value;
    return sink->CustomEvent(customEventName, params);
}

}  // namespace velmora
