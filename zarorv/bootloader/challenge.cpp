/*
 * Makes and checks the nonce challenges used to authenticate with a device. A fresh two-word nonce
 * is enciphered under the model key and then under a key built from the caller's value; the other
 * side must return it in plain form. The ChallengeWords object carries both the challenge to send
 * and the expected answer, so it has to live until the reply is checked.
 */
#include "zarorv/bootloader/challenge.hpp"

#include "zarorv/bootloader/field_bytes.hpp"
#include "zarorv/bootloader/key_store.hpp"
#include "zarorv/device/device.hpp"
#include "zarorv/firmware/debug_print.hpp"

#include <random>

namespace zarorv::Bootloader {

XteaKey getModelKey(Device& device, bool* found)
{
    const auto key = keyStore()->modelKey(device.getProductId());
    // The pointer may be null, but then a missing key cannot be told from four zero words.
    if (found)
        *found = key.has_value();
    return key.value_or(XteaKey{});
}

std::optional<XteaKey> makeSerialKey(uint32_t keyValue)
{
    const auto& words = keyStore()->dataKeyWords();
    if (!words) {
        debugPrint("The bootloader data-key words are not set in the key setting");
        return std::nullopt;
    }
    return XteaKey{keyValue, (*words)[0], (*words)[1], (*words)[2]};
}

bool makeChallenge(uint32_t keyValue, uint32_t expected[2], uint64_t& challenge, const XteaKey& modelKey)
{
    const auto valueKey = makeSerialKey(keyValue);
    if (!valueKey)
        return false;
    // Straight from the kernel's generator: a nonce must not be guessable from a 32-bit seed.
    std::random_device random;
    expected[0] = random();
    expected[1] = random();
    std::array<uint32_t, 2> block{expected[0], expected[1]};
    // Both passes work in place on the same block, so the order matters: the receiver has to undo
    // the value key first and the model key second.
    xteaEncipher(block, modelKey);
    xteaEncipher(block, *valueKey);
    // The cast must come before the shift, since shifting a 32-bit word by 32 is undefined. Words
    // 0x11111111 and 0x22222222 become 0x2222222211111111.
    challenge = block[0] | (uint64_t{block[1]} << 32);
    return true;
}

std::array<uint8_t, 8> ChallengeWords::bytes() const
{
    std::array<uint8_t, 8> words{};
    // The cast keeps the low 32 bits. A challenge of 0x0807060504030201 goes out as the bytes 01
    // 02 03 04 05 06 07 08.
    writeUInt32LE(words.data(), static_cast<uint32_t>(challenge));
    writeUInt32LE(words.data() + 4, static_cast<uint32_t>(challenge >> 32));
    return words;
}

bool ChallengeWords::answeredBy(const uint8_t* answer) const
{
    // Reads eight bytes from the pointer, so the caller must have checked that many are there.
    return readUInt32LE(answer) == expected[0] && readUInt32LE(answer + 4) == expected[1];
}

std::optional<ChallengeWords> challengeFor(Device& device, uint32_t keyValue)
{
    bool found = false;
    const auto modelKey = getModelKey(device, &found);
    if (!found) {
        debugPrint("Failed to get model key (not implemented)");
        return std::nullopt;
    }
    ChallengeWords words;
    if (!makeChallenge(keyValue, words.expected, words.challenge, modelKey))
        return std::nullopt;
    return words;
}

} // namespace zarorv::Bootloader
