#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <pcap/pcap.h>
#include <string>
#include <vector>

namespace zarorv {

struct PcapCloser {
    void operator()(pcap_t* capture) const { pcap_close(capture); }
};
using PcapHandle = std::unique_ptr<pcap_t, PcapCloser>;

struct CaptureOpening {
    PcapHandle capture;   // empty when the adapter could not be opened so
    bool refused = false; // the kernel refused this process the capture: it lacks CAP_NET_RAW
};

// A live capture on one Ethernet adapter for the device protocol: frames are handed over at once
// (otherwise replies wait for the buffer time-out) and the host's own frames are not seen.
CaptureOpening openCapture(const std::string& adapterName, int snapshotLength, std::chrono::milliseconds timeout);

// Activates a prepared capture on the named adapter; pcap_activate's results.
using PcapActivate = std::function<int(pcap_t* capture, const std::string& adapterName)>;
// For tests: stands in for pcap_activate, so that a refused capture needs no unprivileged user;
// null puts pcap_activate back.
void setPcapActivate(PcapActivate activate);

// Sends one whole frame; whether all of it went out.
bool injectFrame(pcap_t* capture, const std::vector<uint8_t>& frame);

} // namespace zarorv
