/*
 * Turns the facts gathered about a device into named sections of text rows for display. Only the
 * serial number row is unconditional: each other part depends on a reply that may be absent, and
 * its rows or section are then left out rather than shown empty. Network addresses come from the
 * per-network table when it has entries and otherwise from the serial reply.
 */
#include "core/device/orvix/hardware_rows.hpp"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace zar::core {
namespace {

using rows = std::map<std::string, std::string>;

std::string dotted(const zarorv::HardwareInfo::Version& version)
{
    // The parts are plain integers without padding, so 1 and 10 give "1.10", which is not the same
    // as "1.1".
    return std::to_string(version.major) + "." + std::to_string(version.minor);
}

// Month, day and year, as the device's maker writes dates.
std::string date_text(const zarorv::HardwareInfo::Date& date)
{
    return std::to_string(date.month) + "/" + std::to_string(date.day) + "/" + std::to_string(date.year);
}

// One row per network, in the order of the ids, so of two networks with one name the lower id wins.
rows network_rows(const hardware_facts& facts)
{
    rows out;
    // The serial reply is dereferenced here, so callers must have checked it. Its address gets a
    // row without a network name, and only when the table is empty.
    if (facts.mac_addresses.empty()) {
        if (facts.serial_reply->hasMacAddress)
            out["MAC Address"] = mac_text(facts.serial_reply->macAddress);
        return out;
    }
    std::vector<zarorv::Network::NetID> ids;
    for (const auto& entry : facts.mac_addresses)
        ids.push_back(entry.first);
    // Sorting decides which address survives, because emplace leaves an existing row alone. Plain
    // assignment would let the last one win.
    std::sort(ids.begin(), ids.end());
    for (const auto id : ids)
        out.emplace(mac_label(id), mac_text(facts.mac_addresses.at(id)));
    return out;
}

rows kinlet_rows(const zarorv::ScriptStatusMessage& script)
{
    return {
        {"Kinlet Status", script.running ? "Active" : "Inactive"},
        {"Kinlet Version", std::to_string(script.version)},
        {"Kinlet Errors", std::to_string(script.errorCount)},
        {"Kinlet Max Size", std::to_string(script.maxSizeKb) + "KB"},
    };
}

} // namespace

hardware_info::sections hardware_rows(const hardware_facts& facts)
{
    hardware_info::sections out;
    // This reference is still used after other sections are added, so the container must keep
    // references valid on insertion.
    auto& hardware = out["Hardware"];
    hardware["Serial Number"] = facts.serial;
    if (facts.serial_reply) {
        // The library cuts the PCB serial at its first zero byte: an all-zero one comes empty.
        if (facts.serial_reply->hasPcbSerial && !facts.serial_reply->pcbSerial.empty())
            hardware["PCB Serial"] = facts.serial_reply->pcbSerial;
        out["Network/IO"] = network_rows(facts);
    }
    if (facts.hardware) {
        hardware["Manufacture Date"] = date_text(facts.hardware->manufactureDate);
        hardware["Hardware Revision"] = dotted(facts.hardware->hardwareRevision);
        hardware["Bootloader Version"] = dotted(facts.hardware->bootloaderVersion);
    }
    // No script status means no section, which differs from a script that is present but reported
    // as "Inactive".
    if (facts.script)
        out["Kinlet"] = kinlet_rows(*facts.script);
    return out;
}

std::string mac_text(const zarorv::Device::MACAddress& address)
{
    std::string text;
    for (const auto byte : address) {
        // Two hex digits and the terminating zero. Bytes 0, 26 and 255 become "00:1a:ff".
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", byte);
        if (!text.empty())
            text += ':';
        text += pair;
    }
    return text;
}

std::string mac_label(zarorv::Network::NetID id)
{
    // The label uses only the base network, so the same network on different subdevices gets the
    // same text; callers that key rows by it must expect duplicates.
    const auto base = zarorv::Network::splitSubdeviceNetId(id).second;
    return std::string("MAC Address (") + zarorv::Network::getNetIDString(base) + ")";
}

} // namespace zar::core
