#pragma once

#include "core/diagnostics/event_manager.hpp"
#include "core/settings/serializer_factory.hpp"
#include "core/settings/settings_code.hpp"
#include "core/value/value.hpp"

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zar::test_support {

// Reads a simulated factory block with the host's serializer of `code`, hands the tree to `check`
// and expects the tree to be written back to the very same bytes without an error: every byte the
// simulator wrote means what the host reads.
inline void expect_block_reads_back(core::settings_code code, const std::vector<std::uint8_t>& block,
                                    const std::function<void(const core::value&)>& check)
{
    core::event_manager events;
    int errors = 0;
    events.add_listener(
        [&](const std::string&, core::event_level level) { errors += level == core::event_level::error; });
    const auto serializer = core::create_settings_serializer(code, &events);
    const auto size = static_cast<std::uint32_t>(block.size());
    ASSERT_EQ(serializer->size(), size);
    const core::value tree = serializer->get(block.data(), size);
    check(tree);
    std::vector<std::uint8_t> written(block.size(), 0);
    ASSERT_TRUE(serializer->set(tree, written.data(), size));
    EXPECT_EQ(written, block);
    EXPECT_EQ(errors, 0);
}

} // namespace zar::test_support
