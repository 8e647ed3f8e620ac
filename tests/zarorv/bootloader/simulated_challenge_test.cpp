/*
 * Runs the library's challenge against a simulated bootloader and checks that the answer carries
 * the nonce the library computed for itself. SetUp has to give both sides their keys before the
 * device opens. Each call of challenge() then makes a value, sends it and returns the answer's
 * data beside the expected nonce, leaving the comparison to the test.
 */
#include "devsim/bootloader/bootloader_device.hpp"
#include "tests/support/bootloader/generated_keys.hpp"
#include "tests/support/device/test_device.hpp"
#include "tests/support/link/sample_profile.hpp"
#include "tests/zarorv/bootloader/bootloader_test_values.hpp"
#include "tests/zarorv/device/device_test_support.hpp"
#include "zarorv/bootloader/challenge.hpp"
#include "zarorv/bootloader/field_bytes.hpp"
#include "zarorv/bootloader/key_store.hpp"
#include "zarorv/messages/main51_message.hpp"

#include <gtest/gtest.h>

namespace zarorv::Bootloader {
namespace {

using namespace std::chrono_literals;
using test::challengeCommand;
using zar::test_support::generated_keys;

constexpr uint8_t challengedProduct = 57;
constexpr const char* challengedSerial = "XQ0042";

// The library's challenge against the simulated bootloader over an in-process link: both sides
// hold keys drawn for this run, and the serial is one the two sides turn into a number each.
class SimulatedChallenge : public testing::Test {
protected:
    void SetUp() override
    {
        setKeyStore(keys.store());
        auto profile = zar::test_support::sample_profile();
        profile.serial = challengedSerial;
        // The fixture and the simulated device share this bootloader, so the test can fill its
        // memory here and look at its snapshot later.
        profile.bootloader = bootloader;
        bootloader->with(
            [&](zar::devsim::bootloader_memory& memory) { memory.keys = keys.device_keys(challengedProduct); });
        device = zar::test_support::test_device::make(profile, zarorv::test::noBeats);
        device->product_id = challengedProduct;
        ASSERT_TRUE(device->open(1, {}));
    }
    // The installed store comes from the fixture's own keys, which go away with the fixture, so it
    // must not stay set for the next test. GoogleTest calls TearDown even when an assertion in
    // SetUp failed.
    void TearDown() override { setKeyStore(nullptr); }

    // The data of the device's answer to a fresh challenge, and the nonce it must hold.
    std::pair<std::vector<uint8_t>, std::array<uint32_t, 2>> challenge()
    {
        bool found = false;
        const auto modelKey = getModelKey(*device, &found);
        EXPECT_TRUE(found);
        uint32_t expected[2] = {};
        uint64_t value = 0;
        EXPECT_TRUE(makeChallenge(Device::serialTextToNumber(challengedSerial), expected, value, modelKey));
        std::vector<uint8_t> arguments(8);
        // The low word goes first, each word with its lowest byte first: 0x1122334455667788 is
        // sent as 88 77 66 55 44 33 22 11.
        writeUInt32LE(arguments.data(), static_cast<uint32_t>(value));
        writeUInt32LE(arguments.data() + 4, static_cast<uint32_t>(value >> 32));
        // The send is handed to the wait as a callback; sent beforehand, a quick reply could
        // arrive with nobody waiting for it.
        const auto reply =
            device->com->waitForMessageSync([&] { return device->com->sendCommand(challengeCommand, arguments); },
                                            std::make_shared<MessageFilter>(Message::Type::Main51), 5s);
        const auto answer = std::dynamic_pointer_cast<Main51Message>(reply);
        // No reply, another message type or another command all give an empty pair, which then
        // fails the size check in the test.
        if (!answer || answer->command != challengeCommand)
            return {};
        return {answer->data, {expected[0], expected[1]}};
    }

    const generated_keys keys = generated_keys::draw();
    std::shared_ptr<zar::devsim::bootloader_device> bootloader = std::make_shared<zar::devsim::bootloader_device>();
    std::shared_ptr<zar::test_support::test_device> device;
};

TEST_F(SimulatedChallenge, TheBootloaderAnswersEachChallengeWithItsNonceInNineBytes)
{
    for (int i = 0; i < 2; ++i) {
        const auto [data, nonce] = challenge();
        // Has to stop the test on a mismatch, since the reads below take eight bytes from the
        // data.
        ASSERT_EQ(data.size(), 9u);
        EXPECT_EQ(readUInt32LE(data.data()), nonce[0]);
        EXPECT_EQ(readUInt32LE(data.data() + 4), nonce[1]);
    }
    // One nonce is recorded for each of the two rounds.
    EXPECT_EQ(bootloader->snapshot().nonces.size(), 2u);
}

} // namespace
} // namespace zarorv::Bootloader
