/*
 * Formats each event as a line of JSON and appends it, opening the file on first use. size_ tracks
 * the file's length while the stream is open, so the limit also counts lines left by earlier runs.
 */
#include "engine/storage/analytics_sink.h"

#include <chrono>
#include <system_error>

namespace velmora {

JsonLinesAnalytics::JsonLinesAnalytics(JsonLinesAnalyticsDef def) : def_(std::move(def)) {}

bool JsonLinesAnalytics::Open() {
    if (out_.is_open()) return true;
    std::error_code ec;
    if (def_.file.has_parent_path()) std::filesystem::create_directories(def_.file.parent_path(), ec);
    auto existing = std::filesystem::file_size(def_.file, ec);
    // A file that does not exist yet has no size to read and counts as empty.
    size_ = ec ? 0 : static_cast<std::size_t>(existing);
    out_.open(def_.file, std::ios::binary | std::ios::app);
    return out_.is_open();
}

bool JsonLinesAnalytics::CustomEvent(std::string_view name, const Json& parameters) {
    if (name.empty() || !(parameters.is_object() || parameters.is_null())) return false;
    Json line;
    line["event"] = std::string(name);
    line["params"] = parameters.is_null() ? Json::object() : parameters;
    line["time"] = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    // Invalid UTF-8 in a name or value is replaced, never allowed to stop the write.
    std::string text = line.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
    // Tested before rotation, so a line that could never fit does not push the current file aside.
    if (text.size() > def_.maxBytes) return false;
    if (!Open()) return false;
    // With a limit of 100 and 90 bytes present, a 10-byte line still fits; 11 bytes rotate the
    // file.
    if (size_ + text.size() > def_.maxBytes) {
        out_.close();
        std::error_code ec;
        std::filesystem::path old = def_.file;
        old += ".1";
        std::filesystem::rename(def_.file, old, ec);
        // If the file cannot be moved, it is deleted, which keeps the bound at the cost of its
        // lines.
        if (ec) std::filesystem::remove(def_.file, ec);
        if (!Open()) return false;
    }
    out_.write(text.data(), static_cast<std::streamsize>(text.size()));
    out_.flush();
    if (!out_) {
        // Closing makes the next event reopen the file and measure its real length, since part of
        // this line may have been written.
        out_.close();
        return false;
    }
    size_ += text.size();
    return true;
}

}  // namespace velmora
