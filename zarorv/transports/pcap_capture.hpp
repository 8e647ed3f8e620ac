#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <pcap/pcap.h>
#include <string>
#include <vector>

namespace zarorv {

struct PcapCloser {
    void operator()(pcap_t* capture) const { pcap_close(capture); }
};
using PcapHandle = std::unique_ptr<pcap_t, PcapCloser>;

// A live capture on one Ethernet adapter for the device protocol: frames are handed over at once
// (otherwise replies wait for the buffer time-out) and the host's own frames are not seen.
// Empty when the adapter cannot be opened so, for example without CAP_NET_RAW.
PcapHandle openCapture(const std::string& adapterName, int snapshotLength, std::chrono::milliseconds timeout);

// Sends one whole frame; whether all of it went out.
bool injectFrame(pcap_t* capture, const std::vector<uint8_t>& frame);

} // namespace zarorv
