/*
 * Checks updateRequired() by giving a simulated device one reported chip and a repository with
 * chosen image versions. Each case sets the image versions and whether the chip is checked, opens
 * a new device and compares the decision. The repository hands out versions but no image contents,
 * so the decision has to come from the versions alone.
 */
#include "tests/zarorv/bootloader/flash_run_support.hpp"
#include "zarorv/bootloader/update_required.hpp"

#include <gtest/gtest.h>

namespace zarorv::Bootloader {
namespace {

// A repository whose images carry the versions a test gives them.
class VersionRepo : public FWRepo {
public:
    bool getFile(const std::string&, std::vector<uint8_t>&) override { return false; }
    std::optional<DeviceAppVersion> getVersion(const std::string& name) override
    {
        const auto found = versions.find(name);
        // A name without an entry gives no version, which is how the "image without a version"
        // case arises.
        return found == versions.end() ? std::nullopt : std::optional(found->second);
    }
    const uint8_t* version() override { return nullptr; }

    std::map<std::string, DeviceAppVersion> versions;
};

// The device reports chip 0x52 at 1.2 (0x5B not at all).
TEST(UpdateRequired, TellsWhetherACheckedReportedChipRunsAnotherVersionThanItsImage)
{
    struct Case {
        const char* name;
        std::map<std::string, DeviceAppVersion> versions;
        bool checked;
        bool required;
    };
    // A plain difference counts, not only a newer image: 1.1 against the running 1.2 still
    // requires an update. The last case adds a 9.9 image for a chip the device does not report,
    // which must not count.
    const Case cases[] = {
        {"same version", {{"zchip.ief", {1, 2}}}, true, false},
        {"another minor", {{"zchip.ief", {1, 3}}}, true, true},
        {"another major", {{"zchip.ief", {2, 2}}}, true, true},
        {"an older image", {{"zchip.ief", {1, 1}}}, true, true},
        {"chip not checked", {{"zchip.ief", {1, 3}}}, false, false},
        {"image without a version", {}, true, false},
        {"chip not reported", {{"zchip.ief", {1, 2}}, {"schip.ief", {9, 9}}}, true, false},
    };
    for (const auto& c : cases) {
        auto profile = test::PipelineDevice::profile();
        // 0x0102 is version 1.2, with the major number in the high byte.
        profile.components = {{true, 0, 0, 0x52, 0x0102, 0}};
        const auto device = std::make_shared<test::PipelineDevice>(profile);
        device->chips.front().checkVersion = c.checked;
        ASSERT_TRUE(device->com->open());
        VersionRepo repo;
        repo.versions = c.versions;
        EXPECT_EQ(updateRequired(*device, repo), c.required) << c.name;
        device->com->close();
    }
}

} // namespace
} // namespace zarorv::Bootloader
