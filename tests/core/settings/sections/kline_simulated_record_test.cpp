/*
 * Lets the simulator write its K-line record and decodes it with the host's serializer, so that a
 * disagreement about offsets or stored numbers shows up as a wrong value or a reported error.
 */
#include "core/diagnostics/event_manager.hpp"
#include "core/settings/sections/kline_settings.hpp"
#include "core/settings/settings_serializer.hpp"
#include "devsim/models/settings_records.hpp"
#include "tests/support/core/settings/value_builders.hpp"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>

// The simulator's K-line record, written at raw offsets, read by the host's serializer.
namespace zar::core {
namespace {

using namespace zar::test_support;

TEST(KlineSimulatedRecord, DecodesToTheFactoryChannel)
{
    event_manager events;
    int errors = 0;
    // Counts events of level error only; a warning would not fail the test.
    events.add_listener([&](const std::string&, event_level level) { errors += level == event_level::error; });
    // The 0xFF fill exposes a keyed field that put_kline leaves unwritten, since it would not read
    // as the expected value. The two leading bytes put the record at a nonzero offset, so
    // put_kline has to add its start position to each field's offset.
    devsim::byte_vector block(2 + devsim::kline_record_size, 0xFF);
    devsim::put_kline(block, 2);

    const value channel = settings_serializer<iso9141_kwp_settings>(&events).get_helper(
        block.data() + 2, static_cast<std::uint32_t>(devsim::kline_record_size));

    const value step = object({{"time_ms", u(0)}, {"k", u(0)}, {"l", u(0)}});
    EXPECT_EQ(channel, object({{"baud_rate", value("10400")},
                               {"spbrg", u(960)},
                               {"brgh", u(0)},
                               {"init_table", list(value::array_type(16, step))},
                               {"init_step_count", u(0)},
                               {"rx_message_spacing", u(5)},
                               {"tx_message_spacing", u(50)},
                               {"tx_byte_spacing", u(5)},
                               {"enable_checksum", value(false)},
                               {"parity", value("None")},
                               {"enable_tester_resistor", value(false)}}));
    EXPECT_EQ(errors, 0);
}

} // namespace
} // namespace zar::core
