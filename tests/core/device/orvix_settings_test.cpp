/*
 * Tests the settings component, which keeps a decoded copy of a device's settings block and writes
 * edits back. A serializer turns the block's raw bytes into a tree of values and back; refresh,
 * apply and apply_defaults also bring the cached tree up to date, while read, set, fetch, store
 * and store_defaults leave it alone until adopt is called. Nodes of the cache keep their addresses
 * through updates, so references into it stay usable. The simulator's command record shows what
 * was really written, saved or reset.
 */
#include "core/device/orvix/orvix_settings.hpp"
#include "core/settings/serializer_factory.hpp"
#include "devsim/models/model_profiles.hpp"
#include "tests/core/device/library_device_test.hpp"
#include "tests/support/device/model_sim.hpp"
#include "tests/support/device/test_device.hpp"
#include "zarorv/device/device_settings.hpp"
#include "zarorv/models/orvix/orvix_toven2.hpp"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>

namespace zar::core {
namespace {

// Commands that the tests count at the simulator, to tell a refusal before sending from a failure
// after it.
constexpr std::uint8_t write_command = 0xA4;
constexpr std::uint8_t save_command = 0xA6;
constexpr std::uint8_t defaults_command = 0xA8;

devsim::device_profile toven2_profile()
{
    return devsim::model_profile("toven2", "X60001");
}

class OrvixSettings : public device_tests::library_device_test {
protected:
    // A device over `library` with the settings component of the TOVEN 2 layout, or with none.
    void build(const std::shared_ptr<zarorv::Device>& library, bool with_serializer = true)
    {
        d = wrap(library);
        auto component = std::make_unique<orvix_settings>(
            library, with_serializer ? create_settings_serializer(settings_codes::toven2, &events) : nullptr);
        // Taken before the move: the device owns the component from then on, so this pointer is
        // valid only as long as d.
        component_ = component.get();
        d->add_component(std::move(component));
    }

    void open_simulated(devsim::device_profile profile = toven2_profile())
    {
        simulator = test_support::test_device::make(std::move(profile));
        build(simulator);
        // Opening already fills the library's working copy of the block, but not the component's
        // cache.
        ASSERT_TRUE(d->open(ignore_status, 0));
    }

    settings& component() { return *component_; }

    // A reference into the cache itself, so assigning to it is an edit that apply will send. It
    // needs a cache that is not null, so it cannot be used without a serializer.
    value& cached(const char* record, const char* field) { return component().get()->at(record).at(field); }

    std::size_t sent(std::uint8_t command) const
    {
        const auto commands = test_support::simulatorOf(*simulator).commands();
        return std::count_if(commands.begin(), commands.end(),
                             [command](const auto& c) { return c.command == command; });
    }

    // The TOVEN 2 serializer's reading of raw bytes.
    value decoded(const std::vector<std::uint8_t>& block)
    {
        // Uses a serializer of its own, so the expected value does not depend on the cache of the
        // component under test.
        return create_settings_serializer(settings_codes::toven2, &events)->get(block.data(), block.size());
    }

    // Held as the base type, as the tests put either a test_device or a simulated model in it.
    std::shared_ptr<zarorv::Device> simulator;
    std::unique_ptr<device> d;
    settings* component_ = nullptr;
};

TEST_F(OrvixSettings, AFreshReadShowsWhatTheSerializerReadsFromTheDevicesBytes)
{
    open_simulated();
    ASSERT_TRUE(component().refresh());
    ASSERT_TRUE(component().available());
    ASSERT_NE(component().get(), nullptr);
    EXPECT_EQ(*component().get(), decoded(toven2_profile().default_settings));
    EXPECT_EQ(component().size(), 936u);
    // data() points into the library's working block and is no copy of it.
    EXPECT_EQ(component().data(), simulator->settings->workingBlock.data());
}

TEST_F(OrvixSettings, AnEditIsWrittenAndReadBack)
{
    open_simulated();
    ASSERT_TRUE(component().refresh());
    ASSERT_EQ(cached("dwcan_1", "baud_rate"), value("500000"));
    // Two records are edited, so one write has to carry both changes.
    cached("dwcan_1", "baud_rate") = "250000";
    cached("lin_1", "baud_rate") = "9600";

    ASSERT_TRUE(component().apply(false));
    EXPECT_EQ(sent(save_command), 1u);
    const value fresh = component().read();
    EXPECT_EQ(fresh.at("dwcan_1").at("baud_rate"), value("250000"));
    EXPECT_EQ(fresh.at("lin_1").at("baud_rate"), value("9600"));
    // The block holds a code, not the rate: the label 250000 is stored as 7.
    EXPECT_EQ(simulator->settings->deviceBlock[4], 7); // the bit-rate byte of DW CAN 01
    // apply has already updated the cache, so it equals a separate read from the device.
    EXPECT_EQ(*component().get(), fresh);
}

TEST_F(OrvixSettings, AfterAWriteTheCacheShowsTheValueAsTheDeviceHoldsIt)
{
    open_simulated();
    ASSERT_TRUE(component().refresh());
    value& rate = cached("dwcan_1", "baud_rate");
    // Stored as a number, while the serializer reads rates as text. After the write the cache
    // holds the text 250000, in the same node.
    rate = std::uint64_t{250000};

    ASSERT_TRUE(component().apply(false));
    EXPECT_EQ(&cached("dwcan_1", "baud_rate"), &rate);
    EXPECT_EQ(rate, value("250000"));
}

TEST_F(OrvixSettings, ARefreshKeepsTheNodesOfTheCacheAndUpdatesTheirValues)
{
    open_simulated();
    ASSERT_TRUE(component().refresh());
    const value* const node = &cached("dwcan_1", "baud_rate");
    ASSERT_EQ(*node, value("500000"));
    // A key that no decode contains. It would vanish if refresh replaced the tree instead of
    // merging into it.
    component().get()->get_object()["kept"] = 7;

    // Another writer changes the device behind the cache.
    value changed = component().read();
    changed.at("dwcan_1").at("baud_rate") = "250000";
    ASSERT_TRUE(component().set(changed, false));
    // read and set work on the caller's value only, so the cache still shows the old rate although
    // the device has the new one.
    EXPECT_EQ(*node, value("500000"));

    ASSERT_TRUE(component().refresh());
    EXPECT_EQ(&cached("dwcan_1", "baud_rate"), node);
    EXPECT_EQ(*node, value("250000"));
    // The decode lacks the key: it keeps its value.
    EXPECT_EQ(component().get()->at("kept"), value(7));
}

TEST_F(OrvixSettings, TransfersThatHandBackTheirDecodeLeaveTheCacheUntilItIsAdopted)
{
    open_simulated();
    ASSERT_TRUE(component().refresh());
    value& rate = cached("dwcan_1", "baud_rate");
    value changed = component().read();
    changed.at("dwcan_1").at("baud_rate") = "250000";
    ASSERT_TRUE(component().set(changed, false));

    auto fetched = component().fetch();
    ASSERT_TRUE(fetched);
    // fetch has read 250000 from the device, but the cache shows it only after adopt.
    EXPECT_EQ(rate, value("500000"));
    component().adopt(*fetched);
    EXPECT_EQ(&cached("dwcan_1", "baud_rate"), &rate);
    EXPECT_EQ(rate, value("250000"));

    // A number again, so that the check at the end can tell the edit from a decoded text.
    rate = std::uint64_t{125000};
    const auto stored = component().store(false);
    ASSERT_TRUE(stored);
    // store writes the cached edit and returns what the device then holds, here as the text
    // 125000.
    EXPECT_EQ(stored->at("dwcan_1").at("baud_rate"), value("125000"));
    const auto defaults = component().store_defaults(false);
    ASSERT_TRUE(defaults);
    EXPECT_EQ(*defaults, decoded(toven2_profile().default_settings));
    // Still the number from the edit: neither store nor store_defaults touched the cache, although
    // the device is back at its defaults.
    EXPECT_EQ(rate, value(std::uint64_t{125000}));
}

TEST_F(OrvixSettings, AnImportedKeyTheCacheLacksNeverReachesTheDevice)
{
    open_simulated();
    ASSERT_TRUE(component().refresh());
    // One key is unknown to the cache and one is known. The merge has to drop the first and still
    // take the second.
    value imported(value::object_type{{"no_such_field", value(1)}, {"net_enables_1", value(std::uint64_t{3})}});
    component().get()->merge(imported);
    EXPECT_FALSE(component().get()->contains("no_such_field"));

    ASSERT_TRUE(component().apply(false));
    EXPECT_EQ(component().read().at("net_enables_1"), value(std::uint64_t{3}));
    EXPECT_FALSE(component().get()->contains("no_such_field"));
}

TEST_F(OrvixSettings, ARefusedLabelSendsNothingAndKeepsTheEdit)
{
    open_simulated();
    ASSERT_TRUE(component().refresh());
    // Not a rate the serializer knows, so turning the tree into bytes fails before anything is
    // sent.
    cached("dwcan_1", "baud_rate") = "123";

    EXPECT_FALSE(component().apply(false));
    EXPECT_EQ(sent(write_command), 0u);
    // The refused text stays in the cache, where it can be corrected, while the device keeps
    // 500000.
    EXPECT_EQ(cached("dwcan_1", "baud_rate"), value("123"));
    EXPECT_EQ(component().read().at("dwcan_1").at("baud_rate"), value("500000"));
}

TEST_F(OrvixSettings, DefaultsBringBackTheDevicesDefaults)
{
    open_simulated();
    ASSERT_TRUE(component().refresh());
    const value* const node = &cached("dwcan_1", "baud_rate");
    cached("dwcan_1", "baud_rate") = "250000";
    // The edit is really written first, so the defaults have something to undo.
    ASSERT_TRUE(component().apply(false));

    ASSERT_TRUE(component().apply_defaults(false));
    EXPECT_EQ(sent(defaults_command), 1u);
    EXPECT_EQ(*component().get(), decoded(toven2_profile().default_settings));
    // The same node as before: the defaults are merged into the cache like any other read.
    EXPECT_EQ(&cached("dwcan_1", "baud_rate"), node);
}

TEST_F(OrvixSettings, DefaultsThatCannotBeReadBackWriteNothingAndLeaveTheCache)
{
    auto profile = toven2_profile();
    profile.settings_response = 1; // every read of the settings fails
    simulator = test_support::test_device::make(profile);
    build(simulator);
    ASSERT_TRUE(d->open(ignore_status, 0));
    // The failing reads leave opening without a block, so the working copy is filled by hand to
    // give get() something to decode.
    simulator->settings->workingBlock = profile.settings;
    ASSERT_NE(component().get(), nullptr);
    cached("dwcan_1", "baud_rate") = "250000";
    const value before = *component().get();

    EXPECT_FALSE(component().apply_defaults(false));
    // The reset goes out once, and it is the reading back that fails. After that nothing may be
    // written or saved, and the edited cache stays as it was.
    EXPECT_EQ(sent(defaults_command), 1u);
    EXPECT_EQ(sent(write_command), 0u);
    EXPECT_EQ(sent(save_command), 0u);
    EXPECT_EQ(*component().get(), before);
}

TEST_F(OrvixSettings, ReadingASilentDeviceGivesFalseNotNothing)
{
    open_simulated();
    // Set after opening, so the device is open and only the later reads go unanswered.
    test_support::simulatorOf(*simulator).set_faults({.silent = true});
    const value result = component().read();
    // A failed read gives the value false, which differs from the value without content that a
    // missing serializer gives.
    EXPECT_TRUE(result.is_bool());
    EXPECT_FALSE(result.get_bool());
    EXPECT_FALSE(component().refresh());
}

// The library keeps its reason as the thread's last error, which the application never shows: the
// component logs it, so the user learns why. (A write the device leaves unsaved is followed end to
// end, where its wait for the answer belongs.)
TEST_F(OrvixSettings, AReadTheDeviceLeavesUnansweredLogsTheLibrarysReason)
{
    open_simulated();
    test_support::simulatorOf(*simulator).set_faults({.silent = true});
    EXPECT_FALSE(component().refresh());
    const auto lines = log.all();
    // Exactly one line: the reason must be logged, and not twice for one failed refresh.
    EXPECT_EQ(
        std::count(lines.begin(), lines.end(),
                   std::pair<std::string, event_level>(
                       "Reading the settings failed: The device settings could not be read.", event_level::error)),
        1);
}

TEST_F(OrvixSettings, WithoutASerializerReadGivesNothingAndTheBlockIsWrittenAsItIs)
{
    simulator = test_support::test_device::make(toven2_profile());
    build(simulator, false);
    ASSERT_TRUE(d->open(ignore_status, 0));
    // No value at all, since the block is read but nothing can decode it.
    EXPECT_FALSE(component().read().has_value());
    // Succeeds all the same, because refreshing the raw block needs no serializer; only the tree
    // from get() is missing.
    EXPECT_TRUE(component().refresh());
    EXPECT_EQ(component().get(), nullptr);
    EXPECT_TRUE(component().apply(false));
    EXPECT_GT(sent(write_command), 0u);
    // A tree cannot be turned into bytes without a serializer, so set is refused where apply can
    // still send the block.
    EXPECT_FALSE(component().set(value(value::object_type{}), false));
}

TEST_F(OrvixSettings, SettingsTheModelLacksAreNeverAvailable)
{
    open_simulated();
    // Set after a normal opening, so the flag alone makes refresh fail.
    simulator->settings->unavailable = true;
    EXPECT_FALSE(component().refresh());
    EXPECT_FALSE(component().available());
}

TEST_F(OrvixSettings, BeforeAnyReadGetDecodesTheWorkingCopy)
{
    open_simulated();
    // Opening read the block into the working copy; the cache is still empty.
    ASSERT_NE(component().get(), nullptr);
    EXPECT_EQ(cached("dwcan_1", "baud_rate"), value("500000"));
}

TEST_F(OrvixSettings, AnEmptyWorkingCopyDecodesToAnEmptyObject)
{
    simulator = test_support::test_device::make(toven2_profile());
    // The device is not opened, so there is no working copy: data() is null and its size is 0.
    build(simulator);
    EXPECT_EQ(component().data(), nullptr);
    EXPECT_EQ(component().size(), 0u);
    EXPECT_FALSE(component().available());
    // Not null, unlike the case without a serializer: callers get an object with no keys.
    ASSERT_NE(component().get(), nullptr);
    EXPECT_TRUE(component().get()->is_object());
    EXPECT_TRUE(component().get()->get_object().empty());
}

TEST_F(OrvixSettings, ReadOnlySettingsAreNotWrittenAndSaySo)
{
    simulator = test_support::simulatedModel<zarorv::OrvixTOVEN2>(
        "X60001", [](devsim::device_profile& p) { p = devsim::model_profile("toven2", "X60001"); }, true);
    build(simulator);
    ASSERT_TRUE(d->open(ignore_status, 0));
    // Checks the set-up itself, as the refusals below would otherwise have some other cause.
    ASSERT_TRUE(simulator->settings->readOnly);
    // Read-only settings can still be read; only writing and resetting them are refused.
    ASSERT_TRUE(component().refresh());
    cached("dwcan_1", "baud_rate") = "250000";

    EXPECT_FALSE(component().apply(false));
    EXPECT_FALSE(component().apply_defaults(false));
    EXPECT_EQ(sent(write_command), 0u);
    EXPECT_EQ(sent(defaults_command), 0u);
    const auto lines = log.all();
    // One line for apply and one for apply_defaults, hence 2.
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         std::pair<std::string, event_level>("The settings of Orvix TOVEN 2 X60001 are read-only",
                                                             event_level::error)),
              2);
    // Read from the device again, because the cache still holds the refused edit.
    EXPECT_EQ(component().read().at("dwcan_1").at("baud_rate"), value("500000"));
}

} // namespace
} // namespace zar::core
