/*
 * Opens libpcap captures and sends frames on them. openCapture creates a handle, sets its options,
 * activates it and then checks it; PcapHandle closes it on every early return after creation.
 * Activation goes through a replaceable function that the process shares under pcapActivateLock.
 */
#include "zarorv/transports/pcap_capture.hpp"

#include <mutex>
#include <utility>

namespace zarorv {
namespace {

std::mutex pcapActivateLock;
PcapActivate& pcapActivateReplacement()
{
    static PcapActivate replacement;
    return replacement;
}

int activateCapture(pcap_t* capture, const std::string& adapterName)
{
    PcapActivate replacement;
    {
        std::lock_guard lock(pcapActivateLock);
        // Copied, so that the replacement runs without the lock held and may itself call
        // setPcapActivate.
        replacement = pcapActivateReplacement();
    }
    return replacement ? replacement(capture, adapterName) : pcap_activate(capture);
}

} // namespace

void setPcapActivate(PcapActivate replacement)
{
    std::lock_guard lock(pcapActivateLock);
    pcapActivateReplacement() = std::move(replacement);
}

CaptureOpening openCapture(const std::string& adapterName, int snapshotLength, std::chrono::milliseconds timeout)
{
    char errorBuffer[PCAP_ERRBUF_SIZE] = {};
    PcapHandle capture(pcap_create(adapterName.c_str(), errorBuffer));
    if (!capture)
        return {};
    pcap_t* p = capture.get();
    // libpcap accepts these settings only before activation.
    if (pcap_set_snaplen(p, snapshotLength) != 0 || pcap_set_timeout(p, static_cast<int>(timeout.count())) != 0 ||
        pcap_set_immediate_mode(p, 1) != 0)
        return {};
    // A positive result is a warning; the capture is active.
    const int activated = activateCapture(p, adapterName);
    if (activated == PCAP_ERROR_PERM_DENIED)
        return {nullptr, true};
    // The direction and link type need an active handle. Anything but Ethernet framing is turned
    // down, since the frames sent and read here start with an Ethernet header.
    if (activated < 0 || pcap_setdirection(p, PCAP_D_IN) != 0 || pcap_datalink(p) != DLT_EN10MB)
        return {};
    return {std::move(capture)};
}

bool injectFrame(pcap_t* capture, const std::vector<uint8_t>& frame)
{
    // pcap_inject returns a negative value on error, which never equals a frame size.
    return pcap_inject(capture, frame.data(), frame.size()) == static_cast<int>(frame.size());
}

} // namespace zarorv
