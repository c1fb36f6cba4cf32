// The system's network reachability, from the interface list.
#include "platform/device/NetworkStatus.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace zel {

namespace {
bool usableAddress(const sockaddr* addr) {
    if (!addr) return false;
    if (addr->sa_family == AF_INET) return true;
    if (addr->sa_family != AF_INET6) return false;
    // A link-local IPv6 address alone reaches nothing beyond the cable.
    const auto* a6 = reinterpret_cast<const sockaddr_in6*>(addr);
    return !IN6_IS_ADDR_LINKLOCAL(&a6->sin6_addr);
}
}  // namespace

bool SystemNetworkStatus::reachable() const {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool found = false;
    for (ifaddrs* i = list; i && !found; i = i->ifa_next) {
        unsigned flags = i->ifa_flags;
        bool live = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
        found = live && usableAddress(i->ifa_addr);
    }
    freeifaddrs(list);
    return found;
}

}  // namespace zel
