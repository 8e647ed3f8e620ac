/*
 * Plays a chip's programming agent: it parses one update request, changes the chips in the
 * bootloader memory and returns the packets to send back, some after a pause. A start that takes
 * time is answered with the pending code and parked in memory.pending, where later polls find it,
 * advance it and finally bring its ok. Configured faults either replace the answer before a
 * request is handled or spoil the progress answer while it is built.
 */
#include "devsim/bootloader/update_responder.hpp"

#include "devsim/bootloader/sim_xtea.hpp"
#include "devsim/sim/network_mutex.hpp"
#include "devsim/wire/device_packet.hpp"

namespace zar::devsim {
namespace {

using std::chrono::milliseconds;

constexpr std::int32_t ok = 0;
constexpr std::int32_t pending = -4;
// The command a wrong answer names.
constexpr std::uint16_t other_command = 0x1A;
constexpr std::uint16_t wrong_header_length = 12;
// A short progress answer keeps its response header and the header up to its value.
constexpr std::size_t short_answer_size = 4 + 10;
constexpr std::size_t package_version_size = 4;
constexpr std::size_t firmware_version_size = 2;
// No chip has more flash; a write beyond it is refused rather than grown into.
constexpr std::size_t flash_size = std::size_t{64} << 20;
constexpr std::uint8_t erased = 0xFF;

delivery extended(byte_view payload, milliseconds pause = milliseconds{0})
{
    return {pause, long_packet(extended_command_network, payload)};
}

delivery update_return(std::int32_t code, milliseconds pause = milliseconds{0})
{
    return extended(generic_return(update_command_id, code), pause);
}

// Lives for one request; whatever must last until the next, such as the parked step and the write
// count, is kept in the memory.
class responder {
public:
    responder(bootloader_memory& memory, std::uint32_t serial) : memory(memory), serial(serial) {}

    std::vector<delivery> answer(const update_request& request)
    {
        const auto& header = request.header;
        // Polls are left out because their faults depend on the step being polled, which
        // progress_answer checks.
        if (header.update != update_code::progress && memory.faults.hits(header.update)) {
            // An empty list is an answer too and means silence; only no list at all lets the
            // request run as usual.
            if (auto spoiled = spoiled_answer(header))
                return *spoiled;
        }
        switch (header.update) {
        case update_code::write_data:
            return {update_return(write(request))};
        case update_code::start:
            return start(header);
        case update_code::progress:
            return poll();
        case update_code::package_version:
            return {update_return(package_version(request))};
        case update_code::validate_component:
            return validate_component(header);
        case update_code::finalize:
            // Indexing creates the record of a chip not seen before, so this needs no earlier
            // start.
            memory.chips[header.chip].finalized = true;
            return {update_return(ok)};
        case update_code::validate_firmware:
            return {update_return(validate_firmware(request))};
        default:
            return {refusal()};
        }
    }

private:
    std::optional<std::vector<delivery>> spoiled_answer(const command_header& header)
    {
        switch (memory.faults.fault) {
        case update_fault::silence:
            return std::vector<delivery>{};
        case update_fault::wrong_command:
            return std::vector<delivery>{extended(generic_return(other_command, ok))};
        case update_fault::bad_code:
            return std::vector<delivery>{refusal()};
        case update_fault::stall:
            // The step is parked without being carried out, and the stalled mark keeps polls from
            // advancing it.
            memory.pending = pending_step{.header = header, .stalled = true};
            return std::vector<delivery>{update_return(pending)};
        default:
            // The others spoil the answers to progress polls.
            return std::nullopt;
        }
    }

    delivery refusal() const { return update_return(memory.faults.failure_code); }

    std::vector<delivery> start(const command_header& header)
    {
        auto& chip = memory.chips[header.chip];
        chip.image.clear();
        chip.announced = header.total;
        chip.transfer = true;
        chip.writes = 0;
        chip.validated = false;
        chip.finalized = false;
        // No step is parked when start_polls is 0, a value poll could not divide by.
        if (memory.script.start_polls == 0)
            return {update_return(ok)};
        memory.pending = pending_step{.header = header};
        return {update_return(pending)};
    }

    std::vector<delivery> poll()
    {
        if (!memory.pending)
            return {refusal()};
        auto& step = *memory.pending;
        // Only a start moves with polling; a finished or stalled step repeats its last progress
        // without another ok.
        const bool advancing = step.header.update == update_code::start && !step.stalled && !step.finished;
        if (!advancing)
            return {extended(progress_answer(step))};
        ++step.polls;
        // A total of 1000 over 4 polls gives 250, 500, 750 and 1000; the 64-bit product keeps a
        // large total from overflowing.
        step.progress =
            static_cast<std::uint32_t>(std::uint64_t{step.header.total} * step.polls / memory.script.start_polls);
        if (step.polls < memory.script.start_polls)
            return {extended(progress_answer(step))};
        step.finished = true;
        return {extended(progress_answer(step)), update_return(ok)};
    }

    byte_vector progress_answer(const pending_step& step) const
    {
        const auto& faults = memory.faults;
        const bool spoiled = faults.hits(step.header.update);
        byte_vector out;
        put_u16(out, update_command_id);
        // Only the declared length changes, to 12; the 14 header bytes still follow.
        const bool wrong_length = spoiled && faults.fault == update_fault::wrong_progress_length;
        put_u16(out, static_cast<std::uint16_t>(wrong_length ? wrong_header_length : command_header::size));
        auto header = step.header;
        header.value = 0;
        // In a progress answer the total field carries the progress, not the size the step
        // announced.
        header.total = step.progress;
        put_header(out, header);
        // Keeping 14 of the 18 bytes drops the total field, and the progress with it, while the
        // declared length stays 14.
        if (spoiled && faults.fault == update_fault::short_payload)
            out.resize(short_answer_size);
        return out;
    }

    std::int32_t write(const update_request& request)
    {
        const auto& header = request.header;
        const auto found = memory.chips.find(header.chip);
        if (found == memory.chips.end() || !found->second.transfer)
            return memory.faults.failure_code;
        auto& chip = found->second;
        // Counted before the checks below, so a rejected write still moves the index that
        // reject_write is compared with; a write without a started transfer does not.
        const std::size_t index = chip.writes++;
        const std::size_t end = std::size_t{header.value} + request.data.size();
        if (memory.faults.reject_write == index || request.data.size() != header.total || end > flash_size)
            return memory.faults.failure_code;
        auto data = request.data;
        if (memory.encrypting_chips.contains(header.chip) && !decipher(data))
            return memory.faults.failure_code;
        // The image only grows, so writes may come in any order: a first write of 16 bytes at
        // 0x100 makes it 0x110 long, with erased bytes in front.
        if (chip.image.size() < end)
            chip.image.resize(end, erased);
        std::copy(data.begin(), data.end(), chip.image.begin() + static_cast<std::ptrdiff_t>(header.value));
        return ok;
    }

    bool decipher(byte_vector& data) const
    {
        // Data that is not whole blocks is turned down before any of it changes, which also keeps
        // the loop inside the buffer.
        if (!memory.keys.data_words || data.size() % xtea_block_size != 0)
            return false;
        const auto key = memory.keys.serial_key(serial);
        for (std::size_t at = 0; at < data.size(); at += xtea_block_size)
            xtea_decipher_bytes(data.data() + at, key);
        return true;
    }

    std::int32_t package_version(const update_request& request)
    {
        if (request.data.size() != package_version_size)
            return memory.faults.failure_code;
        auto& version = memory.chips[request.header.chip].package_version.emplace();
        std::copy(request.data.begin(), request.data.end(), version.begin());
        return ok;
    }

    std::vector<delivery> validate_component(const command_header& header)
    {
        memory.chips[header.chip].validated = true;
        memory.pending = pending_step{.header = header, .finished = true};
        // Both answers are handed over now, the ok behind its pause; polls in between report this
        // step without moving it or bringing another ok.
        return {update_return(pending), update_return(ok, memory.script.validate_delay)};
    }

    std::int32_t validate_firmware(const update_request& request)
    {
        if (request.data.size() != firmware_version_size)
            return memory.faults.failure_code;
        memory.chips[request.header.chip].firmware_version = app_version{request.data[0], request.data[1]};
        return ok;
    }

    bootloader_memory& memory;
    const std::uint32_t serial;
};

} // namespace

std::vector<delivery> answer_update(bootloader_memory& memory, std::uint32_t serial, byte_view request)
{
    const auto parsed = update_request_of(request);
    // Without a full header no chip can be told, so the memory stays as it was.
    if (!parsed)
        return {update_return(memory.faults.failure_code)};
    return responder(memory, serial).answer(*parsed);
}

} // namespace zar::devsim
