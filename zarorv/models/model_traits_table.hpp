#pragma once

#include "zarorv/models/model_chips.hpp"
#include "zarorv/models/model_pipelines.hpp"
#include "zarorv/models/model_traits.hpp"

#include <optional>

// Every model's constant answers. Columns: script start in flash, script start on the SD card,
// erase before a script, live data, disks, always has component versions, needs external power,
// MAC addresses, packetizer, CAN FD, Ethernet PHY registers, timestamp resolution, chips, pipeline.
namespace zarorv::ModelTraitsTable {

inline constexpr std::nullopt_t none = std::nullopt;
using enum PacketizerStyle;
namespace Chips = ModelChips;
namespace Pipelines = ModelPipelines;

inline constexpr ModelTraits orvixTOVEN{0x800, 0, false, false, 0, false, true, false, Defaults, false, false, 25};
inline constexpr ModelTraits orvixTOVEN2{0x240000, 0,     true, false, 1, false, true, true, AlignUnlessEthernet,
                                         true,     false, 25};
inline constexpr ModelTraits orvixTOVEN3{
    none, 0, true, true, 2, false, true, true, Defaults, true, false, 25, Chips::orvixTOVEN3, Pipelines::orvixTOVEN3};
inline constexpr ModelTraits orvixTOVEN3FlexRay{none,
                                                0,
                                                true,
                                                true,
                                                2,
                                                false,
                                                true,
                                                true,
                                                Defaults,
                                                true,
                                                false,
                                                25,
                                                Chips::orvixTOVEN3FlexRay,
                                                Pipelines::orvixTOVEN3FlexRay};
inline constexpr ModelTraits orvixTOVEN3T1SLIN{none,
                                               0,
                                               true,
                                               true,
                                               2,
                                               false,
                                               true,
                                               true,
                                               Defaults,
                                               true,
                                               false,
                                               25,
                                               Chips::orvixTOVEN3T1SLIN,
                                               Pipelines::orvixTOVEN3T1SLIN};
inline constexpr ModelTraits orvixSALK2{0x2100000,
                                        0,
                                        true,
                                        true,
                                        2,
                                        false,
                                        true,
                                        true,
                                        Defaults,
                                        true,
                                        false,
                                        25,
                                        Chips::orvixSALK2,
                                        Pipelines::orvixSALK2};
inline constexpr ModelTraits orvixTramel{0x2100000,
                                         0,
                                         false,
                                         true,
                                         2,
                                         false,
                                         true,
                                         true,
                                         Defaults,
                                         true,
                                         false,
                                         25,
                                         Chips::orvixTramel,
                                         Pipelines::orvixTramel};
inline constexpr ModelTraits durnal{none, 0, false, false, 0, true, true, false, Defaults, false, false, 25};
inline constexpr ModelTraits orvOBD2PRO{0x100000, 0, true, false, 0, false, false, false, Defaults, false, false, 25};
inline constexpr ModelTraits orvOBD2SIM{0x100000, 0, false, false, 0, false, false, false, Defaults, false, false, 25};
inline constexpr ModelTraits etherPLOVET{0x100000, 0, true, false, 0, false, false, false, Defaults, true, false, 25};
inline constexpr ModelTraits teskA2B{0xF00000, none,      false, false, 0,  false,          true,
                                     true,     Unchecked, true,  false, 10, Chips::teskA2B, Pipelines::teskA2B};
inline constexpr ModelTraits teskKelder2{0x2000000,
                                         none,
                                         false,
                                         false,
                                         0,
                                         false,
                                         true,
                                         true,
                                         Unchecked,
                                         true,
                                         true,
                                         10,
                                         Chips::teskKelder2,
                                         Pipelines::teskKelder2};
inline constexpr ModelTraits teskKelder3{0x2000000,
                                         none,
                                         false,
                                         false,
                                         0,
                                         false,
                                         true,
                                         true,
                                         Unchecked,
                                         true,
                                         true,
                                         10,
                                         Chips::teskKelder3,
                                         Pipelines::teskKelder3};
inline constexpr ModelTraits teskNorrel{0xE00000,
                                        0,
                                        true,
                                        false,
                                        1,
                                        true,
                                        true,
                                        false,
                                        Defaults,
                                        true,
                                        false,
                                        25,
                                        Chips::teskNorrel,
                                        Pipelines::teskNorrel};
inline constexpr ModelTraits teskNorrelXL{0xE00000,
                                          0,
                                          true,
                                          false,
                                          1,
                                          true,
                                          true,
                                          false,
                                          Defaults,
                                          true,
                                          false,
                                          25,
                                          Chips::teskNorrelXL,
                                          Pipelines::teskNorrel};
inline constexpr ModelTraits teskSennet{
    0x800, 0, false, false, 1, false, true, true, Unchecked, true, false, 10, Chips::teskSennet, Pipelines::teskSennet};
inline constexpr ModelTraits teskSennet2{0x5C00000,
                                         0,
                                         false,
                                         false,
                                         0,
                                         false,
                                         true,
                                         true,
                                         Unchecked,
                                         true,
                                         true,
                                         10,
                                         Chips::teskSennet2,
                                         Pipelines::teskSennet2};
inline constexpr ModelTraits teskDunmor{none,
                                        none,
                                        false,
                                        false,
                                        0,
                                        false,
                                        true,
                                        true,
                                        Defaults,
                                        false,
                                        true,
                                        25,
                                        Chips::teskDunmor,
                                        Pipelines::teskDunmor};
inline constexpr ModelTraits teskMorvane{
    0x800, 0, false, false, 1, false, true, true, Unchecked, true, true, 10, Chips::teskMorvane};
inline constexpr ModelTraits teskMorvane2{0x800, 0, false, false, 1, false, true, true, Unchecked, true, true, 10};
inline constexpr ModelTraits teskHadrel{0x100000,
                                        0,
                                        true,
                                        false,
                                        0,
                                        false,
                                        false,
                                        false,
                                        Defaults,
                                        true,
                                        true,
                                        25,
                                        Chips::teskHadrel,
                                        Pipelines::teskHadrel};
inline constexpr ModelTraits teskTebel{0x800, 0, false, false, 0, false, true, true, Unchecked, true, false, 10};
inline constexpr ModelTraits teskLusk2{none,
                                       none,
                                       false,
                                       false,
                                       0,
                                       false,
                                       false,
                                       true,
                                       Unchecked,
                                       false,
                                       true,
                                       10,
                                       Chips::teskLusk2,
                                       Pipelines::teskLusk2};
inline constexpr ModelTraits teskLusk2ZL{none,
                                         none,
                                         false,
                                         false,
                                         0,
                                         false,
                                         false,
                                         true,
                                         Defaults,
                                         false,
                                         true,
                                         25,
                                         Chips::teskLusk2ZL,
                                         Pipelines::teskLusk2ZL};
inline constexpr ModelTraits teskLusk3{
    none, none, false, false, 0, false, true, true, Defaults, false, true, 25, Chips::teskLusk3, Pipelines::teskLusk3};
inline constexpr ModelTraits teskLuskDuo{0x100000, 0, true, false, 0, false, false, false, Defaults, false, true, 25};
inline constexpr ModelTraits teskLuskT1S{0x2000000,
                                         none,
                                         false,
                                         false,
                                         0,
                                         false,
                                         true,
                                         true,
                                         Unchecked,
                                         false,
                                         true,
                                         10,
                                         Chips::teskLuskT1S,
                                         Pipelines::teskLuskT1S};
inline constexpr ModelTraits teskQuarn{0x100000, 0, true, false, 0, false, false, true, Defaults, true, true, 25};
inline constexpr ModelTraits teskUlver2{0xE00000,
                                        none,
                                        false,
                                        false,
                                        0,
                                        false,
                                        true,
                                        false,
                                        Unchecked,
                                        true,
                                        false,
                                        10,
                                        Chips::teskUlver2,
                                        Pipelines::teskUlver2};
inline constexpr ModelTraits teskBrannock{0x800, 0, false, false, 0, false, false, true, Unchecked, false, true, 10};
inline constexpr ModelTraits teskwBMS{0x100000, 0,        true,  false, 0,  false,       true,
                                      true,     Defaults, false, false, 25, Chips::none, Pipelines::teskwBMS};
inline constexpr ModelTraits brelo3{0x100000, 0, false, false, 0, false, false, false, Defaults, false, false, 25};
inline constexpr ModelTraits brelo4_1{0x100000, 0,        false, false, 0,  false,           false,
                                      false,    Defaults, false, false, 25, Chips::brelo4_1, Pipelines::brelo4_1};
inline constexpr ModelTraits brelo4_2{0x100000, 0,        true, false, 0,  false,           false,
                                      false,    Defaults, true, false, 25, Chips::brelo4_2, Pipelines::brelo4_2};
inline constexpr ModelTraits brelo4_2EL{0x100000,
                                        0,
                                        true,
                                        false,
                                        0,
                                        false,
                                        false,
                                        false,
                                        AlignUnlessEthernet,
                                        true,
                                        false,
                                        25,
                                        Chips::brelo4_2EL,
                                        Pipelines::brelo4_2EL};
inline constexpr ModelTraits brelo4_4{0x100000, 0,        true, false, 0,  false,           false,
                                      false,    Defaults, true, false, 25, Chips::brelo4_4, Pipelines::brelo4_4};
inline constexpr ModelTraits brelo4Industrial{0x100000,
                                              0,
                                              true,
                                              false,
                                              0,
                                              false,
                                              false,
                                              false,
                                              AlignUnlessEthernet,
                                              true,
                                              false,
                                              25,
                                              Chips::brelo4Industrial,
                                              Pipelines::brelo4Industrial};
inline constexpr ModelTraits marlo{0x10000, 0,        true,  false, 0,  false,        false,
                                   false,   Defaults, false, false, 25, Chips::marlo, Pipelines::marlo};

} // namespace zarorv::ModelTraitsTable
