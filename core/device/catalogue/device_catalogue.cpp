/*
 * Holds the fixed table of supported devices and builds the lookups over it on first use.
 * orvix_device_infos and sfp_device_infos each collect pointers to records, device_infos merges
 * both lists by settings code, and is_family_key searches that merged map. The lists and the map
 * share the records rather than copying them, so the records must outlive them.
 */
#include "core/device/catalogue/device_catalogue.hpp"

#include "core/settings/settings_code.hpp"
#include "core/sfp/sfp_module_record.hpp"
#include "zarorv/device/device_type.hpp"

#include <algorithm>

namespace zar::core {

namespace type = zarorv::DeviceType;
namespace code = settings_codes;

// Product names are the firmware manager's and differ in places from the library's model names.
const std::unordered_map<std::uint32_t, device_info> device_type_infos{
    {type::OrvixTOVEN2, {code::toven2, "toven2", "Orvix TOVEN 2"}},
    {type::OrvixTOVEN3, {code::toven3, "toven3", "Orvix TOVEN 3"}},
    {type::OrvixSALK2, {code::salk2, "toven3", "Orvix SALK 2"}},
    {type::TeskA2B, {code::teska2b, "teska2b", "Tesk-A2B"}},
    {type::TeskMorvane, {code::teskmorvane, "teskmorvane", "Tesk-Morvane"}},
    {type::TeskMorvane2, {code::teskmorvane2, "teskmorvane2", "Tesk-Morvane 2"}},
    {type::TeskKelder2, {code::teskkelder2, "teskkelder", "Tesk-Kelder 2"}},
    {type::TeskKelder3, {code::teskkelder3, "teskkelder3", "Tesk-Kelder 3"}},
    {type::TeskLusk2, {code::tesklusk2, "tesklusk2", "Tesk-Lusk 2"}},
    {type::TeskLusk3, {code::tesklusk3, "tesklusk3", "Tesk-Lusk 3"}},
    {type::TeskLuskT1S, {code::teskluskt1s, "teskluskt1s", "Tesk-Lusk T1S"}},
    {type::TeskSennet, {code::tesksennet, "tesksennet", "Tesk-Sennet"}},
    {type::TeskSennet2, {code::tesksennet2, "tesksennet2", "Tesk-Sennet 2"}},
    {type::TeskUlver2, {code::teskulver2, "teskulver2", "Tesk-Ulver 2"}},
    {type::Brelo4_1, {code::brelo4_1, "brlo4", "Brelo 4-1"}},
    {type::Brelo4_2, {code::brelo4_2, "brlo4", "Brelo 4-2"}},
    {type::Brelo4_4, {code::brelo4_4, "brlo4", "Brelo 4-4"}},
    {type::Brelo4_2EL, {code::brelo4_2el, "brlo4", "Brelo 4-2EL"}},
    {type::Brelo4Industrial, {code::brelo4_industrial, "brlo4", "Brelo 4 Industrial"}},
    {type::OrvixTramel, {code::orvix_tramel, "tramel", "Orvix Tramel"}},
    {type::OrvixTOVEN3FlexRay, {code::toven3_flexray, "toven3", "Orvix TOVEN3 FlexRay"}},
    {type::OrvixTOVEN3T1SLIN, {code::toven3_t1s_lin, "toven3", "Orvix TOVEN3 T1S/LIN"}},
    {type::TeskNorrel, {code::tesknorrel, "tesknorrel", "Tesk-Norrel"}},
    {type::TeskNorrelXL, {code::tesknorrel_xl, "tesknorrel", "Tesk-NorrelXL"}},
    {type::TeskHadrel, {code::teskhadrel, "teskhadrel", "Tesk-Hadrel"}},
    {type::Marlo, {code::marlo, "marlo", "Marlo"}},
    {type::TeskwBMS, {code::teskwbms, "teskbms", "Tesk-wBMS"}},
};

const std::vector<const device_info*>& orvix_device_infos()
{
    static std::vector<const device_info*> infos;
    if (infos.empty()) {
        // The pointers stay valid because the map is const and its elements do not move. Their
        // order is that of the hash map, so callers cannot rely on it.
        for (const auto& [device_type, info] : device_type_infos)
            infos.push_back(&info);
    }
    return infos;
}

const std::vector<const device_info*>& sfp_device_infos()
{
    static const std::vector<const device_info*> infos = [] {
        std::vector<const device_info*> records;
        for (const auto& [part_number, info] : sfp_part_devices())
            records.push_back(&info);
        // Sorting by settings code makes the order independent of how sfp_part_devices() iterates.
        std::sort(records.begin(), records.end(), [](const auto* a, const auto* b) { return a->model < b->model; });
        return records;
    }();
    return infos;
}

const std::unordered_map<int, const device_info*>& device_infos()
{
    static std::unordered_map<int, const device_info*> infos;
    static bool filled = false;
    if (!filled) {
        // The catalogue's list has to come first: emplace leaves an existing entry alone, so on a
        // shared code its record is kept over the SFP one.
        for (const auto* list : {&orvix_device_infos(), &sfp_device_infos()}) {
            for (const device_info* info : *list)
                infos.emplace(info->model, info);
        }
        filled = true;
    }
    return infos;
}

// Walks the records because the map is keyed by settings code, not by family key. Several records
// can share a key: "brlo4" belongs to five, and the first hit is enough.
bool is_family_key(std::string_view key)
{
    for (const auto& [model, info] : device_infos()) {
        // The null test guards the comparison, which would otherwise measure the length of a null
        // string. The string_view compares characters, not addresses.
        if (info->key != nullptr && key == info->key)
            return true;
    }
    return false;
}

} // namespace zar::core
