/*
 * Plays the host side of a challenge exchange and checks that the simulated device recovers the
 * nonce and returns it. The fixture gives host and device the same randomly drawn keys; ask()
 * enciphers a nonce and sends it, and answer_of() builds the packet expected back. Switches in the
 * shared bootloader memory change the answer or take a key away. The cipher itself is checked
 * separately against known vectors, since a mistake shared by both sides of the exchange would
 * cancel out.
 */
#include "tests/devsim/bootloader/bootloader_wire.hpp"

#include <gtest/gtest.h>

namespace zar::devsim {
namespace {

using namespace test;

// The challenge a host makes of `nonce`: enciphered under the model key, then the value key.
byte_vector challenge_of(std::array<std::uint32_t, 2> nonce, const bootloader_keys& keys)
{
    // The order matters: the device has to undo the serial key first and the model key second. The
    // model key must be set, as it is dereferenced without a check.
    xtea_encipher(nonce, *keys.model_key);
    xtea_encipher(nonce, keys.serial_key(serial_number));
    byte_vector out;
    put_u32(out, nonce[0]);
    put_u32(out, nonce[1]);
    return out;
}

byte_vector answer_of(std::array<std::uint32_t, 2> nonce, std::size_t size)
{
    byte_vector payload{0xA2};
    put_u32(payload, nonce[0]);
    put_u32(payload, nonce[1]);
    // Size counts the bytes after 0xA2. At 8 the payload ends with the nonce; 9 and 10 add one or
    // two zero bytes.
    payload.resize(1 + size);
    return device_packet(command_network, payload);
}

class challenge_responder : public testing::Test {
protected:
    challenge_responder()
    {
        bootloader->with([&](bootloader_memory& memory) { memory.keys = keys; });
    }

    byte_vector ask(std::array<std::uint32_t, 2> nonce)
    {
        // Enciphers with the fixture's own copy of the keys, so a challenge can still be made
        // after a test has removed the model key from the device.
        return device.receive(command_packet(challenge_command, challenge_of(nonce, keys)));
    }

    const bootloader_keys keys = drawn_keys();
    // Must stay declared before device, which is initialised from it. Because the two share this
    // object, keys set in the constructor body still reach the finished device.
    std::shared_ptr<bootloader_device> bootloader = std::make_shared<bootloader_device>();
    simulated_device device{bootloader_profile(bootloader)};
};

TEST_F(challenge_responder, recovers_each_nonce_and_answers_it_in_nine_bytes)
{
    const std::array<std::uint32_t, 2> first{0x01234567, 0x89ABCDEF};
    const std::array<std::uint32_t, 2> second{0xFEDCBA98, 0x76543210};
    EXPECT_EQ(ask(first), answer_of(first, 9));
    EXPECT_EQ(ask(second), answer_of(second, 9));
    const auto nonces = bootloader->snapshot().nonces;
    EXPECT_EQ(nonces, (std::vector<std::array<std::uint32_t, 2>>{first, second}));
}

TEST_F(challenge_responder, answers_as_long_or_as_wrong_as_its_switches_say)
{
    const std::array<std::uint32_t, 2> nonce{0x01234567, 0x89ABCDEF};
    for (const std::size_t size : {8u, 10u}) {
        bootloader->with([&](bootloader_memory& memory) { memory.faults.challenge_answer_size = size; });
        EXPECT_EQ(ask(nonce), answer_of(nonce, size)) << size;
    }
    bootloader->with([&](bootloader_memory& memory) {
        // The loop above leaves the size at 10, so it is put back to 9 to let the wrong nonce be
        // the only fault. That fault shows as one changed bit: 0x01234567 comes back as
        // 0x01234566.
        memory.faults.challenge_answer_size = 9;
        memory.faults.wrong_nonce = true;
    });
    EXPECT_EQ(ask(nonce), answer_of({0x01234566, 0x89ABCDEF}, 9));
}

TEST_F(challenge_responder, leaves_a_challenge_unanswered_without_its_keys_or_of_another_size)
{
    EXPECT_TRUE(device.receive(command_packet(challenge_command, byte_vector(7))).empty());
    bootloader->with([](bootloader_memory& memory) { memory.keys.model_key.reset(); });
    EXPECT_TRUE(ask({1, 2}).empty());
    // Neither the seven-byte challenge nor the one without a model key may be recorded as a nonce.
    EXPECT_TRUE(bootloader->snapshot().nonces.empty());
}

TEST(sim_xtea, enciphers_the_published_vectors_and_deciphers_them_back)
{
    struct vector {
        xtea_key key;
        std::array<std::uint32_t, 2> plain;
        std::array<std::uint32_t, 2> cipher;
    };
    // Published XTEA vectors, 32 cycles, written as big-endian words.
    const vector vectors[] = {
        {{0x00010203, 0x04050607, 0x08090A0B, 0x0C0D0E0F}, {0x41424344, 0x45464748}, {0x497DF3D0, 0x72612CB5}},
        {{0x00010203, 0x04050607, 0x08090A0B, 0x0C0D0E0F}, {0x41414141, 0x41414141}, {0xE78F2D13, 0x744341D8}},
        {{0, 0, 0, 0}, {0x41424344, 0x45464748}, {0xA0390589, 0xF8B8EFA5}},
        {{0, 0, 0, 0}, {0x70E1225D, 0x6E4E7655}, {0x41414141, 0x41414141}},
    };
    for (const auto& v : vectors) {
        // Both cipher functions work in place, so the block starts as a copy and the deciphering
        // continues from the enciphered result.
        auto block = v.plain;
        xtea_encipher(block, v.key);
        EXPECT_EQ(block, v.cipher) << std::hex << v.plain[0];
        xtea_decipher(block, v.key);
        EXPECT_EQ(block, v.plain) << std::hex << v.plain[0];
    }
}

TEST(sim_xtea, deciphers_a_block_of_bytes_as_two_little_endian_words)
{
    // These are the bytes of the first vector above with each word stored low byte first: D0 F3 7D
    // 49 is 0x497DF3D0, and the result 44 43 42 41 is 0x41424344.
    byte_vector bytes{0xD0, 0xF3, 0x7D, 0x49, 0xB5, 0x2C, 0x61, 0x72};
    xtea_decipher_bytes(bytes.data(), {0x00010203, 0x04050607, 0x08090A0B, 0x0C0D0E0F});
    EXPECT_EQ(bytes, (byte_vector{0x44, 0x43, 0x42, 0x41, 0x48, 0x47, 0x46, 0x45}));
}

} // namespace
} // namespace zar::devsim
