/*
 * Builds the firmware update of each model as an ordered list of phases. The helpers in the
 * unnamed namespace hold the sequences that recur, and the functions after them supply chip ids
 * and a programming type or spell out a sequence that fits no helper. The order of the add calls
 * is the order of the update, so moving one changes what the device goes through. Each pipeline is
 * returned by value and no state is shared between calls, so a caller may extend the one it gets.
 */
#include "zarorv/models/model_pipelines.hpp"

#include <initializer_list>
#include <utility>
#include <vector>

namespace zarorv::ModelPipelines {
namespace {

// Changing this moves the pause of every pipeline that waits, except that of teskKelder3, which
// passes its own 5000.
constexpr uint64_t settleMs = 3000;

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

// Reconnects straight after the application is started, with no pause between. Callers append to
// the result what must happen once the device is back, as teskSennet2 does with a second flash.
BootloaderPipeline flashReconnect(uint8_t chip, uint32_t protocol)
{
    BootloaderPipeline pipeline;
    pipeline.add<EnterBootloaderPhase>()
        .add<FlashPhase>(chip, protocol)
        .add<EnterApplicationPhase>(chip)
        .add<ReconnectPhase>();
    return pipeline;
}

// The pause follows the reconnect here, whereas flashSettleReconnect waits before it looks for the
// device.
BootloaderPipeline flashReconnectSettle(uint8_t chip, uint32_t protocol)
{
    return flashReconnect(chip, protocol).add<WaitPhase>(settleMs);
}

// A chip of the application conversation and its two options (authenticate first; encrypt).
struct ApplicationChip {
    uint8_t id;
    // Both options default to false, so an entry such as {0x6D} asks for neither.
    bool optionA = false;
    bool optionB = false;
};

// Flashes every chip, then finalizes them in the same order and starts the first one again.
// These models are always flashed.
BootloaderPipeline applicationChips(BootloaderPipeline pipeline, const std::vector<ApplicationChip>& chips)
{
    // Two separate loops make sure that no chip is finalized before the last one is flashed. For
    // orvixTramel this gives flash 0x79, flash 0x7E, finalize 0x79, finalize 0x7E, start 0x79,
    // reconnect.
    for (const auto& chip : chips)
        pipeline.add<FlashPhase>(chip.id, ProgrammingType::application, chip.optionA, chip.optionB);
    for (const auto& chip : chips)
        pipeline.add<FinalizePhase>(chip.id, ProgrammingType::application);
    // front() needs a non-empty list. Both callers meet this, with two chips from orvixTramel and
    // at least three from toven3FamilyPipeline.
    pipeline.add<EnterApplicationPhase>(chips.front().id).add<ReconnectPhase>();
    pipeline.settings[BootloaderSetting::ForceFlash] = true;
    return pipeline;
}

// The TOVEN 3 generation: its main chip, system chip and Linux flash, then the model's own chips.
BootloaderPipeline toven3FamilyPipeline(std::initializer_list<uint8_t> own)
{
    // applicationChips adds no phase for entering the bootloader, so it has to be in the pipeline
    // handed over.
    BootloaderPipeline entered;
    entered.add<EnterBootloaderPhase>();
    // The order matters: 0x52 stands first and is therefore the chip started again at the end.
    // With own = {0x76, 0x73} the flash order is 0x52, 0x5B, 0x6D, 0x76, 0x73.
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
    // Starts from an empty pipeline, so unlike the TOVEN 3 models this one begins directly with a
    // flash phase.
    return applicationChips({}, {{0x79, true, false}, {0x7E}});
}

BootloaderPipeline orvixTOVEN2(int32_t variant)
{
    BootloaderPipeline pipeline;
    pipeline.add<EnterBootloaderPhase>().add<FlashPhase>(0x27, ProgrammingType::salk);
    // Any variant other than 0 or 1 matches neither branch, and the pipeline goes from 0x27
    // straight to 0x2B.
    if (variant == 0)
        pipeline.add<FlashPhase>(0x29, ProgrammingType::salkTunnel, false, false);
    else if (variant == 1)
        pipeline.add<FlashPhase>(0x69, ProgrammingType::salkTunnel, false, false);
    // 0x2B is flashed last, yet the application is started through 0x27, the chip flashed first.
    pipeline.add<FlashPhase>(0x2B, ProgrammingType::salk, false, false)
        .add<EnterApplicationPhase>(0x27)
        .add<ReconnectPhase>();
    return pipeline;
}

BootloaderPipeline orvixTOVEN3()
{
    return toven3FamilyPipeline({0x6F});
}

BootloaderPipeline orvixTOVEN3FlexRay()
{
    return toven3FamilyPipeline({0x76, 0x73});
}

BootloaderPipeline orvixTOVEN3T1SLIN()
{
    return toven3FamilyPipeline({0x81});
}

BootloaderPipeline orvixSALK2()
{
    // An empty list leaves the three chips common to the family.
    return toven3FamilyPipeline({});
}

// Ends with the pause and has no ReconnectPhase, which is why flashSettleReconnect does not fit.
BootloaderPipeline teskA2B()
{
    BootloaderPipeline pipeline;
    pipeline.add<EnterBootloaderPhase>()
        .add<FlashPhase>(0x5D, ProgrammingType::raw)
        .add<EnterApplicationPhase>(0x5D)
        .add<WaitPhase>(settleMs);
    return pipeline;
}

BootloaderPipeline teskKelder2()
{
    return flashSettleReconnect(0x72, ProgrammingType::raw);
}

// The same steps as flashSettleReconnect, written out because the pause is 5000 instead of
// settleMs.
BootloaderPipeline teskKelder3()
{
    BootloaderPipeline pipeline;
    pipeline.add<EnterBootloaderPhase>()
        .add<FlashPhase>(0x7D, ProgrammingType::raw)
        .add<EnterApplicationPhase>(0x7D)
        .add<WaitPhase>(5000)
        .add<ReconnectPhase>();
    return pipeline;
}

BootloaderPipeline teskNorrel()
{
    return flashReconnect(0x5C, ProgrammingType::salk);
}

BootloaderPipeline teskSennet2()
{
    // The system monitor is reached only once the new application runs.
    return flashReconnect(0x66, ProgrammingType::raw).add<FlashPhase>(0x7B, ProgrammingType::command);
}

BootloaderPipeline teskSennet()
{
    return flashReconnectSettle(0x2D, ProgrammingType::raw);
}

BootloaderPipeline teskDunmor()
{
    return flashReconnectSettle(0x87, ProgrammingType::salk);
}

BootloaderPipeline teskHadrel()
{
    return flashReconnect(0x54, ProgrammingType::salk);
}

BootloaderPipeline teskLusk2()
{
    return flashSettleReconnect(0x47, ProgrammingType::raw);
}

BootloaderPipeline teskLusk2ZL()
{
    return flashSettleReconnect(0x6B, ProgrammingType::salk);
}

BootloaderPipeline teskLusk3()
{
    return flashSettleReconnect(0x71, ProgrammingType::salk);
}

BootloaderPipeline teskLuskT1S()
{
    return flashSettleReconnect(0x82, ProgrammingType::raw);
}

// Like teskA2B this stops after the pause without reconnecting, and it also passes an explicit
// false to the flash phase.
BootloaderPipeline teskUlver2()
{
    BootloaderPipeline pipeline;
    pipeline.add<EnterBootloaderPhase>()
        .add<FlashPhase>(0x33, ProgrammingType::raw, false)
        .add<EnterApplicationPhase>(0x33)
        .add<WaitPhase>(settleMs);
    return pipeline;
}

BootloaderPipeline teskwBMS()
{
    return flashSettleReconnect(0x6A, ProgrammingType::salk);
}

BootloaderPipeline brelo4Industrial()
{
    return flashSettleReconnect(0x55, ProgrammingType::salk);
}

BootloaderPipeline brelo4_1()
{
    return flashSettleReconnect(0x3E, ProgrammingType::salk);
}

BootloaderPipeline brelo4_2()
{
    return flashSettleReconnect(0x3F, ProgrammingType::salk);
}

BootloaderPipeline brelo4_2EL()
{
    return flashSettleReconnect(0x1E, ProgrammingType::salk);
}

// Flashes three chips in one bootloader session, the last through salkTunnel, then starts the
// first of them, 0x1E.
BootloaderPipeline brelo4_4()
{
    BootloaderPipeline pipeline;
    pipeline.add<EnterBootloaderPhase>()
        .add<FlashPhase>(0x1E, ProgrammingType::salk)
        .add<FlashPhase>(0x1F, ProgrammingType::salk)
        .add<FlashPhase>(0x40, ProgrammingType::salkTunnel)
        .add<EnterApplicationPhase>(0x1E)
        .add<WaitPhase>(settleMs)
        .add<ReconnectPhase>();
    return pipeline;
}

// Two chips share one bootloader session, and the application is started on 0x34, the one flashed
// last.
BootloaderPipeline marlo()
{
    BootloaderPipeline pipeline;
    pipeline.add<EnterBootloaderPhase>()
        .add<FlashPhase>(0x3A, ProgrammingType::salk, false)
        .add<FlashPhase>(0x34, ProgrammingType::salk, false)
        .add<EnterApplicationPhase>(0x34)
        .add<WaitPhase>(settleMs)
        .add<ReconnectPhase>();
    return pipeline;
}

} // namespace zarorv::ModelPipelines
