#include "zarorv/discovery/device_finder.hpp"

#include "zarorv/bootloader/bootloader_extension.hpp"
#include "zarorv/link/serial_field.hpp"
#include "zarorv/models/model_catalogue.hpp"
#include "zarorv/transports/cdcacm.hpp"
#include "zarorv/transports/mobrel.hpp"
#include "zarorv/transports/pcap.hpp"

#include <algorithm>
#include <mutex>

namespace zarorv {
namespace {

std::vector<FoundDevice>& records()
{
    static std::vector<FoundDevice> list;
    return list;
}

std::vector<std::weak_ptr<Device>>& knownDevices()
{
    static std::vector<std::weak_ptr<Device>> list;
    return list;
}

std::mutex transportsLock;

DeviceFinder::Transports& currentTransports()
{
    static DeviceFinder::Transports transports = DeviceFinder::defaultTransports();
    return transports;
}

void gatherRecords(std::vector<FoundDevice>& found)
{
    DeviceFinder::Transports transports;
    {
        std::lock_guard lock(transportsLock);
        transports = currentTransports();
    }
    if (Mobrel::Enabled()) {
        transports.sharingService(found);
        return;
    }
    for (const auto& find : transports.direct)
        find(found);
}

bool sameSerial(const Device& device, const FoundDevice& record)
{
    return serialFieldText(device.data.serial) == serialFieldText(record.serial);
}

bool isReported(const Device& device, const std::vector<FoundDevice>& found)
{
    return std::any_of(found.begin(), found.end(),
                       [&](const FoundDevice& record) { return sameSerial(device, record); });
}

// Known devices that are gone, or whose serial no transport reports any longer, are forgotten.
void forgetUnreported(std::vector<std::weak_ptr<Device>>& known, const std::vector<FoundDevice>& found)
{
    std::erase_if(known, [&](const std::weak_ptr<Device>& entry) {
        const auto device = entry.lock();
        return !device || !isReported(*device, found);
    });
}

// Records of serials that already have a live object are dropped.
void dropKnownRecords(std::vector<FoundDevice>& found, const std::vector<std::weak_ptr<Device>>& known)
{
    std::erase_if(found, [&](const FoundDevice& record) {
        return std::any_of(known.begin(), known.end(), [&](const std::weak_ptr<Device>& entry) {
            const auto device = entry.lock();
            return device && sameSerial(*device, record);
        });
    });
}

std::vector<std::shared_ptr<Device>> makeDevices(const std::vector<FoundDevice>& found)
{
    std::vector<std::shared_ptr<Device>> made;
    made.reserve(found.size());
    for (const auto& record : found) {
        if (auto device = makeModelDevice(record))
            made.push_back(std::move(device));
    }
    return made;
}

} // namespace

DeviceFinder::Transports DeviceFinder::defaultTransports()
{
    // The USB interface chips join the direct transports once they are built.
    return {&Mobrel::Find, {&PCAP::Find, &CDCACM::Find}};
}

void DeviceFinder::setTransports(Transports transports)
{
    std::lock_guard lock(transportsLock);
    currentTransports() = std::move(transports);
}

std::vector<std::shared_ptr<Device>> DeviceFinder::FindAll()
{
    auto& found = records();
    auto& known = knownDevices();
    found.clear();
    gatherRecords(found);
    forgetUnreported(known, found);
    dropKnownRecords(found, known);

    const auto made = makeDevices(found);
    for (const auto& device : made)
        device->addExtension(std::make_shared<Bootloader::Extension>(*device));
    known.insert(known.end(), made.begin(), made.end());

    std::vector<std::shared_ptr<Device>> result;
    result.reserve(known.size());
    for (const auto& entry : known) {
        // An object another thread let go of since the prune above is left out, not handed back empty.
        if (auto device = entry.lock())
            result.push_back(std::move(device));
    }
    return result;
}

std::vector<std::shared_ptr<Device>> FindAllDevices()
{
    return DeviceFinder::FindAll();
}

} // namespace zarorv
