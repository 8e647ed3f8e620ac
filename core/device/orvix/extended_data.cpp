/*
 * Splits a read or write into chunks of at most 2048 bytes and handles them strictly one at a
 * time: build the request, send it, wait for the answer, check it. The first chunk that fails ends
 * the transfer, and there is no retry. The kind number decides how an answer is read, through two
 * small tables of kinds that must agree with the kinds callers use.
 */
#include "core/device/orvix/extended_data.hpp"

#include "zarorv/link/commands.hpp"
#include "zarorv/link/message_filter.hpp"
#include "zarorv/messages/message.hpp"
#include "zarorv/util/wire_bytes.hpp"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace zar::core {
namespace {

using namespace std::chrono_literals;

// Applies to each chunk separately, so a long transfer may take far longer in total.
constexpr auto answer_timeout = 1000ms;

// Reads of these kinds carry a status byte before their data.
bool data_after_status(std::uint32_t kind)
{
    return kind == 8 || kind == 10 || kind == 16;
}

bool acknowledges(std::uint32_t kind)
{
    return kind == 7 || kind == 9 || kind == 11 || kind == 12;
}

// Overwrites the first 16 bytes in place, so the request must already be at least that long;
// anything after the header is untouched.
void put_header(std::vector<std::uint8_t>& request, std::uint32_t kind, std::uint32_t index, std::uint32_t offset,
                std::uint32_t size)
{
    std::vector<std::uint8_t> header;
    for (const std::uint32_t field : {kind, index, offset, size})
        zarorv::wire::appendU32(header, field);
    std::copy(header.begin(), header.end(), request.begin());
}

// The answer's bytes, header included; none without an answer.
std::optional<std::vector<std::uint8_t>> ask(zarorv::Device& device, const std::vector<std::uint8_t>& request)
{
    const auto filter = std::make_shared<zarorv::MessageFilter>(zarorv::Network::NetID::EXTENDED_DATA);
    // The send is passed in as a function so that the wait can run it itself, rather than risk an
    // answer arriving before anyone listens.
    const auto reply = device.com->waitForMessageSync(
        [&] { return device.com->sendCommand(static_cast<std::uint8_t>(zarorv::Command::WriteFile), request); }, filter,
        answer_timeout);
    // The cast gives null both for a null reply and for a message of another class, so the two end
    // alike as no answer.
    const auto raw = std::dynamic_pointer_cast<zarorv::RawMessage>(reply);
    if (!raw)
        return std::nullopt;
    return raw->data;
}

// Runs `chunk(offset, size)` over the transfer until one fails.
template <typename Chunk>
bool each_chunk(std::uint32_t length, Chunk chunk)
{
    // A length of 5000 gives chunks of 2048 at offset 0, 2048 at 2048 and 904 at 4096.
    for (std::uint32_t offset = 0; offset < length; offset += extended_chunk_room) {
        if (!chunk(offset, std::min(length - offset, extended_chunk_room)))
            return false;
    }
    return true;
}

} // namespace

bool read_extended_data(zarorv::Device& device, std::uint32_t kind, std::uint32_t index, std::uint8_t* out,
                        std::uint32_t length)
{
    // Data begins at byte 17 for kinds with a status byte and at 16 for the others. Leaving a kind
    // out of the table would shift its data by one byte.
    const std::size_t start = extended_header_size + (data_after_status(kind) ? 1 : 0);
    std::vector<std::uint8_t> request(extended_header_size);
    return each_chunk(length, [&](std::uint32_t offset, std::uint32_t size) {
        put_header(request, kind, index, offset, size);
        const auto answer = ask(device, request);
        // A short answer copies nothing rather than read past its end.
        if (!answer || answer->size() < start + size)
            return false;
        // Chunks land at their own offset, so `out` needs room for the full length.
        std::memcpy(out + offset, answer->data() + start, size);
        return true;
    });
}

bool write_extended_data(zarorv::Device& device, std::uint32_t kind, std::uint32_t index, const std::uint8_t* data,
                         std::uint32_t length)
{
    // The data area keeps what the chunk before left past a short last chunk.
    std::vector<std::uint8_t> request(extended_header_size + extended_chunk_room);
    return each_chunk(length, [&](std::uint32_t offset, std::uint32_t size) {
        put_header(request, kind, index, offset, size);
        // The request keeps its full 2064 bytes even for a small write; the size field in the
        // header tells how many data bytes count.
        std::memcpy(request.data() + extended_header_size, data + offset, size);
        const auto answer = ask(device, request);
        if (!answer)
            return false;
        // Other kinds succeed on any answer. For these, the first byte after the header must be
        // there and be nonzero; the length is tested first so that a bare header counts as a
        // failure.
        return !acknowledges(kind) || (answer->size() > extended_header_size && (*answer)[extended_header_size] != 0);
    });
}

} // namespace zar::core
