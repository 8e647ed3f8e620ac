/*
 * Checks which variants the selector offers for a model, which one it says the device is running,
 * and how that reading and an explicit choice share the library's `variant` field. Each test opens
 * a simulated device whose component records are given by the test, then compares the selector's
 * answers with that field. The first reading fills the field if nothing was selected before; a
 * selection made earlier stays, whatever the device reports.
 */
#include "core/device/orvix/orvix_variant_selector.hpp"
#include "tests/support/device/model_sim.hpp"
#include "zarorv/models/model_classes.hpp"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zar::core {
namespace {

using version_records = std::vector<devsim::component_version>;

constexpr std::uint32_t radio = 0x77;
constexpr std::uint32_t zchip = 0x83;

// A device of the model that `serial` selects, reporting `components`, opened and with its
// component versions read, as opening it does.
template <class Model>
std::shared_ptr<Model> opened(const std::string& serial, version_records components)
{
    // A device without records never answers; one with records is asked until its answer arrives.
    const bool answers = !components.empty();
    // `components` is moved into the profile here, which is why `answers` is worked out
    // beforehand.
    auto library = test_support::simulatedModel<Model>(
        serial, [&](devsim::device_profile& p) { p.components = std::move(components); });
    library->com->open();
    if (answers)
        test_support::refreshedVersions(*library);
    return library;
}

std::shared_ptr<zarorv::TeskwBMS> wbms(version_records components)
{
    return opened<zarorv::TeskwBMS>("J81234", std::move(components));
}

std::shared_ptr<zarorv::TeskMorvane2> morvane2(version_records components)
{
    return opened<zarorv::TeskMorvane2>("Z51234", std::move(components));
}

// a.b.c.d as a<<24 | b<<16 | c<<8 | d, a missing fourth number counting as 0.
std::uint32_t version_value(const std::string& text)
{
    // Zeroed because sscanf leaves a field it does not reach untouched: "3.2.0" fills three parts
    // and gives 3<<24 | 2<<16, which is 0x03020000. A number above 255 would run into the bits of
    // its neighbour.
    unsigned parts[4] = {};
    std::sscanf(text.c_str(), "%u.%u.%u.%u", &parts[0], &parts[1], &parts[2], &parts[3]);
    return parts[0] << 24 | parts[1] << 16 | parts[2] << 8 | parts[3];
}

TEST(OrvixVariantSelector, OffersTheTwoMorvaneLayoutsAndTheNineRadioVersions)
{
    const auto layouts = orvix_variant_selector{morvane2({})}.variants();
    EXPECT_EQ(layouts,
              (std::map<std::string, std::uint32_t>{{"6x T1S, 1x CAN, 16x LIN", 0}, {"8x T1S, 4x CAN, 6x LIN", 1}}));

    const auto versions = orvix_variant_selector{wbms({})}.variants();
    std::vector<std::string> texts;
    for (const auto& [text, value] : versions) {
        texts.push_back(text);
        EXPECT_EQ(value, version_value(text)) << text;
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"1.1.0.12", "2.0.0.88", "2.0.9.26", "2.1.0.71", "2.2.0.15", "2.3.2.11",
                                               "3.1.0.9", "3.2.0", "3.3.0.27"}));
    EXPECT_EQ(versions.at("2.3.2.11"), 0x0203020Bu);
    EXPECT_EQ(versions.at("3.2.0"), 0x03020000u);
}

TEST(OrvixVariantSelector, AWbmsRunsTheListedRadioVersionOfItsFirstValidRecord)
{
    const struct {
        const char* name;
        version_records components;
        std::uint32_t running;
    } cases[] = {
        {"2.3.2.11", {{true, 0, 0, radio, 0x0203020B}}, 0x0203020B},
        {"2.3.0.11 is not listed", {{true, 0, 0, radio, 0x0203000B}}, 0},
        {"an invalid record is passed over",
         {{false, 0, 0, radio, 0x0101000C}, {true, 0, 0, radio, 0x03010009}},
         0x03010009},
        {"only an invalid record", {{false, 0, 0, radio, 0x0101000C}}, 0},
        {"another chip", {{true, 0, 0, zchip, 0x0203020B}}, 0},
        {"no records", {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new device for each case, because current() stores its first reading in `variant` and
        // a later case would find a selection already made.
        const auto library = wbms(c.components);
        orvix_variant_selector selector{library};
        EXPECT_EQ(selector.current(), c.running);
        // The first reading makes it the selection.
        EXPECT_EQ(library->variant, static_cast<std::int32_t>(c.running));
        library->com->close();
    }
}

// The third field of a record is the layout byte. Bytes 0 and 1 are returned as they are, and 2
// answers for a byte of 3, a missing ZCHIP record and no records at all; 0 could not do so, being
// a layout itself. With three records the invalid first one is passed over, and the 1 of the
// second wins over the 0 of the third.
TEST(OrvixVariantSelector, AMorvane2RunsTheLayoutItsZchipRecordNames)
{
    const struct {
        const char* name;
        version_records components;
        std::uint32_t running;
    } cases[] = {
        {"layout 0", {{true, 0x11, 0, zchip, 0x0102}}, 0},
        {"layout 1", {{true, 0x11, 1, zchip, 0x0102}}, 1},
        {"byte 2", {{true, 0x11, 2, zchip, 0x0102}}, 2},
        {"byte 3 is not known", {{true, 0x11, 3, zchip, 0x0102}}, 2},
        {"the first valid record", {{false, 0, 0, zchip, 0}, {true, 0, 1, zchip, 1}, {true, 0, 0, zchip, 1}}, 1},
        {"no ZCHIP record", {{true, 0x11, 1, 0x58, 0x0102}}, 2},
        {"no records", {}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto library = morvane2(c.components);
        orvix_variant_selector selector{library};
        EXPECT_EQ(selector.current(), c.running);
        EXPECT_EQ(library->variant, static_cast<std::int32_t>(c.running));
        library->com->close();
    }
}

// select() has to come before the first current(), which would otherwise store the running
// variant. From then on the two differ: current() tells what the device runs, `variant` what was
// chosen.
TEST(OrvixVariantSelector, ASelectionIsNeverOverwrittenByWhatTheDeviceRuns)
{
    const auto library = morvane2({{true, 0x11, 0, zchip, 0x0102}});
    orvix_variant_selector selector{library};
    selector.select(1);
    EXPECT_EQ(selector.current(), 0u);
    EXPECT_EQ(library->variant, 1);
    // Nor by the library's own reading.
    library->getComponentVersions(true);
    EXPECT_EQ(library->variant, 1);
    EXPECT_EQ(library->getChipInfo().front().imageName, std::string("TeskMorvane2_T1S_CAN_SW_bin"));
    library->com->close();

    const auto radio_device = wbms({{true, 0, 0, radio, 0x0203020B}});
    orvix_variant_selector radio_selector{radio_device};
    radio_selector.select(0x0101000C);
    EXPECT_EQ(radio_selector.current(), 0x0203020Bu);
    radio_device->getComponentVersions(true);
    EXPECT_EQ(radio_device->variant, 0x0101000C);
    radio_device->com->close();
}

TEST(OrvixVariantSelector, AnUnknownLayoutLeavesTheSelectionUnset)
{
    const auto library = morvane2({{true, 0x11, 3, zchip, 0x0102}});
    orvix_variant_selector selector{library};
    EXPECT_EQ(selector.current(), 2u);
    // The same 2 means that no known layout was read and that none is selected.
    EXPECT_EQ(library->variant, 2);
    library->com->close();
}

// The records of the earlier answer stand while the device is silent.
TEST(OrvixVariantSelector, ASilentDeviceIsJudgedByItsLastAnswer)
{
    const auto library = wbms({{true, 0, 0, radio, 0x02010047}});
    // Set after wbms() has waited for the first answer. A device silent from the start would have
    // no records to fall back on.
    test_support::simulatorOf(*library).set_faults({.silent = true});
    EXPECT_EQ(orvix_variant_selector{library}.current(), 0x02010047u);
    library->com->close();
}

TEST(OrvixVariantSelector, OtherModelsHaveNothingToSelect)
{
    const auto library = test_support::simulatedModel<zarorv::OrvixTOVEN2>("X61234");
    ASSERT_TRUE(library->com->open());
    orvix_variant_selector selector{library};
    EXPECT_TRUE(selector.variants().empty());
    selector.select(1);
    // The TOVEN 2 keeps a variant of its own, which the selector leaves alone.
    EXPECT_EQ(library->variant, 2);
    // This 0 is the selector's answer for a model it does not serve; the library's `variant` is 2
    // and is not consulted.
    EXPECT_EQ(selector.current(), 0u);
    library->com->close();
}

} // namespace
} // namespace zar::core
