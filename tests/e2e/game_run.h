#pragma once
// Runs the whole game headless for tests, with a fresh profile folder and the build's data.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/GameApp.h"

namespace velmora::testing {

inline std::filesystem::path TempDir(const std::string& tag) {
    auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    auto dir = std::filesystem::temp_directory_path() /
               ("velmora_" + tag + "_" + std::to_string(::getpid()) + "_" + info->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

inline std::string BuildData() {
    return VELMORA_BINARY_DIR "/data";
}

inline Options HeadlessOptions(const std::filesystem::path& profile, std::int64_t frames) {
    Options o;
    o.headless = true;
    // The same run on every machine: the network counts as reachable, as on a desktop on a LAN.
    o.network = NetworkReachability::ReachableViaLocalAreaNetwork;
    o.frames = frames;
    o.profileDir = profile.string();
    o.dataDir = BuildData();
    return o;
}

inline Json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return Json::parse(in);
}

}  // namespace velmora::testing
