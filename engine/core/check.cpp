/*
 * Words a failed condition as one line with a shortened source path and sends it to the log, or to
 * stderr when there is none.
 */
#include "engine/core/check.h"

#include <cstdio>
#include <string>

namespace velmora::check_detail {

std::string_view SourcePath(std::string_view file) {
    // List order decides first, then the last occurrence: "/home/game/engine/core/a.cpp" gives
    // "engine/core/a.cpp".
    for (std::string_view top : {"/engine/", "/game/", "/app/", "/tests/", "/bench/"})
        if (std::size_t at = file.rfind(top); at != std::string_view::npos) return file.substr(at + 1);
    return file;
}

void Failed(Log* log, std::string_view file, int line, std::string_view condition) {
    std::string text = "check failed: " + std::string(condition) + " (" + std::string(SourcePath(file)) +
                       ":" + std::to_string(line) + ")";
    if (log)
        log->Write(LogLevel::Error, text);
    else
        std::fprintf(stderr, "%s\n", text.c_str());
}

}  // namespace velmora::check_detail
