#pragma once

#include "devsim/wire/host_command.hpp"
#include "devsim/wire/host_packet_parser.hpp"
#include "tests/support/eventually.hpp"
#include "tests/support/link/in_process_driver.hpp"
#include "tests/zarorv/link/wire_test_support.hpp"
#include "zarorv/device/device.hpp"
#include "zarorv/device/heartbeat.hpp"
#include "zarorv/events/event_manager.hpp"

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace zarorv::test {

// A heartbeat that sends nothing while a test runs, so that the device's replies are counted alike.
inline constexpr HeartbeatTiming noBeats{std::chrono::seconds(60), std::chrono::seconds(60)};

// An open that takes no part in the device's progress and failures.
inline const Device::OpenHandler noHandler;

// The type of the calling thread's last error.
inline std::optional<APIEvent::Type> lastError()
{
    const auto error = EventManager::GetInstance().getLastError();
    return error ? std::optional(error->getType()) : std::nullopt;
}

// What the host sent to a simulated device, one text per packet: a command as its byte and arguments
// in hex ("A1", "07 00 00 00 00 00 00 00 00"), the device-state request on network 0 as "A7 10".
// Models that send no checksum are read with `checksums` false.
inline std::vector<std::string> hostTraffic(const zar::test_support::in_process_driver& driver, bool checksums = true)
{
    zar::devsim::host_packet_parser parser(checksums);
    for (const auto& record : driver.wire_log()) {
        if (!record.from_device)
            parser.feed(record.bytes);
    }
    std::vector<std::string> traffic;
    for (const auto& packet : parser.take()) {
        if (const auto command = zar::devsim::command_of(packet)) {
            std::vector<uint8_t> bytes;
            bytes.reserve(1 + command->arguments.size());
            bytes.push_back(command->command);
            bytes.insert(bytes.end(), command->arguments.begin(), command->arguments.end());
            traffic.push_back(hex(bytes));
        } else if (packet.net_id == 0 && packet.payload.size() == 3 && packet.payload[1] == 0x06) {
            traffic.push_back(hex(std::vector<uint8_t>{0xA7, packet.payload[2]}));
        } else {
            traffic.push_back("network " + std::to_string(packet.net_id) + ": " + hex(packet.payload));
        }
    }
    return traffic;
}

// Waits up to `timeout` for at least `count` packets from the host: writes reach the device on the
// transport's own thread.
inline std::vector<std::string> hostTrafficOf(const zar::test_support::in_process_driver& driver, size_t count,
                                              std::chrono::milliseconds timeout = std::chrono::seconds(2))
{
    std::vector<std::string> traffic;
    zar::test_support::eventually(
        [&] {
            traffic = hostTraffic(driver);
            return traffic.size() >= count;
        },
        timeout);
    return traffic;
}

// The same without the heartbeat's status requests.
inline std::vector<std::string> hostTrafficWithoutBeats(const zar::test_support::in_process_driver& driver,
                                                        bool checksums = true)
{
    auto traffic = hostTraffic(driver, checksums);
    std::erase(traffic, std::string("BC"));
    return traffic;
}

// A chip of a test device's list: `versionIndex` is its entry in the legacy version list.
inline ChipInfo chip(uint8_t id, bool checkVersion, const char* name, size_t versionIndex)
{
    ChipInfo info;
    info.id = id;
    info.checkVersion = checkVersion;
    info.name = name;
    info.versionIndex = versionIndex;
    return info;
}

} // namespace zarorv::test
