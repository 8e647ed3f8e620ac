#pragma once

#include "zarorv/transports/mac_address.hpp"

#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace zarorv {

// One capture adapter of the computer, as discovery met it.
struct PcapAdapter {
    MacAddress mac{};        // all zero until an Ethernet adapter of the system matched it
    std::string captureName; // libpcap's name of the adapter
    std::string captureDescription;
    std::string systemName;  // the system's interface name
    std::string displayName; // empty when no Ethernet adapter matched: such an entry is not searched

    bool operator==(const PcapAdapter&) const = default;
};

// The capture adapters with their MAC addresses now, or nothing when either list cannot be had.
std::optional<std::vector<PcapAdapter>> listPcapAdapters();

// The adapters met so far. Entries are only ever appended, so an index stays valid for the life of
// the list; device handles keep it in 8 bits, so the list stops growing at 256 entries.
class PcapAdapterList {
public:
    static constexpr size_t maxAdapters = 256;

    // Appends each adapter whose MAC address is not listed yet, while there is room.
    void merge(const std::vector<PcapAdapter>& adapters);
    std::optional<PcapAdapter> at(size_t index) const;
    std::vector<PcapAdapter> entries() const;

private:
    mutable std::mutex mutex;
    std::vector<PcapAdapter> adapters;
};

// The one list of the process; the indexes in device handles refer to it.
PcapAdapterList& knownAdapters();

} // namespace zarorv
