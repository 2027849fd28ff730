#include "app/Options.h"

#include <charconv>

namespace velmora {

const char* UsageText() {
    return "usage: velmora [--headless] [--frames N] [--seed S] [--data DIR] [--profile DIR]\n"
           "               [--dump-state FILE] [--replay FILE] [--record FILE] [--screenshot FILE]\n"
           "               [--window WxH] [--fixed-step] [--network auto|none|local]\n"
           "               [--set KEY=VALUE]...\n"
           "       velmora --render-model TEMPLATE --out NAME.png [--size N] [--profile DIR]\n"
           "               (writes <player data>/RenderModel/NAME.png)\n"
           "       velmora --render-list FILE --out-dir DIR [--profile DIR]\n"
           "               (writes every picture of the list into DIR; exit code 3: no renderer)\n";
}

namespace {
template <class T>
bool ParseNumber(const std::string& s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

ParsedOptions ParseOptions(const std::vector<std::string>& args) {
    ParsedOptions r;
    Options& o = r.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                r.error = a + " needs a value";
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
            if (!value(v)) return r;
            if (!ParseNumber(v, o.frames) || o.frames < 0)
                r.error = "--frames needs a number of frames, not " + v;
        } else if (a == "--seed") {
            if (!value(v)) return r;
            if (!ParseNumber(v, o.seed)) r.error = "--seed needs a whole number, not " + v;
        } else if (a == "--data") {
            if (!value(o.dataDir)) return r;
        } else if (a == "--profile") {
            if (!value(o.profileDir)) return r;
        } else if (a == "--dump-state") {
            if (!value(o.dumpState)) return r;
        } else if (a == "--replay") {
            if (!value(o.replay)) return r;
        } else if (a == "--record") {
            if (!value(o.record)) return r;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return r;
        } else if (a == "--set") {
            if (!value(v)) return r;
            if (v.find('=') == std::string::npos || v.front() == '=')
                r.error = "--set needs KEY=VALUE, not " + v;
            else
                o.settingOverrides.push_back(v);
        } else if (a == "--window") {
            if (!value(v)) return r;
            auto x = v.find('x');
            if (x == std::string::npos || !ParseNumber(v.substr(0, x), o.windowWidth) ||
                !ParseNumber(v.substr(x + 1), o.windowHeight) || o.windowWidth <= 0 || o.windowHeight <= 0)
                r.error = "--window needs WIDTHxHEIGHT, not " + v;
        } else if (a == "--network") {
            if (!value(v)) return r;
            if (v == "auto")
                o.network.reset();
            else if (v == "none")
                o.network = NetworkReachability::NotReachable;
            else if (v == "local")
                o.network = NetworkReachability::ReachableViaLocalAreaNetwork;
            else
                r.error = "--network needs auto, none or local, not " + v;
        } else if (a == "--render-model") {
            if (!value(o.renderModel)) return r;
        } else if (a == "--render-list") {
            if (!value(o.renderList)) return r;
        } else if (a == "--out-dir") {
            if (!value(o.renderOutDir)) return r;
        } else if (a == "--out") {
            if (!value(o.renderOut)) return r;
        } else if (a == "--size") {
            if (!value(v)) return r;
            if (!ParseNumber(v, o.renderSize) || o.renderSize < 1 || o.renderSize > 4096)
                r.error = "--size needs a number of pixels from 1 to 4096, not " + v;
        } else {
            r.error = "unknown flag " + a;
        }
        if (!r.error.empty()) return r;
    }
    if (!o.renderModel.empty() && o.renderOut.empty()) r.error = "--render-model needs --out NAME.png";
    if (o.renderModel.empty() && !o.renderOut.empty()) r.error = "--out goes with --render-model";
    if (!o.renderList.empty() && o.renderOutDir.empty()) r.error = "--render-list needs --out-dir DIR";
    if (o.renderList.empty() && !o.renderOutDir.empty()) r.error = "--out-dir goes with --render-list";
    if (!o.renderList.empty() && !o.renderModel.empty())
        r.error = "--render-list and --render-model do not mix";
    return r;
}

}  // namespace velmora
