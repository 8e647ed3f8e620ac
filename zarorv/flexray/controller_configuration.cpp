/*
 * Loads a complete configuration into the E-Ray: clear the message RAM, write the registers, then
 * write the header of one buffer after another. The steps share a single time limit and stop at
 * the first failure. A running data pointer passes from buffer to buffer and gives each its own
 * place in the RAM behind the headers.
 */
#include "zarorv/flexray/buffer_layout.hpp"
#include "zarorv/flexray/configuration_registers.hpp"
#include "zarorv/flexray/controller.hpp"
#include "zarorv/flexray/time_left.hpp"

namespace zarorv::FlexRay {
namespace {

using std::chrono::milliseconds;

constexpr uint32_t clearingRams = 0x80;
constexpr uint32_t inputBufferBusy = 0x8000;
constexpr uint32_t transferHeader = 1;
// Header sections take four words apiece. With 10 buffers the data starts at (10 + 1) * 4 = 44.
constexpr uint16_t firstDataPointerWords = 4;
constexpr uint16_t unnumberedFrameId = 0x400;

} // namespace

bool Controller::writeConfiguration(milliseconds limit)
{
    const TimeLeft left(*clock, limit);
    const auto state = readState(limit);
    if (!state || (*state != POCState::Config && !enterConfig(left())))
        return false;
    // Clearing has to finish before anything is written to the message RAM, or it would wipe the
    // new headers.
    if (!sendPOCCommand(POCCommand::CLEAR_RAMS, true, left()) ||
        !waitUntilClear(ERAYRegister::MHDS, clearingRams, left))
        return false;
    const BufferLayout layout = layOutBuffers(configuration, messageBuffers);
    const auto buffers = layout.written();
    for (const auto& [reg, value] : configurationRegisters(configuration, layout.staticWritten(), buffers.size())) {
        if (!writeRegister(reg, value, false, left()))
            return false;
    }
    auto dataPointer = static_cast<uint16_t>((buffers.size() + 1) * firstDataPointerWords);
    for (uint16_t number = 0; number < buffers.size(); ++number) {
        if (!writeBuffer(*buffers[number], number, dataPointer, left))
            return false;
    }
    // Reached only after every write went out, so a failed attempt stays pending and makeReady can
    // try again.
    configurationPending = false;
    return true;
}

bool Controller::writeBuffer(MessageBuffer& buffer, uint16_t number, uint16_t& dataPointer, const TimeLeft& left)
{
    // The id must be set before the header words are built, since the CRC covers it. Buffer 3 gets
    // 0x403.
    if (buffer.frameId == 0)
        buffer.frameId = unnumberedFrameId | number;
    // A 10-byte payload takes (10 + 3) / 4 = 3 words, so behind a section at 44 the next starts at
    // 47.
    buffer.dataPointer = dataPointer;
    buffer.bufferIndex = number;
    // Writing the buffer number to IBCR starts the transfer, so it comes last, after the header
    // words and the mask in IBCM and once the input buffer is free.
    const bool written = writeRegister(ERAYRegister::WRHS1, headerWord1(buffer), true, left()) &&
                         writeRegister(ERAYRegister::WRHS2, headerWord2(buffer), true, left()) &&
                         writeRegister(ERAYRegister::WRHS3, dataPointer, true, left()) &&
                         writeRegister(ERAYRegister::IBCM, transferHeader, true, left()) &&
                         waitUntilClear(ERAYRegister::IBCR, inputBufferBusy, left) &&
                         writeRegister(ERAYRegister::IBCR, number, true, left());
    // Each data section holds the payload in whole words, right behind the one before.
    dataPointer = static_cast<uint16_t>(dataPointer + (buffer.payloadLength + 3) / 4);
    return written;
}

} // namespace zarorv::FlexRay
