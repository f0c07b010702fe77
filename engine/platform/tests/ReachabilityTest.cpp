/*
 * Checks how a forced state, a probe and routing tables decide whether the network counts as
 * reachable. The first test drives the shared base class through a subclass that counts its
 * probes, then tries forcing on the real system class. The table tests hand route listings as text
 * to static functions and compare the interface names that come back, while the last test passes
 * no input and asserts only that loopback is absent.
 */
#include "engine/platform/SystemReachability.h"

#include <gtest/gtest.h>

using engine::SystemReachability;
using Names = std::set<std::string>;

namespace {

class CountingReachability final : public engine::Reachability {
public:
    bool probeResult = true;
    // Mutable because the const ProbeReachable has to count its own calls.
    mutable int probes = 0;

protected:
    bool ProbeReachable() const override {
        ++probes;
        return probeResult;
    }
};

TEST(Reachability, ForcedStateOverridesTheProbe) {
    CountingReachability network;
    for (bool probe : {true, false}) {
        network.probeResult = probe;
        // Forcing the opposite of the probe's answer means a result taken from the probe would
        // fail the next check.
        network.Force(!probe);
        EXPECT_EQ(network.IsReachable(), !probe);
    }
    EXPECT_EQ(network.probes, 0);
    // Passing nullopt lifts the forced state, so the following IsReachable has to ask the probe,
    // exactly once.
    network.Force(std::nullopt);
    network.probeResult = false;
    EXPECT_FALSE(network.IsReachable());
    EXPECT_EQ(network.probes, 1);

    SystemReachability system;
    system.Force(true);
    EXPECT_TRUE(system.IsReachable());
    system.Force(false);
    EXPECT_FALSE(system.IsReachable());
}

constexpr const char* routeHeader =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

TEST(SystemReachability, FindsIpv4DefaultRoutes) {
    struct Case {
        const char* rows;
        Names expected;
    };
    const Case cases[] = {
        {"eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n"
         "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n",
         {"eth0"}},
        {"eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n", {}},  // a local subnet only
        {"wlan0\t00000000\t0101A8C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n", {}}, // not up
        {"lo\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n", {}},
        {"tun0\t00000000\t00000000\t0001\t0\t0\t0\t00000080\t0\t0\t0\n", {}}, // 0.0.0.0/1 is not default
        {"truncated line\n", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        EXPECT_EQ(SystemReachability::DefaultRouteInterfaces(std::string(routeHeader) + c.rows), c.expected);
    }
    // This row has a default destination and the up flag, so only its place as the first line
    // keeps eth0 out.
    EXPECT_EQ(SystemReachability::DefaultRouteInterfaces("eth0\t00000000\t0\t0003\t0\t0\t0\t00000000\n"),
              Names{})
        << "the first line is the header, not a route";
}

TEST(SystemReachability, FindsIpv6DefaultRoutesButNotTheUnreachablePlaceholder) {
    const std::string zero = "00000000000000000000000000000000";
    auto row = [&](const std::string& dest, const char* prefix, const char* flags, const char* iface) {
        return dest + " " + prefix + " " + zero +
               " 00 fd000000000000000000000000000001 00000400 00000002 00000000 " + flags + " " + iface +
               "\n";
    };
    struct Case {
        std::string rows;
        Names expected;
    };
    // These rows come without a header line. The eth1 row ends its flags in 1, the up bit, and
    // still has to be left out because it rejects traffic.
    const Case cases[] = {
        {row(zero, "00", "00000003", "eth0"), {"eth0"}},
        {row(zero, "00", "00200200", "lo") + row(zero, "00", "00200201", "eth1"), {}}, // reject routes
        {row("fe800000000000000000000000000000", "40", "00000001", "eth0"), {}},
        {row(zero, "00", "00000000", "eth0"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        EXPECT_EQ(SystemReachability::DefaultRouteInterfacesV6(c.rows), c.expected);
    }
}

TEST(SystemReachability, UsableInterfacesNeverIncludeLoopback) {
    EXPECT_FALSE(SystemReachability::UsableInterfaces().contains("lo"));
}

} // namespace
