/*
 * Joins libpcap's capture adapters with the system's interfaces by name to learn their MAC
 * addresses, and keeps a process-wide list of the adapters met. A caller takes a fresh snapshot
 * with listPcapAdapters and merges it into knownAdapters, where an adapter is later looked up by
 * index. A mutex guards the kept list, and its readers get copies, so they hold no reference into
 * a vector that may still grow.
 */
#include "zarorv/transports/pcap_adapter_list.hpp"

#include <algorithm>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <memory>
#include <net/if_arp.h>
#include <pcap/pcap.h>
#include <sys/socket.h>

namespace zarorv {
namespace {

constexpr int findAttempts = 10;

std::optional<std::vector<PcapAdapter>> captureAdapters()
{
    char errorBuffer[PCAP_ERRBUF_SIZE] = {};
    pcap_if_t* devices = nullptr;
    int attempt = 0;
    // Tries up to 10 times in a row without a pause; the tenth failure gives up.
    while (pcap_findalldevs(&devices, errorBuffer) != 0)
        if (++attempt == findAttempts)
            return std::nullopt;
    std::vector<PcapAdapter> adapters;
    for (const pcap_if_t* device = devices; device; device = device->next) {
        auto& adapter = adapters.emplace_back();
        adapter.captureName = device->name;
        adapter.captureDescription = device->description ? device->description : "";
    }
    pcap_freealldevs(devices);
    return adapters;
}

// The link-layer address of an Ethernet interface entry, if it is one.
std::optional<MacAddress> ethernetAddress(const ifaddrs& entry)
{
    // An entry may have no address at all. getifaddrs lists an interface once per address, and the
    // AF_PACKET entry is the one that carries the hardware address.
    if (!entry.ifa_addr || entry.ifa_addr->sa_family != AF_PACKET)
        return std::nullopt;
    const auto* link = reinterpret_cast<const sockaddr_ll*>(entry.ifa_addr);
    if (link->sll_hatype != ARPHRD_ETHER || link->sll_halen != 6)
        return std::nullopt;
    MacAddress mac;
    std::copy_n(link->sll_addr, mac.size(), mac.begin());
    return mac;
}

void describe(PcapAdapter& adapter, const std::string& systemName, const MacAddress& mac)
{
    adapter.mac = mac;
    adapter.systemName = systemName;
    adapter.displayName =
        adapter.captureDescription.empty() ? systemName : systemName + " : " + adapter.captureDescription;
}

} // namespace

std::optional<std::vector<PcapAdapter>> listPcapAdapters()
{
    auto adapters = captureAdapters();
    ifaddrs* interfaces = nullptr;
    // When the capture list failed, getifaddrs is not called, so this path has nothing to free.
    if (!adapters || getifaddrs(&interfaces) != 0)
        return std::nullopt;
    const std::unique_ptr<ifaddrs, void (*)(ifaddrs*)> release(interfaces, freeifaddrs);
    for (const ifaddrs* entry = interfaces; entry; entry = entry->ifa_next) {
        const auto mac = ethernetAddress(*entry);
        if (!mac)
            continue;
        for (auto& adapter : *adapters)
            if (adapter.captureName == entry->ifa_name)
                describe(adapter, entry->ifa_name, *mac);
    }
    return adapters;
}

void PcapAdapterList::merge(const std::vector<PcapAdapter>& found)
{
    std::lock_guard lock(mutex);
    for (const auto& adapter : found) {
        if (adapters.size() == maxAdapters)
            return;
        // Adapters that matched no Ethernet interface share the all-zero address, so at most one
        // of them enters the list. A known adapter keeps its first entry, names included, even
        // when the new one differs.
        const bool known = std::any_of(adapters.begin(), adapters.end(),
                                       [&](const PcapAdapter& entry) { return entry.mac == adapter.mac; });
        if (!known)
            adapters.push_back(adapter);
    }
}

std::optional<PcapAdapter> PcapAdapterList::at(size_t index) const
{
    std::lock_guard lock(mutex);
    if (index >= adapters.size())
        return std::nullopt;
    return adapters[index];
}

std::vector<PcapAdapter> PcapAdapterList::entries() const
{
    std::lock_guard lock(mutex);
    return adapters;
}

PcapAdapterList& knownAdapters()
{
    static PcapAdapterList list;
    return list;
}

} // namespace zarorv
