/*
 * Runs four logger layouts through the same three checks, driven by one table. The first shows
 * that the factory's serializer reads a sample exactly as the layout's own reader does; the second
 * compares the golden block's tree with a YAML file; the third writes that file back through the
 * factory's serializer. The golden block is built on demand from the readable sample plus the
 * table's edits, so export and import start from the same bytes.
 */
#include "core/settings/layouts/teskmorvane2_settings.hpp"
#include "core/settings/layouts/teskmorvane_settings.hpp"
#include "core/settings/layouts/tesksennet2_settings.hpp"
#include "core/settings/layouts/tesksennet_settings.hpp"
#include "core/settings/serializer_factory.hpp"
#include "tests/core/settings/layouts/layout_checks.hpp"
#include "tests/support/core/settings/block_edits.hpp"

#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

// The Sennet and Morvane loggers through the factory: each code builds its layout, and each layout's
// reviewed YAML export shows what a settings file must carry plainly.
namespace zar::core {
namespace {

using test_support::all_ones;
using namespace layout_checks;

// Bytes put over a layout's readable sample; `unnamed` ones read "N/A", which a write keeps.
struct placed {
    std::size_t offset;
    bytes stored;
    bool unnamed = false;
};

// The two function pointers hide the settings type, so one loop can serve four different layouts.
struct logger_model {
    const char* name;
    settings_code code;
    std::uint32_t size;
    bytes (*sample)();
    value (*read)(event_manager*, const bytes&);
    std::vector<placed> golden_bytes;
    const char* golden_file;
};

// Offsets count from the start of the whole block, and some are written as sums: 2160 + 24 * 9 + 2
// is 2378. A changed edit here also changes the tree that the named golden file must match.
const std::vector<logger_model> logger_models{
    {"Sennet",
     settings_codes::tesksennet,
     776,
     readable_sample<tesksennet_settings>,
     read_as<tesksennet_settings>,
     {{454, {0xFF, 0xFF}},
      {584, {0x01, 0x00}, true},
      {768, all_ones},
      {22 + 8, {0x02, 0x00, 0x5A, 0x0A, 0xB0, 0xFF}},
      {698 + 2, {192, 168, 0, 10}}},
     "tesksennet_settings.golden.yml"},
    {"Sennet 2",
     settings_codes::tesksennet2,
     1210,
     readable_sample<tesksennet2_settings>,
     read_as<tesksennet2_settings>,
     {{194, {0xFE, 0xFF}},
      {190, {0x03, 0x00}, true},
      {822, all_ones},
      {696, {0x01, 0x00, 0xF0, 0x7F, 10, 0, 0, 3, 255, 255, 0, 0, 10, 0, 0, 1, 0x05}},
      {720 + 16, {0x09}, true},
      {1204, {0x02, 0x00, 0x5A, 0x0A, 0xB0, 0xFF}}},
     "tesksennet2_settings.golden.yml"},
    {"Morvane",
     settings_codes::teskmorvane,
     1026,
     readable_sample<teskmorvane_settings>,
     read_as<teskmorvane_settings>,
     {{150, {0xFE, 0xFF}},
      {146, {0x03, 0x00}, true},
      {702, all_ones},
      {506 + 8, {0xEF, 0xBE}},
      {584 + 4, {0x07}, true},
      {380 + 2, {172, 16, 0, 1}}},
     "teskmorvane_settings.golden.yml"},
    {"Morvane 2",
     settings_codes::teskmorvane2,
     2400,
     readable_sample<teskmorvane2_settings>,
     read_as<teskmorvane2_settings>,
     {{1322, {0xFE, 0xFF}},
      {1328, {0x03, 0x00}, true},
      {1278, all_ones},
      {1294, all_ones},
      {2160 + 24 * 9 + 2, {0x02, 0x00, 0x5A, 0x0A, 0xB0, 0xFF}},
      {1608 + 2, {10, 1, 2, 3}}},
     "teskmorvane2_settings.golden.yml"},
};

// Edits are applied in table order over a fresh sample, so a later one would win where two
// overlap.
bytes logger_golden_block(const logger_model& model)
{
    bytes block = model.sample();
    for (const placed& p : model.golden_bytes)
        put(block, p.offset, p.stored);
    return block;
}

TEST(tesk_logger_layouts, codes_build_their_layouts)
{
    event_manager events;
    for (const logger_model& model : logger_models) {
        SCOPED_TRACE(model.name);
        const auto serializer = create_settings_serializer(model.code, &events);
        // Stops the whole test on null, so the models after it are not tried.
        ASSERT_NE(serializer, nullptr);
        EXPECT_EQ(serializer->size(), model.size);
        const bytes sample = model.sample();
        EXPECT_EQ(serializer->get(sample.data(), model.size), model.read(&events, sample));
    }
}

TEST(tesk_logger_layouts, golden_blocks_export_as_the_reviewed_yaml)
{
    event_manager events;
    for (const logger_model& model : logger_models) {
        SCOPED_TRACE(model.name);
        expect_golden_yaml(model.read(&events, logger_golden_block(model)), golden_path(model.golden_file));
    }
}

// Imported over the golden block's complement, the file gives back the golden block's tree; the
// unnamed numbers are set first, since "N/A" keeps what the block holds.
TEST(tesk_logger_layouts, reviewed_yaml_imports_as_the_golden_blocks)
{
    for (const logger_model& model : logger_models) {
        SCOPED_TRACE(model.name);
        // Made anew for each model, so the log check below sees only this model's messages. The
        // recorder is declared after the event manager it uses and so is destroyed before it.
        event_manager events;
        fixtures::log_recorder log(events);
        const auto serializer = create_settings_serializer(model.code, &events);
        const bytes golden = logger_golden_block(model);
        bytes block = complement(golden);
        for (const placed& p : model.golden_bytes)
            if (p.unnamed)
                put(block, p.offset, p.stored);
        EXPECT_TRUE(serializer->set(load_golden_yaml(golden_path(model.golden_file)), block.data(), model.size));
        // Checked before the reads below, because reading a nameless number logs a message of its
        // own through the same event manager.
        EXPECT_TRUE(log.entries.empty());
        // Trees are compared and not bytes, so a byte that no key shows may keep its complemented
        // value.
        EXPECT_EQ(model.read(&events, block), model.read(&events, golden));
    }
}

} // namespace
} // namespace zar::core
