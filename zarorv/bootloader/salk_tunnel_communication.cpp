/*
 * Programs a chip through another chip's bootloader by wrapping each command in a tunnel request.
 * flash() loads the image, sends it in chunks, announces its size and then polls for the number of
 * bytes programmed. Chunks and size use the base class's request(), which reaches the writeFrame()
 * override here, so its clearing, waiting and acceptance check apply to tunnelled commands too.
 */
#include "zarorv/bootloader/salk_tunnel_communication.hpp"

#include "zarorv/bootloader/bootloader_clock.hpp"
#include "zarorv/bootloader/field_bytes.hpp"
#include "zarorv/firmware/debug_print.hpp"
#include "zarorv/util/wire_bytes.hpp"

#include <algorithm>
#include <limits>
#include <string>

namespace zarorv::Bootloader {
namespace {

using namespace std::chrono_literals;

constexpr uint8_t tunnelCommand = 0xCD;
constexpr uint8_t tunnelMarker = 0xEF;
constexpr uint8_t chunkCommand = 0x00;
constexpr uint8_t sizeCommand = 0x01;
constexpr uint8_t tunnelProgressCommand = 0x02;

constexpr auto tunnelChunkTimeout = 1s;
constexpr auto programmingTimeout = 60s;
constexpr auto pollWait = 3000ms;
constexpr size_t progressSize = 4;

void reportTunnelStep(const Device::OpenHandler& handler, const std::string& text, std::optional<double> fraction)
{
    if (handler)
        handler(Device::OpenStatusType::Progress, text, fraction);
}

} // namespace

bool SALKTunnelCommunication::writeFrame(uint8_t command, std::vector<uint8_t> data)
{
    // Keeps the inner 16-bit length from wrapping. The wrapper and outer command add 5 bytes, and
    // the base class checks the sum, so at most 65530 data bytes get through.
    if (data.size() > maxFrameBody)
        return false;
    std::vector<uint8_t> tunnel{tunnelMarker};
    tunnel.reserve(4 + data.size());
    // Counts the data alone, not the marker or command: a progress poll is EF 00 00 02.
    wire::appendU16(tunnel, static_cast<uint16_t>(data.size()));
    tunnel.push_back(command);
    tunnel.insert(tunnel.end(), data.begin(), data.end());
    return SALKCommunicationBase::writeFrame(tunnelCommand, std::move(tunnel));
}

bool SALKTunnelCommunication::flash(const FWRepo& constRepo, const Device::OpenHandler& handler)
{
    // The repository reads its images on demand.
    auto& repo = const_cast<FWRepo&>(constRepo);
    std::vector<uint8_t> image;
    if (!repo.getFile(chip.imageName, image))
        return false;
    // The size is sent and compared as a 32-bit number.
    if (image.size() > std::numeric_limits<uint32_t>::max()) {
        debugPrint(std::string("The image for ") + chip.name + " is larger than 4 GiB");
        return false;
    }
    const std::string text = std::string("Updating ") + chip.name + "; this can take a while";
    return sendImage(image, handler, text) && awaitProgramming(static_cast<uint32_t>(image.size()), handler, text);
}

bool SALKTunnelCommunication::sendImage(const std::vector<uint8_t>& image, const Device::OpenHandler& handler,
                                        const std::string& text)
{
    // Rounds up: 4000 bytes make 3 chunks of 1536, 1536 and 928. An empty image makes none, but
    // its size is still sent.
    const size_t chunks = (image.size() + chunkSize - 1) / chunkSize;
    for (size_t k = 0; k < chunks; ++k) {
        reportTunnelStep(handler, text, double(k) / double(chunks));
        const auto first = image.begin() + static_cast<std::ptrdiff_t>(k * chunkSize);
        const auto last = image.begin() + static_cast<std::ptrdiff_t>(std::min(image.size(), (k + 1) * chunkSize));
        // A chunk carries no offset, so the sending order alone places it, and each must be
        // accepted before the next goes out.
        if (!request(chunkCommand, {first, last}, tunnelChunkTimeout, true))
            return false;
    }
    // No fraction is given, as the answer to the size request may take up to the whole programming
    // timeout.
    reportTunnelStep(handler, text, std::nullopt);
    std::vector<uint8_t> size;
    wire::appendU32(size, static_cast<uint32_t>(image.size()));
    return request(sizeCommand, std::move(size), programmingTimeout, true);
}

bool SALKTunnelCommunication::awaitProgramming(uint32_t size, const Device::OpenHandler& handler,
                                               const std::string& text)
{
    const auto clock = bootloaderClock();
    const auto start = clock->now();
    uint32_t done = 0;
    // The time is checked between polls, so a last wait begun just before the limit can run up to
    // 3 seconds past it.
    while (done < size && clock->now() - start < programmingTimeout) {
        // Unlike request(), this clears neither ring nor parser, so a late answer to an earlier
        // poll still counts. A failed write just leads to another round.
        writeFrame(tunnelProgressCommand, {});
        if (!waitForReplies(pollWait))
            continue;
        // Starting from the last count keeps an older, lower answer from moving progress
        // backwards.
        uint32_t best = done;
        for (const auto& reply : replies) {
            if (reply.code != SALKReplyParser::accepted)
                return false;
            // An accepted reply of another length tells nothing about progress and is passed over.
            if (reply.data.size() == progressSize)
                best = std::max(best, readUInt32LE(reply.data.data()));
            if (best >= size)
                break;
        }
        replies.clear();
        if (best != done) {
            reportTunnelStep(handler, text, std::min(double(best) / double(size), 1.0));
            done = best;
        }
    }
    if (done > size)
        debugPrint(chip.name + std::string(" reported more bytes programmed than its image holds"));
    // Equality matters: a count above the size also ends the loop, but as a failure.
    return done == size;
}

} // namespace zarorv::Bootloader
