#pragma once

namespace zar::core {
class value;
}

namespace zar::zel {

// The fields a model page hands to its MISC IO page; null where the model has none.
struct misc_io_values {
    // Report period in milliseconds.
    core::value* report_period = nullptr;
    // Bit mask of what triggers a report.
    core::value* report_events = nullptr;
    // Analog change threshold in percent.
    core::value* analog_threshold = nullptr;
    core::value* analog_enable = nullptr;
    // Digital-input threshold in converter counts, 4096 counts to 41.595 V.
    core::value* threshold_ticks = nullptr;
    // 1 while the 40 V range is on.
    core::value* threshold_enable = nullptr;
    // Bit n set: pin n is an output.
    core::value* initial_direction = nullptr;
    // Bit n set: output pin n starts on.
    core::value* initial_level = nullptr;
};

} // namespace zar::zel
