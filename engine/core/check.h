#pragma once
// Checks on engine paths where a failed condition is a fault, not an expected case: instead of
// returning in silence, the check writes "check failed: <condition> (<file>:<line>)" at Error level
// and returns from the enclosing function.
//     VELMORA_CHECK(log, body != nullptr);            // in a function returning void
//     VELMORA_CHECK(log, mesh.Ok(), MeshId{});        // returns MeshId{} when it fails
// `log` is a Log& or a Log* (a null Log* writes the line to stderr). Conditions that are part of a
// function's contract ("a null handle is a no-op") stay plain ifs; see "Errors" in
// docs/architecture.md.
#include <string_view>

#include "engine/core/log.h"

namespace velmora::check_detail {

// The path from the source tree's top folder on ("engine/render/renderer.cpp").
[[nodiscard]] std::string_view SourcePath(std::string_view file);
void Failed(Log* log, std::string_view file, int line, std::string_view condition);
inline void Failed(Log& log, std::string_view file, int line, std::string_view condition) {
    Failed(&log, file, line, condition);
}

}  // namespace velmora::check_detail

#define VELMORA_CHECK(log, condition, ...)                                          \
    do {                                                                            \
        if (!(condition)) [[unlikely]] {                                            \
            ::velmora::check_detail::Failed((log), __FILE__, __LINE__, #condition); \
            return __VA_ARGS__;                                                     \
        }                                                                           \
    } while (false)
