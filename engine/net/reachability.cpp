/*
 * Judges reachability from the local interface table alone, sending nothing. The system's
 * per-address entries are merged into one record per interface name, and a single qualifying
 * record is enough for a positive answer. The judging step takes a plain list, so it can run on
 * made-up interfaces.
 */
#include "engine/net/reachability.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <map>

namespace velmora {
namespace {

bool IsRoutable(const sockaddr* address) {
    // getifaddrs leaves the address null for an interface that has none.
    if (!address) return false;
    if (address->sa_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
        const std::uint32_t ip = ntohl(v4->sin_addr.s_addr);
        const bool loopback = (ip >> 24) == 127;
        const bool linkLocal = (ip >> 16) == 0xA9FE;  // 169.254/16: no DHCP answered
        return ip != 0 && !loopback && !linkLocal;
    }
    if (address->sa_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
        return !IN6_IS_ADDR_LOOPBACK(&v6->sin6_addr) && !IN6_IS_ADDR_LINKLOCAL(&v6->sin6_addr) &&
               !IN6_IS_ADDR_UNSPECIFIED(&v6->sin6_addr);
    }
    return false;
}

}  // namespace

NetworkReachability ReachabilityOf(const std::vector<NetworkInterfaceInfo>& interfaces) {
    for (const NetworkInterfaceInfo& info : interfaces) {
        if (info.up && info.running && !info.loopback && info.hasRoutableAddress)
            return NetworkReachability::ReachableViaLocalAreaNetwork;
    }
    return NetworkReachability::NotReachable;
}

std::vector<NetworkInterfaceInfo> ListNetworkInterfaces() {
    ifaddrs* list = nullptr;
    // A failed query yields an empty list, which ReachabilityOf reports as NotReachable.
    if (getifaddrs(&list) != 0) return {};
    // getifaddrs gives one entry per address; an interface is the sum of its entries.
    std::map<std::string, NetworkInterfaceInfo> byName;
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        if (!entry->ifa_name) continue;
        NetworkInterfaceInfo& info = byName[entry->ifa_name];
        info.name = entry->ifa_name;
        info.up = info.up || (entry->ifa_flags & IFF_UP) != 0;
        info.running = info.running || (entry->ifa_flags & IFF_RUNNING) != 0;
        info.loopback = info.loopback || (entry->ifa_flags & IFF_LOOPBACK) != 0;
        info.hasRoutableAddress = info.hasRoutableAddress || IsRoutable(entry->ifa_addr);
    }
    // The names were copied into strings, so nothing kept points into the freed list.
    freeifaddrs(list);
    std::vector<NetworkInterfaceInfo> interfaces;
    for (auto& [name, info] : byName) interfaces.push_back(std::move(info));
    return interfaces;
}

NetworkReachability Reachability() {
    return ReachabilityOf(ListNetworkInterfaces());
}

}  // namespace velmora
