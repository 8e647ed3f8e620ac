/*
 * Builds bootloader pipelines through chained add calls and checks the phases they hold. Each add
 * constructs a phase from its arguments, appends it and returns the pipeline, so the order of
 * calls is the order of phases. Phases are held by pointer to their base type, and the tests cast
 * them back to read their fields. Settings are kept beside the phases and are empty until one is
 * set.
 */
#include "zarorv/device/bootloader_pipeline.hpp"

#include <gtest/gtest.h>

namespace zarorv {
namespace {

using PhaseType = BootloaderPhase::Type;

// Casts the phase at `index` to the type the test expects. An index past the end throws from at().
// The reference points to an object held by the pipeline, so the pipeline must outlive it.
template <class Phase>
const Phase& phase(const BootloaderPipeline& pipeline, size_t index)
{
    const auto* typed = dynamic_cast<const Phase*>(pipeline.phases.at(index).get());
    EXPECT_NE(typed, nullptr) << "phase " << index;
    return *typed;
}

TEST(BootloaderPipeline, AddsPhasesInOrderAndChains)
{
    BootloaderPipeline pipeline;
    pipeline.add<EnterBootloaderPhase>()
        .add<FlashPhase>(0x52, 5, true, false)
        .add<FinalizePhase>(0x52, 5)
        .add<EnterApplicationPhase>(0x52)
        .add<WaitPhase>(3000)
        .add<ReconnectPhase>();
    std::vector<PhaseType> types;
    for (const auto& each : pipeline.phases)
        types.push_back(each->getType());
    EXPECT_EQ(types, (std::vector<PhaseType>{PhaseType::EnterBootloader, PhaseType::Flash, PhaseType::Finalize,
                                             PhaseType::EnterApplication, PhaseType::Wait, PhaseType::Reconnect}));
    EXPECT_EQ(phase<FinalizePhase>(pipeline, 2).chip, 0x52);
    EXPECT_EQ(phase<FinalizePhase>(pipeline, 2).programmingType, 5u);
    EXPECT_EQ(phase<EnterApplicationPhase>(pipeline, 3).chip, 0x52);
    EXPECT_EQ(phase<WaitPhase>(pipeline, 4).milliseconds, 3000u);
    EXPECT_TRUE(pipeline.settings.empty());
}

// Pins the numeric values, which don't follow the order of a run: Flash is 0, while
// EnterBootloader, added first above, is 3.
TEST(BootloaderPipeline, PhaseKindsKeepTheirNumbers)
{
    EXPECT_EQ(static_cast<uint32_t>(FlashPhase(1, 0).getType()), 0u);
    EXPECT_EQ(static_cast<uint32_t>(FinalizePhase(1, 0).getType()), 1u);
    EXPECT_EQ(static_cast<uint32_t>(ReconnectPhase().getType()), 2u);
    EXPECT_EQ(static_cast<uint32_t>(EnterBootloaderPhase().getType()), 3u);
    EXPECT_EQ(static_cast<uint32_t>(WaitPhase(1).getType()), 4u);
    EXPECT_EQ(static_cast<uint32_t>(EnterApplicationPhase(1).getType()), 5u);
}

// The defaulted comparison covers the three options together, so one check per phase is enough.
struct FlashOptions {
    bool option1, option2, option3;
    bool operator==(const FlashOptions&) const = default;
};

FlashOptions options(const FlashPhase& flash)
{
    return {flash.option1, flash.option2, flash.option3};
}

TEST(BootloaderPipeline, FlashOptionsNotPassedAreTrue)
{
    BootloaderPipeline pipeline;
    // Options fill from the left after chip and programming type. With (0x33, 0, false) only
    // option1 is false, and option2 can't be given without option1.
    pipeline.add<FlashPhase>(0x27, 1)
        .add<FlashPhase>(0x33, 0, false)
        .add<FlashPhase>(0x79, 5, true, false)
        .add<FlashPhase>(0x7E, 5, false, false, false);
    EXPECT_EQ(options(phase<FlashPhase>(pipeline, 0)), (FlashOptions{true, true, true}));
    EXPECT_EQ(options(phase<FlashPhase>(pipeline, 1)), (FlashOptions{false, true, true}));
    EXPECT_EQ(options(phase<FlashPhase>(pipeline, 2)), (FlashOptions{true, false, true}));
    EXPECT_EQ(options(phase<FlashPhase>(pipeline, 3)), (FlashOptions{false, false, false}));
    EXPECT_EQ(phase<FlashPhase>(pipeline, 0).chip, 0x27);
    EXPECT_EQ(phase<FlashPhase>(pipeline, 0).programmingType, 1u);
}

TEST(BootloaderPipeline, CopiesShareTheirPhases)
{
    BootloaderPipeline pipeline;
    // The setting is made through add's return value, so add must return the pipeline itself; with
    // a copy the setting would be lost.
    pipeline.add<ReconnectPhase>().settings[BootloaderSetting::ForceFlash] = true;
    const BootloaderPipeline copy = pipeline;
    // Compares pointers, not contents: both pipelines refer to one phase object, so a change made
    // through one shows in the other.
    EXPECT_EQ(copy.phases.at(0), pipeline.phases.at(0));
    EXPECT_TRUE(std::get<bool>(copy.settings.at(BootloaderSetting::ForceFlash)));
}

} // namespace
} // namespace zarorv
