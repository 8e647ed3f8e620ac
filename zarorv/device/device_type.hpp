#pragma once

#include <cstdint>

namespace zarorv::DeviceType {

// Device-type ids: small numbers for the newer models, single bits for the older ones.
enum : uint32_t {
    Unknown = 0,
    OrvixGARNO = 1,
    OrvECUAVBTSN = 2,
    TeskBrannock = 3,
    DWBRLO = 4,
    TeskLusk2 = 5,
    TeskTebel = 6,
    Brelo4_1 = 7,
    OrvixTOVEN = 8,
    TeskQuarn = 9,
    Brelo4_2EL = 10,
    TeskVarnZUDUva = 11,
    OrvECU12 = 12,
    OrvOBD2LCPLOVET = 13,
    TeskLuskDuo = 14,
    OrvixTOVEN3 = 15,
    Brelo3 = 16,
    TeskHadrel = 17,
    Brelo4Industrial = 18,
    TeskMorvane = 19,
    OrvixSALK2 = 20,
    EtherPLOVET = 22,
    TeskA2B = 23,
    TeskNorrel = 24,
    TeskNorrelXL = 30,
    TeskSennet2 = 33,
    TeskwBMS = 34,
    TeskLusk3 = 35,
    TeskKelder2 = 36,
    OrvixTOVEN3FlexRay = 37,
    OrvixTramel = 38,
    TeskKelder3 = 39,
    TeskLuskT1S = 40,
    TeskMorvane2 = 41,
    OrvixTOVEN3T1SLIN = 42,
    OrvixTOVEN3T1SSENT = 43,
    TeskDunmor = 44,
    OrvixSALK = 0x40,
    OrvECU = 0x80,
    ZEVB = 0x100,
    Grisel = 0x200,
    OrvOBD2PRO = 0x400,
    OrvECUChipUART = 0x800,
    OrvixKRILON = 0x1000,
    ORVAnalog = 0x4000,
    NBOBD = 0x8000,
    OrvixQUIM = 0x40000,
    TeskUlver = 0x80000,
    Brelo4_4 = 0x200000,
    Brelo4_2 = 0x400000,
    Tolvane = 0x800000,
    ZarvaneEthernetEvaluationBoard = 0x1000000,
    BreloRF = 0x2000000,
    OrvixTOVEN2 = 0x4000000,
    OrvixWidel = 0x8000000,
    TeskSennet = 0x10000000,
    TeskUlver2 = 0x20000000,
    Marlo = 0x40000000,
    OrvOBD2SIM = 0x80000000,
};

// The product name of a type id: "Unknown" for 0, "Unknown Orvix" for an id without a name.
const char* genericName(uint32_t type);

} // namespace zarorv::DeviceType
