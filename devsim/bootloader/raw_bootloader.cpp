/*
 * Plays a chip's raw bootloader on a byte stream: it splits what arrives into the host's single
 * writes, follows the wake-up handshake and answers the requests after it. take cuts the pieces,
 * take_one sends each to wake or request by the link's state, and request builds a raw_responder
 * that works on the device's shared memory. An absent result means the bytes were not for this
 * bootloader; an empty list means they were taken without an answer. An image counts as flashed
 * after request 3 opens the transfer, chunks fill it, request 5 closes it and progress polls reach
 * its size.
 */
#include "devsim/bootloader/raw_bootloader.hpp"

#include "devsim/bootloader/challenge_responder.hpp"

#include <algorithm>
#include <array>

namespace zar::devsim {
namespace {

constexpr std::array<std::uint8_t, 4> wake_up{0xAA, 0x1B, 0xA0, 0xAF};
constexpr std::array<std::uint8_t, 2> wake_up_again{0x1B, 0xA0};
constexpr std::array<std::uint8_t, 4> extended_sync{0xAA, 0xAA, 0x55, 0x55};
// Four sync bytes and a two-byte length, 6 in all; the length counts what follows them.
constexpr std::size_t extended_head = extended_sync.size() + 2;
constexpr std::uint8_t handshake_request = 0;
constexpr std::uint8_t start_application_request = 2;
constexpr std::size_t chip_info_size = 24;
constexpr std::size_t check_size = 4;

// Views of different length compare unequal, so a longer write is no match for a handshake
// pattern.
bool equal(byte_view bytes, byte_view expected)
{
    return std::equal(bytes.begin(), bytes.end(), expected.begin(), expected.end());
}

bool starts_with(byte_view bytes, byte_view prefix)
{
    // The size test comes first because first() needs that many bytes to be there.
    return bytes.size() >= prefix.size() && equal(bytes.first(prefix.size()), prefix);
}

byte_vector handshake_answer(const raw_bootloader_script& script)
{
    if (script.handshake_answer)
        return *script.handshake_answer;
    if (script.extended)
        return {0xA0, 0x01, 0xAA, 0xAA, 0x55, 0x55};
    return {0xA0, 0x01, 0x00, 0x00, 0x00, 0x00};
}

// Answers the requests of an awake raw bootloader from the device's memory.
class raw_responder {
public:
    // memory.raw must be set: its script is held by reference for the life of the responder.
    raw_responder(bootloader_memory& memory, std::uint32_t serial, bool extended)
        : memory(memory), script(*memory.raw), serial(serial), extended(extended)
    {}

    std::vector<delivery> answer(std::uint8_t command, byte_view data)
    {
        switch (command) {
        case 1:
            return info();
        case 3:
            chip().image.clear();
            chip().transfer = true;
            // Until progress completes again, the chip is not reported among the flashed images,
            // even if an earlier flash was whole.
            chip().validated = false;
            return reply(command, 1, {});
        case 4:
            return chunk(data);
        case 5:
            chip().transfer = false;
            return reply(command, 1, {});
        case 6:
            // Each programming run counts its polls from zero; without this, a second run would
            // start part-way or already complete.
            progress_polls = 0;
            return reply(command, 1, byte_vector(extended ? 2 : 0));
        case 7:
            return reply(command, 1, u32(static_cast<std::uint32_t>(chip().image.size())));
        case 8:
            return progress();
        case 9:
            return challenge(data);
        case 10:
            // The pattern comes back; the host does not look at it.
            return reply(command, 1, byte_vector(data.begin() + std::min<std::size_t>(1, data.size()), data.end()));
        case 11:
            return check(data);
        case 15:
            // A version needs exactly two bytes; with another size the stored one is kept and the
            // status is 0.
            if (data.size() == 2)
                chip().announced_version = app_version{data[0], data[1]};
            return reply(command, data.size() == 2 ? 1 : 0, byte_vector(2));
        default:
            return reply(command, 0, {});
        }
    }

    // The answer [command][status][data] as the faults leave it.
    std::vector<delivery> reply(std::uint8_t command, std::uint8_t status, byte_vector data)
    {
        // Counts the request against the fault. A caller that has already called hits() must use
        // spoiled instead, or the request counts twice.
        return spoiled(memory.chip_faults.hits(command), command, status, std::move(data));
    }

private:
    // Looked up on each use; the first use creates an empty entry for the chip.
    chip_memory& chip() { return memory.chips[script.chip_id]; }

    std::vector<delivery> spoiled(bool hit, std::uint8_t command, std::uint8_t status, byte_vector data) const
    {
        byte_vector out{command, status};
        out.insert(out.end(), data.begin(), data.end());
        if (hit && memory.chip_faults.fault == chip_link_fault::silence)
            return {};
        // This takes the last data byte, or the status byte when the answer carries no data.
        if (hit && memory.chip_faults.fault == chip_link_fault::short_answer)
            out.pop_back();
        if (hit && memory.chip_faults.fault == chip_link_fault::status_zero)
            out[1] = 0;
        return {{std::chrono::milliseconds{0}, std::move(out)}};
    }

    static byte_vector u32(std::uint32_t value)
    {
        byte_vector out;
        put_u32(out, value);
        return out;
    }

    std::vector<delivery> info()
    {
        byte_vector data(chip_info_size);
        data.back() = script.chip_id;
        return reply(1, 1, std::move(data));
    }

    // A chunk the bootloader is silent on is lost.
    std::vector<delivery> chunk(byte_view data)
    {
        auto& target = chip();
        // The fault is tested before the data is stored, because silence loses the chunk as well
        // as its answer. The result is then passed on to spoiled.
        const bool hit = memory.chip_faults.hits(4);
        const bool lost = hit && memory.chip_faults.fault == chip_link_fault::silence;
        if (target.transfer && !lost)
            target.image.insert(target.image.end(), data.begin(), data.end());
        ++target.writes;
        // Other chip ids get no answer to a chunk, so for them a lost one shows up later, in the
        // size or the image check.
        const bool acknowledged = script.chip_id == 0x58 || script.chip_id == 0x6C || script.chip_id == 0x6E;
        if (!acknowledged)
            return {};
        return spoiled(hit, 4, target.transfer ? 1 : 0, byte_vector(extended ? 2 : 0));
    }

    std::vector<delivery> progress()
    {
        const auto size = static_cast<std::uint32_t>(chip().image.size());
        ++progress_polls;
        const bool stalled = memory.chip_faults.fault == chip_link_fault::stall;
        const auto polls = std::max<std::size_t>(1, script.progress_polls);
        // Progress rises in equal steps and is capped at the size: 1000 bytes over 2 polls report
        // 500, then 1000 from there on. The product is taken in 64 bits so that a large image
        // cannot overflow it, and at least one poll is assumed to avoid dividing by zero. A
        // stalled chip stays at 500.
        const auto done =
            stalled ? size / 2 : std::min<std::uint64_t>(size, std::uint64_t{size} * progress_polls / polls);
        // Programmed whole, the chip runs the image from its next start.
        if (done == size && !chip().transfer)
            chip().validated = true;
        return reply(8, 1, u32(static_cast<std::uint32_t>(done)));
    }

    std::vector<delivery> challenge(byte_view data)
    {
        const auto nonce = recover_nonce(memory, serial, data);
        // The refusal keeps the length of a full answer, with eight zero bytes for the nonce.
        if (!nonce)
            return reply(9, 0, byte_vector(8));
        byte_vector out;
        put_u32(out, (*nonce)[0]);
        put_u32(out, (*nonce)[1]);
        return reply(9, 1, std::move(out));
    }

    std::vector<delivery> check(byte_view data)
    {
        const auto& image = chip().image;
        // The four bytes sent must equal the last four of the image. Both sizes are tested first,
        // so the step back from the end stays inside the image. The verdict travels in the first
        // data byte, while the status is 1 either way.
        const bool matches = data.size() == check_size && image.size() >= check_size &&
                             std::equal(data.begin(), data.end(), image.end() - check_size);
        const bool refused = memory.chip_faults.fault == chip_link_fault::refused;
        return reply(11, 1, {static_cast<std::uint8_t>(matches && !refused ? 1 : 0), 0});
    }

    bootloader_memory& memory;
    const raw_bootloader_script& script;
    const std::uint32_t serial;
    const bool extended;
    // Kept in the memory so a later link goes on counting where this one stopped.
    std::size_t& progress_polls = memory.raw_progress_polls;
};

} // namespace

std::optional<std::vector<delivery>> raw_bootloader::take(byte_view write)
{
    const bool raw = device.with([](const bootloader_memory& memory) { return memory.raw.has_value(); });
    if (!raw)
        return std::nullopt;
    // A byte stream may bring several of the host's writes in one piece: each is taken in turn.
    const auto first = first_write_size(write);
    // The first piece decides whether the write belongs to this bootloader. A later piece that is
    // not recognised is skipped without losing the answers gathered so far.
    auto answers = take_one(write.first(first));
    for (auto rest = write.subspan(first); answers && !rest.empty();) {
        // Measured anew for each piece, since taking the previous one may have changed the state
        // and the framing.
        const auto size = first_write_size(rest);
        if (auto more = take_one(rest.first(size)))
            answers->insert(answers->end(), more->begin(), more->end());
        rest = rest.subspan(size);
    }
    return answers;
}

// Sizes the next piece by the current state. AA 1B A0 AF 1B A0 01 in one write splits into 4
// bytes, then 2 once waking, then 1 as a plain request. Plain framing has no length, so all that
// remains is one request.
std::size_t raw_bootloader::first_write_size(byte_view write) const
{
    if (state != stage::waking && starts_with(write, wake_up))
        return wake_up.size();
    if (state == stage::waking && starts_with(write, wake_up_again))
        return wake_up_again.size();
    // A length of 5 gives a piece of 11 bytes. When fewer arrived, the piece ends with them and
    // request drops it as incomplete.
    if (state == stage::awake && extended && starts_with(write, extended_sync) && write.size() >= extended_head)
        return std::min(write.size(), extended_head + get_u16(write, extended_sync.size()));
    return write.size();
}

std::optional<std::vector<delivery>> raw_bootloader::take_one(byte_view write)
{
    // The wake-up pattern is honoured in every state, so a host can begin the handshake again on
    // an awake link.
    if (equal(write, wake_up) || state == stage::waking)
        return wake(write);
    if (state != stage::awake)
        return std::nullopt;
    // Testing for an empty write first protects the access to byte 0, and request relies on it in
    // plain framing. Bytes that start like a wake-up without being the extended sync are not
    // taken.
    if (write.empty() || (write[0] == wake_up[0] && !starts_with(write, extended_sync)))
        return std::nullopt;
    return request(write);
}

std::optional<std::vector<delivery>> raw_bootloader::wake(byte_view write)
{
    if (equal(write, wake_up)) {
        state = stage::waking;
        return std::vector<delivery>{};
    }
    if (!equal(write, wake_up_again)) {
        // Anything but the second pattern ends the attempt, and the host must start over with the
        // full wake-up.
        state = stage::asleep;
        return std::nullopt;
    }
    state = stage::awake;
    return device.with([&](bootloader_memory& memory) {
        // The framing is fixed at the handshake and kept for later requests on this link.
        extended = memory.raw->extended;
        memory.chip_requests.emplace_back(write.begin(), write.end());
        auto& faults = memory.chip_faults;
        // hits() runs first so that the handshake is counted under any fault, though silence is
        // the one that changes its answer.
        if (faults.hits(handshake_request) && faults.fault == chip_link_fault::silence)
            return std::vector<delivery>{};
        return std::vector<delivery>{{std::chrono::milliseconds{0}, handshake_answer(*memory.raw)}};
    });
}

std::optional<std::vector<delivery>> raw_bootloader::request(byte_view write)
{
    std::size_t head = 0;
    if (extended) {
        // A frame must hold at least a command byte, and its length must match exactly: 5 needs 11
        // bytes. The size test comes before the length is read, keeping that read in range. A bad
        // frame is swallowed unanswered and unrecorded.
        if (!starts_with(write, extended_sync) || write.size() <= extended_head ||
            get_u16(write, extended_sync.size()) != write.size() - extended_head)
            return std::vector<delivery>{};
        head = extended_head;
    }
    const std::uint8_t command = write[head];
    const auto data = write.subspan(head + 1);
    if (command == start_application_request) {
        // Recorded here because this request never reaches the common path below; the restart
        // follows once the memory access is over.
        device.with([&](bootloader_memory& memory) { memory.chip_requests.emplace_back(write.begin(), write.end()); });
        device.restart(device_mode::application);
        return std::vector<delivery>{};
    }
    return device.with([&](bootloader_memory& memory) {
        // The whole frame is recorded, sync and length included, before a fault can silence the
        // answer.
        memory.chip_requests.emplace_back(write.begin(), write.end());
        return raw_responder(memory, serial, extended).answer(command, data);
    });
}

} // namespace zar::devsim
