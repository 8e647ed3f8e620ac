#pragma once

#include "zarorv/device/chip_info.hpp"

#include <cstdint>
#include <vector>

// The chips each model can flash, in the order the firmware update looks at them. Each list is
// built on first use and never changes.
namespace zarorv::ModelChips {

const std::vector<ChipInfo>& none(); // the models without flashable chips

const std::vector<ChipInfo>& orvixTramel();
// Variant 1 boards take the SG4 core image.
const std::vector<ChipInfo>& orvixTOVEN2(int32_t variant);
const std::vector<ChipInfo>& orvixTOVEN3();
const std::vector<ChipInfo>& orvixTOVEN3FlexRay();
const std::vector<ChipInfo>& orvixTOVEN3T1SLIN();
const std::vector<ChipInfo>& orvixSALK2();
const std::vector<ChipInfo>& teskA2B();
const std::vector<ChipInfo>& teskKelder2();
const std::vector<ChipInfo>& teskKelder3();
const std::vector<ChipInfo>& teskNorrel();
const std::vector<ChipInfo>& teskNorrelXL();
const std::vector<ChipInfo>& teskSennet2();
const std::vector<ChipInfo>& teskSennet();
const std::vector<ChipInfo>& teskDunmor();
// Variant 1 boards carry the T1S CAN application, every other the T1S LIN one.
const std::vector<ChipInfo>& teskMorvane2(int32_t variant);
const std::vector<ChipInfo>& teskMorvane();
const std::vector<ChipInfo>& teskHadrel();
const std::vector<ChipInfo>& teskLusk2();
const std::vector<ChipInfo>& teskLusk2ZL();
const std::vector<ChipInfo>& teskLusk3();
const std::vector<ChipInfo>& teskLuskT1S();
const std::vector<ChipInfo>& teskUlver2();
// The variant is the radio's firmware version; an unknown one has no chips.
const std::vector<ChipInfo>& teskwBMS(int32_t variant);
const std::vector<ChipInfo>& brelo4Industrial();
const std::vector<ChipInfo>& brelo4_1();
const std::vector<ChipInfo>& brelo4_2();
const std::vector<ChipInfo>& brelo4_2EL();
const std::vector<ChipInfo>& brelo4_4();
const std::vector<ChipInfo>& marlo();

} // namespace zarorv::ModelChips
