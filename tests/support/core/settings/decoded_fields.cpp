/*
 * Checks a settings block by decoding it into a value tree with the serializer created for its
 * code, then comparing the listed paths with their expected values. Fields not listed are not
 * compared, but an error event during decoding fails the check whichever field caused it.
 */
#include "tests/support/core/settings/decoded_fields.hpp"

#include "core/diagnostics/event_manager.hpp"
#include "core/settings/serializer_factory.hpp"
#include "tests/support/core/settings/value_builders.hpp"

#include <gtest/gtest.h>

namespace zar::test_support {

const std::vector<decoded_field>& simulated_gptp_fields()
{
    // The intervals are powers of two in seconds, so a sync interval of -3 means 2^-3 s, or 125
    // ms.
    static const std::vector<decoded_field> fields{
        {{"eth_gptp", "profile"}, core::value("Standard")},
        {{"eth_gptp", "role"}, core::value("Slave")},
        {{"eth_gptp", "port"}, core::value("Disabled")},
        {{"eth_gptp", "delay_request_interval"}, core::value(std::int64_t{0})},
        {{"eth_gptp", "sync_interval"}, core::value(std::int64_t{-3})},
        {{"eth_gptp", "announce_interval"}, core::value(std::int64_t{0})},
        {{"eth_gptp", "neighbor_prop_delay"}, core::value(std::uint64_t{800})},
        {{"eth_gptp", "priority_1"}, core::value(std::uint64_t{246})},
        {{"eth_gptp", "priority_2"}, core::value(std::uint64_t{248})},
        {{"eth_gptp", "clock_class"}, core::value(std::uint64_t{248})},
        {{"eth_gptp", "clock_accuracy"}, core::value(std::uint64_t{254})},
        {{"eth_gptp", "offset_scaled_log_variance"}, core::value(std::uint64_t{16640})},
    };
    return fields;
}

void expect_fields(const core::value& tree, const std::vector<decoded_field>& fields)
{
    for (const auto& field : fields) {
        std::string name;
        for (const auto& key : field.path)
            name += "/" + key;
        // EXPECT rather than ASSERT carries on after a mismatch, so one run reports every
        // differing field, named like "/eth_gptp/role".
        EXPECT_EQ(at_path(tree, field.path), field.expected) << name;
    }
}

void expect_decoded_fields(core::settings_code code, const std::vector<std::uint8_t>& block,
                           const std::vector<decoded_field>& fields)
{
    core::event_manager events;
    int errors = 0;
    events.add_listener(
        [&](const std::string&, core::event_level level) { errors += level == core::event_level::error; });
    const auto serializer = core::create_settings_serializer(code, &events);
    // A wrong size leaves this function before the block is decoded; the calling test itself goes
    // on.
    ASSERT_EQ(block.size(), serializer->size());
    const core::value tree = serializer->get(block.data(), static_cast<std::uint32_t>(block.size()));
    expect_fields(tree, fields);
    EXPECT_EQ(errors, 0);
}

} // namespace zar::test_support
