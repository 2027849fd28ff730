#pragma once
// The desktop's analytics sink (the Analytics service, engine/core/analytics.h, hands it every
// event): one JSON line per event appended to a file in the player's data folder. The file is
// bounded: when a line would take it past its limit, it is moved aside to "<file>.1" (replacing the
// older one) and a new file begins, so at most about twice the limit is ever kept on disk.
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/analytics.h"

namespace velmora {

struct JsonLinesAnalyticsDef {
    std::filesystem::path file;       // "<player data>/analytics.jsonl" in the game
    std::size_t maxBytes = 1u << 20;  // the size the file is kept under
};

class JsonLinesAnalytics final : public AnalyticsSink {
  public:
    explicit JsonLinesAnalytics(JsonLinesAnalyticsDef def);
    // One line: {"event": name, "params": {...}, "time": unix seconds}.
    bool CustomEvent(std::string_view name, const Json& parameters) override;
    [[nodiscard]] const std::filesystem::path& file() const { return def_.file; }

  private:
    bool Open();
    JsonLinesAnalyticsDef def_;
    std::ofstream out_;
    std::size_t size_ = 0;
};

}  // namespace velmora
