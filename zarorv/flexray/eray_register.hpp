#pragma once

#include <cstdint>

namespace zarorv::FlexRay {

// Byte addresses of the E-Ray registers the host uses.
enum class ERAYRegister : uint16_t {
    LCK = 0x001C,
    SUCC1 = 0x0080,
    SUCC2 = 0x0084,
    SUCC3 = 0x0088,
    NEMC = 0x008C,
    PRTC1 = 0x0090,
    PRTC2 = 0x0094,
    MHDC = 0x0098,
    GTUC1 = 0x00A0,
    GTUC2 = 0x00A4,
    GTUC3 = 0x00A8,
    GTUC4 = 0x00AC,
    GTUC5 = 0x00B0,
    GTUC6 = 0x00B4,
    GTUC7 = 0x00B8,
    GTUC8 = 0x00BC,
    GTUC9 = 0x00C0,
    GTUC10 = 0x00C4,
    GTUC11 = 0x00C8,
    CCSV = 0x0100,
    MRC = 0x0300,
    MHDS = 0x0310,
    ENDN = 0x03F4,
    WRHS1 = 0x0500,
    WRHS2 = 0x0504,
    WRHS3 = 0x0508,
    IBCM = 0x0510,
    IBCR = 0x0514,
};

// Protocol operation control commands, written into bits 0-3 of SUCC1.
enum class POCCommand : uint8_t {
    CONFIG = 1,
    READY = 2,
    WAKEUP = 3,
    RUN = 4,
    HALT = 6,
    FREEZE = 7,
    ALLOW_COLDSTART = 9,
    CLEAR_RAMS = 12,
};

// Protocol operation control states, bits 0-5 of CCSV.
enum class POCState : uint8_t {
    DefaultConfig = 0,
    Ready = 1,
    Halt = 4,
    Config = 15,
};

} // namespace zarorv::FlexRay
