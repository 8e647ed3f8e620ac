#include "tests/e2e/flash_test.hpp"
#include "tests/support/bootloader/lusk2_flash_rig.hpp"
#include "tests/support/eventually.hpp"
#include "zarorv/bootloader/bootloader_extension.hpp"
#include "zarorv/bootloader/flash_run.hpp"
#include "zarorv/bootloader/update_required.hpp"

#include <gtest/gtest.h>

namespace zar::test_support {
namespace {

using Status = zarorv::Device::OpenStatusType;
using Directive = zarorv::Device::OpenDirective;
constexpr std::uint8_t chip = lusk2_flash_rig::chip;

class lusk2_update : public flash_test {
protected:
    void make_rig(const lusk2_firmware& firmware = {})
    {
        if (rig)
            rig->device->close();
        rig = std::make_unique<lusk2_flash_rig>(firmware);
    }

    bool holds_the_image() const
    {
        const auto memory = rig->bootloader->snapshot();
        return memory.chips.contains(chip) && memory.chips.at(chip).image == rig->expected().at(chip) &&
               memory.chips.at(chip).validated;
    }

    // Attaches the Bootloader extension with a repository over the rig's FW.bin.
    void attach_extension()
    {
        auto extension = std::make_shared<zarorv::Bootloader::Extension>(*rig->device);
        extension->setRepo(rig->repository());
        rig->device->addExtension(extension);
    }
};

TEST_F(lusk2_update, FlashesItsChipFromAFwBinWithAZippedImageAndReportsTheNewVersion)
{
    make_rig();
    ASSERT_TRUE(open_device());
    ASSERT_TRUE(zarorv::Bootloader::flashChips(*rig->device, *rig->repository(), recorder(), false, false));

    EXPECT_TRUE(holds_the_image());
    const auto memory = rig->bootloader->snapshot();
    // The version entries' bytes went to the bootloader with the image.
    ASSERT_TRUE(memory.chips.at(chip).announced_version);
    EXPECT_EQ(memory.chips.at(chip).announced_version->major, 2);
    EXPECT_EQ(memory.chips.at(chip).announced_version->minor, 3);
    // Into the bootloader by 0xA0, back into its application by the raw link's request 2.
    expect_back_with_new_versions();
    EXPECT_FALSE(zarorv::Bootloader::updateRequired(*rig->device, *rig->repository()));
}

TEST_F(lusk2_update, FlashesOnlyWhenTheVersionsDifferOrTheRunIsForced)
{
    struct flash_case {
        const char* name;
        lusk2_firmware firmware;
        bool force;
        bool flashed;
    };
    // The device runs 1.0.
    const flash_case cases[] = {
        {"newer", {.major = 2, .minor = 3}, false, true},
        {"older minor", {.major = 0, .minor = 9}, false, true},
        {"equal", {.major = 1, .minor = 0}, false, false},
        {"equal, forced", {.major = 1, .minor = 0}, true, true},
    };
    for (const auto& c : cases) {
        make_rig(c.firmware);
        lines.clear();
        ASSERT_TRUE(open_device()) << c.name;
        EXPECT_TRUE(zarorv::Bootloader::flashChips(*rig->device, *rig->repository(), recorder(), false, c.force))
            << c.name;
        EXPECT_EQ(holds_the_image(), c.flashed) << c.name;
        // Nothing flashed: the device never left its application and its connection was not checked.
        EXPECT_EQ(rig->bootloader->restarts(), c.flashed ? 2u : 0u) << c.name;
        EXPECT_EQ(rig->bootloader->snapshot().mode, devsim::device_mode::application) << c.name;
        EXPECT_EQ(sent(0x07, 1), c.flashed) << c.name;
        ASSERT_FALSE(lines.empty()) << c.name;
        EXPECT_EQ(lines.back().text, "Connecting to the device...") << c.name;
    }
}

// The offer the open sequence makes once the device answers; asked of the extension directly on
// an open device, as a busy machine can fail the open's own first start.
TEST_F(lusk2_update, TheOfferWhileOpeningFollowsTheAnswer)
{
    struct answer_case {
        const char* name;
        Directive answer;
        bool opens;
        bool flashed;
    };
    const answer_case cases[] = {
        {"proceed", Directive::Proceed, true, true},
        {"skip", Directive::SkipUpdate, true, false},
        {"abandon", Directive::Abandon, false, false},
    };
    for (const auto& c : cases) {
        make_rig();
        ASSERT_TRUE(open_device()) << c.name;
        zarorv::Bootloader::Extension extension(*rig->device);
        extension.setRepo(rig->repository());
        lines.clear();
        EXPECT_EQ(extension.onDeviceOpen(0, recorder(c.answer)), c.opens) << c.name;
        ASSERT_FALSE(lines.empty()) << c.name;
        EXPECT_EQ(lines.front().type, Status::UpdateOffered) << c.name;
        EXPECT_EQ(holds_the_image(), c.flashed) << c.name;
        EXPECT_EQ(lines.size() > 1, c.flashed) << c.name;
    }
}

TEST_F(lusk2_update, ADeviceInItsBootloaderIsFlashedWhenOpenedAndThenOpens)
{
    make_rig();
    rig->bootloader->with([](devsim::bootloader_memory& memory) {
        memory.mode = devsim::device_mode::bootloader;
        memory.silent_in_bootloader = true;
    });
    attach_extension();

    ASSERT_TRUE(rig->device->open(1, recorder()));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().type, Status::UpdateQuestion);
    EXPECT_TRUE(holds_the_image());
    // Only the raw link's request 2 restarted it: it sat in its bootloader already.
    EXPECT_EQ(rig->bootloader->restarts(), 1u);
    EXPECT_EQ(rig->bootloader->snapshot().mode, devsim::device_mode::application);
}

} // namespace
} // namespace zar::test_support
