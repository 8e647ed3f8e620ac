#pragma once

#include "zarorv/device/bootloader_pipeline.hpp"

#include <cstdint>

// The fixed bootloader pipelines of the models, a new one at each call. Chip ids are those of
// the model's chip list.
namespace zarorv::ModelPipelines {

BootloaderPipeline none(); // no phases and no settings: no firmware update

BootloaderPipeline orvixTramel();
// Variant 0 and 1 boards flash their own core image; an undetected board flashes no core.
BootloaderPipeline orvixTOVEN2(int32_t variant);
BootloaderPipeline orvixTOVEN3();
BootloaderPipeline orvixTOVEN3FlexRay();
BootloaderPipeline orvixTOVEN3T1SLIN();
BootloaderPipeline orvixSALK2();
BootloaderPipeline teskA2B();
BootloaderPipeline teskKelder2();
BootloaderPipeline teskKelder3();
BootloaderPipeline teskNorrel(); // the Norrel and the NorrelXL
BootloaderPipeline teskSennet2();
BootloaderPipeline teskSennet();
BootloaderPipeline teskDunmor();
BootloaderPipeline teskHadrel();
BootloaderPipeline teskLusk2();
BootloaderPipeline teskLusk2ZL();
BootloaderPipeline teskLusk3();
BootloaderPipeline teskLuskT1S();
BootloaderPipeline teskUlver2();
BootloaderPipeline teskwBMS();
BootloaderPipeline brelo4Industrial();
BootloaderPipeline brelo4_1();
BootloaderPipeline brelo4_2();
BootloaderPipeline brelo4_2EL();
BootloaderPipeline brelo4_4();
BootloaderPipeline marlo();

} // namespace zarorv::ModelPipelines
