/*
 * Puts a series of requests to the library device, collects the answers in one hardware_facts and
 * lets hardware_rows turn them into sections. The requests run one after another, so their waits
 * add up, and nothing is kept between calls.
 */
#include "core/device/orvix/orvix_hardware_info.hpp"

#include "core/device/orvix/hardware_rows.hpp"

#include <chrono>

namespace zar::core {
namespace {

using namespace std::chrono_literals;

constexpr auto serial_timeout = 50ms;
constexpr auto hardware_timeout = 100ms;

} // namespace

orvix_hardware_info::orvix_hardware_info(const std::shared_ptr<zarorv::Device>& library_device)
    : library_device(library_device)
{}

hardware_info::sections orvix_hardware_info::rows()
{
    hardware_facts facts;
    facts.serial = library_device->getSerial();
    facts.serial_reply = library_device->com->getSerialNumberSync(serial_timeout);
    // Without a serial reply the map stays empty and no further request is spent on the addresses.
    if (facts.serial_reply)
        facts.mac_addresses = library_device->getMACAddresses();
    facts.hardware = library_device->getHardwareInfo(hardware_timeout);
    facts.script = library_device->getScriptStatus();
    return hardware_rows(facts);
}

hardware_info::sections orvix_hardware_info::tables()
{
    return {};
}

} // namespace zar::core
