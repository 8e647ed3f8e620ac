#include "core/settings/layouts/teskmorvane2_settings.hpp"
#include "core/settings/layouts/teskmorvane_settings.hpp"
#include "tests/core/settings/layouts/layout_checks.hpp"
#include "tests/core/settings/layouts/morvane_members.hpp"

#include <gtest/gtest.h>

// The Morvane and the Morvane 2 keep their shared sections at other offsets: the same bytes placed
// at each block's offset read as the same subtree, and the subtree written into either reads back.
namespace zar::core {
namespace {

using namespace layout_checks;
using namespace zar::test_support::morvane;

TEST(morvane_shared_sections, read_and_write_alike_in_both_blocks)
{
    harness<teskmorvane_settings> morvane;
    harness<teskmorvane2_settings> morvane2;
    const bytes source = readable_sample<teskmorvane_settings>();
    for (const char* key : {"ae_general", "ae_1", "ae_2", "sfp_t1s_1", "sfp_t1s_ext_1", "sfp_t1s_2", "sfp_t1s_ext_2",
                            "sfp_t1l_1", "sfp_t1l_2", "cmp_global", "cmp_stream_data"}) {
        SCOPED_TRACE(key);
        const auto from = *member_named(morvane_members, key);
        const std::size_t to = offset_of(morvane2_members, key);
        const bytes stored = slice(source, from.offset, from.offset + from.size);
        bytes block = complement(readable_sample<teskmorvane2_settings>());
        put(block, to, stored);
        const value subtree = morvane.get(source).at(key);
        EXPECT_EQ(morvane2.get(block).at(key), subtree);

        bytes written = readable_sample<teskmorvane2_settings>();
        EXPECT_TRUE(morvane2.set(object({{key, subtree}}), written));
        EXPECT_EQ(morvane2.get(written).at(key), subtree);
    }
}

} // namespace
} // namespace zar::core
