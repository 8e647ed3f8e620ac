/*
 * Checks which model class each serial leads to, using one table for two questions. The first test
 * builds a device from a record with the serial and compares its dynamic type; the second counts
 * how many catalogue rules accept the same serial, which must be one, or none where no model is
 * expected. Together they show that the result does not depend on the order of the rules.
 */
#include "tests/support/device/model_records.hpp"
#include "tests/zarorv/models/dynamic_type.hpp"
#include "zarorv/models/model_catalogue.hpp"
#include "zarorv/models/model_classes.hpp"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <typeindex>
#include <vector>

namespace zarorv {
namespace {

using zar::test_support::recordFor;

struct SerialCase {
    std::string serial;
    // std::type_index has no empty state, so void serves as the marker.
    std::type_index model; // void: no model takes the serial
};

// Must stay above serialCases, whose initialiser copies it; objects in one file are initialised
// from top to bottom.
const std::type_index noModel = typeid(void);

// Number-only serials are tested at both ends of a range: 79999 is the last OrvixTOVEN and 80000
// the first Brelo3. K5 serials count in base 36, so K502ZZ lies directly below the first accepted
// one, K50300.
const std::vector<SerialCase> serialCases = {
    {"W51234", typeid(EtherPLOVET)},
    {"W61234", typeid(OrvOBD2PRO)},
    {"W81234", typeid(OrvOBD2SIM)},
    {"W91234", typeid(OrvixTramel)},
    {"50000", typeid(OrvixTOVEN)},
    {"79999", typeid(OrvixTOVEN)},
    {"X61234", typeid(OrvixTOVEN2)},
    {"X71234", typeid(OrvixTOVEN3)},
    {"X91234", typeid(OrvixTOVEN3FlexRay)},
    {"X51234", typeid(OrvixTOVEN3T1SLIN)},
    {"J71234", typeid(OrvixSALK2)},
    {"40123", typeid(OrvixQUIM)},
    {"409999", typeid(OrvixQUIM)},
    {"30000", typeid(OrvixKRILON)},
    {"300000", typeid(OrvixKRILON)},
    {"J91234", typeid(TeskA2B)},
    {"K50300", typeid(TeskKelder2)},
    {"k50300", typeid(TeskKelder2)},
    {"K5ZZZZ", typeid(TeskKelder2)},
    {"K61234", typeid(TeskKelder3)},
    {"K71234", typeid(TeskLuskT1S)},
    {"K81234", typeid(TeskNorrel)},
    {"K91234", typeid(TeskNorrelXL)},
    {"Q51234", typeid(TeskSennet)},
    {"Q71234", typeid(TeskSennet2)},
    {"Q81234", typeid(TeskTebel)},
    {"Q91234", typeid(TeskMorvane)},
    {"Z51234", typeid(TeskMorvane2)},
    {"Z91234", typeid(TeskHadrel)},
    {"U51234", typeid(TeskLusk2)},
    {"U61234", typeid(TeskLusk2ZL)},
    {"U71234", typeid(TeskLusk3)},
    {"U81234", typeid(TeskDunmor)},
    {"U91234", typeid(TeskLuskDuo)},
    {"N71234", typeid(TeskQuarn)},
    {"J51234", typeid(TeskUlver2)},
    {"J61234", typeid(TeskBrannock)},
    {"J81234", typeid(TeskwBMS)},
    {"80000", typeid(Brelo3)},
    {"139999", typeid(Brelo3)},
    {"Y51234", typeid(Brelo4_1)},
    {"Y81234", typeid(Brelo4_2)},
    {"Y71234", typeid(Brelo4_2EL)},
    {"Z81234", typeid(Brelo4_4)},
    {"H91234", typeid(Brelo4Industrial)},
    {"N61234", typeid(Marlo)},
    // Edges of the ranges and of the prefixes.
    {"49999", noModel},
    {"140000", noModel},
    {"K502ZZ", noModel},
    {"K5030", noModel},  // five characters are no base-36 serial
    {"x71234", noModel}, // case matters for prefixes
    {"w51234", noModel},
    {"X", noModel},
    {"", noModel},
};

TEST(SerialRules, chooseTheModelOfEverySerial)
{
    for (const auto& c : serialCases) {
        const auto device = makeModelDevice(recordFor(c.serial));
        if (c.model == noModel) {
            EXPECT_EQ(device, nullptr) << c.serial;
            continue;
        }
        // Stops the test here, since the lines below dereference the device.
        ASSERT_NE(device, nullptr) << c.serial;
        EXPECT_EQ(test::dynamicType(*device), c.model) << c.serial;
        EXPECT_EQ(device->getSerial(), c.serial);
    }
}

TEST(SerialRules, neverTakeOneSerialTwice)
{
    const auto rules = modelCatalogue();
    // The table above names 40 different models, one for each entry; a new model needs a row there
    // and a new count here.
    EXPECT_EQ(rules.size(), 40u);
    for (const auto& c : serialCases) {
        const auto takers = std::count_if(rules.begin(), rules.end(),
                                          [&](const ModelEntry& model) { return model.rule.matches(c.serial); });
        EXPECT_EQ(takers, c.model == noModel ? 0 : 1) << c.serial;
    }
}

TEST(SerialRules, aSerialFieldWithoutItsZeroNamesNoDevice)
{
    auto record = recordFor("X71234");
    // Copies exactly as many bytes as the field has, so characters fill it to the end. X71234 with
    // its zero is an OrvixTOVEN3, so the null result comes from the missing zero.
    std::memcpy(record.serial, "X712345", sizeof record.serial);
    EXPECT_EQ(makeModelDevice(record), nullptr);
}

} // namespace
} // namespace zarorv
