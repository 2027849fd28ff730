#pragma once
// Whether the network can be reached, read from the machine's interfaces.
#include <string>
#include <vector>

#include "engine/core/network_reachability.h"

namespace velmora {

// What an interface says about reaching the internet, as Reachability() reads it.
struct NetworkInterfaceInfo {
    std::string name;
    bool up = false;
    bool running = false;
    bool loopback = false;
    // An IPv4 or IPv6 address that is neither loopback nor link-local.
    bool hasRoutableAddress = false;
};

// A desktop has no carrier network: an interface that is up and running, is not the loopback and
// has a routable address means the local area network; otherwise the network is not reachable.
// It says nothing about whether a given server answers.
[[nodiscard]] NetworkReachability ReachabilityOf(const std::vector<NetworkInterfaceInfo>& interfaces);
[[nodiscard]] std::vector<NetworkInterfaceInfo> ListNetworkInterfaces();
[[nodiscard]] NetworkReachability Reachability();

}  // namespace velmora
