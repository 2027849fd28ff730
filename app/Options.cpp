/*
 * Turns the command line into an Options record or a single error message. ParseOptions walks the
 * arguments once from left to right and stops at the first one it cannot accept, then checks that
 * the picture flags fit together. A repeated flag overwrites its earlier value, except --set,
 * which collects. The first argument is already read as a flag, so the caller must leave out the
 * program's name.
 */
#include "app/Options.h"

#include <charconv>

namespace velmora {

// Nothing ties this text to the flags ParseOptions accepts, so a new flag has to be added in both
// places.
const char* UsageText() {
    return "usage: velmora [--headless] [--frames N] [--seed S] [--data DIR] [--profile DIR]\n"
           "               [--dump-state FILE] [--replay FILE] [--record FILE] [--screenshot FILE]\n"
           "               [--window WxH] [--fixed-step] [--network auto|none|local] [--present auto|gl]\n"
           "               [--set KEY=VALUE]...\n"
           "       velmora --render-model TEMPLATE --out NAME.png [--size N] [--profile DIR]\n"
           "               (writes <player data>/RenderModel/NAME.png)\n"
           "       velmora --render-list FILE --out-dir DIR [--profile DIR]\n"
           "               (writes every picture of the list into DIR; exit code 3: no renderer)\n";
}

namespace {
// Succeeds only when the whole string is one number that fits T: "", "12x" and an overflowing
// value all fail. After "12x" `out` already holds 12, so use it only on success.
template <class T>
bool ParseNumber(const std::string& s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

Result<Options> ParseOptions(const std::vector<std::string>& args) {
    Options o;
    std::string error;
    for (size_t i = 0; i < args.size() && error.empty(); ++i) {
        const std::string& a = args[i];
        // Moves `i` onto the value, so the loop's own step lands on the next flag. The next
        // argument is taken whatever it looks like: in `--data --headless` the second word is the
        // folder. On failure `error` is set, which ends the loop even where the result is ignored.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--fixed-step") {
            o.fixedStep = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--frames") {
            // A missing value short-circuits here, which keeps the message value() has set. Zero
            // is accepted and runs no frame; GameApp::Run takes a negative count as no limit, so
            // one cannot be given here.
            if (value(v) && (!ParseNumber(v, o.frames) || o.frames < 0))
                error = "--frames needs a number of frames, not " + v;
        } else if (a == "--seed") {
            if (value(v) && !ParseNumber(v, o.seed)) error = "--seed needs a whole number, not " + v;
        } else if (a == "--data") {
            value(o.dataDir);
        } else if (a == "--profile") {
            value(o.profileDir);
        } else if (a == "--dump-state") {
            value(o.dumpState);
        } else if (a == "--replay") {
            value(o.replay);
        } else if (a == "--record") {
            value(o.record);
        } else if (a == "--screenshot") {
            value(o.screenshot);
        } else if (a == "--set") {
            if (!value(v)) continue;
            // An empty `v` has no '=', so front() is not reached for it. "KEY=" passes with an
            // empty value, "=VALUE" does not.
            if (v.find('=') == std::string::npos || v.front() == '=')
                error = "--set needs KEY=VALUE, not " + v;
            else
                o.settingOverrides.push_back(v);
        } else if (a == "--window") {
            if (!value(v)) continue;
            auto x = v.find('x');
            // "1280x720" splits at index 4 into 1280 and 720. In "1280x720x2" the second part is
            // "720x2", which ParseNumber refuses.
            if (x == std::string::npos || !ParseNumber(v.substr(0, x), o.windowWidth) ||
                !ParseNumber(v.substr(x + 1), o.windowHeight) || o.windowWidth <= 0 || o.windowHeight <= 0)
                error = "--window needs WIDTHxHEIGHT, not " + v;
        } else if (a == "--network") {
            if (!value(v)) continue;
            // Clears a value pinned by an earlier --network, so the last one given decides.
            if (v == "auto")
                o.network.reset();
            else if (v == "none")
                o.network = NetworkReachability::NotReachable;
            else if (v == "local")
                o.network = NetworkReachability::ReachableViaLocalAreaNetwork;
            else
                error = "--network needs auto, none or local, not " + v;
        } else if (a == "--present") {
            if (!value(v)) continue;
            if (v == "auto" || v == "gl")
                o.presentThroughGl = v == "gl";
            else
                error = "--present needs auto or gl, not " + v;
        } else if (a == "--render-model") {
            value(o.renderModel);
        } else if (a == "--render-list") {
            value(o.renderList);
        } else if (a == "--out-dir") {
            value(o.renderOutDir);
        } else if (a == "--out") {
            value(o.renderOut);
        } else if (a == "--size") {
            if (value(v) && (!ParseNumber(v, o.renderSize) || o.renderSize < 1 || o.renderSize > 4096))
                error = "--size needs a number of pixels from 1 to 4096, not " + v;
        } else {
            error = "unknown flag " + a;
        }
    }
    // The first problem found is the one reported.
    const auto problem = [&error](bool bad, const char* what) {
        if (bad && error.empty()) error = what;
    };
    // These run after the loop so that the order of the flags does not matter, and an empty value
    // counts as the flag not being given. `--render-list L --render-model M` alone reports the
    // missing --out; the last check speaks only once both outputs are named.
    problem(!o.renderModel.empty() && o.renderOut.empty(), "--render-model needs --out NAME.png");
    problem(o.renderModel.empty() && !o.renderOut.empty(), "--out goes with --render-model");
    problem(!o.renderList.empty() && o.renderOutDir.empty(), "--render-list needs --out-dir DIR");
    problem(o.renderList.empty() && !o.renderOutDir.empty(), "--out-dir goes with --render-list");
    problem(!o.renderList.empty() && !o.renderModel.empty(), "--render-list and --render-model do not mix");
    if (!error.empty()) return Result<Options>::Fail(std::move(error));
    return o;
}

}  // namespace velmora
