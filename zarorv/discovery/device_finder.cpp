#include "zarorv/discovery/device_finder.hpp"

#include "zarorv/bootloader/bootloader_extension.hpp"
#include "zarorv/link/serial_field.hpp"
#include "zarorv/models/model_catalogue.hpp"
#include "zarorv/transports/cdcacm.hpp"
#include "zarorv/transports/dxx.hpp"
#include "zarorv/transports/pcap.hpp"

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <string_view>
#include <unordered_set>
#include <utility>

namespace zarorv {
namespace {

// Guards the process-wide finder's transports, which tests may set from another thread.
std::mutex processTransportsLock;

// A service that is there but silent leaves nothing known of its devices: the search fails rather
// than find none, so that no device looks gone.
void findThroughService(const Mobrel::Endpoint& service, std::vector<FoundDevice>& found)
{
    if (!Mobrel::findAt(service, found))
        throw std::runtime_error("the device-sharing service does not answer");
}

std::vector<DeviceFinder::FindFunction> directTransports()
{
    return {&PCAP::Find, &CDCACM::Find, &DXX::Find};
}

void gatherRecords(const DeviceFinder::Transports& transports, std::vector<FoundDevice>& found)
{
    if (Mobrel::Enabled()) {
        transports.sharingService(found);
        return;
    }
    for (const auto& find : transports.direct)
        find(found);
}

// Serials as views into the records or devices they come from, which outlive the set.
using SerialSet = std::unordered_set<std::string_view>;

// Known devices that are gone, or whose serial no transport reports any longer, are forgotten.
void forgetUnreported(std::vector<std::weak_ptr<Device>>& known, const std::vector<FoundDevice>& found)
{
    SerialSet reported;
    reported.reserve(found.size());
    for (const auto& record : found)
        reported.insert(serialFieldText(record.serial));
    std::erase_if(known, [&](const std::weak_ptr<Device>& entry) {
        const auto device = entry.lock();
        return !device || !reported.contains(serialFieldText(device->data.serial));
    });
}

// Records of serials that already have a live object are dropped.
void dropKnownRecords(std::vector<FoundDevice>& found, const std::vector<std::weak_ptr<Device>>& known)
{
    std::vector<std::shared_ptr<Device>> live;
    live.reserve(known.size());
    SerialSet serials;
    serials.reserve(known.size());
    for (const auto& entry : known) {
        if (auto device = entry.lock()) {
            serials.insert(serialFieldText(device->data.serial));
            live.push_back(std::move(device));
        }
    }
    std::erase_if(found, [&](const FoundDevice& record) { return serials.contains(serialFieldText(record.serial)); });
}

// The record a kept device is found at now: the one at the address it was found at before, else
// the first of its serial.
const FoundDevice* whereFound(const Device& device, const std::vector<FoundDevice>& found)
{
    const auto serial = serialFieldText(device.data.serial);
    const auto address = device.foundAddress();
    const FoundDevice* first = nullptr;
    for (const auto& record : found) {
        if (serialFieldText(record.serial) != serial)
            continue;
        if (record.address == address)
            return &record;
        if (first == nullptr)
            first = &record;
    }
    return first;
}

// A device found elsewhere than before, such as by a service started anew or at a new device node
// after a replug, is reached there from its next open.
void tellWhereFound(const std::vector<std::weak_ptr<Device>>& known, const std::vector<FoundDevice>& found)
{
    for (const auto& entry : known) {
        const auto device = entry.lock();
        if (!device)
            continue;
        if (const auto* record = whereFound(*device, found))
            device->foundAt(*record);
    }
}

std::vector<std::shared_ptr<Device>> makeDevices(const std::vector<FoundDevice>& found)
{
    std::vector<std::shared_ptr<Device>> made;
    made.reserve(found.size());
    for (const auto& record : found) {
        if (auto device = makeModelDevice(record)) {
            device->foundAt(record);
            made.push_back(std::move(device));
        }
    }
    return made;
}

} // namespace

DeviceFinder::DeviceFinder(Transports transports) : transports(std::move(transports)) {}

DeviceFinder::Transports DeviceFinder::defaultTransports()
{
    return {[](std::vector<FoundDevice>& found) { findThroughService(Mobrel::serviceEndpoint(), found); },
            directTransports()};
}

DeviceFinder::Transports DeviceFinder::defaultTransports(const Mobrel::Endpoint& serviceEndpoint)
{
    return {[serviceEndpoint](std::vector<FoundDevice>& found) { findThroughService(serviceEndpoint, found); },
            directTransports()};
}

DeviceFinder& DeviceFinder::processFinder()
{
    static DeviceFinder finder(defaultTransports());
    return finder;
}

void DeviceFinder::setTransports(Transports transports)
{
    std::lock_guard lock(processTransportsLock);
    processFinder().transports = std::move(transports);
}

std::vector<std::shared_ptr<Device>> DeviceFinder::FindAll()
{
    auto& finder = processFinder();
    Transports current;
    {
        std::lock_guard lock(processTransportsLock);
        current = finder.transports;
    }
    return finder.findAll(current);
}

std::vector<std::shared_ptr<Device>> DeviceFinder::findAll()
{
    return findAll(transports);
}

std::vector<std::shared_ptr<Device>> DeviceFinder::findAll(const Transports& from)
{
    records.clear();
    {
        const AccessRefusalScope refusals;
        gatherRecords(from, records);
        keepNewRefusals(refusals.refusals());
    }
    forgetUnreported(knownDevices, records);
    tellWhereFound(knownDevices, records);
    dropKnownRecords(records, knownDevices);

    const auto made = makeDevices(records);
    for (const auto& device : made)
        device->addExtension(std::make_shared<Bootloader::Extension>(*device));
    knownDevices.insert(knownDevices.end(), made.begin(), made.end());

    std::vector<std::shared_ptr<Device>> result;
    result.reserve(knownDevices.size());
    for (const auto& entry : knownDevices) {
        // An object another thread let go of since the prune above is left out, not handed back empty.
        if (auto device = entry.lock())
            result.push_back(std::move(device));
    }
    return result;
}

void DeviceFinder::keepNewRefusals(const std::vector<AccessRefusal>& met)
{
    for (const auto& refusal : met) {
        if (std::find(refusalsMet.begin(), refusalsMet.end(), refusal) != refusalsMet.end())
            continue;
        refusalsMet.push_back(refusal);
        refusalsToHandOut.push_back(refusal);
    }
}

std::vector<AccessRefusal> DeviceFinder::takeAccessRefusals()
{
    return std::exchange(refusalsToHandOut, {});
}

std::vector<AccessRefusal> DeviceFinder::TakeAccessRefusals()
{
    return processFinder().takeAccessRefusals();
}

std::vector<std::shared_ptr<Device>> FindAllDevices()
{
    return DeviceFinder::FindAll();
}

} // namespace zarorv
