/*
 * Translates network ids to display names and back, and tells which family an id belongs to. Names
 * sit in an array indexed by the id's number, and a hash map built from that array plus a few
 * aliases serves the reverse lookup. Family tests read 256-entry tables built at compile time from
 * the lists in network_kinds. All the tables are constant once built, so lookups need no locking.
 */
#include "core/network/cm_net.hpp"

#include "core/network/network_kinds.hpp"

#include <array>
#include <span>
#include <unordered_map>

namespace zar::core {
namespace {

// One more than the highest named id, lin_16 = 100. A name too many does not compile, but one too
// few would leave a null pointer at the end.
constexpr std::size_t named_count = 101;

// The position is the id, so the order must follow cm_net exactly: entry 8 is "DW CAN 03" because
// dwcan_03 = 8. Inserting a name in the middle would shift every later one.
constexpr std::array<const char*, named_count> names = {
    "DW CAN 01",
    "DW CAN 08",
    "LIN 01",
    "LIN 02",
    "Virtual",
    "DW CAN 02",
    "LSFT CAN 01",
    "SW CAN 01",
    "DW CAN 03",
    "GMCGI",
    "J1850_VPW",
    "LIN 03",
    "LIN 04",
    "J1708",
    "DW CAN 04",
    "DW CAN 05",
    "ISO9141/KeyWord 2000/K-Line 01",
    "ISO9141/KeyWord 2000/K-Line 02",
    "ISO9141/KeyWord 2000/K-Line 03",
    "ISO9141/KeyWord 2000/K-Line 04",
    "FlexRay 1A",
    "UART 01",
    "RS232/UART 02",
    "LIN 05",
    "MOST 25",
    "MOST 50",
    "FlexRay 1B",
    "SW CAN 02",
    "Ethernet DAQ",
    "Ethernet 01",
    "FlexRay 2A",
    "FlexRay 2B",
    "DW CAN 06",
    "DW CAN 07",
    "LIN 06",
    "LSFT CAN 02",
    "AE 01",
    "AE 02",
    "AE 03",
    "AE 04",
    "AE 05",
    "AE 06",
    "AE 07",
    "AE 08",
    "AE 09",
    "AE 10",
    "AE 11",
    "AE 12",
    "TCP Virtual",
    "UDP Virtual",
    "FlexRay 01",
    "FlexRay 02",
    "Forwarded Message",
    "I2C 01",
    "I2C 02",
    "I2C 03",
    "I2C 04",
    "Ethernet 02",
    "A2B Monitor",
    "A2B Node",
    "Ethernet 03",
    "WBMS 01",
    "DW CAN 09",
    "DW CAN 10",
    "DW CAN 11",
    "DW CAN 12",
    "DW CAN 13",
    "DW CAN 14",
    "DW CAN 15",
    "DW CAN 16",
    "LIN 07",
    "LIN 08",
    "SPI 01",
    "SPI 02",
    "WBMS 02",
    "MDIO 01",
    "MDIO 02",
    "MDIO 03",
    "MDIO 04",
    "MDIO 05",
    "MDIO 06",
    "MDIO 07",
    "MDIO 08",
    "AE 13",
    "AE 14",
    "AE 15",
    "AE 16",
    "SPI 03",
    "SPI 04",
    "SPI 05",
    "SPI 06",
    "SPI 07",
    "SPI 08",
    "LIN 09",
    "LIN 10",
    "LIN 11",
    "LIN 12",
    "LIN 13",
    "LIN 14",
    "LIN 15",
    "LIN 16",
};

// An extra label that is accepted on lookup but not returned as a display name.
struct alias {
    const char* name;
    cm_net id;
};

// Labels of 10-gigabit and SFP Ethernet forms, which share the bits of the plain Ethernet ports.
constexpr std::array<alias, 5> aliases = {{
    {"Ethernet 10G 01", cm_net::ethernet_01},
    {"Ethernet 10G 02", cm_net::ethernet_02},
    {"Ethernet 10G 03", cm_net::ethernet_03},
    {"SFP Ethernet 01", cm_net::ethernet_01},
    {"SFP Ethernet 02", cm_net::ethernet_02},
}};

// Membership of every byte value, so a class test is one array read.
class id_set {
public:
    // Takes any number of lists and stores their union; an id found in several lists is simply
    // marked again.
    template <typename... Lists>
    constexpr explicit id_set(const Lists&... lists)
    {
        (add(lists), ...);
    }

    // The index is one byte and the table has 256 entries, so even cm_net::none (255) needs no
    // range check.
    constexpr bool contains(cm_net id) const { return members_[static_cast<std::uint8_t>(id)]; }

private:
    constexpr void add(std::span<const cm_net> ids)
    {
        for (const cm_net id : ids)
            members_[static_cast<std::uint8_t>(id)] = true;
    }

    std::array<bool, 256> members_{};
};

namespace kinds = network_kinds;

constexpr id_set dwcan_set(kinds::dwcan);
// Includes the dwcan list, so whatever is_dwcan_network accepts is_can_network accepts too.
constexpr id_set can_set(kinds::dwcan, kinds::other_can);
constexpr id_set lin_set(kinds::lin);
constexpr id_set iso9141_set(kinds::iso9141);
constexpr id_set ethernet_set(kinds::ethernet);
constexpr id_set ae_set(kinds::ae);
constexpr id_set i2c_set(kinds::i2c);

const std::unordered_map<std::string, cm_net>& name_map()
{
    // Built on the first lookup; the language makes other threads wait until that is finished.
    static const std::unordered_map<std::string, cm_net> map = [] {
        std::unordered_map<std::string, cm_net> built;
        built.reserve(names.size() + aliases.size());
        for (std::size_t id = 0; id < names.size(); ++id)
            built.emplace(names[id], static_cast<cm_net>(id));
        // Added after the display names, and emplace keeps an existing entry, so an alias could
        // not displace a real name.
        for (const alias& a : aliases)
            built.emplace(a.name, a.id);
        return built;
    }();
    return map;
}

} // namespace

const char* cm_net_name(cm_net id)
{
    const auto index = static_cast<std::size_t>(id);
    // Ids 101 to 254 have no name and end up here with cm_net::none.
    return index < names.size() ? names[index] : "Invalid";
}

cm_net cm_net_from_name(const std::string& name)
{
    const auto& map = name_map();
    const auto found = map.find(name);
    // An alias does not survive the round trip: "SFP Ethernet 01" gives ethernet_01, whose name is
    // "Ethernet 01".
    return found == map.end() ? cm_net::none : found->second;
}

// This test and those below accept any byte value; an id in none of the set's lists gives false.
bool is_can_network(cm_net id)
{
    return can_set.contains(id);
}
bool is_dwcan_network(cm_net id)
{
    return dwcan_set.contains(id);
}
bool is_lin_network(cm_net id)
{
    return lin_set.contains(id);
}
bool is_iso9141_network(cm_net id)
{
    return iso9141_set.contains(id);
}
bool is_ethernet_network(cm_net id)
{
    return ethernet_set.contains(id);
}
bool is_ae_network(cm_net id)
{
    return ae_set.contains(id);
}
bool is_i2c_network(cm_net id)
{
    return i2c_set.contains(id);
}

} // namespace zar::core
