/*
 * Searches the adapters one after another for devices. Find refreshes the list of known adapters,
 * and for each allowed one with an Ethernet match search opens a short-lived capture, sends one
 * request and collects the answers of the next 250 ms. addFound turns each new serial number into
 * a record whose makeDriver builds a PCAP. The record's handle holds the adapter's list index,
 * which the PCAP constructor looks up again.
 */
#include "zarorv/events/event_manager.hpp"
#include "zarorv/link/serial_field.hpp"
#include "zarorv/transports/access_refusal.hpp"
#include "zarorv/transports/pcap.hpp"
#include "zarorv/transports/pcap_device_handle.hpp"
#include "zarorv/transports/raw_ethernet_discovery.hpp"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>

namespace zarorv {
namespace {

using namespace std::chrono_literals;

constexpr int probeSnapshotLength = 1518;
constexpr auto probeReadTimeout = 1ms;
// Answers later than this after the request are not waited for.
constexpr auto listeningWindow = 250ms;

std::mutex allowedMutex;
std::vector<std::string> allowedAdapters;

bool allowed(const std::string& systemName)
{
    std::lock_guard lock(allowedMutex);
    return allowedAdapters.empty() ||
           std::find(allowedAdapters.begin(), allowedAdapters.end(), systemName) != allowedAdapters.end();
}

void addFound(std::vector<FoundDevice>& found, size_t adapterIndex, const DiscoveryAnswer& answer)
{
    // A device reachable on several adapters is listed once, on the first.
    const bool listed = std::any_of(found.begin(), found.end(), [&](const FoundDevice& record) {
        // Bounded by the field's size, so a serial number that fills the field is not read past
        // its end.
        return std::strncmp(record.serial, answer.serial.c_str(), sizeof record.serial) == 0;
    });
    FoundDevice record;
    if (listed || !copySerialField(record.serial, answer.serial))
        return;
    // For adapter index 2 and a MAC address ending in 12:34:56 the handle is 0x02123456, and the
    // address text below is "34747478".
    record.handle = makeDeviceHandle(adapterIndex, answer.device);
    record.productId = answer.device[2];
    // The handle names the adapter and the device's MAC address.
    record.address = std::to_string(record.handle);
    record.makeDriver = [](ReportFunction report, orvdevice_t& device) -> std::unique_ptr<Driver> {
        return std::make_unique<PCAP>(std::move(report), device);
    };
    found.push_back(std::move(record));
}

// When the kernel captured a packet, on the clock it stamps them with (microseconds by default).
std::chrono::system_clock::time_point capturedAt(const pcap_pkthdr& header)
{
    const auto sinceEpoch = std::chrono::seconds(header.ts.tv_sec) + std::chrono::microseconds(header.ts.tv_usec);
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(sinceEpoch));
}

void search(size_t adapterIndex, const PcapAdapter& adapter, std::vector<FoundDevice>& found)
{
    const auto opening = openCapture(adapter.captureName, probeSnapshotLength, probeReadTimeout);
    // A refused opening has no capture, so the test below ends this adapter's search once the
    // refusal is noted.
    if (opening.refused)
        noteAccessRefused({AccessRefusal::Kind::EthernetAdapter, adapter.systemName});
    const auto& capture = opening.capture;
    if (!capture || !injectFrame(capture.get(), discoveryRequest(adapter.mac)))
        return;
    // The steady clock limits the waiting, since it does not jump when the system time is set. The
    // packets' time stamps need a second limit on the system clock to be compared with.
    const auto end = std::chrono::steady_clock::now() + listeningWindow;
    const auto capturedBy = std::chrono::system_clock::now() + listeningWindow;
    // An answer captured within the window counts though this thread reads it later: how busy the
    // machine is must not decide which devices answered.
    for (;;) {
        pcap_pkthdr* header = nullptr;
        const u_char* data = nullptr;
        const int result = pcap_next_ex(capture.get(), &header, &data);
        if (result < 0)
            return;
        // Only a read that found no packet checks the time left, so packets already queued are
        // still judged by their own time stamps.
        if (result == 0) {
            if (std::chrono::steady_clock::now() >= end)
                return;
            continue;
        }
        // The first packet stamped after the window ends the search, also on a busy adapter where
        // no read ever times out.
        if (capturedAt(*header) > capturedBy)
            return;
        for (const auto& answer : readDiscoveryAnswers({data, header->caplen}, adapter.mac))
            addFound(found, adapterIndex, answer);
    }
}

} // namespace

void PCAP::allowAdapters(std::vector<std::string> systemNames)
{
    std::lock_guard lock(allowedMutex);
    allowedAdapters = std::move(systemNames);
}

void PCAP::Find(std::vector<FoundDevice>& found)
{
    const auto adapters = listPcapAdapters();
    if (!adapters) {
        EventManager::GetInstance().add(APIEvent::Type::PCAPCouldNotFindDevices, APIEvent::Severity::Error);
        return;
    }
    knownAdapters().merge(*adapters);
    // Copied after the merge, so each index here is the one that a handle needs. The copy also
    // holds adapters met in earlier searches; one that can no longer be opened is passed over.
    const auto entries = knownAdapters().entries();
    for (size_t index = 0; index < entries.size(); ++index)
        if (!entries[index].displayName.empty() && allowed(entries[index].systemName))
            search(index, entries[index], found);
}

} // namespace zarorv
