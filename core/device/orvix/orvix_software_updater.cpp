#include "core/device/orvix/orvix_software_updater.hpp"

#include "core/device/orvix/library_chip_flasher.hpp"
#include "core/device/orvix/library_failure.hpp"
#include "core/device/orvix/library_open.hpp"
#include "core/firmware/zarorv_repo.hpp"
#include "zarorv/device/device_settings.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zar::core {
namespace {

using kind = zarorv::Device::OpenStatusType;

// The device is already running its application when it is flashed from here.
constexpr bool in_bootloader = false;
// A chip at the repository's version is flashed too.
constexpr bool force = true;

zarorv::Device::OpenDirective proceed_quietly(kind, const std::string&, std::optional<double>)
{
    return library_proceed;
}

fw_version version_of(const zarorv::VersionReport& report)
{
    return {report.major, report.minor, report.maintenance, report.build, false};
}

// The firmware image id of the chip `chip` in the model's chip list; empty when it has none.
std::string image_id(const std::vector<zarorv::ChipInfo>& chips, std::uint8_t chip)
{
    const auto found =
        std::find_if(chips.begin(), chips.end(), [&](const zarorv::ChipInfo& info) { return info.id == chip; });
    return found == chips.end() ? std::string() : std::string(found->imageName);
}

// The component-info byte of the first record of `chip`, valid or not, as the one property.
std::map<std::string, value> properties(const std::vector<zarorv::ComponentVersion>& records, std::uint8_t chip)
{
    const auto found = std::find_if(records.begin(), records.end(), [&](const zarorv::ComponentVersion& record) {
        return static_cast<std::uint8_t>(record.identifier) == chip;
    });
    if (found == records.end())
        return {};
    return {{"component_info", value(found->extraByte)}};
}

// The chip a flashing report names as done: the pipeline reports "Flashing <chip>" in full once the
// chip is flashed; its steps' lines carry a ": " after the chip.
std::optional<std::string> flashed_chip(const std::string& text, std::optional<double> progress)
{
    constexpr std::string_view prefix = "Flashing ";
    if (progress != 1.0 || !text.starts_with(prefix) || text.find(": ") != std::string::npos)
        return std::nullopt;
    return text.substr(prefix.size());
}

void add_once(std::vector<std::string>& chips, std::string chip)
{
    if (std::find(chips.begin(), chips.end(), chip) == chips.end())
        chips.push_back(std::move(chip));
}

// The device was flashed, then a step of bringing it back failed for `reason`.
std::string failed_after_flashing(const std::vector<std::string>& chips, const std::string& step,
                                  const std::string& reason)
{
    std::string named;
    for (const std::string& chip : chips)
        named += (named.empty() ? "" : ", ") + chip;
    const std::string flashed = chips.empty() ? "The firmware was flashed" : "The firmware was flashed to " + named;
    return flashed + ", but the device could not be " + step + " afterwards: " + reason;
}

// The caller's source outlives the call, and the adapter lives only for it.
std::shared_ptr<const fw_repo> borrowed(const fw_repo& repo)
{
    return {std::shared_ptr<const void>{}, &repo};
}

} // namespace

orvix_software_updater::orvix_software_updater(const std::shared_ptr<zarorv::Device>& library_device,
                                               std::unique_ptr<chip_flasher> flasher)
    : library_device(library_device), flasher(flasher ? std::move(flasher) : std::make_unique<library_chip_flasher>())
{}

bool orvix_software_updater::flash(const fw_repo& repo, status_callback status)
{
    failure_.clear();
    zarorv_repo adapter(borrowed(repo));
    std::vector<std::string> chips;
    const auto forward = [&status, &chips](kind type, const std::string& text, std::optional<double> progress) {
        if (auto chip = flashed_chip(text, progress))
            add_once(chips, std::move(*chip));
        status(type, text, progress);
        return library_proceed;
    };
    if (!flasher->flash_chips(*library_device, adapter, forward, in_bootloader, force))
        return false;
    // An error the flashing left on this thread is not the close's or the reopen's.
    take_library_failure();
    if (!library_device->close()) {
        failure_ = failed_after_flashing(chips, "closed", take_library_failure());
        return false;
    }
    const bool reopened = library_device->open(library_open_flags, proceed_quietly);
    if (!reopened)
        failure_ = failed_after_flashing(chips, "opened again", take_library_failure());
    // The settings tree is brought up to date by the read the device view makes afterwards.
    library_device->settings->refresh();
    return reopened;
}

bool orvix_software_updater::update_required(const fw_repo& repo)
{
    zarorv_repo adapter(borrowed(repo));
    return flasher->update_required(*library_device, adapter);
}

std::vector<component_info> orvix_software_updater::component_versions()
{
    const auto reports = library_device->getComponentVersions(true);
    const auto& chips = library_device->getChipInfo();
    const auto known = library_device->knownComponentVersions();
    std::vector<component_info> out;
    for (const auto& report : reports)
        out.push_back({report.name, image_id(chips, report.id), version_of(report), properties(known, report.id)});
    return out;
}

} // namespace zar::core
