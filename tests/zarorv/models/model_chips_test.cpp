/*
 * Checks the chips that each model lists and the bootloader pipeline it builds. The describeChips
 * overloads turn chips, phases and pipelines into short texts, so that a whole list is compared at
 * once and a mismatch can be read in the test output. Models whose answers are fixed are rows in
 * fixedRows(); those whose answers follow their variant have tests of their own, which set variant
 * on a live device and ask again. Devices come from modelDevice(), which lets the serial choose
 * the model.
 */
#include "tests/support/device/model_records.hpp"
#include "zarorv/models/model_catalogue.hpp"
#include "zarorv/models/model_classes.hpp"

#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace zarorv {
namespace {

using zar::test_support::recordFor;
using Texts = std::vector<std::string>;

std::string hexByte(unsigned value)
{
    // Room for more than the two digits and zero of a byte; snprintf cuts longer text to fit.
    char text[8];
    std::snprintf(text, sizeof text, "%02X", value);
    return text;
}

// "79 ZCHIP orvix_tramel_zchip_ief 0 ief", with " off" for a chip not checked by default.
Texts describeChips(const std::vector<ChipInfo>& chips)
{
    Texts texts;
    for (const auto& chip : chips) {
        std::string text = hexByte(chip.id) + ' ' + chip.name + ' ' + chip.imageName + ' ' +
                           std::to_string(chip.versionIndex) + (chip.imageFormat == 1 ? " raw" : " ief");
        // Only the unusual case is written, so a text without " off" means that the chip is
        // checked by default.
        if (!chip.checkVersion)
            text += " off";
        // Image parts follow the main image name. Chip 66 of Q71234 has two, and its first part
        // repeats the main name: "... 0 raw +TeskSennet2_SW_bin_p1 +TeskSennet2_SW_bin_p2".
        for (const char* part : chip.imageNames)
            text += std::string(" +") + part;
        texts.push_back(text);
    }
    return texts;
}

std::string flag(bool value)
{
    return value ? "1" : "0";
}

// Describes one phase. The casts below rely on getType() naming the real class of the phase; a
// phase that gave the wrong type would be read as a class it isn't.
std::string describeChips(const BootloaderPhase& phase)
{
    using Type = BootloaderPhase::Type;
    switch (phase.getType()) {
    case Type::EnterBootloader:
        return "EnterBootloader";
    case Type::Flash: {
        const auto& flash = static_cast<const FlashPhase&>(phase);
        // "Flash(52, 5, 10)" is chip 0x52 with programming type 5, option1 on and option2 off. The
        // chip is in hex, the type in decimal.
        return "Flash(" + hexByte(flash.chip) + ", " + std::to_string(flash.programmingType) + ", " +
               flag(flash.option1) + flag(flash.option2) + ")";
    }
    case Type::Finalize: {
        const auto& finalize = static_cast<const FinalizePhase&>(phase);
        return "Finalize(" + hexByte(finalize.chip) + ", " + std::to_string(finalize.programmingType) + ")";
    }
    case Type::EnterApplication:
        return "EnterApplication(" + hexByte(static_cast<const EnterApplicationPhase&>(phase).chip) + ")";
    case Type::Wait:
        return "Wait(" + std::to_string(static_cast<const WaitPhase&>(phase).milliseconds) + ")";
    case Type::Reconnect:
        return "Reconnect";
    }
    // Reached only for a type with no case above. Leaving out a default lets compilers that check
    // switches warn about a new enumerator.
    return "?";
}

// The phases in order, then "ForceFlash" when the pipeline sets it.
Texts describeChips(const BootloaderPipeline& pipeline)
{
    Texts texts;
    for (const auto& phase : pipeline.phases)
        texts.push_back(describeChips(*phase));
    // ForceFlash set to true is the one setting accepted. Another setting or value fails here,
    // inside the helper, and still adds the text, so the caller's comparison goes on.
    for (const auto& [setting, value] : pipeline.settings) {
        EXPECT_EQ(setting, BootloaderSetting::ForceFlash);
        EXPECT_EQ(value, BootloaderPipeline::SettingValue(true));
        texts.push_back("ForceFlash");
    }
    return texts;
}

std::shared_ptr<Device> modelDevice(const std::string& serial)
{
    return makeModelDevice(recordFor(serial));
}

// The three chips that head the list of each TOVEN 3 row and make up the whole list of SALK 2.
const Texts toven3Chips = {"52 ZCHIP toven3_zchip_ief 0 ief", "5B SCHIP toven3_schip_ief 1 ief",
                           "6D Linux Flash toven3_lnx_flash_ief 2 ief"};

// head is taken by value, so the shared lists passed to it stay as they are.
Texts plus(Texts head, const Texts& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// The chips that follow the ZCHIP entries of Q91234 and Z51234. 58, 6C and 6E have the same
// version index, 2, and only 58 is checked by default.
const Texts morvaneShared = {
    "58 USB ZCHIP TeskMorvane_USBz_SW_bin 2 raw",
    "6C USB ZCHIP TeskMorvane_USBz_Z7010_SW_bin 2 raw off",
    "6E USB ZCHIP TeskMorvane_USBz_Z7007s_SW_bin 2 raw off",
    "61 SFP-KM-A0 sfp_km_a_mchip_ief 3 ief",
    "7A SFP-KM-B0 sfp_km_b_mchip_ief 3 ief",
    "7F SFP-KM-D1 sfp_module_km_d_ief 3 ief",
    "7C SFP-KM-C0 sfp_module_km_c_ief 3 ief",
    "84 SFP-KM-E sfp_module_km_e_ief 3 ief",
};

const Texts settleReconnect = {"Wait(3000)", "Reconnect"};

// The usual pipeline of a model that flashes one chip. singleChip("5D", 0, {"Wait(3000)"}) gives
// EnterBootloader, Flash(5D, 0, 11), EnterApplication(5D), Wait(3000). Both options are on, and
// there is no Finalize, so a model that differs in either has to spell out its row.
Texts singleChip(const std::string& chip, int protocol, const Texts& ending)
{
    return plus({"EnterBootloader", "Flash(" + chip + ", " + std::to_string(protocol) + ", 11)",
                 "EnterApplication(" + chip + ")"},
                ending);
}

// One model by serial, with its expected chips and pipeline as texts. An empty pipeline means that
// it isn't compared, not that the model has none.
struct FixedRow {
    const char* serial;
    Texts chips;
    Texts pipeline;
};

// Built at the first call and kept, so the reference stays valid for the whole run. Order matters
// within a row: X91234 lists chip 73 before 76 but flashes and finalizes 76 first.
const std::vector<FixedRow>& fixedRows()
{
    static const std::vector<FixedRow> rows = {
        {"W91234", // Tramel
         {"79 ZCHIP orvix_tramel_zchip_ief 0 ief", "7E Linux Flash orvix_tramel_lnx_flash_ief 1 ief"},
         {"Flash(79, 5, 10)", "Flash(7E, 5, 00)", "Finalize(79, 5)", "Finalize(7E, 5)", "EnterApplication(79)",
          "Reconnect", "ForceFlash"}},
        {"X71234", // TOVEN 3
         plus(toven3Chips, {"6F PALK-01-Z palk_01_8dw_zchip_ief 3 ief"}),
         {"EnterBootloader", "Flash(52, 5, 10)", "Flash(5B, 5, 01)", "Flash(6D, 5, 00)", "Flash(6F, 5, 00)",
          "Finalize(52, 5)", "Finalize(5B, 5)", "Finalize(6D, 5)", "Finalize(6F, 5)", "EnterApplication(52)",
          "Reconnect", "ForceFlash"}},
        {"X91234", // TOVEN 3 FlexRay
         plus(toven3Chips, {"73 PALK-02-Z palk_02_fr_zchip_ief 3 ief", "76 PALK-02-F palk_02_fr_fchip_ief 4 ief"}),
         {"EnterBootloader", "Flash(52, 5, 10)", "Flash(5B, 5, 01)", "Flash(6D, 5, 00)", "Flash(76, 5, 00)",
          "Flash(73, 5, 00)", "Finalize(52, 5)", "Finalize(5B, 5)", "Finalize(6D, 5)", "Finalize(76, 5)",
          "Finalize(73, 5)", "EnterApplication(52)", "Reconnect", "ForceFlash"}},
        {"X51234", // TOVEN 3 T1S/LIN
         plus(toven3Chips, {"81 PALK-04-Z palk_04_t1s_lin_zchip_ief 3 ief"}),
         {"EnterBootloader", "Flash(52, 5, 10)", "Flash(5B, 5, 01)", "Flash(6D, 5, 00)", "Flash(81, 5, 00)",
          "Finalize(52, 5)", "Finalize(5B, 5)", "Finalize(6D, 5)", "Finalize(81, 5)", "EnterApplication(52)",
          "Reconnect", "ForceFlash"}},
        {"J71234", // SALK 2
         toven3Chips,
         {"EnterBootloader", "Flash(52, 5, 10)", "Flash(5B, 5, 01)", "Flash(6D, 5, 00)", "Finalize(52, 5)",
          "Finalize(5B, 5)", "Finalize(6D, 5)", "EnterApplication(52)", "Reconnect", "ForceFlash"}},
        {"J91234", // A2B: no reconnect
         {"5D ZCHIP TeskA2B_SW_bin 0 raw", "74 ZCHIP TeskA2B_REVB_SW_bin 0 raw off"},
         singleChip("5D", 0, {"Wait(3000)"})},
        {"K50300", {"72 ZCHIP TeskKelder_SW_bin 0 raw"}, singleChip("72", 0, settleReconnect)},
        {"K61234", {"7D ZCHIP TeskKelder3_SW_bin 0 raw"}, singleChip("7D", 0, {"Wait(5000)", "Reconnect"})},
        {"K81234", {"5C MCHIP norrel_mchip_ief 0 ief"}, singleChip("5C", 1, {"Reconnect"})},
        {"K91234", // NorrelXL: lists two chips, flashes 0x5C only
         {"64 MCHIP norrel_mchip_ief 0 ief", "5C MCHIP norrel_mchip_ief 0 ief"},
         singleChip("5C", 1, {"Reconnect"})},
        {"Q71234", // Sennet 2: the system monitor after the reconnect
         {"66 ZCHIP TeskSennet2_SW_bin_p1 0 raw +TeskSennet2_SW_bin_p1 +TeskSennet2_SW_bin_p2",
          "7B MCHIP sennet2_sysmon_ief 1 ief"},
         singleChip("66", 0, {"Reconnect", "Flash(7B, 3, 11)"})},
        {"Q51234",
         {"2D ZCHIP TeskSennet_SG2_SW_bin 0 raw", "70 ZCHIP TeskSennet_SG2_FFG_SW_bin 0 raw off"},
         singleChip("2D", 0, {"Reconnect", "Wait(3000)"})},
        {"U81234", {"87 MCHIP teskdunmor_mchip_ief 0 ief"}, singleChip("87", 1, {"Reconnect", "Wait(3000)"})},
        {"Z91234", {"54 MCHIP hadrel_mchip_ief 1 ief"}, singleChip("54", 1, {"Reconnect"})},
        {"U51234",
         {"47 ZCHIP TeskLusk2_SW_bin 0 raw", "68 ZCHIP TeskLusk2_Z7010_SW_bin 0 raw off"},
         singleChip("47", 0, settleReconnect)},
        {"U61234", {"6B MCHIP tesklusk2_zl_mchip_ief 0 ief"}, singleChip("6B", 1, settleReconnect)},
        {"U71234", {"71 MCHIP tesklusk3_mchip_ief 0 ief"}, singleChip("71", 1, settleReconnect)},
        {"K71234", {"82 ZCHIP TeskLuskT1S_SW_bin 1 raw"}, singleChip("82", 0, settleReconnect)},
        {"J51234", // Ulver 2: first option off, no reconnect
         {"33 ZCHIP TeskUlver2_SW_bin 0 raw"},
         {"EnterBootloader", "Flash(33, 0, 01)", "EnterApplication(33)", "Wait(3000)"}},
        {"H91234", {"55 MCHIP brlo4_ind_mchip_ief 0 ief"}, singleChip("55", 1, settleReconnect)},
        {"Y51234", {"3E MCHIP brlo41_mchip_ief 0 ief"}, singleChip("3E", 1, settleReconnect)},
        {"Y81234", {"3F MCHIP brlo42_mchip_ief 0 ief"}, singleChip("3F", 1, settleReconnect)},
        {"Y71234", // Brelo 4-2EL: lists two chips, flashes 0x1E only
         {"43 MCHIP brlo44_mchip_ief 0 ief", "1E MCHIP brlo44_mchip_ief 0 ief"},
         singleChip("1E", 1, settleReconnect)},
        {"Z81234",
         {"1E MCHIP brlo44_mchip_ief 0 ief", "1F SCHIP brlo44_schip_ief 1 ief", "40 Core brlo44_core_ief 2 ief"},
         {"EnterBootloader", "Flash(1E, 1, 11)", "Flash(1F, 1, 11)", "Flash(40, 2, 11)", "EnterApplication(1E)",
          "Wait(3000)", "Reconnect"}},
        {"N61234", // Marlo: neither chip is checked by default
         {"34 MCHIP marlo_mchip_ief 0 ief off", "3A Ext. Flash marlo_ext_flash_ief 0 ief off"},
         {"EnterBootloader", "Flash(3A, 1, 01)", "Flash(34, 1, 01)", "EnterApplication(34)", "Wait(3000)",
          "Reconnect"}},
        {"Q91234",
         plus({"59 ZCHIP TeskMorvane_SW_bin 1 raw", "75 ZCHIP TeskMorvane_FFG_SW_bin 1 raw off"}, morvaneShared),
         {}}, // its pipeline depends on the device
    };
    return rows;
}

TEST(ModelChips, everyFixedModelListsItsChipsAndBuildsItsPipeline)
{
    // Each row gets a new device, so nothing done to one model can affect the next.
    for (const auto& row : fixedRows()) {
        SCOPED_TRACE(row.serial);
        const auto device = modelDevice(row.serial);
        EXPECT_EQ(describeChips(device->getChipInfo()), row.chips);
        // The same list at every call.
        EXPECT_EQ(&device->getChipInfo(), &device->getChipInfo());
        // Skips Q91234, the one row with an empty pipeline; its chips are still compared above.
        if (!row.pipeline.empty()) {
            EXPECT_EQ(describeChips(device->getBootloader()), row.pipeline);
        }
    }
}

TEST(ModelChips, modelsWithoutChipsOfferNoUpdate)
{
    for (const char* serial :
         {"50000", "401234", "301234", "W61234", "W81234", "W51234", "Q81234", "U91234", "N71234", "J61234", "80000"}) {
        SCOPED_TRACE(serial);
        const auto device = modelDevice(serial);
        EXPECT_TRUE(device->getChipInfo().empty());
        // Compares addresses: two separate devices return the same empty list, so it belongs to
        // neither of them. A model that returned an empty list of its own would fail here.
        EXPECT_EQ(&device->getChipInfo(), &modelDevice("80000")->getChipInfo());
        const auto pipeline = device->getBootloader();
        EXPECT_TRUE(pipeline.phases.empty());
        EXPECT_TRUE(pipeline.settings.empty());
    }
}

// A pipeline holds its phases by pointer. Copying it copies the pointers, so a change to a phase
// through one copy would show in the other.
TEST(ModelChips, copiesOfAPipelineShareItsPhasesButEachCallBuildsANewOne)
{
    const auto device = modelDevice("Z81234");
    const auto first = device->getBootloader();
    const auto copy = first;
    EXPECT_EQ(copy.phases.front(), first.phases.front());
    // first still holds its phases at this point, so a newly built phase can't have been given the
    // same address.
    EXPECT_NE(device->getBootloader().phases.front(), first.phases.front());
}

// Both the chip list and the pipeline depend on variant. Only the core chip changes: it is the
// third chip listed, and its phase sits between those of 27 and 2B.
TEST(ModelChips, toven2ChipsAndPipelineFollowItsVariant)
{
    const struct {
        int32_t variant;
        const char* core;
        Texts corePhase;
    } cases[] = {
        {0, "29 Core toven2_core 2 ief", {"Flash(29, 2, 00)"}},
        {1, "69 Core toven2_core_sg4 2 ief", {"Flash(69, 2, 00)"}},
        {2, "29 Core toven2_core 2 ief", {}}, // not yet detected: no core flashed
    };
    const auto device = std::dynamic_pointer_cast<OrvixTOVEN2>(modelDevice("X61234"));
    ASSERT_NE(device, nullptr);
    // The value a device starts with, before the loop sets it. The last case returns to it.
    EXPECT_EQ(device->variant, 2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variant);
        device->variant = c.variant;
        // variant is read at each call, so the same device must give a different list after the
        // assignment above.
        EXPECT_EQ(describeChips(device->getChipInfo()),
                  (Texts{"27 MCHIP toven2_mchip_ief 0 ief", "2B ZCHIP toven2_zchip_ief 1 ief", c.core}));
        // For variant 1 the inner plus adds Flash(69, 2, 00) after Flash(27, 1, 11), and the outer
        // one adds the rest. For variant 2 the core phase is empty, so Flash(2B, 1, 00) follows
        // directly although core 29 is still listed.
        EXPECT_EQ(describeChips(device->getBootloader()),
                  plus(plus({"EnterBootloader", "Flash(27, 1, 11)"}, c.corePhase),
                       {"Flash(2B, 1, 00)", "EnterApplication(27)", "Reconnect"}));
    }
}

// The chip is 83 for every variant tested and only its image changes: variant 1 gives the CAN
// image, 0 and 2 the LIN one. The shared chips follow in each case.
TEST(ModelChips, morvane2ChipsFollowItsVariant)
{
    const auto device = std::dynamic_pointer_cast<TeskMorvane2>(modelDevice("Z51234"));
    ASSERT_NE(device, nullptr);
    const auto lin = plus({"83 ZCHIP TeskMorvane2_T1S_LIN_SW_bin 1 raw"}, morvaneShared);
    const auto can = plus({"83 ZCHIP TeskMorvane2_T1S_CAN_SW_bin 1 raw"}, morvaneShared);
    EXPECT_EQ(describeChips(device->getChipInfo()), lin); // 2: not yet detected
    device->variant = 1;
    EXPECT_EQ(describeChips(device->getChipInfo()), can);
    // Going back from 1 to 0 shows that the list follows the current variant and isn't fixed by an
    // earlier call.
    device->variant = 0;
    EXPECT_EQ(describeChips(device->getChipInfo()), lin);
}

// Each variant in the table gives one chip, 6A, with its own image. The pipeline is the same for
// all of them, and also when the variant is unknown and no chip is listed.
TEST(ModelChips, wbmsListsTheImageOfItsRadioFirmware)
{
    const struct {
        int32_t variant;
        const char* image;
    } cases[] = {
        {0x0202000F, "tesk_bms_mchip_WIL_2_2_ief"},      {0x0101000C, "tesk_bms_mchip_WIL_1_1_ief"},
        {0x02000058, "tesk_bms_mchip_WIL_2_0_ief"},      {0x0200091A, "tesk_bms_mchip_WIL_2_0_9_26_ief"},
        {0x02010047, "tesk_bms_mchip_WIL_2_1_ief"},      {0x0203020B, "tesk_bms_mchip_WIL_2_3_ief"},
        {0x03010009, "tesk_bms_mchip_WIL_3_1_0_9_ief"},  {0x03020000, "tesk_bms_mchip_WIL_3_2_0_ief"},
        {0x0303001B, "tesk_bms_mchip_WIL_3_3_0_27_ief"},
    };
    const auto device = std::dynamic_pointer_cast<TeskwBMS>(modelDevice("J81234"));
    ASSERT_NE(device, nullptr);
    // Built once, outside the loop, because no variant may change it.
    const Texts pipeline = singleChip("6A", 1, settleReconnect);
    // Variant 0 (unknown radio): no chips, yet a pipeline that flashes 0x6A.
    EXPECT_TRUE(device->getChipInfo().empty());
    EXPECT_EQ(describeChips(device->getBootloader()), pipeline);
    for (const auto& c : cases) {
        device->variant = c.variant;
        EXPECT_EQ(describeChips(device->getChipInfo()), Texts{std::string("6A MCHIP ") + c.image + " 0 ief"});
        EXPECT_EQ(describeChips(device->getBootloader()), pipeline);
    }
    // One above 0x02010047, which is in the table: the lookup needs an exact match and doesn't
    // fall back to a near one. The list must be empty again although the last case filled it.
    device->variant = 0x02010048;
    EXPECT_TRUE(device->getChipInfo().empty());
}

} // namespace
} // namespace zarorv
