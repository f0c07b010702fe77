/*
 * Decides whether the machine looks online by joining two facts: which interfaces the kernel's
 * route tables name for a default route, and which interfaces are running with an address. The
 * probe reads both tables, merges the names and looks for one that is in both sets. The parsers
 * take the table as text, so they work without the real files. The last answer is kept in mutable
 * members because the probe itself is const.
 */
#include "engine/platform/SystemReachability.h"

#include <fstream>
#include <ifaddrs.h>
#include <net/if.h>
#include <sstream>
#include <sys/socket.h>

namespace engine {
namespace {

constexpr auto probeLifetime = std::chrono::seconds(1);
constexpr unsigned long routeUp = 0x0001;     // RTF_UP
constexpr unsigned long routeReject = 0x0200; // RTF_REJECT: the kernel's "unreachable" placeholder

// A file that cannot be opened gives empty text, which the parsers turn into an empty set, so a
// machine without IPv6 needs no special case.
std::string ReadText(const char* path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Works for a field of any width, such as "00" or "00000000". An empty field does not count as
// zero.
bool IsZeroHex(const std::string& field) {
    return !field.empty() && field.find_first_not_of('0') == std::string::npos;
}

// stoul throws on text that is not hex or does not fit. The 0 returned then lacks the routeUp bit,
// so a row with unreadable flags is dropped.
unsigned long HexOrZero(const std::string& field) {
    try {
        return std::stoul(field, nullptr, 16);
    } catch (const std::exception&) {
        return 0;
    }
}

} // namespace

std::set<std::string> SystemReachability::DefaultRouteInterfaces(std::string_view procNetRoute) {
    // Columns: Iface Destination Gateway Flags RefCnt Use Metric Mask ...; the first line is a header.
    std::set<std::string> found;
    std::istringstream lines{std::string(procNetRoute)};
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string iface, destination, gateway, flags, refCount, use, metric, mask;
        if (!(fields >> iface >> destination >> gateway >> flags >> refCount >> use >> metric >> mask)) {
            continue;
        }
        // A default route matches every address, so destination and mask must both be zero; a zero
        // destination with a longer mask is a narrower route.
        if (IsZeroHex(destination) && IsZeroHex(mask) && (HexOrZero(flags) & routeUp) && iface != "lo") {
            found.insert(iface);
        }
    }
    return found;
}

std::set<std::string> SystemReachability::DefaultRouteInterfacesV6(std::string_view procNetIpv6Route) {
    // Columns: destination prefix-length source source-prefix next-hop metric refcount use flags iface.
    std::set<std::string> found;
    std::istringstream lines{std::string(procNetIpv6Route)};
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string destination, prefix, source, sourcePrefix, nextHop, metric, refCount, use, flags, iface;
        if (!(fields >> destination >> prefix >> source >> sourcePrefix >> nextHop >> metric >> refCount >>
              use >> flags >> iface)) {
            continue;
        }
        unsigned long bits = HexOrZero(flags);
        // The prefix length stands in for the mask here. A reject entry can look like a default
        // route although it refuses the traffic, so its bit is tested too.
        if (IsZeroHex(destination) && IsZeroHex(prefix) && (bits & routeUp) && !(bits & routeReject) &&
            iface != "lo") {
            found.insert(iface);
        }
    }
    return found;
}

std::set<std::string> SystemReachability::UsableInterfaces() {
    std::set<std::string> found;
#ifdef __EMSCRIPTEN__
    return found; // a page sees no interfaces; the browser build asks the browser (BrowserReachability)
#endif
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) {
        return found;
    }
    for (ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        // getifaddrs may list an interface without an address, and reading sa_family would then
        // follow a null pointer.
        if (entry->ifa_addr == nullptr || entry->ifa_name == nullptr) {
            continue;
        }
        int family = entry->ifa_addr->sa_family;
        bool up = (entry->ifa_flags & IFF_UP) && (entry->ifa_flags & IFF_RUNNING);
        if (up && !(entry->ifa_flags & IFF_LOOPBACK) && (family == AF_INET || family == AF_INET6)) {
            found.insert(entry->ifa_name);
        }
    }
    ::freeifaddrs(list);
    return found;
}

bool SystemReachability::ProbeReachable() const {
    auto now = std::chrono::steady_clock::now();
    // The steady clock keeps changes of the wall time from stretching the cache. The probed flag
    // is needed because a default probedAt may lie less than a second before now just after boot.
    if (probed && now - probedAt < probeLifetime) {
        return reachable;
    }
    auto routes = DefaultRouteInterfaces(ReadText("/proc/net/route"));
    routes.merge(DefaultRouteInterfacesV6(ReadText("/proc/net/ipv6_route")));
    auto usable = UsableInterfaces();
    reachable = false;
    for (const auto& iface : routes) {
        reachable = reachable || usable.contains(iface);
    }
    probed = true;
    probedAt = now;
    return reachable;
}

} // namespace engine
