/*
 * Packs a Configuration and two buffer counts into E-Ray register values. The small functions
 * build one register value apiece, and configurationRegisters puts them, together with the simpler
 * ones, into an ordered list. Nothing is sent from here: the caller walks the list and writes it,
 * which keeps the packing free of device access and state.
 */
#include "zarorv/flexray/configuration_registers.hpp"

#include "zarorv/flexray/register_fields.hpp"

namespace zarorv::FlexRay {
namespace {

// 0x80 is 128, one past the highest buffer number of 127, so no buffer falls into a FIFO.
constexpr uint32_t noFifo = 0x80;

// Bits 0 to 3, the command field, stay zero, so writing this value issues no POC command. Later
// commands replace only those bits and keep the settings made here.
uint32_t succ1(const Configuration& c)
{
    return bit(c.keySlotUsedForStartup, 8) | bit(c.keySlotUsedForSync, 9) | field(c.coldStartAttempts, 11, 5) |
           field(c.allowPassiveToActive, 16, 5) | bit(c.wakeupChannelB, 21) | bit(c.singleSlotEnabled, 22) |
           bit(c.allowHaltDueToClock, 23) | bit(c.mtsOnChannelA, 24) | bit(c.mtsOnChannelB, 25) |
           bit(c.connectedToChannelA, 26) | bit(c.connectedToChannelB, 27);
}

uint32_t succ2(const Configuration& c)
{
    // The register holds the noise factor less one: 2 is written as 1, and 16 as 15, the largest
    // value four bits can hold.
    return field(c.listenTimeout, 0, 21) | field(c.listenNoise - 1u, 24, 4);
}

uint32_t prtc1(const Configuration& c)
{
    // The upper part of casRxLowMax is fixed at 64 and only the low five bits are taken from the
    // configuration. 87 gives 64 + 23 = 87 and passes unchanged, as does any value from 64 to 95.
    return field(c.tssTransmitter, 0, 4) | field(64u + (c.casRxLowMax & 0x1Fu), 4, 7) |
           field(c.strobePointPosition, 12, 2) | field(c.baudRate, 14, 2) | field(c.wakeupSymbolRxWindow, 16, 9) |
           field(c.wakeupPattern, 26, 6);
}

uint32_t prtc2(const Configuration& c)
{
    return field(c.wakeupSymbolRxIdle, 0, 6) | field(c.wakeupSymbolRxLow, 8, 6) | field(c.wakeupSymbolTxIdle, 16, 8) |
           field(c.wakeupSymbolTxLow, 24, 6);
}

uint32_t gtuc3(const Configuration& c)
{
    return field(c.microInitialOffsetA, 0, 8) | field(c.microInitialOffsetB, 8, 8) |
           field(c.macroInitialOffsetA, 16, 7) | field(c.macroInitialOffsetB, 24, 7);
}

uint32_t gtuc4(const Configuration& c)
{
    // Macroticks count from zero, hence the less one: 5000 per cycle with an idle time of 100
    // gives 4899. The arithmetic is unsigned, so the idle time must be smaller than the cycle.
    const uint32_t networkIdleStart = uint32_t{c.macroPerCycle} - c.networkIdleTime - 1u;
    // A correction start of 4920 is written as 4919 for the same reason.
    return field(networkIdleStart, 0, 14) | field(c.offsetCorrectionStart - 1u, 16, 14);
}

uint32_t gtuc5(const Configuration& c)
{
    return field(c.delayCompensationA, 0, 8) | field(c.delayCompensationB, 8, 8) | field(c.clusterDriftDamping, 16, 5) |
           field(c.decodingCorrection, 24, 8);
}

uint32_t gtuc9(const Configuration& c)
{
    return field(c.actionPointOffset, 0, 6) | field(c.minislotActionPointOffset, 8, 5) |
           field(c.dynamicSlotIdlePhase, 16, 2);
}

uint32_t gtuc11(const Configuration& c)
{
    return field(c.externOffsetControl, 0, 2) | field(c.externRateControl, 8, 2) |
           field(c.externOffsetCorrection, 16, 3) | field(c.externRateCorrection, 24, 3);
}

uint32_t mrc(const Configuration& c, size_t staticBuffers, size_t buffers)
{
    // The third field is the number of the last buffer, not a count: 30 buffers, 10 of them
    // static, give 10, 128 and 29. It presupposes at least one buffer.
    return field(static_cast<uint32_t>(staticBuffers), 0, 8) | field(noFifo, 8, 8) |
           field(static_cast<uint32_t>(buffers) - 1u, 16, 8) | bit(c.syncFramePayloadMultiplex, 26);
}

} // namespace

// Both counts must describe the list after the cut to maxBuffers, since the static count marks
// where the dynamic buffers begin.
std::vector<RegisterValue> configurationRegisters(const Configuration& c, size_t staticBuffers, size_t buffers)
{
    using R = ERAYRegister;
    // rateCorrectionOut goes into two registers, GTUC6 as the maximum drift and GTUC10 as the
    // correction limit, so changing it moves both.
    return {
        {R::SUCC1, succ1(c)},
        {R::SUCC2, succ2(c)},
        {R::SUCC3, field(c.maxWithoutClockCorrectionPassive, 0, 4) | field(c.maxWithoutClockCorrectionFatal, 4, 4)},
        {R::NEMC, field(c.networkManagementVectorLength, 0, 4)},
        {R::PRTC1, prtc1(c)},
        {R::PRTC2, prtc2(c)},
        {R::MHDC, field(c.payloadLengthStatic, 0, 7) | field(c.latestTx, 16, 13)},
        {R::GTUC1, field(c.microPerCycle, 0, 20)},
        // The sync node count fills its whole byte.
        {R::GTUC2, field(c.macroPerCycle, 0, 14) | (uint32_t{c.syncNodeMax} << 16)},
        {R::GTUC3, gtuc3(c)},
        {R::GTUC4, gtuc4(c)},
        {R::GTUC5, gtuc5(c)},
        {R::GTUC6, field(c.acceptedStartupRange, 0, 11) | field(c.rateCorrectionOut, 16, 11)},
        {R::GTUC7, field(c.staticSlot, 0, 10) | field(c.numberOfStaticSlots, 16, 10)},
        {R::GTUC8, field(c.minislot, 0, 6) | field(c.numberOfMinislots, 16, 13)},
        {R::GTUC9, gtuc9(c)},
        {R::GTUC10, field(c.offsetCorrectionOut, 0, 14) | field(c.rateCorrectionOut, 16, 11)},
        {R::GTUC11, gtuc11(c)},
        {R::MRC, mrc(c, staticBuffers, buffers)},
    };
}

} // namespace zarorv::FlexRay
