#pragma once

#include "core/device/components/software_updater.hpp"
#include "core/device/orvix/chip_flasher.hpp"
#include "zarorv/device/device.hpp"

#include <memory>

namespace zar::core {

// Firmware of a device of the device library: its chips are flashed through `flasher`, then the
// device is opened again and its raw settings block read anew. Nothing here logs.
class orvix_software_updater : public software_updater {
public:
    // Without a flasher, the library's own.
    explicit orvix_software_updater(const std::shared_ptr<zarorv::Device>& library_device,
                                    std::unique_ptr<chip_flasher> flasher = nullptr);

    // Flashes every chip, even one already at the repository's version, after commanding the
    // device into its bootloader; the flashing's reports reach `status` unchanged, the reopen's do
    // not. Stops at the first failing step: a failed flash is neither closed nor reopened, a
    // failed close not reopened. True when the reopen succeeded.
    bool flash(const fw_repo& repo, status_callback status) override;
    // After a close or reopen that failed once the chips were flashed: the chips, and why.
    std::string failure() const override { return failure_; }
    bool update_required(const fw_repo& repo) override;
    // Asks the device afresh at each call.
    std::vector<component_info> component_versions() override;

private:
    std::shared_ptr<zarorv::Device> library_device;
    std::unique_ptr<chip_flasher> flasher;
    std::string failure_;
};

} // namespace zar::core
