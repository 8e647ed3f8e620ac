#include "zarorv/models/model_pipelines.hpp"

#include <initializer_list>
#include <utility>
#include <vector>

namespace zarorv::ModelPipelines {
namespace {

constexpr uint64_t settleMs = 3000;

// Protocols of the bootloader conversations.
constexpr uint32_t rawProtocol = 0;
constexpr uint32_t salkProtocol = 1;
constexpr uint32_t tunnelProtocol = 2;
constexpr uint32_t commandProtocol = 3;
constexpr uint32_t applicationProtocol = 5;

// The usual single-chip update: into the bootloader, flash, back to the application, let it
// settle and find the device again.
BootloaderPipeline flashSettleReconnect(uint8_t chip, uint32_t protocol)
{
    BootloaderPipeline pipeline;
    pipeline.add<EnterBootloaderPhase>()
        .add<FlashPhase>(chip, protocol)
        .add<EnterApplicationPhase>(chip)
        .add<WaitPhase>(settleMs)
        .add<ReconnectPhase>();
    return pipeline;
}

BootloaderPipeline flashReconnect(uint8_t chip, uint32_t protocol)
{
    BootloaderPipeline pipeline;
    pipeline.add<EnterBootloaderPhase>()
        .add<FlashPhase>(chip, protocol)
        .add<EnterApplicationPhase>(chip)
        .add<ReconnectPhase>();
    return pipeline;
}

BootloaderPipeline flashReconnectSettle(uint8_t chip, uint32_t protocol)
{
    return flashReconnect(chip, protocol).add<WaitPhase>(settleMs);
}

// A chip of the application conversation and its two options (authenticate first; encrypt).
struct ApplicationChip {
    uint8_t id;
    bool optionA = false;
    bool optionB = false;
};

// Flashes every chip, then finalizes them in the same order and starts the first one again.
// These models are always flashed.
BootloaderPipeline applicationChips(BootloaderPipeline pipeline, const std::vector<ApplicationChip>& chips)
{
    for (const auto& chip : chips)
        pipeline.add<FlashPhase>(chip.id, applicationProtocol, chip.optionA, chip.optionB);
    for (const auto& chip : chips)
        pipeline.add<FinalizePhase>(chip.id, applicationProtocol);
    pipeline.add<EnterApplicationPhase>(chips.front().id).add<ReconnectPhase>();
    pipeline.settings[BootloaderSetting::ForceFlash] = true;
    return pipeline;
}

// The TOVEN 3 generation: its main chip, system chip and Linux flash, then the model's own chips.
BootloaderPipeline toven3Family(std::initializer_list<uint8_t> own)
{
    BootloaderPipeline entered;
    entered.add<EnterBootloaderPhase>();
    std::vector<ApplicationChip> chips = {{0x52, true, false}, {0x5B, false, true}, {0x6D}};
    for (const auto id : own)
        chips.push_back({id});
    return applicationChips(std::move(entered), chips);
}

} // namespace

BootloaderPipeline none()
{
    return {};
}

BootloaderPipeline orvixTramel()
{
    return applicationChips({}, {{0x79, true, false}, {0x7E}});
}

BootloaderPipeline orvixTOVEN2(int32_t variant)
{
    BootloaderPipeline pipeline;
    pipeline.add<EnterBootloaderPhase>().add<FlashPhase>(0x27, salkProtocol);
    if (variant == 0)
        pipeline.add<FlashPhase>(0x29, tunnelProtocol, false, false);
    else if (variant == 1)
        pipeline.add<FlashPhase>(0x69, tunnelProtocol, false, false);
    pipeline.add<FlashPhase>(0x2B, salkProtocol, false, false).add<EnterApplicationPhase>(0x27).add<ReconnectPhase>();
    return pipeline;
}

BootloaderPipeline orvixTOVEN3()
{
    return toven3Family({0x6F});
}

BootloaderPipeline orvixTOVEN3FlexRay()
{
    return toven3Family({0x76, 0x73});
}

BootloaderPipeline orvixTOVEN3T1SLIN()
{
    return toven3Family({0x81});
}

BootloaderPipeline orvixSALK2()
{
    return toven3Family({});
}

BootloaderPipeline teskA2B()
{
    BootloaderPipeline pipeline;
    pipeline.add<EnterBootloaderPhase>()
        .add<FlashPhase>(0x5D, rawProtocol)
        .add<EnterApplicationPhase>(0x5D)
        .add<WaitPhase>(settleMs);
    return pipeline;
}

BootloaderPipeline teskKelder2()
{
    return flashSettleReconnect(0x72, rawProtocol);
}

BootloaderPipeline teskKelder3()
{
    BootloaderPipeline pipeline;
    pipeline.add<EnterBootloaderPhase>()
        .add<FlashPhase>(0x7D, rawProtocol)
        .add<EnterApplicationPhase>(0x7D)
        .add<WaitPhase>(5000)
        .add<ReconnectPhase>();
    return pipeline;
}

BootloaderPipeline teskNorrel()
{
    return flashReconnect(0x5C, salkProtocol);
}

BootloaderPipeline teskSennet2()
{
    // The system monitor is reached only once the new application runs.
    return flashReconnect(0x66, rawProtocol).add<FlashPhase>(0x7B, commandProtocol);
}

BootloaderPipeline teskSennet()
{
    return flashReconnectSettle(0x2D, rawProtocol);
}

BootloaderPipeline teskDunmor()
{
    return flashReconnectSettle(0x87, salkProtocol);
}

BootloaderPipeline teskHadrel()
{
    return flashReconnect(0x54, salkProtocol);
}

BootloaderPipeline teskLusk2()
{
    return flashSettleReconnect(0x47, rawProtocol);
}

BootloaderPipeline teskLusk2ZL()
{
    return flashSettleReconnect(0x6B, salkProtocol);
}

BootloaderPipeline teskLusk3()
{
    return flashSettleReconnect(0x71, salkProtocol);
}

BootloaderPipeline teskLuskT1S()
{
    return flashSettleReconnect(0x82, rawProtocol);
}

BootloaderPipeline teskUlver2()
{
    BootloaderPipeline pipeline;
    pipeline.add<EnterBootloaderPhase>()
        .add<FlashPhase>(0x33, rawProtocol, false)
        .add<EnterApplicationPhase>(0x33)
        .add<WaitPhase>(settleMs);
    return pipeline;
}

BootloaderPipeline teskwBMS()
{
    return flashSettleReconnect(0x6A, salkProtocol);
}

BootloaderPipeline brelo4Industrial()
{
    return flashSettleReconnect(0x55, salkProtocol);
}

BootloaderPipeline brelo4_1()
{
    return flashSettleReconnect(0x3E, salkProtocol);
}

BootloaderPipeline brelo4_2()
{
    return flashSettleReconnect(0x3F, salkProtocol);
}

BootloaderPipeline brelo4_2EL()
{
    return flashSettleReconnect(0x1E, salkProtocol);
}

BootloaderPipeline brelo4_4()
{
    BootloaderPipeline pipeline;
    pipeline.add<EnterBootloaderPhase>()
        .add<FlashPhase>(0x1E, salkProtocol)
        .add<FlashPhase>(0x1F, salkProtocol)
        .add<FlashPhase>(0x40, tunnelProtocol)
        .add<EnterApplicationPhase>(0x1E)
        .add<WaitPhase>(settleMs)
        .add<ReconnectPhase>();
    return pipeline;
}

BootloaderPipeline marlo()
{
    BootloaderPipeline pipeline;
    pipeline.add<EnterBootloaderPhase>()
        .add<FlashPhase>(0x3A, salkProtocol, false)
        .add<FlashPhase>(0x34, salkProtocol, false)
        .add<EnterApplicationPhase>(0x34)
        .add<WaitPhase>(settleMs)
        .add<ReconnectPhase>();
    return pipeline;
}

} // namespace zarorv::ModelPipelines
