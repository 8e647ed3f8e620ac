/*
 * Checks how challenges for a bootloader are made and which model key a product gets, using keys
 * drawn anew for each test. The fixture installs the drawn keys as the shared key store and
 * removes them afterwards, and some tests swap in a poorer store to reach the failures. A
 * challenge is verified by undoing it with the simulator's own XTEA and comparing the result with
 * the words makeChallenge handed back.
 */
#include "devsim/bootloader/sim_xtea.hpp"
#include "tests/support/bootloader/generated_keys.hpp"
#include "tests/support/device/test_device.hpp"
#include "tests/support/link/sample_profile.hpp"
#include "tests/zarorv/firmware/debug_capture.hpp"
#include "zarorv/bootloader/challenge.hpp"

#include <gtest/gtest.h>

namespace zarorv::Bootloader {
namespace {

using zar::test_support::generated_keys;
using zar::test_support::test_device;

class Challenge : public testing::Test {
protected:
    void SetUp() override { setKeyStore(keys.store()); }
    // The key store is shared by the whole process, so a test that left its keys behind would
    // change the outcome of later ones.
    void TearDown() override { setKeyStore(nullptr); }

    // What a bootloader does with a challenge: off with the value key, then the model key.
    std::array<uint32_t, 2> recoverNonce(uint64_t challenge, uint32_t keyValue, const XteaKey& modelKey) const
    {
        // The low half comes first: 0x0000000200000001 becomes {1, 2}. Swapped words would
        // decipher to a different block.
        std::array<uint32_t, 2> block{uint32_t(challenge), uint32_t(challenge >> 32)};
        // Layers come off in reverse, so the model key was applied first and the value key last.
        // Exchanging these two calls would not give the nonce back.
        zar::devsim::xtea_decipher(block, keys.serial_key(keyValue));
        zar::devsim::xtea_decipher(block, modelKey);
        return block;
    }

    const generated_keys keys = generated_keys::draw();
};

TEST_F(Challenge, TheBootloaderRecoversEachFreshNonce)
{
    const auto& modelKey = keys.model_keys.at(36);
    uint32_t first[2] = {};
    uint32_t second[2] = {};
    uint64_t firstChallenge = 0;
    uint64_t secondChallenge = 0;
    ASSERT_TRUE(makeChallenge(0x1234567, first, firstChallenge, modelKey));
    ASSERT_TRUE(makeChallenge(0x1234567, second, secondChallenge, modelKey));

    // Both calls had the same key value and model key, so only a new nonce can make the challenges
    // differ.
    EXPECT_NE(firstChallenge, secondChallenge);
    EXPECT_FALSE(first[0] == second[0] && first[1] == second[1]);
    EXPECT_EQ(recoverNonce(firstChallenge, 0x1234567, modelKey), (std::array<uint32_t, 2>{first[0], first[1]}));
    EXPECT_EQ(recoverNonce(secondChallenge, 0x1234567, modelKey), (std::array<uint32_t, 2>{second[0], second[1]}));
}

TEST_F(Challenge, ASimulatedBootloaderHoldsTheStoresKeysForItsModel)
{
    for (const uint8_t product : {19, 20, 36, 57}) {
        const auto simulated = keys.device_keys(product);
        // Compared as one truth value, so a failure prints no key.
        EXPECT_TRUE(simulated.model_key && simulated.model_key == keyStore()->modelKey(product)) << int(product);
        EXPECT_TRUE(simulated.data_words == keyStore()->dataKeyWords()) << int(product);
    }
    EXPECT_FALSE(keys.device_keys(13).model_key);
}

TEST_F(Challenge, WithoutDataKeyWordsNothingIsDrawnAndNoKeyIsPrinted)
{
    // This store has a model key but no data-key words, so the failure can only come from the
    // missing words.
    auto store = std::make_shared<KeyStore>();
    store->setModelKey(36, keys.model_keys.at(36));
    setKeyStore(store);
    // Recognisable start values show that a failed call leaves its outputs untouched.
    uint32_t expected[2] = {7, 7};
    uint64_t challenge = 9;
    bool made = true;
    const auto printed =
        test::captureDebug([&] { made = makeChallenge(1, expected, challenge, keys.model_keys.at(36)); });
    EXPECT_FALSE(made);
    // The whole output is compared, so a key printed next to the message would fail the test.
    EXPECT_EQ(printed, "The bootloader data-key words are not set in the key setting\n");
    EXPECT_EQ(challenge, 9u);
    EXPECT_EQ(expected[0], 7u);
}

TEST_F(Challenge, ModelKeysFollowTheProductId)
{
    struct Case {
        uint8_t productId;
        std::optional<uint8_t> owner;
    };
    // Some products share a key: 57 uses the one of 36, and 20 the one of 19. An empty owner means
    // that no key is found.
    const Case cases[] = {{36, 36}, {57, 36}, {19, 19}, {20, 19}, {12, 12}, {60, 60}, {13, {}}, {0, {}}, {255, {}}};
    const auto device = test_device::make(zar::test_support::sample_profile());
    for (const auto& c : cases) {
        device->product_id = c.productId;
        // Starts as the opposite of the expected answer, so getModelKey has to write it. For
        // product 36 it starts false and must become true.
        bool found = !c.owner;
        const auto key = getModelKey(*device, &found);
        EXPECT_EQ(found, c.owner.has_value()) << int(c.productId);
        EXPECT_TRUE(key == (c.owner ? keys.model_keys.at(*c.owner) : XteaKey{})) << int(c.productId);
    }
}

TEST_F(Challenge, AModelWithoutAnInstalledKeyHasNone)
{
    setKeyStore(nullptr);
    const auto device = test_device::make(zar::test_support::sample_profile());
    device->product_id = 36;
    bool found = true;
    EXPECT_TRUE(getModelKey(*device, &found) == XteaKey{});
    EXPECT_FALSE(found);
}

TEST(KeyStore, RefusesKeysForModelsThatOwnNone)
{
    KeyStore store;
    // Product 13 has no key at all, while 57 and 20 borrow one and so cannot be given their own. A
    // refused key leaves the store empty.
    EXPECT_FALSE(store.setModelKey(13, {1, 2, 3, 4}));
    EXPECT_FALSE(store.setModelKey(57, {1, 2, 3, 4}));
    EXPECT_FALSE(store.setModelKey(20, {1, 2, 3, 4}));
    EXPECT_TRUE(store.empty());
    EXPECT_TRUE(store.setModelKey(19, {1, 2, 3, 4}));
    EXPECT_FALSE(store.empty());
}

} // namespace
} // namespace zarorv::Bootloader
