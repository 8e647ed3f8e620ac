#pragma once

#include "app/sections/performance_tests.hpp"

namespace zar::core {
struct net_enables;
}

namespace zar::zel {

class device_settings;

// Sections the CAN adapters' pages build alike.

// The blast test switch and the latency test flag of the page's tree; null where missing.
performance_tests::fields performance_fields(device_settings& page);

// "Performance Tests" when the model has either switch.
void add_performance_tests_if_any(device_settings& page);

// "CAN Terminations" over the first `count` DW CAN networks, when `terminations` holds a word.
void add_can_terminations(device_settings& page, core::net_enables* terminations, int count);

} // namespace zar::zel
