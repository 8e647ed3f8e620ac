#include "devsim/models/model_profiles.hpp"

#include "devsim/ethernet/ethernet_frame.hpp"
#include "devsim/sim/serial_number.hpp"

#include <algorithm>
#include <stdexcept>

namespace zar::devsim {
namespace {

const simulated_model& model_named(std::string_view name)
{
    const auto& models = simulated_models();
    const auto found =
        std::find_if(models.begin(), models.end(), [&](const auto& model) { return model.name == name; });
    if (found == models.end())
        throw std::invalid_argument("unknown model: " + std::string(name));
    return *found;
}

// The maker's prefix, then the low three bytes of the serial's number, so each device differs.
std::array<std::uint8_t, 6> mac_of(std::uint32_t serial)
{
    return {maker_mac_prefix[0],
            maker_mac_prefix[1],
            maker_mac_prefix[2],
            static_cast<std::uint8_t>(serial >> 16),
            static_cast<std::uint8_t>(serial >> 8),
            static_cast<std::uint8_t>(serial)};
}

} // namespace

const std::vector<simulated_model>& simulated_models()
{
    static const std::vector<simulated_model> models{
        {"toven2", "Orvix TOVEN 2", 0x4000000, 936},
        {"brelo4-2", "Brelo 4-2", 0x400000, 148},
    };
    return models;
}

device_profile model_profile(std::string_view model, const std::string& serial)
{
    const simulated_model& chosen = model_named(model);
    device_profile profile;
    profile.mac = mac_of(serial_number_of(serial));
    profile.serial = serial;
    profile.model = chosen.product;
    profile.type = chosen.type;
    profile.pcb_serial = "PCB-" + serial;
    profile.versions = {app_version{1, 0}};
    // A zero-filled block stands in for the factory defaults.
    profile.default_settings = byte_vector(chosen.settings_size, 0);
    profile.settings = profile.default_settings;
    return profile;
}

} // namespace zar::devsim
