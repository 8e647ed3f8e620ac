/*
 * Turns a model's command-line name and a serial into a filled device_profile. One static table
 * holds a row for each model with its type id, factory settings, disks, Ethernet ports and chips,
 * and model_profile finds the row by name and copies or expands each part into a fresh profile.
 * The small helpers each fill one part and leave it untouched when the row has nothing for it.
 * Order matters in two places: the device's MAC has to be set before the port addresses derived
 * from it, and the default settings before the current ones.
 */
#include "devsim/models/model_profiles.hpp"

#include "devsim/ethernet/ethernet_frame.hpp"
#include "devsim/models/brelo4_defaults.hpp"
#include "devsim/models/logger_defaults.hpp"
#include "devsim/models/lusk_defaults.hpp"
#include "devsim/models/marlo_defaults.hpp"
#include "devsim/models/tesk_media_defaults.hpp"
#include "devsim/models/tesk_switch_defaults.hpp"
#include "devsim/models/toven2_defaults.hpp"
#include "devsim/models/toven3_defaults.hpp"
#include "devsim/models/ulver2_defaults.hpp"
#include "devsim/models/wbms_defaults.hpp"
#include "devsim/sim/serial_number.hpp"
#include "devsim/sim/wil_gateway.hpp"

#include <algorithm>
#include <stdexcept>

namespace zar::devsim {
namespace {

// Searches the table from the top for an exact, case-sensitive match and throws when there is
// none, so callers need no null check. The returned reference points into the function-local
// static table and stays valid until static objects are destroyed at exit.
const simulated_model& model_named(std::string_view name)
{
    // Bound by reference because the function returns a row of this vector; a local copy would
    // leave that reference dangling.
    const auto& models = simulated_models();
    const auto found =
        std::find_if(models.begin(), models.end(), [&](const auto& model) { return model.name == name; });
    // Has to come before the dereference below, which is undefined for the end iterator. The name
    // is copied into a std::string so that it can be joined to the message.
    if (found == models.end())
        throw std::invalid_argument("unknown model: " + std::string(name));
    return *found;
}

// The maker's prefix, then the low three bytes of the serial's number, so each device differs.
std::array<std::uint8_t, 6> mac_of(std::uint32_t serial)
{
    // The shifts pick bits 16 to 23, 8 to 15 and 0 to 7, and each cast keeps just the low byte.
    // The number 0x123456 gives an address that ends in 12:34:56.
    return {maker_mac_prefix[0],
            maker_mac_prefix[1],
            maker_mac_prefix[2],
            static_cast<std::uint8_t>(serial >> 16),
            static_cast<std::uint8_t>(serial >> 8),
            static_cast<std::uint8_t>(serial)};
}

// Takes the address by value, so the caller's own stays unchanged. The step goes into the last
// byte alone: 0x56 with step 2 becomes 0x58, and a sum past 0xFF wraps without a carry into the
// byte before it.
std::array<std::uint8_t, 6> mac_after(std::array<std::uint8_t, 6> mac, std::size_t step)
{
    mac[5] = static_cast<std::uint8_t>(mac[5] + step);
    return mac;
}

// Device network indexes of the Ethernet ports.
constexpr std::uint8_t ethernet_01 = 29;
constexpr std::uint8_t ethernet_02 = 57;
constexpr std::uint8_t ethernet_03 = 60;

// A 16 GB card.
constexpr std::uint64_t card_sectors = 31116288;

// Gives the profile a logical disk and a layout of count identical cards. Both are set together or
// not at all.
void add_disks(device_profile& profile, std::size_t count)
{
    // A model without disks keeps both fields as device_profile initialises them, rather than
    // getting a layout with an empty list.
    if (count == 0)
        return;
    profile.disk = logical_disk{};
    // The parentheses select the vector constructor that repeats one entry count times, so the
    // TOVEN 3's 2 gives two equal entries. At 512 bytes a sector, each holds 31116288 * 512 =
    // 15931539456 bytes.
    profile.disks = disk_layout{0, false, std::vector<disk_entry>(count, disk_entry{true, true, true, card_sectors})};
}

// Numbers the ports by their position in the list, not by their network index. The TOVEN 3's list
// 29, 57, 60 gives port 29 the device's own MAC, port 57 that address plus 1 and port 60 plus 2,
// so reordering a row's ports changes their addresses. Reads profile.mac, which must already be
// set.
void add_mac_addresses(device_profile& profile, const std::vector<std::uint8_t>& ports)
{
    if (ports.empty())
        return;
    std::vector<mac_entry> entries;
    for (std::size_t i = 0; i < ports.size(); ++i)
        entries.push_back({ports[i], mac_after(profile.mac, i)});
    profile.mac_addresses = std::move(entries);
}

// The chip ids of the models' own chip lists.
constexpr std::uint32_t toven2_mchip = 0x27;
// model_memory in model_bootloaders.cpp names the TOVEN 2 chips by the bare numbers 0x27, 0x2B and
// 0x69. An id changed in one place must change in the other, or the bootloader answers for a chip
// the profile does not report.
constexpr std::uint32_t toven2_zchip = 0x2B;
constexpr std::uint32_t toven2_core_sg4 = 0x69; // the core of the board revision 5 the profile reports
constexpr std::uint32_t toven3_zchip = 0x52;
// Also written as a bare 0x5B in model_memory, where it is the TOVEN 3 chip that takes enciphered
// sectors.
constexpr std::uint32_t toven3_schip = 0x5B;
constexpr std::uint32_t toven3_linux_flash = 0x6D;
constexpr std::uint32_t toven3_palk_01 = 0x6F;
// The TOVEN 3 family's Linux system, flashed through its application at target 1.
constexpr simulated_chip linux_flash{toven3_linux_flash, {1, 4}, 0, 1};
constexpr std::uint32_t tramel_zchip = 0x79;
// The Tramel's Linux system has a chip id of its own, so its row cannot reuse linux_flash, but it
// repeats that entry's version and target 1.
constexpr std::uint32_t tramel_linux_flash = 0x7E;
constexpr std::uint32_t palk_02_z = 0x73;
constexpr std::uint32_t palk_02_f = 0x76;
constexpr std::uint32_t palk_04_z = 0x81;
// The FlexRay module's extra byte tells its kind: 2 drives both channel pairs.
constexpr std::uint8_t flexray_module_two_pairs = 2;
constexpr std::uint32_t kelder2_zchip = 0x72;
constexpr std::uint32_t kelder3_zchip = 0x7D;
constexpr std::uint32_t a2b_zchip = 0x5D;
constexpr std::uint32_t sennet_zchip = 0x2D;
constexpr std::uint32_t sennet2_zchip = 0x66;
constexpr std::uint32_t morvane_zchip = 0x59;
// model_memory repeats this id as the chip_id of the Morvane 2's raw link, so the two must stay
// equal.
constexpr std::uint32_t morvane2_zchip = 0x83;
constexpr std::uint32_t morvane2_usb_zchip = 0x58;
// The Norrel's main chip and also the NorrelXL's second one, so the XL answers 0xA9 with this
// chip's version and 0xA3 with that of norrel_xl_mchip.
constexpr std::uint32_t norrel_mchip = 0x5C;
constexpr std::uint32_t brelo4_1_mchip = 0x3E;
constexpr std::uint32_t norrel_xl_mchip = 0x64;
constexpr std::uint32_t hadrel_mchip = 0x54;
constexpr std::uint32_t lusk2_zchip = 0x47;
constexpr std::uint32_t lusk3_mchip = 0x71;
constexpr std::uint32_t lusk_t1s_zchip = 0x82;
constexpr std::uint32_t ulver2_zchip = 0x33;
constexpr std::uint32_t brelo4_2_mchip = 0x3F;
// Main chip of the Brelo 4-4 and second chip of the 4-2EL; a change here reaches both rows.
constexpr std::uint32_t brelo4_4_mchip = 0x1E;
constexpr std::uint32_t brelo4_4_schip = 0x1F;
constexpr std::uint32_t brelo4_4_core = 0x40;
constexpr std::uint32_t brelo4_2el_mchip = 0x43;
constexpr std::uint32_t brelo4_industrial_mchip = 0x55;
constexpr std::uint32_t marlo_mchip = 0x34;

// What the accessories of a factory device report: the Norrels send the build first, the Lusk 3 the
// major number.
constexpr std::array<std::uint8_t, 4> norrel_accessory_version{0, 0, 4, 1};
constexpr std::array<std::uint8_t, 4> lusk3_accessory_version{0, 3, 10, 0};
// Erase, write, read back and version check.
constexpr std::uint32_t accessory_capabilities = 0xF;
constexpr std::uint32_t marlo_ext_flash = 0x3A;
constexpr std::uint32_t wbms_mchip = 0x6A;

// Every model answers 0xA3 with its main chip and 0xA9 with its second one (a model with one chip
// gives that one again), and extended command 0x1A with all of them.
void add_versions(device_profile& profile, const std::vector<simulated_chip>& chips)
{
    // front() needs at least one chip and is undefined on an empty list, so each row of the table
    // has to name one.
    profile.versions = {chips.front().version};
    profile.further_version = chips.size() > 1 ? chips[1].version : chips.front().version;
    // The record takes extra ahead of variant, the reverse of their order in simulated_chip. Both
    // are single bytes, so swapping them would still compile. For the FlexRay module's second chip
    // this puts 2 in extra and 0 in variant.
    for (const auto& chip : chips)
        profile.components.push_back(
            {true, chip.extra, chip.variant, chip.id, component_version_number(chip.version), 0});
}

} // namespace

// The table is built on the first call and shared by all later ones, so its rows can be handed out
// by reference, and no other file's static initialisation can see it half built.
const std::vector<simulated_model>& simulated_models()
{
    // Rows are positional and follow the member order of simulated_model, so a new member belongs
    // at the end or every row shifts. Members left off keep their defaults: the Hadrel's row stops
    // after its chips and so verifies checksums, has no gateway and no accessories. The Norrel's
    // spells out true and false just to reach the accessory version behind them.
    static const std::vector<simulated_model> models{
        {"toven2",
         "Orvix TOVEN 2",
         0x4000000,
         toven2_settings_size,
         toven2_default_settings,
         1,
         true,
         {ethernet_01},
         {{toven2_mchip, {1, 0}}, {toven2_zchip, {1, 2}}, {toven2_core_sg4, {1, 4}}}},
        {"toven3",
         "Orvix TOVEN 3",
         15,
         toven3_settings_size,
         toven3_default_settings,
         2,
         true,
         {ethernet_01, ethernet_02, ethernet_03},
         {{toven3_zchip, {1, 0}}, {toven3_schip, {1, 2}}, linux_flash, {toven3_palk_01, {1, 6}}}},
        {"salk2",
         "Orvix SALK 2",
         20,
         salk2_settings_size,
         salk2_default_settings,
         2,
         true,
         {ethernet_01, ethernet_02},
         {{toven3_zchip, {1, 0}}, {toven3_schip, {1, 2}}, linux_flash}},
        {"tramel",
         "Orvix Tramel",
         38,
         tramel_settings_size,
         tramel_default_settings,
         2,
         true,
         {ethernet_01},
         {{tramel_zchip, {1, 0}}, {tramel_linux_flash, {1, 4}, 0, 1}}},
        {"toven3-flexray",
         "Orvix TOVEN3 FlexRay",
         37,
         toven3_flexray_settings_size,
         toven3_flexray_default_settings,
         2,
         true,
         {ethernet_01, ethernet_02, ethernet_03},
         {{toven3_zchip, {1, 0}},
          {toven3_schip, {1, 2}},
          linux_flash,
          {palk_02_z, {1, 6}},
          {palk_02_f, {1, 6}, 0, flexray_module_two_pairs}}},
        {"toven3-t1s-lin",
         "Orvix TOVEN3 T1S/LIN",
         42,
         toven3_t1s_lin_settings_size,
         toven3_t1s_lin_default_settings,
         2,
         true,
         {ethernet_01, ethernet_02},
         {{toven3_zchip, {1, 0}}, {toven3_schip, {1, 2}}, linux_flash, {palk_04_z, {1, 6}}}},
        {"kelder2",
         "Tesk-Kelder 2",
         36,
         kelder2_settings_size,
         kelder2_default_settings,
         0,
         true,
         {ethernet_01},
         {{kelder2_zchip, {1, 0}}},
         false},
        {"kelder3",
         "Tesk-Kelder 3",
         39,
         kelder3_settings_size,
         kelder3_default_settings,
         0,
         true,
         {ethernet_01},
         {{kelder3_zchip, {1, 0}}},
         false},
        {"a2b",
         "Tesk-A2B",
         23,
         a2b_settings_size,
         a2b_default_settings,
         0,
         true,
         {ethernet_01},
         {{a2b_zchip, {1, 0}}},
         false},
        {"sennet",
         "Tesk-Sennet",
         0x10000000,
         sennet_settings_size,
         sennet_default_settings,
         1,
         false,
         {ethernet_01, ethernet_02},
         {{sennet_zchip, {1, 0}}},
         false},
        {"sennet2",
         "Tesk-Sennet 2",
         33,
         sennet2_settings_size,
         sennet2_default_settings,
         0,
         false,
         {ethernet_01, ethernet_02, ethernet_03},
         {{sennet2_zchip, {1, 0}}},
         false},
        {"morvane",
         "Tesk-Morvane",
         19,
         morvane_settings_size,
         morvane_default_settings,
         1,
         false,
         {ethernet_01, ethernet_02},
         {{morvane_zchip, {1, 0}}},
         false},
        {"morvane2",
         "Tesk-Morvane 2",
         41,
         morvane2_settings_size,
         morvane2_default_settings,
         1,
         false,
         {ethernet_01, ethernet_02},
         {{morvane2_zchip, {1, 0}, 0}, {morvane2_usb_zchip, {1, 2}}},
         false},
        {"norrel",
         "Tesk-Norrel",
         24,
         norrel_settings_size,
         norrel_default_settings,
         1,
         true,
         {ethernet_01},
         {{norrel_mchip, {1, 0}}},
         true,
         false,
         norrel_accessory_version},
        {"norrel-xl",
         "Tesk-NorrelXL",
         30,
         norrel_settings_size,
         norrel_xl_default_settings,
         1,
         true,
         {},
         {{norrel_xl_mchip, {1, 0}}, {norrel_mchip, {1, 0}}},
         true,
         false,
         norrel_accessory_version},
        {"hadrel",
         "Tesk-Hadrel",
         17,
         hadrel_settings_size,
         hadrel_default_settings,
         0,
         true,
         {},
         {{hadrel_mchip, {1, 0}}}},
        {"lusk2",
         "Tesk-Lusk 2",
         5,
         lusk2_settings_size,
         lusk2_default_settings,
         0,
         false,
         {ethernet_01},
         {{lusk2_zchip, {1, 0}}},
         false},
        {"lusk3",
         "Tesk-Lusk 3",
         35,
         lusk3_settings_size,
         lusk3_default_settings,
         0,
         false,
         {ethernet_01},
         {{lusk3_mchip, {1, 0}}},
         true,
         false,
         lusk3_accessory_version},
        {"lusk-t1s",
         "Tesk-Lusk T1S",
         40,
         lusk_t1s_settings_size,
         lusk_t1s_default_settings,
         0,
         true,
         {ethernet_01},
         {{lusk_t1s_zchip, {1, 0}}},
         false},
        {"ulver2",
         "Tesk-Ulver 2",
         0x20000000,
         ulver2_settings_size,
         ulver2_default_settings,
         0,
         true,
         {},
         {{ulver2_zchip, {1, 0}}},
         false},
        {"brelo4-1",
         "Brelo 4-1",
         7,
         brelo4_2_settings_size,
         brelo4_2_default_settings,
         0,
         false,
         {},
         {{brelo4_1_mchip, {1, 0}}}},
        {"brelo4-2",
         "Brelo 4-2",
         0x400000,
         brelo4_2_settings_size,
         brelo4_2_default_settings,
         0,
         false,
         {},
         {{brelo4_2_mchip, {1, 0}}}},
        {"brelo4-4",
         "Brelo 4-4",
         0x200000,
         brelo4_4_settings_size,
         brelo4_4_default_settings,
         0,
         false,
         {},
         {{brelo4_4_mchip, {1, 0}}, {brelo4_4_schip, {1, 2}}, {brelo4_4_core, {1, 4}}}},
        {"brelo4-2el",
         "Brelo 4-2EL",
         10,
         brelo4_4_settings_size,
         brelo4_2el_default_settings,
         0,
         false,
         {ethernet_01},
         {{brelo4_2el_mchip, {1, 0}}, {brelo4_4_mchip, {1, 0}}}},
        {"brelo4-industrial",
         "Brelo 4 Industrial",
         18,
         brelo4_industrial_settings_size,
         brelo4_industrial_default_settings,
         0,
         false,
         {ethernet_01},
         {{brelo4_industrial_mchip, {1, 0}}}},
        {"marlo",
         "Marlo",
         0x40000000,
         marlo_settings_size,
         marlo_default_settings,
         0,
         false,
         {},
         {{marlo_mchip, {1, 0}}, {marlo_ext_flash, {1, 0}}}},
        {"wbms",
         "Tesk-wBMS",
         34,
         wbms_settings_size,
         wbms_default_settings,
         0,
         false,
         {ethernet_01},
         {{wbms_mchip, {1, 0}}},
         true,
         true},
    };
    return models;
}

// Builds a new profile on each call, so changes to one device do not reach another of the same
// model. The model is looked up before the serial is parsed, so when both are wrong the exception
// is the one for the model.
device_profile model_profile(std::string_view model, const std::string& serial)
{
    const simulated_model& chosen = model_named(model);
    device_profile profile;
    // Set ahead of add_mac_addresses, which counts the port addresses up from it.
    profile.mac = mac_of(serial_number_of(serial));
    profile.serial = serial;
    // The device reports its product name, not the command-line name: "norrel" becomes
    // "Tesk-Norrel".
    profile.model = chosen.product;
    profile.type = chosen.type;
    profile.pcb_serial = "PCB-" + serial;
    add_versions(profile, chosen.chips);
    profile.verifies_checksum = chosen.verifies_checksum;
    // The same for all models. toven2_core_sg4 was picked to suit the board revision given here,
    // so a new revision may need another core chip id.
    profile.hardware = hardware_info{5, 11, 2023, {5, 0}, {2, 1}};
    // settings_size counts here only when a row has no defaults function; otherwise the function
    // decides the block's length, so the two have to agree.
    profile.default_settings =
        chosen.default_settings ? chosen.default_settings() : byte_vector(chosen.settings_size, 0);
    // A fresh device runs on its factory settings, so this has to follow the line that fills them.
    profile.settings = profile.default_settings;
    if (chosen.script_engine)
        profile.script_engine_version = 5;
    add_disks(profile, chosen.disks);
    add_mac_addresses(profile, chosen.ethernet_ports);
    if (chosen.accessory_version) {
        // Creates the accessory record first, since the arrow accesses below need an existing one.
        // Models without an accessory version skip this, and an absent record is what leaves their
        // requests unanswered.
        profile.accessory.emplace();
        profile.accessory->capabilities = accessory_capabilities;
        profile.accessory->version = *chosen.accessory_version;
    }
    // Set in the wBMS row alone. The version goes in along with the gateway profile because such a
    // device reports a WIL component record as well.
    if (chosen.wil_gateway) {
        set_wil_version(profile, default_wil_version);
        profile.wil_gateway = wil_gateway_profile{};
    }
    return profile;
}

} // namespace zar::devsim
