#pragma once

#include "tests/support/core/settings/value_builders.hpp"

#include <string>

namespace zar::test_support {

// An `ae_general` record as the layouts read it: `mode`, the eight tap-pair bits and the switch flags.
inline core::value ae_general_tree(std::uint64_t mode)
{
    core::value::object_type pairs;
    for (int k = 1; k <= 8; ++k)
        pairs["tap_" + std::to_string(k)] = core::value(false);
    return object_of({{"mode", u(mode)},
                      {"t_flags", core::value(std::move(pairs))},
                      {"tap_pair_0", u(0)},
                      {"flags", object_of({{"enable_switch", core::value(false)},
                                           {"enable_ptp", core::value(true)},
                                           {"report_link_quality", core::value(false)},
                                           {"enable_tx_receipts", core::value(false)}})}});
}

// A 10G port record's tap flags beside one it leaves alone.
inline core::value ethernet10g_tree(bool cut_through, bool snf_tap)
{
    return object_of({{"flags", object_of({{"cut_through_enabled", core::value(cut_through)},
                                           {"snf_tap_enabled", core::value(snf_tap)},
                                           {"full_duplex", core::value(true)}})}});
}

// A port's flags object with the six tap members and one they never touch.
inline core::value tap_port_flags()
{
    return object_of({{"disable_tap", core::value(false)},
                      {"cut_through", core::value(false)},
                      {"snf_tap", core::value(false)},
                      {"tx_receipts", core::value(false)},
                      {"tc10_fwd", core::value(false)},
                      {"port_dest", u(0)},
                      {"link_mode", core::value(true)}});
}

} // namespace zar::test_support
