/*
 * Supplies a table of 40 models, tying a serial to the class, numbers, settings and disk drivers
 * that a device built from it should have. Tests get it through modelRows and can walk the rows,
 * build a device from the serial and compare the parts. Types are held as std::type_index, so a
 * comparison is for the exact dynamic type and a base class does not match. typeid needs complete
 * class types, which is why both model headers are included here.
 */
#pragma once

#include "zarorv/models/model_classes.hpp"
#include "zarorv/models/model_parts.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <typeindex>
#include <vector>

namespace zarorv {

// What every model is and is built of, with a serial that its rule takes.
struct ModelRow {
    // Identifies the row. The network and traits tables in the neighbouring tests use the same 40
    // serials, so a new model needs a row in each of the three.
    std::string serial;
    // The one column besides the serial that is different in every row. TeskLusk2 and TeskLusk2ZL
    // agree in everything else, down to the product name, so only the class tells them apart.
    std::type_index model;
    // Needs the full unsigned range: the value for W81234 is 2147483648, one more than a signed
    // 32-bit integer can hold. It is not a unique key, as U51234 and U61234 both have 5.
    uint32_t type;
    // Shared between models, so it cannot select one: 0x21 appears for the three TOVEN 3 classes
    // and for SALK 2, and 0x18 for both Brelo 4-1 and Brelo 4-2.
    uint8_t productId;
    // Exact text, with uneven spacing and case between models, such as "Orvix TOVEN 3" beside
    // "Orvix TOVEN3 FlexRay". Tidying a spelling here changes what is expected of the model.
    std::string productName;
    // NullSettings marks the four models without settings of their own: W61234, W81234, 401234 and
    // 301234. Two pairs share a class: Norrel with NorrelXL, and Lusk 2 with Lusk 2ZL.
    std::type_index settings;
    // Zero exactly where settings is NullSettings. Equal sizes do not imply the same settings
    // class: Brelo 4-1 and Brelo 4-2 both have 148 with different classes.
    size_t structSize;
    // Reading and writing may use different drivers, so they are separate columns: W91234 reads
    // through ExtExtractorDiskReadDriver and writes through OrvMemoryDiskDriver. A driver here
    // does not promise a disk, as the traits table gives 401234 a disk count of 0 although it has
    // a reader.
    std::type_index diskRead;
    // Either NullDriver or OrvMemoryDiskDriver in these rows, and NullDriver exactly where
    // diskRead is NullDriver too. As std::type_index has no default constructor, a row that leaves
    // out this last value does not compile.
    std::type_index diskWrite;
};

// Being inline, the function can be included in several test sources, and they all share the one
// table inside it. It is built on the first call, which avoids depending on the order in which
// globals of different sources are initialised.
inline const std::vector<ModelRow>& modelRows()
{
    // Rows are filled by position, in the order of the fields above. The two adjacent driver
    // columns have the same type, so swapping them would compile and merely change the
    // expectation.
    static const std::vector<ModelRow> rows = {
        {"W51234", typeid(EtherPLOVET), 22u, 0x26, "EtherPLOVET", typeid(EtherPLOVETSettings), 316,
         typeid(Disk::NullDriver), typeid(Disk::NullDriver)},
        {"W61234", typeid(OrvOBD2PRO), 1024u, 0x17, "orvOBD2 PRO", typeid(NullSettings), 0, typeid(Disk::NullDriver),
         typeid(Disk::NullDriver)},
        {"W81234", typeid(OrvOBD2SIM), 2147483648u, 0x16, "orvOBD2 SIM", typeid(NullSettings), 0,
         typeid(Disk::NullDriver), typeid(Disk::NullDriver)},
        {"W91234", typeid(OrvixTramel), 38u, 0x33, "Orvix Tramel", typeid(OrvixTramelSettings), 628,
         typeid(Disk::ExtExtractorDiskReadDriver), typeid(Disk::OrvMemoryDiskDriver)},
        {"50000", typeid(OrvixTOVEN), 8u, 0x01, "Orvix TOVEN", typeid(OrvixTOVENSettings), 744,
         typeid(Disk::NullDriver), typeid(Disk::NullDriver)},
        {"X61234", typeid(OrvixTOVEN2), 67108864u, 0x12, "Orvix TOVEN 2", typeid(OrvixTOVEN2Settings), 936,
         typeid(Disk::OrvMemoryDiskDriver), typeid(Disk::OrvMemoryDiskDriver)},
        {"X71234", typeid(OrvixTOVEN3), 15u, 0x21, "Orvix TOVEN 3", typeid(OrvixTOVEN3Settings), 1722,
         typeid(Disk::ExtExtractorDiskReadDriver), typeid(Disk::OrvMemoryDiskDriver)},
        {"X91234", typeid(OrvixTOVEN3FlexRay), 37u, 0x21, "Orvix TOVEN3 FlexRay", typeid(OrvixTOVEN3FlexRaySettings),
         1372, typeid(Disk::ExtExtractorDiskReadDriver), typeid(Disk::OrvMemoryDiskDriver)},
        {"X51234", typeid(OrvixTOVEN3T1SLIN), 42u, 0x21, "Orvix TOVEN3 T1S/LIN", typeid(OrvixTOVEN3T1SLINSettings),
         1594, typeid(Disk::ExtExtractorDiskReadDriver), typeid(Disk::OrvMemoryDiskDriver)},
        {"J71234", typeid(OrvixSALK2), 20u, 0x21, "Orvix SALK 2", typeid(OrvixSALK2Settings), 918,
         typeid(Disk::ExtExtractorDiskReadDriver), typeid(Disk::OrvMemoryDiskDriver)},
        {"401234", typeid(OrvixQUIM), 262144u, 0x0B, "Orvix QUIM", typeid(NullSettings), 0,
         typeid(Disk::DurnalDiskReadDriver), typeid(Disk::OrvMemoryDiskDriver)},
        {"301234", typeid(OrvixKRILON), 4096u, 0x0A, "Orvix KRILON", typeid(NullSettings), 0,
         typeid(Disk::DurnalDiskReadDriver), typeid(Disk::OrvMemoryDiskDriver)},
        {"J91234", typeid(TeskA2B), 23u, 0x28, "Tesk-A2B", typeid(TeskA2BSettings), 416,
         typeid(Disk::OrvMemoryDiskDriver), typeid(Disk::OrvMemoryDiskDriver)},
        {"K50300", typeid(TeskKelder2), 36u, 0x32, "Tesk-Kelder 2", typeid(TeskKelder2Settings), 498,
         typeid(Disk::OrvMemoryDiskDriver), typeid(Disk::OrvMemoryDiskDriver)},
        {"K61234", typeid(TeskKelder3), 39u, 0x36, "Tesk-Kelder 3", typeid(TeskKelder3Settings), 674,
         typeid(Disk::OrvMemoryDiskDriver), typeid(Disk::OrvMemoryDiskDriver)},
        {"K71234", typeid(TeskLuskT1S), 40u, 0x38, "Tesk-Lusk T1S", typeid(TeskLuskT1SSettings), 160,
         typeid(Disk::OrvMemoryDiskDriver), typeid(Disk::OrvMemoryDiskDriver)},
        {"K81234", typeid(TeskNorrel), 24u, 0x27, "Tesk-Norrel", typeid(TeskNorrelSettings), 400,
         typeid(Disk::OrvMemoryDiskDriver), typeid(Disk::OrvMemoryDiskDriver)},
        {"K91234", typeid(TeskNorrelXL), 30u, 0x27, "Tesk-NorrelXL", typeid(TeskNorrelSettings), 400,
         typeid(Disk::OrvMemoryDiskDriver), typeid(Disk::OrvMemoryDiskDriver)},
        {"Q51234", typeid(TeskSennet), 268435456u, 0x13, "Tesk-Sennet", typeid(TeskSennetSettings), 776,
         typeid(Disk::ExtExtractorDiskReadDriver), typeid(Disk::OrvMemoryDiskDriver)},
        {"Q71234", typeid(TeskSennet2), 33u, 0x2F, "Tesk-Sennet 2", typeid(TeskSennet2Settings), 960,
         typeid(Disk::ExtExtractorDiskReadDriver), typeid(Disk::OrvMemoryDiskDriver)},
        {"Q81234", typeid(TeskTebel), 6u, 0x1D, "Tesk-Tebel", typeid(TeskTebelSettings), 666,
         typeid(Disk::ExtExtractorDiskReadDriver), typeid(Disk::OrvMemoryDiskDriver)},
        {"Q91234", typeid(TeskMorvane), 19u, 0x24, "Tesk-Morvane", typeid(TeskMorvaneSettings), 1026,
         typeid(Disk::ExtExtractorDiskReadDriver), typeid(Disk::OrvMemoryDiskDriver)},
        {"Z51234", typeid(TeskMorvane2), 41u, 0x39, "Tesk-Morvane 2", typeid(TeskMorvane2Settings), 2156,
         typeid(Disk::ExtExtractorDiskReadDriver), typeid(Disk::OrvMemoryDiskDriver)},
        {"Z91234", typeid(TeskHadrel), 17u, 0x22, "Tesk-Hadrel", typeid(TeskHadrelSettings), 348,
         typeid(Disk::NullDriver), typeid(Disk::NullDriver)},
        {"U51234", typeid(TeskLusk2), 5u, 0x1B, "Tesk-Lusk 2", typeid(TeskLusk2Settings), 170, typeid(Disk::NullDriver),
         typeid(Disk::NullDriver)},
        {"U61234", typeid(TeskLusk2ZL), 5u, 0x1B, "Tesk-Lusk 2", typeid(TeskLusk2Settings), 170,
         typeid(Disk::NullDriver), typeid(Disk::NullDriver)},
        {"U71234", typeid(TeskLusk3), 35u, 0x31, "Tesk-Lusk 3", typeid(TeskLusk3Settings), 68, typeid(Disk::NullDriver),
         typeid(Disk::NullDriver)},
        {"U81234", typeid(TeskDunmor), 44u, 0x3C, "Tesk-Dunmor", typeid(TeskDunmorSettings), 86,
         typeid(Disk::NullDriver), typeid(Disk::NullDriver)},
        {"U91234", typeid(TeskLuskDuo), 14u, 0x20, "Tesk-Lusk Duo", typeid(TeskLuskDuoSettings), 38,
         typeid(Disk::NullDriver), typeid(Disk::NullDriver)},
        {"N71234", typeid(TeskQuarn), 9u, 0x1C, "Tesk-Quarn", typeid(TeskQuarnSettings), 322, typeid(Disk::NullDriver),
         typeid(Disk::NullDriver)},
        {"J51234", typeid(TeskUlver2), 536870912u, 0x14, "Tesk-Ulver 2", typeid(TeskUlver2Settings), 422,
         typeid(Disk::OrvMemoryDiskDriver), typeid(Disk::OrvMemoryDiskDriver)},
        {"J61234", typeid(TeskBrannock), 3u, 0x1A, "Tesk-Brannock", typeid(TeskBrannockSettings), 142,
         typeid(Disk::NullDriver), typeid(Disk::NullDriver)},
        {"J81234", typeid(TeskwBMS), 34u, 0x30, "Tesk-wBMS", typeid(TeskwBMSSettings), 156,
         typeid(Disk::OrvMemoryDiskDriver), typeid(Disk::OrvMemoryDiskDriver)},
        {"80000", typeid(Brelo3), 16u, 0x02, "Brelo 3", typeid(Brelo3Settings), 40, typeid(Disk::NullDriver),
         typeid(Disk::NullDriver)},
        {"Y51234", typeid(Brelo4_1), 7u, 0x18, "Brelo 4-1", typeid(Brelo4_1Settings), 148, typeid(Disk::NullDriver),
         typeid(Disk::NullDriver)},
        {"Y81234", typeid(Brelo4_2), 4194304u, 0x18, "Brelo 4-2", typeid(Brelo4_2Settings), 148,
         typeid(Disk::NullDriver), typeid(Disk::NullDriver)},
        {"Y71234", typeid(Brelo4_2EL), 10u, 0x0C, "Brelo 4-2EL", typeid(Brelo4_2ELSettings), 342,
         typeid(Disk::NullDriver), typeid(Disk::NullDriver)},
        {"Z81234", typeid(Brelo4_4), 2097152u, 0x0C, "Brelo 4-4", typeid(Brelo4_4Settings), 342,
         typeid(Disk::NullDriver), typeid(Disk::NullDriver)},
        {"H91234", typeid(Brelo4Industrial), 18u, 0x23, "Brelo 4 Industrial", typeid(Brelo4IndustrialSettings), 228,
         typeid(Disk::NullDriver), typeid(Disk::NullDriver)},
        {"N61234", typeid(Marlo), 1073741824u, 0x15, "Marlo", typeid(MarloSettings), 64, typeid(Disk::NullDriver),
         typeid(Disk::NullDriver)},
    };
    return rows;
}

} // namespace zarorv
