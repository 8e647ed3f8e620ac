/*
 * Exchanges requests and answers with a chip's bootloader over one request buffer and one receive
 * buffer. makeRequest frames a command, transact writes it and waits for the answer, and succeeds
 * joins the two and judges the status. The handshake settles the framing that later requests use,
 * so open runs it first and ends with the challenge; close lets normal reading go on. `reply.data`
 * points into the receive buffer, so it has to be used before the next request.
 */
#include "zarorv/bootloader/raw_communication.hpp"

#include "zarorv/bootloader/challenge.hpp"
#include "zarorv/bootloader/key_store.hpp"
#include "zarorv/firmware/debug_print.hpp"

#include <algorithm>
#include <array>
#include <cstring>

namespace zarorv::Bootloader {
namespace {

using namespace std::chrono_literals;

constexpr uint8_t rawInfoCommand = 1;
constexpr uint8_t startApplicationCommand = 2;
constexpr uint8_t authenticateCommand = 9;
constexpr uint8_t linkTestCommand = 10;
constexpr size_t infoLength = 24;
constexpr size_t infoChipOffset = 23;
constexpr size_t challengeLength = 8;
constexpr size_t linkTestLength = 8;
constexpr auto handshakeTimeout = 1000ms;
constexpr auto infoTimeout = 1000ms;
constexpr auto rawChallengeTimeout = 2000ms;
constexpr auto linkTestTimeout = 1000ms;
// The answer's status byte and the one before it.
constexpr size_t answerHead = 2;

constexpr std::array<uint8_t, 4> wakeUp{0xAA, 0x1B, 0xA0, 0xAF};
constexpr std::array<uint8_t, 2> wakeUpAgain{0x1B, 0xA0};
constexpr std::array<uint8_t, 6> extendedAnswer{0xA0, 0x01, 0xAA, 0xAA, 0x55, 0x55};
constexpr std::array<uint8_t, 4> extendedSync{0xAA, 0xAA, 0x55, 0x55};
// Four sync bytes and two length bytes put the command at index 6 and its data at index 7.
constexpr size_t extendedHead = extendedSync.size() + 2;

} // namespace

RawCommunication::RawCommunication(Device* device, ChipInfo chip)
    : ChipCommunication(device), rxBuffer(bufferSize), chip(std::move(chip)), reads(device)
{}

RawCommunication::~RawCommunication() = default;

bool RawCommunication::acknowledgesChunks(uint8_t chipId)
{
    return chipId == 0x58 || chipId == 0x6C || chipId == 0x6E;
}

bool RawCommunication::enterApplication()
{
    makeRequest(startApplicationCommand, 0, 0);
    return device->com->writeBytes(request);
}

bool RawCommunication::close()
{
    // release does nothing without a hold, so close can be called again or after a failed open.
    reads.release();
    opened = false;
    return true;
}

bool RawCommunication::open()
{
    reads.hold();
    // The chain stops at the first step that fails. The link test and the information request get
    // a second try, the handshake and the challenge do not; readInfo may replace the chip id, on
    // which the way chunks are sent depends later.
    const bool ready = handshake() && twice(&RawCommunication::linkTest) && twice(&RawCommunication::readInfo) &&
                       twice(&RawCommunication::linkTest) && authenticate();
    if (!ready) {
        debugPrint(std::string("Failed to open the raw bootloader of ") + chip.name);
        close();
        return false;
    }
    opened = true;
    return true;
}

bool RawCommunication::twice(bool (RawCommunication::*step)())
{
    return (this->*step)() || (this->*step)();
}

RawCommunication::Request RawCommunication::makeRequest(uint8_t command, uint64_t dataLength, uint64_t replyLength)
{
    const size_t head = extended ? extendedHead : 0;
    // With extended framing and 8 data bytes the request is 6 + 1 + 8 = 15 bytes long and its
    // length field holds 9, stored as 09 00, because the command byte counts too. The data bytes
    // are left for the caller to fill.
    request.resize(head + 1 + dataLength);
    if (extended) {
        std::copy(extendedSync.begin(), extendedSync.end(), request.begin());
        const auto length = static_cast<uint16_t>(dataLength + 1);
        request[4] = static_cast<uint8_t>(length);
        request[5] = static_cast<uint8_t>(length >> 8);
    }
    request[head] = command;
    return {command, dataLength ? request.data() + head + 1 : nullptr, dataLength, replyLength};
}

const RawCommunication::Reply& RawCommunication::transact(const Request& sent, std::chrono::milliseconds timeout)
{
    // Reset first, so a request that fails cannot leave the previous answer looking valid.
    reply = {};
    received = 0;
    Driver& driver = *device->com->driver;
    // Cleared before the write: an answer that comes back at once must not be thrown away.
    driver.readBuffer.clear();
    if (!device->com->writeBytes(request)) {
        debugPrint("Failed to send request " + std::to_string(sent.command));
        return reply;
    }
    // A request with 4 bytes of reply data waits for 6 bytes: the status sits at index 1 and the
    // data starts at index 2.
    const uint64_t expected = sent.replyLength + answerHead;
    if (!driver.waitForRx(expected, timeout) || !driver.readBuffer.read(rxBuffer.data(), 0, expected)) {
        debugPrint("No answer to request " + std::to_string(sent.command));
        return reply;
    }
    driver.readBuffer.clear();
    received = expected;
    reply.status = rxBuffer[1];
    reply.valid = true;
    if (sent.replyLength > 0) {
        reply.data = rxBuffer.data() + answerHead;
        reply.dataLength = sent.replyLength;
    }
    return reply;
}

bool RawCommunication::succeeds(uint8_t command, const uint8_t* data, size_t length, uint64_t replyLength,
                                std::chrono::milliseconds timeout)
{
    const auto framed = makeRequest(command, length, replyLength);
    // Without data `framed.data` is null, so the copy is skipped.
    if (length)
        std::memcpy(framed.data, data, length);
    const auto& answer = transact(framed, timeout);
    if (answer.valid && answer.status != 1)
        debugPrint("Request " + std::to_string(command) + " failed with status " + std::to_string(answer.status));
    return answer.valid && answer.status == 1;
}

bool RawCommunication::handshake()
{
    rxBuffer.assign(bufferSize, 0);
    // Reserved up front so that framing a full chunk does not reallocate: the largest chunk frame
    // takes 1487 bytes of the 1518.
    request.reserve(bufferSize);
    extended = false;
    Driver& driver = *device->com->driver;
    driver.readBuffer.clear();
    if (!device->com->writeBytes({wakeUp.begin(), wakeUp.end()})) {
        debugPrint("Failed to send request (2)");
        return false;
    }
    if (!device->com->writeBytes({wakeUpAgain.begin(), wakeUpAgain.end()})) {
        debugPrint("Failed to send request (3)");
        return false;
    }
    if (!driver.waitForRx(extendedAnswer.size(), handshakeTimeout)) {
        debugPrint(std::string("The bootloader of ") + chip.name + " did not answer the handshake");
        return false;
    }
    received = std::min(driver.readBuffer.size(), rxBuffer.size());
    driver.readBuffer.read(rxBuffer.data(), 0, received);
    driver.readBuffer.clear();
    // Only exactly these six bytes select the extended framing; any other answer of at least six
    // bytes still counts as a handshake, with the plain framing.
    extended =
        received == extendedAnswer.size() && std::equal(extendedAnswer.begin(), extendedAnswer.end(), rxBuffer.begin());
    return true;
}

bool RawCommunication::linkTest()
{
    if (!extended)
        return true;
    const auto& patterns = keyStore()->linkPatterns();
    if (!patterns) {
        debugPrint("The key setting holds no link-test patterns: no link test is sent");
        return true;
    }
    for (uint8_t sub = 1; sub <= 2; ++sub) {
        // Nine bytes go out per test: the number 1 or 2, then the eight-byte pattern at index sub
        // - 1.
        std::array<uint8_t, 1 + linkTestLength> data{sub};
        const auto& pattern = (*patterns)[sub - 1];
        std::copy(pattern.begin(), pattern.end(), data.begin() + 1);
        if (!succeeds(linkTestCommand, data.data(), data.size(), linkTestLength, linkTestTimeout))
            return false;
    }
    return true;
}

bool RawCommunication::readInfo()
{
    if (!succeeds(rawInfoCommand, nullptr, 0, infoLength, infoTimeout))
        return false;
    // The last byte of the 24-byte answer; from here on it replaces the listed id.
    chip.id = reply.data[infoChipOffset];
    return true;
}

bool RawCommunication::authenticate()
{
    const auto challenge = challengeFor(*device, Device::serialTextToNumber(device->getSerial()));
    if (!challenge) {
        debugPrint(std::string("The raw bootloader of ") + chip.name +
                   " cannot be unlocked without the model's key in the key setting");
        return false;
    }
    const auto words = challenge->bytes();
    if (!succeeds(authenticateCommand, words.data(), words.size(), challengeLength, rawChallengeTimeout))
        return false;
    // A status of 1 is not enough: the answer's eight bytes must also match the challenge made
    // above.
    if (!challenge->answeredBy(reply.data)) {
        debugPrint("The bootloader did not answer the challenge with its nonce");
        return false;
    }
    return true;
}

void RawCommunication::status(const std::string& text, std::optional<double> fraction) const
{
    if (handler)
        handler(Device::OpenStatusType::Progress, text, fraction);
}

} // namespace zarorv::Bootloader
