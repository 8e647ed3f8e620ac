/*
 * Drives sfp_module against a simulated carrier and checks both the answers and the I2C traffic
 * behind them. A test puts a simulated module into a slot, opens it through the fixture, and then
 * compares the results with the recorded transfers, the pin states or the logged errors. The
 * simulator, the carrier and the error list are shared within a test, so the order of putting,
 * opening, clearing transfers and setting faults decides what is seen. Parameterized suites cover
 * identification, the bootloader marker and the pin wiring. The last tests let the bus go away
 * under a living module.
 */
#include "core/sfp/carrier_table.hpp"
#include "core/sfp/ft260_handle.hpp"
#include "core/sfp/sfp_module.hpp"
#include "tests/core/sfp/sfp_carrier_fixture.hpp"

#include <gtest/gtest.h>
#include <thread>

namespace zar::core {
namespace {

using module_bytes = std::vector<std::uint8_t>;
using strings = std::vector<std::string>;

class sfp_module_test : public sfp_carrier_fixture {
protected:
    // A third-party style EEPROM holding a copy of a maker's table with `change` applied.
    template <typename Change>
    void put_table(int slot, Change change)
    {
        // Starting from a table that identifies as a known part means that a test's change is the
        // one reason for a different outcome.
        auto table = devsim::sfp_identification_table(*devsim::find_sfp_model("sfp-km-a"), "SA0001", false);
        change(table);
        sim->put(slot, std::make_shared<devsim::simulated_sfp_module>(table, devsim::sfp_diagnostics_table()));
    }
};

// Copies the text as it is, with neither padding nor a terminator, so a shorter text leaves the
// rest of the old field in place. Nothing checks the range: offset plus length must fit in the
// table.
void put_text(devsim::byte_vector& table, std::size_t offset, const std::string& text)
{
    std::copy(text.begin(), text.end(), table.begin() + static_cast<std::ptrdiff_t>(offset));
}

struct identification_case {
    const char* name;
    // Offset 20 is the vendor name and 40 the part number, each a field of 16 bytes.
    std::size_t offset;
    std::string field; // 16 bytes
    bool valid;
};

class sfp_identification : public sfp_module_test, public ::testing::WithParamInterface<identification_case> {};

TEST_P(sfp_identification, AcceptsOnlyTheMakersKnownParts)
{
    const identification_case& c = GetParam();
    put_table(1, [&](auto& table) { put_text(table, c.offset, c.field); });
    const auto module = open(1);
    EXPECT_EQ(module->valid(), c.valid);
    // A module that is read but not recognized is an ordinary result, so the refused cases log
    // nothing either.
    EXPECT_TRUE(errors().empty());
}

// The match is exact in padding and case. The NUL case builds its string from a count, so the nine
// NULs are part of it and put_text copies all 16 bytes; the name then differs from the
// space-padded one and is refused.
INSTANTIATE_TEST_SUITE_P(Fields, sfp_identification,
                         ::testing::Values(identification_case{"MakerPaddedWithSpaces", 20,
                                                               std::string("Zarvane") + std::string(9, ' '), true},
                                           identification_case{"MakerPaddedWithNuls", 20,
                                                               std::string("Zarvane") + std::string(9, '\0'), false},
                                           identification_case{"OtherVendor", 20, "Other Optics    ", false},
                                           identification_case{"PaddedPartNumber", 40, "SFP-KM-A        ", true},
                                           identification_case{"LowerCasePartNumber", 40, "sfp-km-a        ", false},
                                           identification_case{"UnknownPartNumber", 40, "SFP-KM-Z        ", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(sfp_module_test, AMakersModuleIsIdentifiedWithItsTexts)
{
    put(2, "sfp-km-c", "SC0001");
    const auto module = open(2);
    ASSERT_TRUE(module->valid());
    EXPECT_EQ(module->vendor(), "Zarvane");
    EXPECT_EQ(module->part_number(), "SFP-KM-C");
    EXPECT_EQ(module->serial_number(), "SC0001");
    // The table stores the date as characters with a two-digit year, and the module gives it back
    // with the century and dashes.
    EXPECT_EQ(module->manufacture_date(), "2024-05-17");
    EXPECT_EQ(module->hardware_revision(), "1.0");
    EXPECT_STREQ(module->record()->image_id, "sfp_module_km_c_ief");
    EXPECT_EQ(module->device_record()->model, 30);
    EXPECT_STREQ(module->device_record()->name, "SFP-KM-C0");
}

TEST_F(sfp_module_test, SerialsLoseTrailingSpacesOnly)
{
    // The explicit length of 16 keeps the embedded NUL, where a plain literal would end. Eight
    // trailing spaces go, and the leading space, the tab, the two inner spaces and the NUL stay,
    // which leaves 8 characters.
    put_table(1, [](auto& table) { put_text(table, 68, std::string(" A\tB  \0X        ", 16)); });
    const auto module = open(1);
    EXPECT_EQ(module->serial_number(), std::string(" A\tB  \0X", 8));
}

TEST_F(sfp_module_test, AnEmptySlotIsSilentAndAnUnreadableTableIsReported)
{
    EXPECT_FALSE(open(1)->valid());
    EXPECT_TRUE(errors().empty());
    put(1, "sfp-km-a", "SA0001");
    // The module stays in its slot while its reads fail, which separates a failed read from the
    // empty slot above. The check for no errors before this makes the one message below belong to
    // this open.
    sim->set_faults({.silent_reads = true});
    EXPECT_FALSE(open(1)->valid());
    EXPECT_EQ(errors(), strings{"Could not get SFP MSA table"});
}

TEST_F(sfp_module_test, TheIdentificationReadSendsTheStandardOffsetAndLaterReadsTheLongOne)
{
    put(1, "sfp-km-a", "SA0001");
    // Cleared before the open, so that the slot switch and the identification read are in the
    // list.
    sim->clear_transfers();
    const auto module = open(1);
    ASSERT_TRUE(module->valid());
    std::uint8_t value = 0;
    // Four different bytes make the byte order visible: 0x12345678 goes out as 78 56 34 12,
    // followed by four zero bytes.
    ASSERT_TRUE(module->read_msa_byte(0x12345678, value));
    sfp_module::table table{};
    ASSERT_TRUE(module->read_msa(table));
    // An entry is the address, whether it is a read, the bytes written and the length read. The
    // switch at 0x70 is set and read back once, since the later operations stay on the same slot.
    // The first read of 0x50 sends a one-byte offset, which any module understands; the longer
    // offsets follow after the module is recognized.
    EXPECT_EQ(sim->transfers(), (std::vector<devsim::sfp_i2c_transfer>{
                                    {0x70, false, {1}, 0},
                                    {0x70, true, {}, 1},
                                    {0x50, false, {0}, 0},
                                    {0x50, true, {}, 256},
                                    {0x50, false, {0x78, 0x56, 0x34, 0x12, 0, 0, 0, 0}, 0},
                                    {0x50, true, {}, 1},
                                    {0x50, false, {0, 0, 0, 0}, 0},
                                    {0x50, true, {}, 256},
                                }));
}

// A common byte-addressed EEPROM takes the first written byte as the address and the following
// ones as data. A long offset sent to such a part would therefore change its contents, so the
// stored table is compared before and after the open.
TEST_F(sfp_module_test, AThirdPartyTableIsNeverWritten)
{
    put_table(1, [](auto& table) { put_text(table, 20, "Other Optics    "); });
    const auto before = sim->module(1)->state().identification;
    const auto module = open(1);
    EXPECT_FALSE(module->valid());
    EXPECT_EQ(sim->module(1)->state().identification, before);
}

struct bootloader_case {
    std::uint8_t marker;
    bool in_bootloader;
};

class sfp_bootloader_marker : public sfp_module_test, public ::testing::WithParamInterface<bootloader_case> {};

TEST_P(sfp_bootloader_marker, TellsTheBootloaderByByte126)
{
    put(1, "sfp-km-a", "SA0001");
    const auto module = open(1);
    ASSERT_TRUE(module->valid());
    // Set after the open, so the answer has to come from a new read and not from the table read
    // while opening.
    sim->module(1)->set_identification_byte(126, GetParam().marker);
    // Starts as the opposite of the expected answer, so a call that succeeds without storing a
    // result fails the test.
    bool in_bootloader = !GetParam().in_bootloader;
    ASSERT_TRUE(module->is_in_bootloader(in_bootloader));
    EXPECT_EQ(in_bootloader, GetParam().in_bootloader);
}

INSTANTIATE_TEST_SUITE_P(Markers, sfp_bootloader_marker,
                         ::testing::Values(bootloader_case{0xAA, true}, bootloader_case{0x03, true},
                                           bootloader_case{0x00, false}, bootloader_case{0x01, false}));

TEST_F(sfp_module_test, EachOperationSwitchesToItsSlotOnlyOnAChange)
{
    put(1, "sfp-km-a", "SA0001");
    put(2, "sfp-km-b", "SB0001");
    const auto first = open(1);
    // Opening the second module leaves the switch on slot 2, which is why holding it below sends
    // nothing.
    const auto second = open(2);
    sim->clear_transfers();
    {
        const auto held = second->hold();
        ASSERT_TRUE(held);
    }
    EXPECT_TRUE(sim->transfers().empty());
    std::uint8_t id = 0;
    // The part number starts at 40 and its character at index 7 is the last letter of SFP-KM-A or
    // SFP-KM-B, so the byte shows which slot really answered.
    ASSERT_TRUE(first->read_msa_byte(40 + 7, id));
    EXPECT_EQ(id, 'A');
    ASSERT_TRUE(second->read_msa_byte(40 + 7, id));
    EXPECT_EQ(id, 'B');
    // Each switch is read back.
    const std::vector<devsim::sfp_i2c_transfer> switches{
        {0x70, false, {1}, 0}, {0x70, true, {}, 1}, {0x70, false, {2}, 0}, {0x70, true, {}, 1}};
    auto seen = sim->transfers();
    // Table reads at 0x50 are dropped from this copy, leaving the switch traffic to compare.
    std::erase_if(seen, [](const auto& transfer) { return transfer.address != 0x70; });
    EXPECT_EQ(seen, switches);
}

TEST_F(sfp_module_test, ASwitchThatFailsIsTold)
{
    put(1, "sfp-km-a", "SA0001");
    put(2, "sfp-km-b", "SB0001");
    const auto first = open(1);
    // This open moves the switch to slot 2. Without it, holding the first module would need no
    // switch and the unplugged bus would go unnoticed.
    const auto second = open(2);
    served.unplug();
    EXPECT_FALSE(first->hold());
    EXPECT_EQ(errors(), strings{"Could not update Kappo-SFP slot"});
    // Where the switch was left is not known: the next operation switches again.
    EXPECT_EQ(carrier->current_slot, 0);
}

TEST_F(sfp_module_test, ASwappedModuleFailsVerification)
{
    put(1, "sfp-km-a", "SA0001");
    const auto module = open(1);
    ASSERT_TRUE(module->verify_msa());
    // Same maker and part with another serial, so verification has to compare more than what
    // identification looks at.
    put(1, "sfp-km-a", "SA0002");
    EXPECT_FALSE(module->verify_msa());
    EXPECT_TRUE(errors().empty());
    sim->set_faults({.silent_reads = true});
    EXPECT_FALSE(module->verify_msa());
    EXPECT_EQ(errors(), strings{"Failed to read SFP MSA table during verification"});
}

// Once verification fails, each operation first repeats the one-byte-offset read of the whole
// table and goes on only if the module is the expected one again. This keeps long offsets, which
// an ordinary EEPROM would take as writes, away from a foreign module.
TEST_F(sfp_module_test, AfterAFailedVerificationNoLongOffsetGoesOutUntilTheModuleIsSeenAgain)
{
    put(1, "sfp-km-a", "SA0001");
    const auto module = open(1);
    // Kept so that the same module can return to the slot later with an unchanged table.
    const auto maker = sim->module(1);
    put_table(1, [](auto& table) { put_text(table, 20, "Other Optics    "); });
    const auto other = sim->module(1)->state().identification;
    sim->clear_transfers();
    EXPECT_FALSE(module->verify_msa());
    // Starts true, so the false expected at the end shows that the final call stored its answer.
    bool in_bootloader = true;
    EXPECT_FALSE(module->is_in_bootloader(in_bootloader));
    sfp_module::table table{};
    EXPECT_FALSE(module->read_dmi(table));
    EXPECT_EQ(sim->module(1)->state().identification, other);
    sim->put(1, maker);
    ASSERT_TRUE(module->is_in_bootloader(in_bootloader));
    EXPECT_FALSE(in_bootloader);
    const devsim::sfp_i2c_transfer standard{0x50, false, {0}, 0};
    const devsim::sfp_i2c_transfer whole{0x50, true, {}, 256};
    // Four whole-table reads: one for the verification, one each for the two refused operations,
    // and one that recognizes the returned module. Only then does the offset 126 go out in its
    // long form. No switch appears, as slot 1 is still selected.
    EXPECT_EQ(sim->transfers(), (std::vector<devsim::sfp_i2c_transfer>{standard,
                                                                       whole,
                                                                       standard,
                                                                       whole,
                                                                       standard,
                                                                       whole,
                                                                       standard,
                                                                       whole,
                                                                       {0x50, false, {126, 0, 0, 0, 0, 0, 0, 0}, 0},
                                                                       {0x50, true, {}, 1}}));
}

// One wire between a slot and the bridge or the expander. The ids are 0 for TxFault, 1 for
// TxDisable, 2 and 3 for the rate selects and 4 for RxLos. The pin and bit numbers are compared
// after a write; for a read the bridge pin just records the wiring.
struct pin_case {
    const char* name;
    std::uint8_t slot;
    std::uint8_t id;
    bool write;
    int bridge_pin;    // -1 none
    int expander_bit;  // -1 none
    const char* error; // null when it works
};

class sfp_pin_table : public sfp_module_test, public ::testing::WithParamInterface<pin_case> {};

bool bridge_level(const devsim::hid_report& gpio, int pin)
{
    // Pins 0 to 5 are bits of byte 1 and the higher ones are bits of byte 3 counted from 6, so pin
    // 11 is bit 5 of byte 3. A pin of -1 must not get here, as it would be a negative shift.
    return pin < 6 ? (gpio[1] >> pin & 1) != 0 : (gpio[3] >> (pin - 6) & 1) != 0;
}

TEST_P(sfp_pin_table, ReachesTheWiredPinOrFails)
{
    const pin_case& c = GetParam();
    put(c.slot, "sfp-km-c", "SC0001");
    const auto module = open(c.slot);
    ASSERT_TRUE(module->valid());
    bool ok = false;
    if (c.write) {
        ok = module->write_io(c.id, true);
    } else {
        sim->set_signal(c.slot,
                        c.id == 0 ? devsim::simulated_carrier::slot_signal::tx_fault
                                  : devsim::simulated_carrier::slot_signal::rx_los,
                        true);
        // The signal was raised before, so a working read turns this true, while a refused one has
        // to leave it false.
        bool level = false;
        ok = module->read_io(c.id, level);
        EXPECT_EQ(level, c.error == nullptr);
    }
    EXPECT_EQ(ok, c.error == nullptr);
    EXPECT_EQ(errors(), c.error == nullptr ? strings{} : strings{c.error});
    if (c.write && c.bridge_pin >= 0) {
        EXPECT_TRUE(bridge_level(sim->gpio_report(), c.bridge_pin));
    }
    if (c.expander_bit >= 0) {
        EXPECT_EQ(sim->expander_register(0x09) >> c.expander_bit & 1, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Wiring, sfp_pin_table,
                         ::testing::Values(pin_case{"Slot1TxFault", 1, 0, false, 10, -1, nullptr},
                                           pin_case{"Slot2TxFault", 2, 0, false, 4, -1, nullptr},
                                           pin_case{"Slot1RxLos", 1, 4, false, 8, -1, nullptr},
                                           pin_case{"Slot2RxLos", 2, 4, false, 5, -1, nullptr},
                                           pin_case{"Slot1TxDisable", 1, 1, true, -1, 0, nullptr},
                                           pin_case{"Slot2TxDisable", 2, 1, true, -1, 1, nullptr},
                                           pin_case{"Slot1RateSel0", 1, 2, true, 6, -1, nullptr},
                                           pin_case{"Slot2RateSel0", 2, 2, true, 3, -1, nullptr},
                                           pin_case{"Slot1RateSel1", 1, 3, true, 7, -1, nullptr},
                                           pin_case{"Slot2RateSel1", 2, 3, true, 11, -1, nullptr},
                                           pin_case{"ReadingAnOutput", 1, 1, false, -1, -1, "Could not read SFP IO"},
                                           pin_case{"WritingAnInput", 1, 0, true, -1, -1, "Could not write SFP IO"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(sfp_module_test, PinOperationsDoNothingOnABusThatIsNoCarrier)
{
    put(1, "sfp-km-a", "SA0001");
    // The module below works on a plain handle, so slot 1 is selected through the carrier
    // beforehand.
    ASSERT_TRUE(carrier->select_slot(1));
    const auto bus = std::make_shared<ft260_handle>(record(), std::chrono::milliseconds(50));
    sfp_module module(bus, &events, 1);
    ASSERT_TRUE(module.valid());
    const auto gpio = sim->gpio_report();
    bool level = true;
    // Reading id 1 and writing id 0 are errors on a carrier. Here they report success, and the
    // level and the GPIO report stay as they were.
    EXPECT_TRUE(module.read_io(1, level));
    EXPECT_TRUE(level);
    EXPECT_TRUE(module.write_io(0, true));
    EXPECT_TRUE(module.set_default_io());
    EXPECT_EQ(sim->gpio_report(), gpio);
    EXPECT_TRUE(errors().empty());
}

TEST_F(sfp_module_test, DefaultPinsDriveTheSlotLow)
{
    put(2, "sfp-km-c", "SC0001");
    const auto module = open(2);
    ASSERT_TRUE(module->write_io(1, true));
    ASSERT_TRUE(module->write_io(3, true));
    ASSERT_TRUE(module->set_default_io());
    // Bit 1 is TxDisable of slot 2, and bridge pins 11 and 3 are its two rate selects.
    EXPECT_EQ(sim->expander_register(0x09) & 0x02, 0);
    EXPECT_FALSE(bridge_level(sim->gpio_report(), 11));
    EXPECT_FALSE(bridge_level(sim->gpio_report(), 3));
}

TEST_F(sfp_module_test, AModuleOutlivingItsBusFailsQuietlyButItsPinsSaySo)
{
    put(1, "sfp-km-a", "SA0001");
    const auto module = open(1);
    carrier.reset();
    EXPECT_FALSE(module->is_open());
    EXPECT_FALSE(module->hold());
    bool present = false;
    EXPECT_FALSE(module->is_present(present));
    // The list is compared once at the end, so its single entry also shows that is_open and hold
    // logged nothing.
    EXPECT_EQ(errors(), strings{"Could not determine if SFP connected"});
}

TEST_F(sfp_module_test, AModuleFindsItsCarrierAgainWhileTwoThreadsUseIt)
{
    put(1, "sfp-km-a", "SA0001");
    carrier.reset();
    auto first = refresh_carriers();
    ASSERT_EQ(first.size(), 1u);
    // The last argument gives the module something to find its carrier by after the handle passed
    // here is gone.
    sfp_module module(first[0].second, &events, 1, "KS0001");
    ASSERT_TRUE(module.valid());
    // These references go before the release, so the old handle can really close and the module
    // has to look for the new one.
    first.clear();
    release_carriers();
    ASSERT_EQ(refresh_carriers().size(), 1u);
    // An operation on a worker and the window's look at the module both find the new handle.
    std::thread worker([&module] {
        for (int i = 0; i < 20; ++i)
            EXPECT_TRUE(module.hold());
    });
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(module.is_open());
    // Joined before the module is destroyed, as the worker uses it by reference. The loops use
    // EXPECT because an ASSERT could return early with the thread still joinable, which ends the
    // program.
    worker.join();
    release_carriers();
}

} // namespace
} // namespace zar::core
