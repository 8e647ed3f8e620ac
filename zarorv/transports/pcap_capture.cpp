#include "zarorv/transports/pcap_capture.hpp"

namespace zarorv {

PcapHandle openCapture(const std::string& adapterName, int snapshotLength, std::chrono::milliseconds timeout)
{
    char errorBuffer[PCAP_ERRBUF_SIZE] = {};
    PcapHandle capture(pcap_create(adapterName.c_str(), errorBuffer));
    if (!capture)
        return {};
    pcap_t* p = capture.get();
    if (pcap_set_snaplen(p, snapshotLength) != 0 || pcap_set_timeout(p, static_cast<int>(timeout.count())) != 0 ||
        pcap_set_immediate_mode(p, 1) != 0)
        return {};
    // A positive result is a warning; the capture is active.
    if (pcap_activate(p) < 0 || pcap_setdirection(p, PCAP_D_IN) != 0 || pcap_datalink(p) != DLT_EN10MB)
        return {};
    return capture;
}

bool injectFrame(pcap_t* capture, const std::vector<uint8_t>& frame)
{
    return pcap_inject(capture, frame.data(), frame.size()) == static_cast<int>(frame.size());
}

} // namespace zarorv
