/*
 * Turns a numeric device-type id into a display name by a binary search over a compile-time table.
 * The search depends on the rows being in ascending id order, which a static_assert checks, so a
 * misplaced row stops the build instead of making lookups miss. Nothing here changes at run time,
 * so lookups need no setup and no lock.
 */
#include "zarorv/device/device_type.hpp"

#include <algorithm>
#include <iterator>

namespace zarorv::DeviceType {
namespace {

struct NamedType {
    // Unsigned, so that 0x80000000 sorts last; as a signed 32-bit value it would be negative and
    // belong before 0.
    uint32_t type;
    // Points to a string literal, so the pointer that genericName hands out stays valid for the
    // whole run and must not be freed.
    const char* name;
};

// Sorted by id for the binary search.
constexpr NamedType deviceTypeNames[] = {
    {Unknown, "Unknown"},
    {OrvixGARNO, "Orvix GARNO"},
    {OrvECUAVBTSN, "orvECU AVB/TSN"},
    {TeskBrannock, "Tesk-Brannock"},
    {DWBRLO, "DW_BRLO"},
    {TeskLusk2, "Tesk-Lusk 2"},
    {TeskTebel, "Tesk-Tebel"},
    {Brelo4_1, "Brelo 4-1"},
    {OrvixTOVEN, "Orvix TOVEN"},
    {TeskQuarn, "Tesk-Quarn"},
    {Brelo4_2EL, "Brelo 4-2EL"},
    {TeskVarnZUDUva, "Tesk-Varn ZUDUva"},
    {OrvECU12, "orvECU 12"},
    {OrvOBD2LCPLOVET, "orvOBD2 LC PLOVET"},
    {TeskLuskDuo, "Tesk-Lusk Duo"},
    {OrvixTOVEN3, "Orvix TOVEN 3"},
    {Brelo3, "Brelo 3"},
    {TeskHadrel, "Tesk-Hadrel"},
    {Brelo4Industrial, "Brelo 4 Industrial"},
    {TeskMorvane, "Tesk-Morvane"},
    {OrvixSALK2, "Orvix SALK 2"},
    {EtherPLOVET, "EtherPLOVET"},
    {TeskA2B, "Tesk-A2B"},
    {TeskNorrel, "Tesk-Norrel"},
    {TeskNorrelXL, "Tesk-NorrelXL"},
    {TeskSennet2, "Tesk-Sennet 2"},
    {TeskwBMS, "Tesk-wBMS"},
    {TeskLusk3, "Tesk-Lusk 3"},
    {TeskKelder2, "Tesk-Kelder 2"},
    {OrvixTOVEN3FlexRay, "Orvix TOVEN3 FlexRay"},
    {OrvixTramel, "Orvix Tramel"},
    {TeskKelder3, "Tesk-Kelder 3"},
    {TeskLuskT1S, "Tesk-Lusk T1S"},
    {TeskMorvane2, "Tesk-Morvane 2"},
    {OrvixTOVEN3T1SLIN, "Orvix TOVEN3 T1S/LIN"},
    {OrvixTOVEN3T1SSENT, "Orvix TOVEN3 T1S/SENT"},
    {TeskDunmor, "Tesk-Dunmor"},
    {OrvixSALK, "Orvix SALK"},
    {OrvECU, "orvECU"},
    {ZEVB, "ZEVB"},
    {Grisel, "Grisel"},
    {OrvOBD2PRO, "orvOBD2 PRO"},
    {OrvECUChipUART, "orvECU Chip UART"},
    {OrvixKRILON, "Orvix KRILON"},
    {ORVAnalog, "ORVAnalog"},
    {NBOBD, "NB_OBD"},
    {OrvixQUIM, "Orvix QUIM"},
    {TeskUlver, "Tesk-Ulver"},
    {Brelo4_4, "Brelo 4-4"},
    {Brelo4_2, "Brelo 4-2"},
    {Tolvane, "Tolvane"},
    {ZarvaneEthernetEvaluationBoard, "Zarvane Ethernet Evaluation Board"},
    {BreloRF, "Brelo.rf"},
    {OrvixTOVEN2, "Orvix TOVEN 2"},
    {OrvixWidel, "Orvix Widel"},
    {TeskSennet, "Tesk-Sennet"},
    {TeskUlver2, "Tesk-Ulver 2"},
    {Marlo, "Marlo"},
    {OrvOBD2SIM, "orvOBD2 SIM"},
};

// Equal neighbours pass this check too; for a repeated id the lookup would return the first of its
// rows.
static_assert(std::is_sorted(std::begin(deviceTypeNames), std::end(deviceTypeNames),
                             [](const NamedType& a, const NamedType& b) { return a.type < b.type; }));

} // namespace

const char* genericName(uint32_t type)
{
    // Finds the first row whose id is not below the wanted one, which need not be a match: 21 has
    // no row and lands on the row of 22.
    const auto found = std::lower_bound(std::begin(deviceTypeNames), std::end(deviceTypeNames), type,
                                        [](const NamedType& entry, uint32_t id) { return entry.type < id; });
    // The end test must come first, because an id above 0x80000000 lands past the last row, where
    // there is nothing to compare.
    return found != std::end(deviceTypeNames) && found->type == type ? found->name : "Unknown Orvix";
}

} // namespace zarorv::DeviceType
