/*
 * Holds one compile-time row of constants per model class, which the class passes to
 * WithModelTraits as a template argument. A field that a row leaves out takes its default from
 * ModelTraits, so changing a default there changes every row that does not name the field.
 * Designated initializers must follow the declaration order of ModelTraits, so a new field has to
 * be placed in a row where the struct declares it. The chips and pipeline entries are function
 * pointers, so a row stores which function to call and not its result.
 */
#pragma once

#include "zarorv/models/model_chips.hpp"
#include "zarorv/models/model_pipelines.hpp"
#include "zarorv/models/model_traits.hpp"

// Every model's constant answers. A row names only where the model differs from the defaults of
// ModelTraits, so each value stands beside its field's name.
namespace zarorv::ModelTraitsTable {

using enum PacketizerStyle;
namespace Chips = ModelChips;
namespace Pipelines = ModelPipelines;

// A script start of 0 is a real address and differs from leaving the field out, which makes the
// optional empty. Chips and pipeline stay at their none functions here.
inline constexpr ModelTraits orvixTOVEN{
    .scriptStartFlash = 0x800,
    .scriptStartSD = 0,
    .macAddresses = false,
};

// Names no pipeline because ModelPipelines::orvixTOVEN2 takes a variant and so does not fit the
// argument-free function pointer of ModelTraits.
inline constexpr ModelTraits orvixTOVEN2{
    .scriptStartFlash = 0x240000,
    .scriptStartSD = 0,
    .scriptErase = true,
    .diskCount = 1,
    .packetizer = AlignUnlessEthernet,
    .canFd = true,
};

// Without scriptStartFlash the optional is empty, so this model has no script in flash, just one
// on the SD card. The FlexRay and T1SLIN rows below repeat these values and differ in chips and
// pipeline, so a change to the common part belongs in all three.
inline constexpr ModelTraits orvixTOVEN3{
    .scriptStartSD = 0,
    .scriptErase = true,
    .liveData = true,
    .diskCount = 2,
    .canFd = true,
    .chips = Chips::orvixTOVEN3,
    .pipeline = Pipelines::orvixTOVEN3,
};

inline constexpr ModelTraits orvixTOVEN3FlexRay{
    .scriptStartSD = 0,
    .scriptErase = true,
    .liveData = true,
    .diskCount = 2,
    .canFd = true,
    .chips = Chips::orvixTOVEN3FlexRay,
    .pipeline = Pipelines::orvixTOVEN3FlexRay,
};

inline constexpr ModelTraits orvixTOVEN3T1SLIN{
    .scriptStartSD = 0,
    .scriptErase = true,
    .liveData = true,
    .diskCount = 2,
    .canFd = true,
    .chips = Chips::orvixTOVEN3T1SLIN,
    .pipeline = Pipelines::orvixTOVEN3T1SLIN,
};

// The values of the orvixTOVEN3 row plus a script start in flash.
inline constexpr ModelTraits orvixSALK2{
    .scriptStartFlash = 0x2100000,
    .scriptStartSD = 0,
    .scriptErase = true,
    .liveData = true,
    .diskCount = 2,
    .canFd = true,
    .chips = Chips::orvixSALK2,
    .pipeline = Pipelines::orvixSALK2,
};

// Matches orvixSALK2 except that scriptErase keeps its default of false.
inline constexpr ModelTraits orvixTramel{
    .scriptStartFlash = 0x2100000,
    .scriptStartSD = 0,
    .liveData = true,
    .diskCount = 2,
    .canFd = true,
    .chips = Chips::orvixTramel,
    .pipeline = Pipelines::orvixTramel,
};

// componentVersions is true, so the versions count as present even before the device has reported
// any.
inline constexpr ModelTraits durnal{
    .scriptStartSD = 0,
    .componentVersions = true,
    .macAddresses = false,
};

inline constexpr ModelTraits orvOBD2PRO{
    .scriptStartFlash = 0x100000,
    .scriptStartSD = 0,
    .scriptErase = true,
    .externalPower = false,
    .macAddresses = false,
};

// Equal to orvOBD2PRO apart from scriptErase, which stays false.
inline constexpr ModelTraits orvOBD2SIM{
    .scriptStartFlash = 0x100000,
    .scriptStartSD = 0,
    .externalPower = false,
    .macAddresses = false,
};

// The orvOBD2PRO values with canFd added.
inline constexpr ModelTraits etherPLOVET{
    .scriptStartFlash = 0x100000,
    .scriptStartSD = 0,
    .scriptErase = true,
    .externalPower = false,
    .macAddresses = false,
    .canFd = true,
};

// Unchecked turns off both checksum and padding. In this table the rows with Unchecked are exactly
// those with a timestampResolution of 10, while the others keep 25.
inline constexpr ModelTraits teskA2B{
    .scriptStartFlash = 0xF00000,
    .packetizer = Unchecked,
    .canFd = true,
    .timestampResolution = 10,
    .chips = Chips::teskA2B,
    .pipeline = Pipelines::teskA2B,
};

// Shares its values with teskKelder3 below, chips and pipeline aside.
inline constexpr ModelTraits teskKelder2{
    .scriptStartFlash = 0x2000000,
    .packetizer = Unchecked,
    .canFd = true,
    .ethPhy = true,
    .timestampResolution = 10,
    .chips = Chips::teskKelder2,
    .pipeline = Pipelines::teskKelder2,
};

inline constexpr ModelTraits teskKelder3{
    .scriptStartFlash = 0x2000000,
    .packetizer = Unchecked,
    .canFd = true,
    .ethPhy = true,
    .timestampResolution = 10,
    .chips = Chips::teskKelder3,
    .pipeline = Pipelines::teskKelder3,
};

inline constexpr ModelTraits teskNorrel{
    .scriptStartFlash = 0xE00000,
    .scriptStartSD = 0,
    .scriptErase = true,
    .diskCount = 1,
    .componentVersions = true,
    .macAddresses = false,
    .canFd = true,
    .chips = Chips::teskNorrel,
    .pipeline = Pipelines::teskNorrel,
};

// Has its own chip list but reuses the teskNorrel pipeline, so a change to that pipeline affects
// both models.
inline constexpr ModelTraits teskNorrelXL{
    .scriptStartFlash = 0xE00000,
    .scriptStartSD = 0,
    .scriptErase = true,
    .diskCount = 1,
    .componentVersions = true,
    .macAddresses = false,
    .canFd = true,
    .chips = Chips::teskNorrelXL,
    .pipeline = Pipelines::teskNorrel,
};

inline constexpr ModelTraits teskSennet{
    .scriptStartFlash = 0x800,
    .scriptStartSD = 0,
    .diskCount = 1,
    .packetizer = Unchecked,
    .canFd = true,
    .timestampResolution = 10,
    .chips = Chips::teskSennet,
    .pipeline = Pipelines::teskSennet,
};

// Unlike teskSennet it names no diskCount, which therefore is 0, although a script start on the SD
// card is set.
inline constexpr ModelTraits teskSennet2{
    .scriptStartFlash = 0x5C00000,
    .scriptStartSD = 0,
    .packetizer = Unchecked,
    .canFd = true,
    .ethPhy = true,
    .timestampResolution = 10,
    .chips = Chips::teskSennet2,
    .pipeline = Pipelines::teskSennet2,
};

// Both script starts are left empty, so this model has no script in either place.
inline constexpr ModelTraits teskDunmor{
    .ethPhy = true,
    .chips = Chips::teskDunmor,
    .pipeline = Pipelines::teskDunmor,
};

// Lists chips but no pipeline, so the row's pipeline stays ModelPipelines::none, which has no
// phases.
inline constexpr ModelTraits teskMorvane{
    .scriptStartFlash = 0x800,
    .scriptStartSD = 0,
    .diskCount = 1,
    .packetizer = Unchecked,
    .canFd = true,
    .ethPhy = true,
    .timestampResolution = 10,
    .chips = Chips::teskMorvane,
};

// The teskMorvane values without a chip list.
inline constexpr ModelTraits teskMorvane2{
    .scriptStartFlash = 0x800,
    .scriptStartSD = 0,
    .diskCount = 1,
    .packetizer = Unchecked,
    .canFd = true,
    .ethPhy = true,
    .timestampResolution = 10,
};

// The etherPLOVET values plus ethPhy, chips and a pipeline.
inline constexpr ModelTraits teskHadrel{
    .scriptStartFlash = 0x100000,
    .scriptStartSD = 0,
    .scriptErase = true,
    .externalPower = false,
    .macAddresses = false,
    .canFd = true,
    .ethPhy = true,
    .chips = Chips::teskHadrel,
    .pipeline = Pipelines::teskHadrel,
};

// The teskMorvane2 values without the disk and without ethPhy.
inline constexpr ModelTraits teskTebel{
    .scriptStartFlash = 0x800,
    .scriptStartSD = 0,
    .packetizer = Unchecked,
    .canFd = true,
    .timestampResolution = 10,
};

inline constexpr ModelTraits teskLusk2{
    .externalPower = false,
    .packetizer = Unchecked,
    .ethPhy = true,
    .timestampResolution = 10,
    .chips = Chips::teskLusk2,
    .pipeline = Pipelines::teskLusk2,
};

// Keeps the default packetizer and resolution, unlike teskLusk2, so its frames carry a checksum
// and are padded to an even length.
inline constexpr ModelTraits teskLusk2ZL{
    .externalPower = false,
    .ethPhy = true,
    .chips = Chips::teskLusk2ZL,
    .pipeline = Pipelines::teskLusk2ZL,
};

// externalPower is not named and so stays true, whereas the two teskLusk2 rows turn it off.
inline constexpr ModelTraits teskLusk3{
    .ethPhy = true,
    .chips = Chips::teskLusk3,
    .pipeline = Pipelines::teskLusk3,
};

inline constexpr ModelTraits teskLuskDuo{
    .scriptStartFlash = 0x100000,
    .scriptStartSD = 0,
    .scriptErase = true,
    .externalPower = false,
    .macAddresses = false,
    .ethPhy = true,
};

inline constexpr ModelTraits teskLuskT1S{
    .scriptStartFlash = 0x2000000,
    .packetizer = Unchecked,
    .ethPhy = true,
    .timestampResolution = 10,
    .chips = Chips::teskLuskT1S,
    .pipeline = Pipelines::teskLuskT1S,
};

// Differs from teskLuskDuo in two fields: macAddresses keeps its default of true, and canFd is on.
inline constexpr ModelTraits teskQuarn{
    .scriptStartFlash = 0x100000,
    .scriptStartSD = 0,
    .scriptErase = true,
    .externalPower = false,
    .canFd = true,
    .ethPhy = true,
};

// The script start is set for flash alone, so the SD optional stays empty.
inline constexpr ModelTraits teskUlver2{
    .scriptStartFlash = 0xE00000,
    .macAddresses = false,
    .packetizer = Unchecked,
    .canFd = true,
    .timestampResolution = 10,
    .chips = Chips::teskUlver2,
    .pipeline = Pipelines::teskUlver2,
};

inline constexpr ModelTraits teskBrannock{
    .scriptStartFlash = 0x800,
    .scriptStartSD = 0,
    .externalPower = false,
    .packetizer = Unchecked,
    .ethPhy = true,
    .timestampResolution = 10,
};

// The reverse of teskMorvane: a pipeline is named while chips stays at ModelChips::none.
inline constexpr ModelTraits teskwBMS{
    .scriptStartFlash = 0x100000,
    .scriptStartSD = 0,
    .scriptErase = true,
    .pipeline = Pipelines::teskwBMS,
};

inline constexpr ModelTraits brelo3{
    .scriptStartFlash = 0x100000,
    .scriptStartSD = 0,
    .externalPower = false,
    .macAddresses = false,
};

// The brelo3 values with chips and a pipeline added. scriptErase and canFd stay false, unlike in
// the brelo4 rows that follow.
inline constexpr ModelTraits brelo4_1{
    .scriptStartFlash = 0x100000,
    .scriptStartSD = 0,
    .externalPower = false,
    .macAddresses = false,
    .chips = Chips::brelo4_1,
    .pipeline = Pipelines::brelo4_1,
};

inline constexpr ModelTraits brelo4_2{
    .scriptStartFlash = 0x100000,
    .scriptStartSD = 0,
    .scriptErase = true,
    .externalPower = false,
    .macAddresses = false,
    .canFd = true,
    .chips = Chips::brelo4_2,
    .pipeline = Pipelines::brelo4_2,
};

// Adds AlignUnlessEthernet to the brelo4_2 values, so raw Ethernet frames go out unpadded.
// brelo4Industrial uses the same combination.
inline constexpr ModelTraits brelo4_2EL{
    .scriptStartFlash = 0x100000,
    .scriptStartSD = 0,
    .scriptErase = true,
    .externalPower = false,
    .macAddresses = false,
    .packetizer = AlignUnlessEthernet,
    .canFd = true,
    .chips = Chips::brelo4_2EL,
    .pipeline = Pipelines::brelo4_2EL,
};

inline constexpr ModelTraits brelo4_4{
    .scriptStartFlash = 0x100000,
    .scriptStartSD = 0,
    .scriptErase = true,
    .externalPower = false,
    .macAddresses = false,
    .canFd = true,
    .chips = Chips::brelo4_4,
    .pipeline = Pipelines::brelo4_4,
};

inline constexpr ModelTraits brelo4Industrial{
    .scriptStartFlash = 0x100000,
    .scriptStartSD = 0,
    .scriptErase = true,
    .externalPower = false,
    .macAddresses = false,
    .packetizer = AlignUnlessEthernet,
    .canFd = true,
    .chips = Chips::brelo4Industrial,
    .pipeline = Pipelines::brelo4Industrial,
};

// The flash script starts at 0x10000, a sixteenth of the 0x100000 found in the brelo rows.
inline constexpr ModelTraits marlo{
    .scriptStartFlash = 0x10000,
    .scriptStartSD = 0,
    .scriptErase = true,
    .externalPower = false,
    .macAddresses = false,
    .chips = Chips::marlo,
    .pipeline = Pipelines::marlo,
};

} // namespace zarorv::ModelTraitsTable
