/*
 * Unlocks a chip's bootloader, reads its information and sends it a firmware image sector by
 * sector. open has to run before flash: it unlocks when authentication is on and then reads the
 * sector size that the image checks and each packet are based on. Answers collect in `replies`;
 * the steps that read them clear them afterwards, so that the next step does not meet old ones.
 * When the unlock exchange fails for good or the information is not as expected, leaveBootloader
 * sends the chip the application command.
 */
#include "zarorv/bootloader/salk_communication.hpp"

#include "zarorv/bootloader/challenge.hpp"
#include "zarorv/bootloader/field_bytes.hpp"
#include "zarorv/bootloader/xtea.hpp"
#include "zarorv/firmware/debug_print.hpp"
#include "zarorv/firmware/ief_image.hpp"
#include "zarorv/util/wire_bytes.hpp"

#include <algorithm>
#include <utility>

namespace zarorv::Bootloader {
namespace {

using namespace std::chrono_literals;

constexpr uint8_t salkInfoCommand = 0x12;
constexpr uint8_t unlockCommand = 0x13;
constexpr uint8_t salkSectorCommand = 0x14;
constexpr uint8_t salkEndCommand = 0x16;
constexpr uint8_t salkStartCommand = 0x20;
constexpr uint8_t applicationCommand = 0x21;
constexpr uint8_t salkVersionCommand = 0x27;

constexpr auto salkCommandTimeout = 1s;
constexpr auto startTimeout = 45s;
constexpr auto resyncWait = 100ms;

constexpr uint8_t unlockKind = 0x09;
constexpr size_t resyncBytes = 4096;
constexpr uint8_t resyncByte = 0x55;
// The nonce as the bootloader deciphered it, behind one byte.
constexpr size_t unlockAnswerSize = 9;
constexpr size_t infoSize = 24;
constexpr size_t infoMaxSectorOffset = 7;
constexpr size_t infoSerialOffset = 13;
// Three zero bytes and the target, behind a flag byte for bit 31 when the data is plain.
constexpr size_t encipheredHeaderSize = 7;
constexpr size_t plainHeaderSize = 8;

} // namespace

SALKCommunication::SALKCommunication(Device* device, ChipInfo chip, bool authenticate, bool encrypt)
    : SALKCommunicationBase(device, std::move(chip)), authenticates(authenticate), encrypt(encrypt)
{}

bool SALKCommunication::enterApplication()
{
    return request(applicationCommand, {}, salkCommandTimeout, true);
}

bool SALKCommunication::open()
{
    SALKCommunicationBase::open();
    if ((authenticates && !enterBootloader(true)) || !readInfo()) {
        close();
        return false;
    }
    return true;
}

// Returns false in every case, so a caller can log, send the chip back and fail in one statement;
// the result of the command itself is not looked at.
bool SALKCommunication::leaveBootloader(const std::string& line)
{
    debugPrint(line);
    enterApplication();
    return false;
}

// The retry runs at most once, because the inner call passes false. It builds its challenge again
// instead of resending the first.
bool SALKCommunication::enterBootloader(bool retry)
{
    bool found = false;
    const auto modelKey = getModelKey(*device, &found);
    if (!found) {
        debugPrint("Failed to get model key (not implemented)");
        return false;
    }
    uint32_t nonce[2] = {};
    uint64_t challenge = 0;
    if (!makeChallenge(Device::serialTextToNumber(device->getSerial()), nonce, challenge, modelKey))
        return false;
    std::vector<uint8_t> data{unlockKind, 0x00, 0x00};
    wire::appendU64(data, challenge);
    if (!request(unlockCommand, std::move(data), salkCommandTimeout, false)) {
        if (!retry)
            return leaveBootloader("Failed to enter bootloader (code 3)");
        // The filler is written outside the request framing; the wait and the clear after it drop
        // late answers, which could otherwise be taken for the answer to the second attempt.
        device->com->writeBytes(std::vector<uint8_t>(resyncBytes, resyncByte));
        waitForReplies(resyncWait);
        replies.clear();
        return enterBootloader(false);
    }
    const auto& answer = replies.back().data;
    // One leading byte and two 32-bit words, at offsets 1 and 5, make the nine bytes read below.
    if (answer.size() < unlockAnswerSize)
        return leaveBootloader("Failed to enter bootloader (code 4)");
    if (readUInt32LE(answer.data() + 1) != nonce[0] || readUInt32LE(answer.data() + 5) != nonce[1])
        return leaveBootloader("Failed to enter bootloader (code 5)");
    replies.clear();
    return true;
}

bool SALKCommunication::readInfo()
{
    if (!request(salkInfoCommand, {}, salkCommandTimeout, false))
        return leaveBootloader("Failed to enter bootloader (code 1)");
    const auto& answer = replies.front().data;
    if (answer.size() < infoSize)
        return leaveBootloader("Failed to enter bootloader (code 7)");
    std::copy_n(answer.begin(), infoSize, info.begin());
    replies.clear();
    // Without authentication the serial number is not compared; it takes bytes 13 to 20 of the 24.
    if (authenticates &&
        wire::loadU64(info.data() + infoSerialOffset) != Device::serialTextToNumber(device->getSerial()))
        return leaveBootloader("Failed to enter bootloader (code 2)");
    maxSectorSize = wire::loadU16(info.data() + infoMaxSectorOffset);
    {
        // The lock covers only the shared revision field and ends with this block.
        const std::lock_guard hold(device->variantLock);
        device->hardwareRevision = Device::HardwareRevision{info[0], info[1]};
    }
    return true;
}

size_t SALKCommunication::sectorHeaderSize() const
{
    return encrypt ? encipheredHeaderSize : plainHeaderSize;
}

bool SALKCommunication::checkImage(const IEFImage& image)
{
    if (image.data[IEFImage::productOffset] != device->getProductId() || image.data[IEFImage::chipOffset] != chip.id)
        return false;
    for (const auto& [target, bytes] : image.sectors) {
        if (bytes.size > maxSectorSize) {
            debugPrint("Sector " + std::to_string(target) + " of " + std::to_string(bytes.size) +
                       " bytes is larger than the bootloader's " + std::to_string(maxSectorSize));
            return false;
        }
    }
    // Counts the full sector size, because sectorPacket pads each packet to it. With 1024-byte
    // sectors and enciphering this is 1 + 7 + 1024 = 1032 bytes.
    if (1 + sectorHeaderSize() + maxSectorSize > maxFrameBody) {
        debugPrint("Sectors of " + std::to_string(maxSectorSize) + " bytes do not fit a frame");
        return false;
    }
    if (!encrypt)
        return true;
    // The padded sector is enciphered as a whole, so its full size, not the length of the image's
    // sector, has to divide into blocks.
    if (maxSectorSize % xteaBlockSize != 0) {
        debugPrint("Sectors of " + std::to_string(maxSectorSize) + " bytes cannot be enciphered in whole blocks");
        return false;
    }
    // sectorPacket dereferences this key, so an enciphered transfer depends on checkImage having
    // run first.
    dataKey = makeSerialKey(Device::serialTextToNumber(device->getSerial()));
    return dataKey.has_value();
}

std::vector<uint8_t> SALKCommunication::sectorPacket(uint32_t target, BytesView bytes) const
{
    const size_t header = sectorHeaderSize();
    std::vector<uint8_t> packet(header + maxSectorSize, 0x00);
    // A target of 0x80000000 gives 1 here, one of 0x08000000 gives 0.
    if (!encrypt)
        packet[0] = static_cast<uint8_t>(target >> 31);
    // The target fills the last four header bytes in both layouts: offset 3 of 7 or offset 4 of 8.
    writeUInt32LE(packet.data() + header - 4, target);
    std::copy_n(bytes.data, bytes.size, packet.begin() + static_cast<std::ptrdiff_t>(header));
    // Covers the data and its zero padding; the header with the target stays in plain form.
    if (encrypt) {
        for (size_t offset = header; offset < packet.size(); offset += xteaBlockSize)
            xteaEncipher(packet.data() + offset, *dataKey);
    }
    return packet;
}

bool SALKCommunication::flash(const FWRepo& constRepo, const Device::OpenHandler& handler)
{
    // The repository reads its images on demand.
    auto& repo = const_cast<FWRepo&>(constRepo);
    const uint8_t* version = repo.version();
    std::vector<uint8_t> bytes;
    if (!repo.getFile(chip.imageName, bytes))
        return false;
    IEFImage image;
    if (!image.parse(std::move(bytes)) || !checkImage(image))
        return false;
    // A missing version stops the update only on this path, and before the start command is sent.
    if (authenticates && device->meetsHardwareRevision()) {
        if (!version ||
            !request(salkVersionCommand, {version[0], version[1], version[2], version[3]}, salkCommandTimeout, true))
            return false;
    }
    status(handler, std::string("Preparing to update ") + chip.name + "; this can take a while");
    if (!request(salkStartCommand, {}, startTimeout, true))
        return false;
    const auto count = image.sectors.size();
    const std::string writing = std::string("Writing the firmware of ") + chip.name;
    for (size_t i = 0; i < count; ++i) {
        // Four sectors report 0, 0.25, 0.5 and 0.75; an image without sectors skips the loop and
        // with it the division.
        status(handler, writing, double(i) / double(count));
        const auto& [target, sector] = image.sectors[i];
        if (!request(salkSectorCommand, sectorPacket(target, sector), salkCommandTimeout, true))
            return false;
    }
    status(handler, writing, 1.0);
    status(handler, std::string("Finishing the update of ") + chip.name, 1.0);
    return request(salkEndCommand, {}, salkCommandTimeout, true);
}

void SALKCommunication::status(const Device::OpenHandler& handler, const std::string& text,
                               std::optional<double> fraction) const
{
    if (handler)
        handler(Device::OpenStatusType::Progress, text, fraction);
}

} // namespace zarorv::Bootloader
