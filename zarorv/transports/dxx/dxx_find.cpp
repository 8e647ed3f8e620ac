/*
 * Turns the backend's list of interfaces into an array of records for C callers, and reads fields
 * out of those records. dxx_find runs the interfaces past the filters, builds a record for each
 * match that can be named, and hands the set out in memory that the caller gives back through
 * dxx_free_list. The getters copy from a record and leave it unchanged.
 */
#include "zarorv/link/serial_field.hpp"
#include "zarorv/transports/dxx/dxx_access.hpp"
#include "zarorv/transports/dxx/dxx_backend.hpp"

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

using zarorv::DxxInterface;

const dxx_filter* firstMatch(const dxx_filter* filters, size_t count, const DxxInterface& interface)
{
    for (size_t i = 0; i < count; ++i) {
        // The first filter that fits wins. Its kind goes into the record and later decides how
        // dxx_open opens the device, so the order of filters with equal ids matters.
        if (filters[i].vid == interface.vid && filters[i].pid == interface.pid)
            return &filters[i];
    }
    return nullptr;
}

// One function of a composite device names its device's serial; only the first function is listed.
std::optional<std::string> chosenSerial(const DxxInterface& interface)
{
    const auto& parent = interface.parent;
    // Without a parent, or with one whose ids differ from the interface's own, the function number
    // is not looked at and the interface is listed under its own serial.
    if (!parent || parent->vid != interface.vid || parent->pid != interface.pid)
        return interface.serial;
    if (interface.function != 0)
        return std::nullopt;
    return parent->serial.empty() ? interface.serial : parent->serial;
}

// A path or a serial that does not fit whole is skipped: cut short, it would name another device.
std::optional<dxx_found_device> makeRecord(const dxx_filter& filter, const DxxInterface& interface)
{
    const auto serial = chosenSerial(interface);
    dxx_found_device record{};
    if (!serial || !zarorv::copySerialField(record.serial, *serial) ||
        !zarorv::copySerialField(record.path, interface.path))
        return std::nullopt;
    record.vid = interface.vid;
    record.pid = interface.pid;
    record.kind = filter.kind;
    return record;
}

// The array ends in a null entry, so dxx_free_list needs no count.
dxx_found_device** handOut(const std::vector<dxx_found_device>& records)
{
    // calloc leaves the slots null, so when a later malloc fails, dxx_free_list stops at the first
    // unfilled slot and frees just the entries made so far. Two records take three slots.
    auto** list = static_cast<dxx_found_device**>(std::calloc(records.size() + 1, sizeof(dxx_found_device*)));
    if (list == nullptr)
        return nullptr;
    for (size_t i = 0; i < records.size(); ++i) {
        list[i] = static_cast<dxx_found_device*>(std::malloc(sizeof(dxx_found_device)));
        if (list[i] == nullptr) {
            dxx_free_list(list);
            return nullptr;
        }
        *list[i] = records[i];
    }
    return list;
}

} // namespace

extern "C" {

int dxx_find(const dxx_filter* filters, size_t filterCount, dxx_found_device*** list, size_t* count)
{
    // A null `filters` is accepted with a count of 0; nothing matches then, and the call succeeds
    // with an empty list.
    if (list == nullptr || count == nullptr || (filters == nullptr && filterCount != 0))
        return dxx_invalid_argument;
    const auto interfaces = zarorv::dxxBackend()->interfaces();
    if (!interfaces)
        return dxx_system_error;
    std::vector<dxx_found_device> records;
    for (const auto& interface : *interfaces) {
        const dxx_filter* filter = firstMatch(filters, filterCount, interface);
        if (filter == nullptr)
            continue;
        if (auto record = makeRecord(*filter, interface))
            records.push_back(*record);
    }
    dxx_found_device** made = nullptr;
    // No match is a success with a null list and a count of 0, and dxx_free_list accepts that
    // null. The two outputs are written only on success.
    if (!records.empty() && (made = handOut(records)) == nullptr)
        return dxx_system_error;
    *list = made;
    *count = records.size();
    return dxx_ok;
}

int dxx_free_list(dxx_found_device** list)
{
    if (list == nullptr)
        return dxx_ok;
    for (dxx_found_device** entry = list; *entry != nullptr; ++entry)
        std::free(*entry);
    std::free(list);
    return dxx_ok;
}

int dxx_get_serial(const dxx_found_device* device, char serial[16])
{
    if (device == nullptr || serial == nullptr)
        return dxx_invalid_argument;
    std::memcpy(serial, device->serial, sizeof device->serial);
    return dxx_ok;
}

int dxx_get_ids(const dxx_found_device* device, uint16_t ids[2])
{
    if (device == nullptr || ids == nullptr)
        return dxx_invalid_argument;
    ids[0] = device->vid;
    ids[1] = device->pid;
    return dxx_ok;
}

int dxx_get_kind(const dxx_found_device* device, uint32_t* kind)
{
    if (device == nullptr || kind == nullptr)
        return dxx_invalid_argument;
    *kind = device->kind;
    return dxx_ok;
}

} // extern "C"
