/*
 * Holds the constant data of the known modules in two maps keyed by part number. sfp_module::open
 * searches the first and then reads the second with the same key, so their keys must match.
 */
#include "core/sfp/sfp_module_record.hpp"

#include "core/settings/settings_code.hpp"

namespace zar::core {

const std::unordered_map<std::string, sfp_module_record>& sfp_module_records()
{
    // Built on the first call and never changed, so pointers to its entries stay valid while
    // modules keep them.
    static const std::unordered_map<std::string, sfp_module_record> records{
        {"SFP-KM-A", {"sfp_km_a_mchip_ief", "MCHIP", false, sfp_phy_settings_kind}},
        {"SFP-KM-B", {"sfp_km_b_mchip_ief", "MCHIP", false, sfp_phy_settings_kind}},
        {"SFP-KM-C", {"sfp_module_km_c_ief", "MCHIP", true, sfp_phy_settings_kind}},
        {"SFP-KM-D", {"sfp_module_km_d_ief", "MCHIP", false, sfp_t1s_settings_kind}},
        {"SFP-KM-E", {"sfp_module_km_e_ief", "MCHIP", true, sfp_phy_settings_kind}},
    };
    return records;
}

const std::unordered_map<std::string, device_info>& sfp_part_devices()
{
    namespace code = settings_codes;
    // The last text is not always the key: four of the five entries add a 0.
    static const std::unordered_map<std::string, device_info> devices{
        {"SFP-KM-A", {code::sfp_km_a, "sfp", "SFP-KM-A"}},  {"SFP-KM-B", {code::sfp_km_b, "sfp", "SFP-KM-B0"}},
        {"SFP-KM-C", {code::sfp_km_c, "sfp", "SFP-KM-C0"}}, {"SFP-KM-D", {code::sfp_km_d, "sfp", "SFP-KM-D0"}},
        {"SFP-KM-E", {code::sfp_km_e, "sfp", "SFP-KM-E0"}},
    };
    return devices;
}

} // namespace zar::core
