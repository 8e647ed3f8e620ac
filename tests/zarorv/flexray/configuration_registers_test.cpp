/*
 * Checks the functions that encode a Configuration and its MessageBuffers as E-Ray register
 * values, buffer header words, cycle codes and channel masks. registersOf folds the ordered
 * register list into a map, so that most register tests can look a register up by name and mask
 * out the field they care about. The order test walks the list itself, since a map would sort the
 * order away. No device or simulator takes part, so a failure here lies in the encoding and not in
 * the transport.
 */
#include "zarorv/flexray/buffer_layout.hpp"
#include "zarorv/flexray/configuration_registers.hpp"

#include <gtest/gtest.h>
#include <map>

namespace zarorv::FlexRay {
namespace {

std::map<ERAYRegister, uint32_t> registersOf(const Configuration& configuration, size_t staticBuffers = 0,
                                             size_t buffers = 0)
{
    std::map<ERAYRegister, uint32_t> values;
    // A register listed twice would keep its last value, and a missing one shows up later as an
    // exception from at().
    for (const auto& [reg, value] : configurationRegisters(configuration, staticBuffers, buffers))
        values[reg] = value;
    return values;
}

TEST(ConfigurationRegisters, areWrittenInTheOrderTheERayTakesThem)
{
    using R = ERAYRegister;
    std::vector<ERAYRegister> order;
    for (const auto& entry : configurationRegisters(Configuration{}, 0, 0))
        order.push_back(entry.reg);
    EXPECT_EQ(order, (std::vector<ERAYRegister>{R::SUCC1, R::SUCC2, R::SUCC3, R::NEMC, R::PRTC1, R::PRTC2, R::MHDC,
                                                R::GTUC1, R::GTUC2, R::GTUC3, R::GTUC4, R::GTUC5, R::GTUC6, R::GTUC7,
                                                R::GTUC8, R::GTUC9, R::GTUC10, R::GTUC11, R::MRC}));
}

TEST(ConfigurationRegisters, countDownFromZeroModuloTheirFieldWidth)
{
    const auto values = registersOf(Configuration{});
    // Both fields hold the value minus one, so 0 wraps within the field's own width: to 15 in 4
    // bits, to 0x3FFF in 14.
    EXPECT_EQ((values.at(ERAYRegister::SUCC2) >> 24) & 0xF, 15u);        // listenNoise 0
    EXPECT_EQ((values.at(ERAYRegister::GTUC4) >> 16) & 0x3FFF, 0x3FFFu); // offsetCorrectionStart 0
    EXPECT_EQ(values.at(ERAYRegister::GTUC4) & 0x3FFF, 0x3FFFu);         // 0 - 0 - 1
}

TEST(ConfigurationRegisters, placeTheNetworkIdleStartInGtuc4)
{
    struct Case {
        uint16_t macroPerCycle;
        uint16_t networkIdleTime;
        uint32_t expected;
    };
    // The low field is cycle length minus idle time minus one, cut to 14 bits: 3636 - 100 - 1 =
    // 3535, 10 - 20 - 1 = -11 which is 0x3FF5, and 0x7FFF - 0 - 1 = 0x7FFE which is cut to 0x3FFE.
    for (const auto& c : {Case{3636, 100, 3535}, Case{10, 20, 0x3FF5}, Case{0x7FFF, 0, 0x3FFE}}) {
        SCOPED_TRACE(c.macroPerCycle);
        Configuration configuration;
        configuration.macroPerCycle = c.macroPerCycle;
        configuration.networkIdleTime = c.networkIdleTime;
        configuration.offsetCorrectionStart = 3632;
        const uint32_t gtuc4 = registersOf(configuration).at(ERAYRegister::GTUC4);
        EXPECT_EQ(gtuc4 & 0x3FFF, c.expected);
        // Compared without a mask, so the two bits above the 14-bit start value must be clear as
        // well.
        EXPECT_EQ(gtuc4 >> 16, 3631u);
    }
}

TEST(ConfigurationRegisters, packTheFieldsIntoTheirBits)
{
    Configuration c;
    c.keySlotUsedForStartup = true;
    c.coldStartAttempts = 0x1F;
    c.allowPassiveToActive = 0x3F; // cut to 5 bits
    c.connectedToChannelB = true;
    c.casRxLowMax = 0x25;
    c.baudRate = 2;
    c.wakeupPattern = 0x3F;
    c.syncNodeMax = 0xFF;
    c.macroPerCycle = 0xFFFF;
    c.rateCorrectionOut = 0x7FF;
    c.payloadLengthStatic = 0xFF;
    c.latestTx = 0x1FFF;
    const auto values = registersOf(c);
    EXPECT_EQ(values.at(ERAYRegister::SUCC1), 0x0100u | 0xF800u | 0x1F0000u | 0x08000000u);
    // casRxLowMax 0x25 is 37, yet the field from bit 4 on must read 69, which is 32 more: it is
    // not copied unchanged.
    EXPECT_EQ(values.at(ERAYRegister::PRTC1), (69u << 4) | (2u << 14) | (0x3Fu << 26));
    EXPECT_EQ(values.at(ERAYRegister::GTUC2), 0x3FFFu | 0xFF0000u);
    // rateCorrectionOut lands in two registers, GTUC6 and GTUC10, from bit 16 in both.
    EXPECT_EQ(values.at(ERAYRegister::GTUC6), 0x7FFu << 16);
    EXPECT_EQ(values.at(ERAYRegister::GTUC10), 0x7FFu << 16);
    EXPECT_EQ(values.at(ERAYRegister::MHDC), 0x7Fu | (0x1FFFu << 16));
}

TEST(ConfigurationRegisters, countTheBuffersInMrc)
{
    Configuration multiplexed;
    multiplexed.syncFramePayloadMultiplex = true;
    // The low byte counts the static buffers, bits 16 on hold the index of the last buffer (5 - 1
    // = 4), and bit 26 is the multiplex flag. Without buffers the last index wraps to 0xFF.
    EXPECT_EQ(registersOf(multiplexed, 3, 5).at(ERAYRegister::MRC), 0x03u | 0x8000u | (4u << 16) | (1u << 26));
    EXPECT_EQ(registersOf(Configuration{}, 0, 0).at(ERAYRegister::MRC), 0x8000u | (0xFFu << 16));
    EXPECT_EQ(registersOf(Configuration{}, 128, 128).at(ERAYRegister::MRC), 0x80u | 0x8000u | (127u << 16));
}

TEST(BufferHeader, carriesIdCycleChannelsAndCrc)
{
    MessageBuffer buffer;
    buffer.frameId = 0x403;
    buffer.baseCycle = 1;
    buffer.cycleRepetition = 4;
    buffer.channelA = true;
    buffer.isTransmit = true;
    buffer.payloadLength = 8;
    // Base cycle 1 and repetition 4 join to cycle code 5. Bit 28 is set as long as the buffer is
    // not continuous.
    EXPECT_EQ(headerWord1(buffer), 0x403u | (5u << 16) | (1u << 24) | (1u << 26) | (1u << 28));
    // 8 payload bytes are 4 words, and 0x456 is the header CRC for id 0x403 with 4 words and
    // neither indicator bit.
    EXPECT_EQ(headerWord2(buffer), 0x456u | (4u << 16));
    buffer.isContinuous = true;
    buffer.payloadLength = 7; // rounds up to whole words
    EXPECT_EQ(headerWord1(buffer) >> 28, 0u);
    EXPECT_EQ(headerWord2(buffer) >> 16, 4u);
}

TEST(CycleCode, joinsBaseAndRepetitionOnlyForPowersOfTwo)
{
    EXPECT_EQ(cycleCode(3, 4), 7);
    EXPECT_EQ(cycleCode(1, 64), 65);
    // A repetition of 3 or 0 is no power of two, so the base cycle stands alone.
    EXPECT_EQ(cycleCode(3, 3), 3);
    EXPECT_EQ(cycleCode(3, 0), 3);
    EXPECT_EQ(channelMask(true, false), 1);
    EXPECT_EQ(channelMask(false, true), 2);
    EXPECT_EQ(channelMask(true, true), 3);
    EXPECT_EQ(channelMask(false, false), 0);
}

} // namespace
} // namespace zarorv::FlexRay
