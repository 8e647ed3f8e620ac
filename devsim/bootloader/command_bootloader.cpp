/*
 * Answers a chip's 0x83 commands from the device's shared memory and restarts the device when a
 * command asks for another mode. answer_chip_command records the arguments, then hands all but the
 * two mode commands to a command_responder built for that one request. State that must outlive a
 * request, such as a half-received sector, therefore sits in chip_memory. Sector data is accepted
 * after command 0x20 has opened a transfer, first part before rest.
 */
#include "devsim/bootloader/command_bootloader.hpp"

#include "devsim/bootloader/challenge_responder.hpp"
#include "devsim/bootloader/sim_xtea.hpp"

namespace zar::devsim {
namespace {

constexpr std::uint8_t start_application_command = 0x01;
constexpr std::uint8_t enter_bootloader = 0x02;
constexpr std::uint8_t accepted_code = 0x77;
constexpr std::uint8_t refused_code = 0x78;
constexpr std::uint8_t application_mode = 0xAF;
constexpr std::uint8_t bootloader_mode = 0xFE;
// Seven leading bytes stay in the clear and 1024 enciphered ones follow, 1031 in all.
constexpr std::size_t head_size = 7 + 1024;

class command_responder {
public:
    // memory.command must be set, since it is dereferenced here. Indexing chips creates an empty
    // entry for a chip id seen for the first time.
    command_responder(bootloader_memory& memory, std::uint8_t chip_id)
        : memory(memory), chip(memory.chips[chip_id]), key_value(memory.command->key_value)
    {}

    std::vector<delivery> answer(std::uint8_t command, byte_view data)
    {
        switch (command) {
        case 0x12: {
            auto out = reply(command, 24, true);
            set_u32(out, 16, key_value);
            return spoiled(command, std::move(out));
        }
        case 0x13:
            return challenge(data);
        case 0x14:
            return sector(data);
        case 0x16:
            chip.finalized = true;
            return spoiled(command, reply(command, 3, true));
        // A new transfer drops the sectors and any waiting first part of the previous one, so
        // stale data cannot be joined to a new rest.
        case 0x20:
            chip.sectors.clear();
            chip.sector_head.reset();
            chip.transfer = true;
            return spoiled(command, reply(command, 3, true));
        case 0xAD: {
            auto out = reply(command, 6, false);
            out[4] = memory.mode == device_mode::bootloader ? bootloader_mode : application_mode;
            return spoiled(command, std::move(out));
        }
        case 0xAF: {
            auto out = reply(command, 3, false);
            // The stall is read straight from the fault setting, so it applies whatever the
            // fault's `only` and `spare` say.
            const bool stalled = memory.chip_faults.fault == chip_link_fault::stall;
            out[2] = stalled ? 0x00 : 0xFF;
            return spoiled(command, std::move(out));
        }
        default:
            return spoiled(command, reply(command, 3, false));
        }
    }

private:
    // Byte 1 starts as processed and the bytes not set here are zero. With `status`, `size` must
    // be at least 3, as the code goes to byte 2.
    static byte_vector reply(std::uint8_t command, std::size_t size, bool status)
    {
        byte_vector out(size);
        out[0] = command;
        out[1] = 1;
        if (status)
            out[2] = accepted_code;
        return out;
    }

    // Last step of each answer. hits() counts the request as it tests it, so it must run once per
    // answer. Answers are at least 3 bytes long, which keeps the writes to bytes 1 and 2 in range.
    std::vector<delivery> spoiled(std::uint8_t command, byte_vector out)
    {
        auto& faults = memory.chip_faults;
        if (faults.hits(command)) {
            switch (faults.fault) {
            case chip_link_fault::silence:
                return {};
            case chip_link_fault::short_answer:
                out.pop_back();
                break;
            case chip_link_fault::status_zero:
                out[1] = 0;
                break;
            case chip_link_fault::refused:
                out[2] = refused_code;
                break;
            default:
                break;
            }
        }
        return {{std::chrono::milliseconds{0}, std::move(out)}};
    }

    std::vector<delivery> challenge(byte_view data)
    {
        auto out = reply(0x13, 13, true);
        // The challenge proper is the last 8 of 11 bytes. Another size, or a missing key, gives no
        // nonce and byte 1 turns 0. Otherwise the words land at bytes 4 to 7 and 8 to 11, and byte
        // 12 stays zero.
        const auto nonce = data.size() == 11 ? recover_nonce(memory, key_value, data.subspan(3)) : std::nullopt;
        if (!nonce)
            out[1] = 0;
        else {
            set_u32(out, 4, (*nonce)[0]);
            set_u32(out, 8, (*nonce)[1]);
        }
        return spoiled(0x13, std::move(out));
    }

    // The first part is kept, unanswered, until the rest completes the sector.
    std::vector<delivery> sector(byte_view data)
    {
        if (!chip.sector_head) {
            // A first part of another size, outside a transfer or without data words is dropped in
            // silence, and the next write is again judged as a first part. Requiring the data
            // words here also keeps serial_key from throwing below.
            if (data.size() == head_size && chip.transfer && memory.keys.data_words)
                chip.sector_head = byte_vector(data.begin(), data.end());
            return {};
        }
        // Once a first part waits, the next 0x14 data is taken as its rest, whatever its size.
        auto whole = std::move(*chip.sector_head);
        chip.sector_head.reset();
        whole.insert(whole.end(), data.begin(), data.end());
        const auto key = memory.keys.serial_key(key_value);
        for (std::size_t at = 7; at < head_size; at += xtea_block_size)
            xtea_decipher_bytes(whole.data() + at, key);
        // 1024 is a multiple of the 8-byte block, so the rest begins on a block boundary. A tail
        // shorter than a block stays as it came: of a 20-byte rest, 16 bytes are deciphered and 4
        // are kept unchanged.
        for (std::size_t at = head_size; at + xtea_block_size <= whole.size(); at += xtea_block_size)
            xtea_decipher_bytes(whole.data() + at, key);
        // The target number is read from bytes 3 to 6, which were never enciphered. A sector sent
        // again replaces the earlier one.
        chip.sectors[get_u32(whole, 3)] = byte_vector(whole.begin() + 7, whole.end());
        return spoiled(0x14, reply(0x14, 3, true));
    }

    bootloader_memory& memory;
    chip_memory& chip;
    const std::uint32_t key_value;
};

} // namespace

std::optional<std::vector<delivery>> answer_chip_command(bootloader_device& device, byte_view arguments)
{
    if (arguments.size() < 2)
        return std::nullopt;
    const std::uint8_t chip_id = arguments[0];
    const std::uint8_t command = arguments[1];
    const auto answered = device.with([&](bootloader_memory& memory) -> std::optional<std::vector<delivery>> {
        if (!memory.command)
            return std::nullopt;
        memory.chip_requests.emplace_back(arguments.begin(), arguments.end());
        // Mode changes leave before the responder, so they are recorded but not counted by the
        // faults.
        if (command == start_application_command || command == enter_bootloader)
            return std::vector<delivery>{};
        return command_responder(memory, chip_id).answer(command, arguments.subspan(2));
    });
    // An empty list can also mean a first sector part or a silenced answer, so the command is
    // tested as well before restarting.
    if (!answered || !answered->empty() || (command != start_application_command && command != enter_bootloader))
        return answered;
    // A stuck device still restarts on 0x02, but comes back in its application.
    const bool stuck = command == enter_bootloader && device.with([](const bootloader_memory& memory) {
        return memory.chip_faults.stuck_in_application;
    });
    device.restart(command == enter_bootloader && !stuck ? device_mode::bootloader : device_mode::application);
    return answered;
}

} // namespace zar::devsim
