#pragma once
// Named custom events forwarded to the world's analytics service (engine/core/analytics.h; the
// desktop keeps them in "analytics.jsonl" in the player's data folder). No game flow sends events;
// the ad SDK reports its revenue to the same service.
#include <map>
#include <string>

#include "engine/core/fields.h"

namespace velmora {

class World;

struct AnalyticsLogMgr {
    // False when there is no analytics service or it did not keep the event.
    static bool LogEvent(World& world, const std::string& customEventName);
    static bool LogEvent(World& world, const std::string& customEventName,
                         const std::map<std::string, Json>& eventData);
};

}  // namespace velmora
