/*
 * Turns the command line into options, settles bad flags and help before any game object exists,
 * then hands control to the app, whose Run result becomes the exit code.
 */
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/GameApp.h"

namespace {

// The resource folder: --data, else $VELMORA_DATA, else the data/ next to the build of the program.
std::string DefaultDataDir(const char* argv0) {
    if (const char* env = std::getenv("VELMORA_DATA"); env && *env) return env;
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe", ec);
    if (ec) exe = argv0;
    // Climbs from the program's folder, stopping before the root: /src/build/app/velmora tries
    // /src/build/app, /src/build, then /src. A bare argv0 has no parent, so the loop is skipped.
    for (auto dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path()) {
        // Requiring Scenes inside keeps an unrelated folder named data from matching; with ec, a
        // failed lookup counts as absent instead of throwing.
        if (std::filesystem::is_directory(dir / "data" / "Scenes", ec)) return (dir / "data").string();
        if (std::filesystem::is_directory(dir / "share" / "velmora" / "data" / "Scenes", ec))
            return (dir / "share" / "velmora" / "data").string();
    }
    return VELMORA_BUILD_DATA_DIR;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    velmora::Result<velmora::Options> parsed = velmora::ParseOptions(args);
    if (!parsed.Ok()) {
        std::fprintf(stderr, "velmora: %s\n%s", parsed.Error().What().c_str(), velmora::UsageText());
        return 2;
    }
    velmora::Options& options = parsed.Value();
    if (options.help) {
        std::fputs(velmora::UsageText(), stdout);
        return 0;
    }
    if (options.dataDir.empty()) options.dataDir = DefaultDataDir(argv[0]);
    velmora::GameApp app(options);
    return app.Run();
}
