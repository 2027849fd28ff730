#pragma once
// Whether the network can be reached, and how (the desktop reports the local area network).
namespace velmora {

enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2
};

}  // namespace velmora
