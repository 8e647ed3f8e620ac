#pragma once

#include "zarorv/device/device_settings.hpp"
#include "zarorv/device/disk_driver_stand_in.hpp"
#include "zarorv/models/model_classes.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <typeindex>
#include <vector>

namespace zarorv {

// What every model is and is built of, with a serial that its rule takes.
struct ModelRow {
    std::string serial;
    std::type_index model;
    uint32_t type;
    uint8_t productId;
    std::string productName;
    std::type_index settings;
    size_t structSize;
    std::type_index diskRead;
    std::type_index diskWrite;
};

inline const std::vector<ModelRow>& modelRows()
{
    const std::type_index nullSettings = typeid(NullSettings);
    const std::type_index standIn = typeid(Disk::StandInDriver);
    static const std::vector<ModelRow> rows = {
    {"W51234", typeid(EtherPLOVET), 22u, 0x26, "EtherPLOVET", nullSettings, 0, standIn, standIn},
    {"W61234", typeid(OrvOBD2PRO), 1024u, 0x17, "orvOBD2 PRO", nullSettings, 0, standIn, standIn},
    {"W81234", typeid(OrvOBD2SIM), 2147483648u, 0x16, "orvOBD2 SIM", nullSettings, 0, standIn, standIn},
    {"W91234", typeid(OrvixTramel), 38u, 0x33, "Orvix Tramel", nullSettings, 0, standIn, standIn},
    {"50000", typeid(OrvixTOVEN), 8u, 0x01, "Orvix TOVEN", nullSettings, 0, standIn, standIn},
    {"X61234", typeid(OrvixTOVEN2), 67108864u, 0x12, "Orvix TOVEN 2", nullSettings, 0, standIn, standIn},
    {"X71234", typeid(OrvixTOVEN3), 15u, 0x21, "Orvix TOVEN 3", nullSettings, 0, standIn, standIn},
    {"X91234", typeid(OrvixTOVEN3FlexRay), 37u, 0x21, "Orvix TOVEN3 FlexRay", nullSettings, 0, standIn, standIn},
    {"X51234", typeid(OrvixTOVEN3T1SLIN), 42u, 0x21, "Orvix TOVEN3 T1S/LIN", nullSettings, 0, standIn, standIn},
    {"J71234", typeid(OrvixSALK2), 20u, 0x21, "Orvix SALK 2", nullSettings, 0, standIn, standIn},
    {"401234", typeid(OrvixQUIM), 262144u, 0x0B, "Orvix QUIM", nullSettings, 0, standIn, standIn},
    {"301234", typeid(OrvixKRILON), 4096u, 0x0A, "Orvix KRILON", nullSettings, 0, standIn, standIn},
    {"J91234", typeid(TeskA2B), 23u, 0x28, "Tesk-A2B", nullSettings, 0, standIn, standIn},
    {"K50300", typeid(TeskKelder2), 36u, 0x32, "Tesk-Kelder 2", nullSettings, 0, standIn, standIn},
    {"K61234", typeid(TeskKelder3), 39u, 0x36, "Tesk-Kelder 3", nullSettings, 0, standIn, standIn},
    {"K71234", typeid(TeskLuskT1S), 40u, 0x38, "Tesk-Lusk T1S", nullSettings, 0, standIn, standIn},
    {"K81234", typeid(TeskNorrel), 24u, 0x27, "Tesk-Norrel", nullSettings, 0, standIn, standIn},
    {"K91234", typeid(TeskNorrelXL), 30u, 0x27, "Tesk-NorrelXL", nullSettings, 0, standIn, standIn},
    {"Q51234", typeid(TeskSennet), 268435456u, 0x13, "Tesk-Sennet", nullSettings, 0, standIn, standIn},
    {"Q71234", typeid(TeskSennet2), 33u, 0x2F, "Tesk-Sennet 2", nullSettings, 0, standIn, standIn},
    {"Q81234", typeid(TeskTebel), 6u, 0x1D, "Tesk-Tebel", nullSettings, 0, standIn, standIn},
    {"Q91234", typeid(TeskMorvane), 19u, 0x24, "Tesk-Morvane", nullSettings, 0, standIn, standIn},
    {"Z51234", typeid(TeskMorvane2), 41u, 0x39, "Tesk-Morvane 2", nullSettings, 0, standIn, standIn},
    {"Z91234", typeid(TeskHadrel), 17u, 0x22, "Tesk-Hadrel", nullSettings, 0, standIn, standIn},
    {"U51234", typeid(TeskLusk2), 5u, 0x1B, "Tesk-Lusk 2", nullSettings, 0, standIn, standIn},
    {"U61234", typeid(TeskLusk2ZL), 5u, 0x1B, "Tesk-Lusk 2", nullSettings, 0, standIn, standIn},
    {"U71234", typeid(TeskLusk3), 35u, 0x31, "Tesk-Lusk 3", nullSettings, 0, standIn, standIn},
    {"U81234", typeid(TeskDunmor), 44u, 0x3C, "Tesk-Dunmor", nullSettings, 0, standIn, standIn},
    {"U91234", typeid(TeskLuskDuo), 14u, 0x20, "Tesk-Lusk Duo", nullSettings, 0, standIn, standIn},
    {"N71234", typeid(TeskQuarn), 9u, 0x1C, "Tesk-Quarn", nullSettings, 0, standIn, standIn},
    {"J51234", typeid(TeskUlver2), 536870912u, 0x14, "Tesk-Ulver 2", nullSettings, 0, standIn, standIn},
    {"J61234", typeid(TeskBrannock), 3u, 0x1A, "Tesk-Brannock", nullSettings, 0, standIn, standIn},
    {"J81234", typeid(TeskwBMS), 34u, 0x30, "Tesk-wBMS", nullSettings, 0, standIn, standIn},
    {"80000", typeid(Brelo3), 16u, 0x02, "Brelo 3", nullSettings, 0, standIn, standIn},
    {"Y51234", typeid(Brelo4_1), 7u, 0x18, "Brelo 4-1", nullSettings, 0, standIn, standIn},
    {"Y81234", typeid(Brelo4_2), 4194304u, 0x18, "Brelo 4-2", nullSettings, 0, standIn, standIn},
    {"Y71234", typeid(Brelo4_2EL), 10u, 0x0C, "Brelo 4-2EL", nullSettings, 0, standIn, standIn},
    {"Z81234", typeid(Brelo4_4), 2097152u, 0x0C, "Brelo 4-4", nullSettings, 0, standIn, standIn},
    {"H91234", typeid(Brelo4Industrial), 18u, 0x23, "Brelo 4 Industrial", nullSettings, 0, standIn, standIn},
    {"N61234", typeid(Marlo), 1073741824u, 0x15, "Marlo", nullSettings, 0, standIn, standIn},
    };
    return rows;
}

} // namespace zarorv
