/*
 * Checks how a list of network interfaces is turned into a reachability verdict, first on
 * hand-made lists and then on the machine the test runs on. The table feeds invented interfaces to
 * ReachabilityOf, so its results don't depend on real hardware.
 */
#include <gtest/gtest.h>

#include "engine/net/net.h"

namespace velmora {
namespace {

NetworkInterfaceInfo Interface(const char* name, bool up, bool running, bool loopback, bool routable) {
    return {name, up, running, loopback, routable};
}

TEST(Reachability, OnlyAWorkingNonLoopbackInterfaceReachesTheNetwork) {
    using R = NetworkReachability;
    struct Case {
        const char* name;
        std::vector<NetworkInterfaceInfo> interfaces;
        R expected;
    };
    // The loopback is up, running and routable here, so only its loopback flag can rule it out.
    const auto lo = Interface("lo", true, true, true, true);
    const std::vector<Case> cases = {
        {"nothing", {}, R::NotReachable},
        {"loopback only", {lo}, R::NotReachable},
        {"cable connected",
         {lo, Interface("eth0", true, true, false, true)},
         R::ReachableViaLocalAreaNetwork},
        {"cable unplugged", {lo, Interface("eth0", true, false, false, true)}, R::NotReachable},
        {"interface down", {lo, Interface("wlan0", false, false, false, true)}, R::NotReachable},
        {"link-local address only", {lo, Interface("eth0", true, true, false, false)}, R::NotReachable},
        {"second interface works",
         {Interface("eth0", false, false, false, true), Interface("wlan0", true, true, false, true)},
         R::ReachableViaLocalAreaNetwork},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReachabilityOf(c.interfaces), c.expected);
    }
}

TEST(Reachability, TheMachineAlwaysHasItsLoopback) {
    const auto interfaces = ListNetworkInterfaces();
    const bool hasLoopback = std::any_of(interfaces.begin(), interfaces.end(),
                                         [](const NetworkInterfaceInfo& i) { return i.loopback && i.up; });
    EXPECT_TRUE(hasLoopback);
    // Whether the test machine is online is unknown, so the test only excludes the carrier answer
    // and accepts either of the others.
    EXPECT_NE(Reachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
}

}  // namespace
}  // namespace velmora
