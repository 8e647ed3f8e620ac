/*
 * Holds the parameters of one FlexRay controller as plain data, without any checks. The buffer
 * layout takes the key slot settings from it, and the register packing turns the values into bit
 * fields, some of them less one or cut to a few bits. Values therefore have to be in range before
 * they are stored here.
 */
#pragma once

#include <cstdint>

namespace zarorv::FlexRay {

// The cluster and node parameters a controller writes into its E-Ray.
struct Configuration {
    uint32_t baudRate = 0; // prescaler code: 0 10 Mbit/s, 1 5 Mbit/s, 2 2.5 Mbit/s
    uint32_t strobePointPosition = 0;
    uint8_t actionPointOffset = 0;
    // Only the low five bits are used and 64 is added to them, so the usable range is 64 to 95.
    uint8_t casRxLowMax = 0;
    uint8_t coldStartAttempts = 0;
    uint8_t dynamicSlotIdlePhase = 0;
    // Written less one, so it counts from 1.
    uint8_t listenNoise = 0;
    // Must be greater than networkIdleTime, which is subtracted from it.
    uint16_t macroPerCycle = 0;
    uint8_t maxWithoutClockCorrectionFatal = 0;
    uint8_t maxWithoutClockCorrectionPassive = 0;
    uint8_t minislotActionPointOffset = 0;
    uint8_t minislot = 0;
    uint16_t networkIdleTime = 0;
    uint8_t networkManagementVectorLength = 0;
    uint16_t numberOfMinislots = 0;
    uint16_t numberOfStaticSlots = 0;
    // Written less one, like listenNoise.
    uint16_t offsetCorrectionStart = 0;
    uint8_t payloadLengthStatic = 0; // 2-byte words
    uint16_t staticSlot = 0;
    uint8_t syncNodeMax = 0;
    uint8_t tssTransmitter = 0;
    uint8_t wakeupSymbolRxIdle = 0;
    uint8_t wakeupSymbolRxLow = 0;
    uint16_t wakeupSymbolRxWindow = 0;
    uint8_t wakeupSymbolTxLow = 0;
    uint8_t wakeupSymbolTxIdle = 0;
    uint16_t acceptedStartupRange = 0;
    bool allowHaltDueToClock = false;
    uint8_t allowPassiveToActive = 0;
    uint8_t clusterDriftDamping = 0;
    bool connectedToChannelA = false;
    bool connectedToChannelB = false;
    uint8_t decodingCorrection = 0;
    uint8_t delayCompensationA = 0;
    uint8_t delayCompensationB = 0;
    uint8_t externOffsetControl = 0;
    uint8_t externRateControl = 0;
    uint8_t externOffsetCorrection = 0;
    uint8_t externRateCorrection = 0;
    // Has an effect only with keySlotUsedForSync or singleSlotEnabled set.
    uint16_t keySlotId = 0;
    bool singleSlotEnabled = false;
    bool keySlotUsedForStartup = false;
    bool keySlotUsedForSync = false;
    uint16_t latestTx = 0;
    uint32_t listenTimeout = 0;
    uint8_t macroInitialOffsetA = 0;
    uint8_t macroInitialOffsetB = 0;
    uint8_t microInitialOffsetA = 0;
    uint8_t microInitialOffsetB = 0;
    uint32_t microPerCycle = 0;
    bool mtsOnChannelA = false;
    bool mtsOnChannelB = false;
    uint16_t offsetCorrectionOut = 0;
    uint16_t rateCorrectionOut = 0; // also the maximum drift
    // Used only when syncFramePayloadMultiplex is set and a key slot buffer is made at all.
    uint16_t secondKeySlotId = 0;
    // A second key slot buffer carries channel B.
    bool syncFramePayloadMultiplex = false;
    uint8_t wakeupPattern = 0;
    bool wakeupChannelB = false; // else channel A
};

} // namespace zarorv::FlexRay
