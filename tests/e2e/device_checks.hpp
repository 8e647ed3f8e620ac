#pragma once

#include "tests/support/device/device_events.hpp"
#include "zarorv/device/device.hpp"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zar::e2e {

using namespace std::chrono_literals;

// Only a hang reaches this bound.
constexpr auto hang_bound = 30s;

// An open handler that lets every open go on.
zarorv::Device::OpenDirective proceed(zarorv::Device::OpenStatusType, const std::string&, std::optional<double>);

// On an open device: a changed byte of the settings block is written, saved and read back from the
// device, then the device restores its defaults, which it then holds.
void expect_settings_round_trip(zarorv::Device& device, const std::vector<std::uint8_t>& defaults);

// Waits longer than the heartbeat lets a device stay silent: the device's answers must keep it open.
void expect_stays_open(const zarorv::Device& device, const test_support::device_events& events,
                       std::chrono::steady_clock::time_point opened);

} // namespace zar::e2e
