/*
 * Flashes the PHYs and switches through the device's communication and reads versions from the
 * PHYs alone. is_phy() draws that line for both flash() and version(), while the device type picks
 * the list of ids that flash() accepts.
 */
#include "core/device/orvix/tesknorrel_accessory.hpp"

#include "core/device/orvix/accessory_request.hpp"
#include "zarorv/device/device_type.hpp"

#include <limits>

namespace zar::core {
namespace {

constexpr std::uint32_t no_limit = std::numeric_limits<std::uint32_t>::max();
constexpr accessory_refusals norrel_refusals{"Could not find accessory ID", "Invalid accessory firmware binary size"};

bool is_phy(std::uint32_t id)
{
    return id == 0 || id == 1;
}

const accessory_list& norrel_list()
{
    static const accessory_list list{
        {0, {no_limit, "Norrel 10G Phy 1"}}, {1, {no_limit, "Norrel 10G Phy 2"}}, {2, {no_limit, "Norrel Switch A"}}};
    return list;
}

const accessory_list& norrel_xl_list()
{
    // Runs once, on first use: the shared list is copied and id 3 added, so ids 0 to 2 stay the
    // same on both models.
    static const accessory_list list = [] {
        accessory_list more = norrel_list();
        more.emplace(3, accessory_flasher::accessory_info{no_limit, "Norrel Switch B"});
        return more;
    }();
    return list;
}

} // namespace

tesknorrel_accessory::tesknorrel_accessory(const std::shared_ptr<zarorv::Device>& library_device)
    : library_device_(library_device)
{}

bool tesknorrel_accessory::flash(std::uint32_t id, const std::vector<std::uint8_t>& image, status_callback status)
{
    if (!accessory_accepted(device, accessories(), id, image.size(), norrel_refusals))
        return false;
    // Taken only after the image is accepted, and named so that it lives until the transfer has
    // returned.
    const auto quiet = library_device_->suppressDisconnects();
    return communication_of(*device).flash_accessory_firmware(static_cast<std::uint8_t>(id), image, status, is_phy(id));
}

std::string tesknorrel_accessory::version(std::uint32_t id)
{
    std::uint8_t bytes[4];
    if (!is_phy(id) || !read_accessory_version(*device, id, bytes))
        return {};
    // Bytes arrive lowest part first: 4, 3, 2, 1 is version 1.2.3.4.
    last_version_ = fw_version{bytes[3], bytes[2], bytes[1], bytes[0], false};
    return last_version_.to_string();
}

const std::unordered_map<std::uint32_t, accessory_flasher::accessory_info>& tesknorrel_accessory::accessories()
{
    return library_device_->data.type == zarorv::DeviceType::TeskNorrelXL ? norrel_xl_list() : norrel_list();
}

} // namespace zar::core
