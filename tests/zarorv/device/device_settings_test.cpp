/*
 * Exercises reading, writing and restoring a device's settings block against a simulated device,
 * judging each operation by the commands that reached the driver, the events raised and the two
 * blocks held afterwards. A test edits `workingBlock`, calls apply() or applyDefaults(), and
 * compares `deviceBlock` with what the device should now hold. The heartbeat runs on the same
 * link, so most checks note the command count first and then sort the beats out of what was sent
 * since. Faults and refusals are set in the device profile or on the driver before the operation
 * starts.
 */
#include "devsim/sim/status_replies.hpp"
#include "devsim/wire/device_packet.hpp"
#include "tests/support/device/device_events.hpp"
#include "tests/support/device/test_device.hpp"
#include "tests/support/eventually.hpp"
#include "tests/support/link/sample_profile.hpp"
#include "zarorv/device/device_settings.hpp"
#include "zarorv/events/event_manager.hpp"

#include <algorithm>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

namespace zarorv {
namespace {

using namespace std::chrono_literals;
using zar::devsim::byte_vector;
using zar::devsim::command_answer;
using zar::devsim::device_profile;
using zar::test_support::device_events;
using zar::test_support::eventually;
using zar::test_support::test_device;
using Type = APIEvent::Type;
using Bytes = std::vector<uint8_t>;

// Command bytes as the driver records them: A4 writes the block, A6 saves it, A8 restores the
// defaults, C7 reads the settings and BC is a heartbeat.
constexpr uint8_t A4 = 0xA4, A6 = 0xA6, A8 = 0xA8, BC = 0xBC, C7 = 0xC7;

// Has to match the settings in the sample profile, because tests that leave the profile alone
// expect to read exactly these bytes.
const Bytes deviceSettings{0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80};
const Bytes defaultSettings{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08};
// Differs from `deviceSettings` in the third and fourth bytes only and keeps the even length that
// a write needs.
const Bytes editedSettings{0x10, 0x20, 0x33, 0x44, 0x50, 0x60, 0x70, 0x80};

// The checksum has a value only for blocks of even length. An empty block is valid and gives 0,
// while one or three bytes give no value at all, which is what makes apply() refuse an odd block.
TEST(BlockChecksum, OfKnownBlocks)
{
    EXPECT_EQ(IDeviceSettings::blockChecksum({}), 0);
    EXPECT_EQ(IDeviceSettings::blockChecksum({0x01, 0x00}), 0x09D3);
    EXPECT_EQ(IDeviceSettings::blockChecksum({0x01}), std::nullopt);
    EXPECT_EQ(IDeviceSettings::blockChecksum({0x01, 0x00, 0x02}), std::nullopt);
}

// An open device whose heartbeat, once started, beats every few milliseconds, so that a beat during
// an exchange would show among the commands.
class DeviceSettings : public ::testing::Test {
protected:
    void SetUp() override { EventManager::GetInstance().beginThreadErrorDowngrade(); }
    void TearDown() override
    {
        // The events object was built on the device, so it goes first, while the device still
        // exists.
        events.reset();
        device.reset();
        EventManager::GetInstance().endThreadErrorDowngrade();
    }

    void openDevice(const std::function<void(device_profile&)>& adjust = {})
    {
        auto profile = zar::test_support::sample_profile();
        profile.default_settings = defaultSettings;
        // Runs after the defaults are filled in, so a test can override any field of the profile,
        // including those set here.
        if (adjust)
            adjust(profile);
        device = test_device::make(std::move(profile), {.pause = 5ms, .silenceLimit = 5s});
        events = std::make_unique<device_events>(*device);
        ASSERT_TRUE(device->com->open());
    }

    void openAndBeat(const std::function<void(device_profile&)>& adjust = {})
    {
        openDevice(adjust);
        device->startHeartbeat();
    }

    // Read once before the heartbeat starts, so that the first read never waits behind beats.
    void openReadAndBeat(const std::function<void(device_profile&)>& adjust = {})
    {
        openDevice(adjust);
        ASSERT_TRUE(settings().refresh());
        device->startHeartbeat();
    }

    IDeviceSettings& settings() { return *device->settings; }

    size_t commandCount() const { return device->driver().commands().size(); }

    // The command bytes sent since the `from`-th command.
    Bytes sentSince(size_t from) const
    {
        // Work on one copy, since the heartbeat may add commands while the loop runs.
        const auto commands = device->driver().commands();
        Bytes out;
        for (size_t i = from; i < commands.size(); ++i)
            out.push_back(commands[i].command);
        return out;
    }

    static Bytes withoutBeats(Bytes commands)
    {
        std::erase(commands, BC);
        return commands;
    }

    // Asserts the exchanges an operation made with the heartbeat stopped, without a beat among
    // them, then the settings read that ends it, around which beats come again.
    void expectExchanges(size_t from, const Bytes& quiet) const
    {
        auto sent = sentSince(from);
        // A beat may still slip in between the caller's count and the moment the heartbeat stops,
        // so leading beats are dropped. With `quiet` as A4 C7 A4 A6, the commands BC A4 C7 A4 A6
        // BC C7 pass: the first BC goes, the next four match, and the rest without beats is the
        // single C7. A beat between A4 and A6 would break the match.
        sent.erase(sent.begin(), std::find_if(sent.begin(), sent.end(), [](uint8_t c) { return c != BC; }));
        // Must stop here when too few commands were sent, or `split` would lie past the end.
        ASSERT_GE(sent.size(), quiet.size());
        const auto split = sent.begin() + static_cast<std::ptrdiff_t>(quiet.size());
        EXPECT_EQ(Bytes(sent.begin(), split), quiet);
        EXPECT_EQ(withoutBeats(Bytes(split, sent.end())), Bytes{C7});
    }

    // The heartbeat runs again: new beats reach the device.
    bool beatsAgain() const
    {
        // Only commands after this count are searched, so beats sent earlier can't satisfy the
        // check. The driver's list must not shrink meanwhile, as the count is used as an offset
        // into it.
        const auto from = commandCount();
        return eventually([&] {
            const auto sent = device->driver().commands();
            return std::any_of(sent.begin() + static_cast<std::ptrdiff_t>(from), sent.end(),
                               [](const auto& c) { return c.command == BC; });
        });
    }

    // The device's answer to the next settings read is `data` as the settings reply.
    std::jthread answerNextRead(const Bytes& data)
    {
        // Silences the device's own replies so that the one sent below is the only answer. The
        // silence outlasts that answer, until the faults are set again.
        device->driver().set_faults({.silent = true});
        const auto reads = [this] {
            const auto sent = device->driver().commands();
            return std::count_if(sent.begin(), sent.end(), [](const auto& c) { return c.command == C7; });
        };
        // The length of `data` goes ahead of the data itself, so a test can send a reply of any
        // size, even one too short to hold the settings header.
        byte_vector payload(8, 0);
        zar::devsim::put_u16(payload, static_cast<uint16_t>(data.size()));
        payload.insert(payload.end(), data.begin(), data.end());
        // `before` is counted on the calling thread, before the new one starts, so a read sent
        // right after this returns is still noticed. The caller must hold on to the returned
        // thread: destroying it requests a stop and joins, and a stop before the read means that
        // no answer is sent.
        return std::jthread([this, reads, before = reads(), payload](const std::stop_token& stop) {
            // The wait also ends successfully on a stop request, so the stop is checked once more
            // to tell it from a read.
            if (!eventually([&] { return stop.stop_requested() || reads() != before; }) || stop.stop_requested())
                return;
            device->driver().device_sends(zar::devsim::device_packet(zar::devsim::read_settings_network, payload));
        });
    }

    std::shared_ptr<test_device> device;
    std::unique_ptr<device_events> events;
};

TEST_F(DeviceSettings, RefreshFillsBothBlocks)
{
    openDevice();
    ASSERT_TRUE(settings().refresh());
    EXPECT_TRUE(settings().loaded);
    EXPECT_EQ(settings().workingBlock, deviceSettings);
    EXPECT_EQ(settings().deviceBlock, deviceSettings);
}

TEST_F(DeviceSettings, AReplyOfJustTheHeaderIsAnEmptyBlock)
{
    // With no settings in the profile the reply ends after its header. That counts as a successful
    // read, so `loaded` is set although both blocks are empty.
    openDevice([](device_profile& p) { p.settings.clear(); });
    ASSERT_TRUE(settings().refresh());
    EXPECT_TRUE(settings().loaded);
    EXPECT_TRUE(settings().workingBlock.empty());
    EXPECT_TRUE(settings().deviceBlock.empty());
}

TEST_F(DeviceSettings, AReplyShorterThanTheHeaderIsAReadError)
{
    openDevice();
    // One byte short of the six-byte header, which holds version, length and checksum at two bytes
    // each.
    const auto answer = answerNextRead({0x05, 0x00, 0x00, 0x00, 0x00});
    EXPECT_FALSE(settings().refresh());
    EXPECT_FALSE(settings().loaded);
    EXPECT_EQ(events->types(), std::vector<Type>{Type::SettingsReadError});
}

TEST_F(DeviceSettings, AnotherStructureVersionKeepsTheBlocks)
{
    openReadAndBeat();
    settings().workingBlock = editedSettings;
    // The version is 4 where the writes below carry 5. The trailing AA BB must reach neither
    // block, and the edit made before the read has to survive it.
    const auto answer = answerNextRead({0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0xAA, 0xBB});
    EXPECT_FALSE(settings().refresh());
    EXPECT_EQ(events->types(), std::vector<Type>{Type::SettingsVersionError});
    EXPECT_EQ(settings().workingBlock, editedSettings);
    EXPECT_EQ(settings().deviceBlock, deviceSettings);
}

TEST_F(DeviceSettings, ApplyWritesTwiceAndSavesWithTheHeartbeatStopped)
{
    openReadAndBeat();
    settings().workingBlock = editedSettings;
    const auto from = commandCount();
    EXPECT_TRUE(settings().apply(false));
    // Write, read, write again, then save; the helper also expects the closing read, after which
    // `deviceBlock` holds the edit.
    expectExchanges(from, {A4, C7, A4, A6});
    EXPECT_EQ(settings().deviceBlock, editedSettings);
    EXPECT_EQ(settings().workingBlock, editedSettings);
    EXPECT_FALSE(settings().deviceBlockUnknown);
    EXPECT_TRUE(events->all().empty());
    EXPECT_TRUE(beatsAgain());
}

TEST_F(DeviceSettings, ATemporaryApplyIsNotSaved)
{
    openReadAndBeat();
    settings().workingBlock = editedSettings;
    const auto from = commandCount();
    EXPECT_TRUE(settings().apply(true));
    // The same exchanges as a lasting apply but without A6, so the block is in use on the device
    // and not saved.
    expectExchanges(from, {A4, C7, A4});
    EXPECT_EQ(settings().deviceBlock, editedSettings);
}

TEST_F(DeviceSettings, TheEmptyBlockIsWrittenWithItsHeader)
{
    openReadAndBeat([](device_profile& p) { p.settings.clear(); });
    EXPECT_TRUE(settings().apply(true));
    const auto commands = device->driver().commands();
    const auto write = std::find_if(commands.begin(), commands.end(), [](const auto& c) { return c.command == A4; });
    ASSERT_NE(write, commands.end());
    // After the leading zero come version 5, length 0 and checksum 0, each as two bytes with the
    // low one first. Nothing follows them, as the block is empty.
    EXPECT_EQ(write->arguments, (byte_vector{0x00, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00}));
}

TEST_F(DeviceSettings, TheWritePayloadCarriesLengthChecksumAndBlock)
{
    openReadAndBeat([](device_profile& p) { p.settings = {0x01, 0x00}; });
    EXPECT_TRUE(settings().apply(true));
    const auto commands = device->driver().commands();
    const auto write = std::find_if(commands.begin(), commands.end(), [](const auto& c) { return c.command == A4; });
    ASSERT_NE(write, commands.end());
    // Length 2 is sent as 02 00 and the checksum 0x09D3 of the block 01 00 as D3 09, low byte
    // first; the block itself comes last.
    EXPECT_EQ(write->arguments, (byte_vector{0x00, 0x05, 0x00, 0x02, 0x00, 0xD3, 0x09, 0x01, 0x00}));
}

TEST_F(DeviceSettings, ApplyRefusesBeforeAnythingWasRead)
{
    openAndBeat();
    const auto from = commandCount();
    // Without an earlier read there is no block to write, so apply() reports a read error and
    // sends nothing of its own.
    EXPECT_FALSE(settings().apply(false));
    EXPECT_EQ(events->types(), std::vector<Type>{Type::SettingsReadError});
    EXPECT_TRUE(withoutBeats(sentSince(from)).empty());
}

TEST_F(DeviceSettings, AnOddLengthBlockIsNotWrittenAndTheHeartbeatKeepsRunning)
{
    openReadAndBeat();
    // Nine bytes have no checksum, so apply() fails before it sends a command or touches the
    // heartbeat. The pointer comparison below shows that the same heartbeat object is still in
    // place.
    settings().workingBlock.push_back(0x99);
    const Heartbeat* running = device->heartbeat.get();
    const auto from = commandCount();
    EXPECT_FALSE(settings().apply(false));
    EXPECT_EQ(events->types(), std::vector<Type>{Type::SettingsChecksumError});
    EXPECT_TRUE(withoutBeats(sentSince(from)).empty());
    EXPECT_EQ(device->heartbeat.get(), running);
    EXPECT_TRUE(beatsAgain());
}

TEST_F(DeviceSettings, ARefusedWriteTakesTheDevicesBlockAndRestartsTheHeartbeat)
{
    openReadAndBeat([](device_profile& p) { p.settings_write = command_answer::refuse; });
    settings().workingBlock = editedSettings;
    const auto from = commandCount();
    EXPECT_FALSE(settings().apply(false));
    EXPECT_EQ(events->types(), std::vector<Type>{Type::NoResponseFound});
    // A refused first write is followed by a read alone, with no second write and no save. That
    // read replaces the edit in `workingBlock` with what the device still holds.
    EXPECT_EQ(withoutBeats(sentSince(from)), (Bytes{A4, C7}));
    EXPECT_EQ(settings().workingBlock, deviceSettings);
    ASSERT_NE(device->heartbeat, nullptr);
    EXPECT_TRUE(beatsAgain());
}

TEST_F(DeviceSettings, AnUnsavedWriteFailsAfterTheHeartbeatAndTheReadCameBack)
{
    openReadAndBeat([](device_profile& p) { p.settings_save = command_answer::refuse; });
    settings().workingBlock = editedSettings;
    const auto from = commandCount();
    EXPECT_FALSE(settings().apply(false));
    EXPECT_EQ(events->types(), std::vector<Type>{Type::FailedToWrite});
    // The refusal hits only the save, so every exchange still takes place and the device runs with
    // the edit. The failure shows in the return value and the event, not in `deviceBlock`.
    expectExchanges(from, {A4, C7, A4, A6});
    EXPECT_EQ(settings().deviceBlock, editedSettings);
    EXPECT_TRUE(beatsAgain());
}

TEST_F(DeviceSettings, AWriteWhoseAnswerNeverComesIsNamedAndLeavesTheDeviceBlockUnknown)
{
    openReadAndBeat();
    settings().workingBlock = editedSettings;
    // The device takes the block but answers nothing, not even the read after it.
    device->driver().set_faults({.silent = true});
    const auto from = commandCount();
    EXPECT_FALSE(settings().apply(false));
    EXPECT_EQ(withoutBeats(sentSince(from)), (Bytes{A4, C7}));
    const auto types = events->types();
    ASSERT_FALSE(types.empty());
    // Only the last event is compared, because the unanswered read may have reported something
    // before it.
    EXPECT_EQ(types.back(), Type::NoResponseFound);
    EXPECT_TRUE(settings().deviceBlockUnknown);
    // `deviceBlock` keeps the last block that was read, and the flag marks it as doubtful. The
    // refresh below clears the flag and shows that the write had arrived after all.
    EXPECT_EQ(settings().deviceBlock, deviceSettings);

    device->driver().set_faults({});
    ASSERT_TRUE(settings().refresh());
    EXPECT_FALSE(settings().deviceBlockUnknown);
    EXPECT_EQ(settings().deviceBlock, editedSettings);
}

TEST_F(DeviceSettings, AnApplyWhoseReadBetweenTheWritesFailedStillSucceeds)
{
    openReadAndBeat();
    // The reply to drop is chosen by the command's position, so no beat may take a place in
    // between. With n commands sent so far, the first write is command n counted from zero and the
    // read is n + 1.
    device->stopHeartbeat();
    // Once the read returns, every command sent before it has had its reply.
    ASSERT_TRUE(settings().refresh());
    settings().workingBlock = editedSettings;
    zar::devsim::reply_faults faults;
    faults.drop = {commandCount() + 1}; // the first write is answered, the read after it is not
    device->driver().set_faults(faults);
    const auto from = commandCount();
    EXPECT_TRUE(settings().apply(false));
    expectExchanges(from, {A4, C7, A4, A6});
    EXPECT_EQ(events->types(), std::vector<Type>{Type::SettingsReadError});
    EXPECT_EQ(settings().deviceBlock, editedSettings);
    EXPECT_FALSE(settings().deviceBlockUnknown);
}

TEST_F(DeviceSettings, DefaultsAreRestoredReadAndWrittenBack)
{
    openAndBeat();
    const auto from = commandCount();
    EXPECT_TRUE(settings().applyDefaults(false));
    // Unlike apply(), this works without an earlier read: A8 restores the defaults, C7 fetches
    // them into the blocks, and they are then written back and saved.
    expectExchanges(from, {A8, C7, A4, A6});
    EXPECT_TRUE(settings().loaded);
    EXPECT_EQ(settings().workingBlock, defaultSettings);
    EXPECT_EQ(settings().deviceBlock, defaultSettings);
    EXPECT_TRUE(events->all().empty());
    EXPECT_TRUE(beatsAgain());
}

TEST_F(DeviceSettings, TemporaryDefaultsAreNotSaved)
{
    openAndBeat();
    const auto from = commandCount();
    EXPECT_TRUE(settings().applyDefaults(true));
    expectExchanges(from, {A8, C7, A4});
}

TEST_F(DeviceSettings, RefusedDefaultsChangeNothing)
{
    openReadAndBeat([](device_profile& p) { p.settings_restore = command_answer::refuse; });
    const auto from = commandCount();
    EXPECT_FALSE(settings().applyDefaults(false));
    EXPECT_EQ(events->types(), std::vector<Type>{Type::NoResponseFound});
    // After the refusal the device is only read, so no write or save follows and `deviceBlock`
    // stays as it was.
    EXPECT_EQ(withoutBeats(sentSince(from)), (Bytes{A8, C7}));
    EXPECT_EQ(settings().deviceBlock, deviceSettings);
    EXPECT_TRUE(beatsAgain());
}

TEST_F(DeviceSettings, DefaultsThatCannotBeReadBackAreNotOverwritten)
{
    openReadAndBeat();
    device->stopHeartbeat();
    // Once the read returns, every command sent before it has had its reply.
    ASSERT_TRUE(settings().refresh());
    settings().workingBlock = editedSettings;
    zar::devsim::reply_faults faults;
    faults.drop = {commandCount() + 1}; // the restore is answered, the read after it is not
    device->driver().set_faults(faults);
    const auto from = commandCount();
    EXPECT_FALSE(settings().applyDefaults(false));
    // No A4 may follow the failed read, as `workingBlock` still holds the old edit and writing it
    // would undo the restore.
    EXPECT_EQ(withoutBeats(sentSince(from)), (Bytes{A8, C7}));
    EXPECT_EQ(events->types(), (std::vector<Type>{Type::SettingsReadError, Type::SettingsReadError}));
    EXPECT_EQ(settings().workingBlock, editedSettings);
    EXPECT_TRUE(settings().deviceBlockUnknown);
    // The test itself stopped the heartbeat, so these beats show that applyDefaults() starts it
    // even when it failed and none was running before.
    EXPECT_TRUE(beatsAgain());
    ASSERT_TRUE(settings().refresh());
    EXPECT_EQ(settings().deviceBlock, defaultSettings);
}

} // namespace
} // namespace zarorv
