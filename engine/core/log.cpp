/*
 * Filters, stores and distributes log lines. Write drops lines below the minimum level, then under
 * the mutex stores the line and copies the sink list, and echoes and calls sinks after unlocking.
 * Lines and Contains search only what is still stored.
 */
#include "engine/core/log.h"

#include <cstdio>

namespace velmora {

namespace {
constexpr size_t kKeptLines = 4000;
}

void Log::Write(LogLevel level, std::string_view line) {
    if (level < minimum_) return;
    std::vector<Sink> sinks;
    {
        std::lock_guard lock(mutex_);
        // Dropping the oldest half at once keeps the costly front erase rare: at 4000 lines, 2000
        // go and the new one makes 2001.
        if (lines_.size() >= kKeptLines) lines_.erase(lines_.begin(), lines_.begin() + kKeptLines / 2);
        lines_.emplace_back(level, std::string(line));
        for (auto& [id, s] : sinks_) sinks.push_back(s);
    }
    if (echo_) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    // The mutex is free here, so a sink may itself log or add and remove sinks without
    // deadlocking.
    for (auto& s : sinks) s(level, line);
}

int Log::AddSink(Sink sink) {
    std::lock_guard lock(mutex_);
    sinks_.emplace_back(nextId_, std::move(sink));
    return nextId_++;
}

void Log::RemoveSink(int id) {
    std::lock_guard lock(mutex_);
    std::erase_if(sinks_, [id](auto& p) { return p.first == id; });
}

std::vector<std::string> Log::Lines(LogLevel atLeast) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (auto& [level, text] : lines_)
        if (level >= atLeast) out.push_back(text);
    return out;
}

bool Log::Contains(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    for (auto& [level, text] : lines_)
        if (text.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace velmora
