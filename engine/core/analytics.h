#pragma once
// The engine's analytics service: named custom events with optional parameters. Nothing is sent
// anywhere; each event is kept (for the state dump and tests) and written to the log as one line,
// "Analytics: <name> <parameters as JSON>".
#include <string>
#include <utility>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/log.h"

namespace velmora {

class Analytics {
  public:
    struct Event {
        std::string name;
        Json data;
    };

    explicit Analytics(Log* log = nullptr) : log_(log) {}

    void CustomEvent(std::string name, Json data = Json::object()) {
        if (log_) log_->Write("Analytics: " + name + " " + data.dump());
        events_.push_back({std::move(name), std::move(data)});
    }
    [[nodiscard]] const std::vector<Event>& events() const { return events_; }

  private:
    Log* log_;
    std::vector<Event> events_;
};

}  // namespace velmora
