#pragma once
// The engine's analytics service: named custom events with optional parameters. Each event is kept
// (for the state dump and tests), written to the log as one line, "Analytics: <name> <parameters as
// JSON>", and handed to the sink when there is one (the desktop's keeps them as JSON lines in the
// player's data folder, engine/storage/analytics_sink.h). Nothing is sent over the network.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/log.h"

namespace velmora {

// Where events are kept beyond the run.
class AnalyticsSink {
  public:
    virtual ~AnalyticsSink() = default;
    // False when the event was not kept (a failed write, an event too large to keep).
    virtual bool CustomEvent(std::string_view name, const Json& parameters) = 0;
};

class Analytics {
  public:
    struct Event {
        std::string name;
        Json data;
    };

    explicit Analytics(Log* log = nullptr, AnalyticsSink* sink = nullptr) : log_(log), sink_(sink) {}

    // False for an event with no name or with parameters that are not an object (neither is kept),
    // or when the sink did not keep it.
    bool CustomEvent(std::string name, Json data = Json::object()) {
        if (name.empty() || !data.is_object()) return false;
        if (log_)
            log_->Write("Analytics: " + name + " " +
                        data.dump(-1, ' ', false, Json::error_handler_t::replace));
        const bool kept = !sink_ || sink_->CustomEvent(name, data);
        events_.push_back({std::move(name), std::move(data)});
        return kept;
    }
    [[nodiscard]] const std::vector<Event>& events() const { return events_; }

  private:
    Log* log_;
    AnalyticsSink* sink_;
    std::vector<Event> events_;
};

}  // namespace velmora
