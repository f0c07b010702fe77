#pragma once

#include "engine/platform/PlatformServices.h"

#include <chrono>
#include <set>
#include <string>
#include <string_view>

namespace engine {

/// The machine's network state, read from the system without sending anything: reachable when a
/// default route (IPv4 or IPv6) goes through an interface that is up, not loopback, and has an
/// address. A probe is reused for one second, so asking every frame costs nothing.
class SystemReachability final : public Reachability {
public:
    /// Interfaces that carry an IPv4 default route in the text of /proc/net/route.
    static std::set<std::string> DefaultRouteInterfaces(std::string_view procNetRoute);
    /// Interfaces that carry a usable IPv6 default route in the text of /proc/net/ipv6_route.
    static std::set<std::string> DefaultRouteInterfacesV6(std::string_view procNetIpv6Route);
    /// Interfaces that are up, not loopback, and have an IPv4 or IPv6 address.
    static std::set<std::string> UsableInterfaces();

protected:
    bool ProbeReachable() const override;

private:
    mutable std::chrono::steady_clock::time_point probedAt{};
    mutable bool probed = false;
    mutable bool reachable = false;
};

} // namespace engine
