#include "core/device/orvix/orvix_software_updater.hpp"

#include "core/device/orvix/library_chip_flasher.hpp"
#include "core/device/orvix/library_open.hpp"
#include "core/firmware/zarorv_repo.hpp"
#include "zarorv/device/device_settings.hpp"

#include <algorithm>
#include <cstdint>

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
    zarorv_repo adapter(borrowed(repo));
    const auto forward = [&status](kind type, const std::string& text, std::optional<double> progress) {
        status(type, text, progress);
        return library_proceed;
    };
    if (!flasher->flash_chips(*library_device, adapter, forward, in_bootloader, force))
        return false;
    if (!library_device->close())
        return false;
    const bool reopened = library_device->open(library_open_flags, proceed_quietly);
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
