/*
 * Recovers the nonce hidden in a challenge and builds the device's answer from it. recover_nonce
 * does the deciphering and logs the result in the shared memory; answer_challenge wraps that
 * result in a packet after applying the test's faults.
 */
#include "devsim/bootloader/challenge_responder.hpp"

#include "devsim/wire/device_packet.hpp"
#include "devsim/wire/host_packet.hpp"

namespace zar::devsim {
namespace {

constexpr std::size_t challenge_size = 8;

} // namespace

std::optional<std::array<std::uint32_t, 2>> recover_nonce(bootloader_memory& memory, std::uint32_t key_value,
                                                          byte_view challenge)
{
    const auto& keys = memory.keys;
    // Checked before any deciphering, because serial_key needs the data words and the model key is
    // dereferenced below.
    if (challenge.size() != challenge_size || !keys.model_key || !keys.data_words)
        return std::nullopt;
    std::array<std::uint32_t, 2> block{get_u32(challenge, 0), get_u32(challenge, 4)};
    xtea_decipher(block, keys.serial_key(key_value));
    xtea_decipher(block, *keys.model_key);
    memory.nonces.push_back(block);
    return block;
}

std::optional<byte_vector> answer_challenge(bootloader_memory& memory, std::uint32_t serial, byte_view arguments)
{
    auto block = recover_nonce(memory, serial, arguments);
    if (!block)
        return std::nullopt;
    // The flipped bit reaches the answer alone; memory.nonces already holds the true nonce.
    if (memory.faults.wrong_nonce)
        (*block)[0] ^= 1;
    byte_vector payload{challenge_command};
    put_u32(payload, (*block)[0]);
    put_u32(payload, (*block)[1]);
    // Growing the payload appends zero bytes, while a size below 8 cuts into the nonce words.
    payload.resize(1 + memory.faults.challenge_answer_size);
    return device_packet(command_network, payload);
}

} // namespace zar::devsim
