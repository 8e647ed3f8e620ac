#include "zarorv/events/event_manager.hpp"
#include "zarorv/link/serial_field.hpp"
#include "zarorv/transports/pcap.hpp"
#include "zarorv/transports/pcap_device_handle.hpp"
#include "zarorv/transports/raw_ethernet_discovery.hpp"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>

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
        return std::strncmp(record.serial, answer.serial.c_str(), sizeof record.serial) == 0;
    });
    FoundDevice record;
    if (listed || !copySerialField(record.serial, answer.serial))
        return;
    record.handle = makeDeviceHandle(adapterIndex, answer.device);
    record.productId = answer.device[2];
    record.makeDriver = [](ReportFunction report, orvdevice_t& device) -> std::unique_ptr<Driver> {
        return std::make_unique<PCAP>(std::move(report), device);
    };
    found.push_back(std::move(record));
}

void search(size_t adapterIndex, const PcapAdapter& adapter, std::vector<FoundDevice>& found)
{
    const auto capture = openCapture(adapter.captureName, probeSnapshotLength, probeReadTimeout);
    if (!capture || !injectFrame(capture.get(), discoveryRequest(adapter.mac)))
        return;
    const auto end = std::chrono::steady_clock::now() + listeningWindow;
    while (std::chrono::steady_clock::now() < end) {
        pcap_pkthdr* header = nullptr;
        const u_char* data = nullptr;
        const int result = pcap_next_ex(capture.get(), &header, &data);
        if (result < 0)
            return;
        if (result == 1)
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
    const auto entries = knownAdapters().entries();
    for (size_t index = 0; index < entries.size(); ++index)
        if (!entries[index].displayName.empty() && allowed(entries[index].systemName))
            search(index, entries[index], found);
}

} // namespace zarorv
