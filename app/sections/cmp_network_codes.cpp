/*
 * Builds the table from network to 16-bit code and formats the label that shows both. Each class
 * of networks is a list numbered upwards from its first code, so a network's place in its list
 * decides its code. The table is filled once during static initialisation and is constant
 * afterwards; initialisers of statics in other source files must not count on it being ready.
 */
#include "app/sections/cmp_network_codes.hpp"

#include <initializer_list>

namespace zar::zel {
namespace {

using core::cm_net;

// Codes `first`, `first` + 1, ... for the networks in order.
void number_class(std::unordered_map<cm_net, std::uint16_t>& codes, std::uint16_t first,
                  std::initializer_list<cm_net> networks)
{
    // Inserting or moving a network within a list shifts the codes of those after it. A network
    // that is already in the map keeps its first code, yet the counter still moves on.
    std::uint16_t code = first;
    for (cm_net net : networks)
        codes.emplace(net, code++);
}

std::unordered_map<cm_net, std::uint16_t> make_codes()
{
    std::unordered_map<cm_net, std::uint16_t> codes;
    // The CAN kinds share one run: dwcan_16 gets 0x0010, lsftcan_01 follows with 0x0011 and
    // swcan_02 ends at 0x0014.
    number_class(codes, 0x0001,
                 {cm_net::dwcan_01, cm_net::dwcan_02,   cm_net::dwcan_03,   cm_net::dwcan_04, cm_net::dwcan_05,
                  cm_net::dwcan_06, cm_net::dwcan_07,   cm_net::dwcan_08,   cm_net::dwcan_09, cm_net::dwcan_10,
                  cm_net::dwcan_11, cm_net::dwcan_12,   cm_net::dwcan_13,   cm_net::dwcan_14, cm_net::dwcan_15,
                  cm_net::dwcan_16, cm_net::lsftcan_01, cm_net::lsftcan_02, cm_net::swcan_01, cm_net::swcan_02});
    number_class(codes, 0x0101,
                 {cm_net::lin_01, cm_net::lin_02, cm_net::lin_03, cm_net::lin_04, cm_net::lin_05, cm_net::lin_06,
                  cm_net::lin_07, cm_net::lin_08, cm_net::lin_09, cm_net::lin_10, cm_net::lin_11, cm_net::lin_12,
                  cm_net::lin_13, cm_net::lin_14, cm_net::lin_15, cm_net::lin_16});
    // The a and b entries take numbers of their own, so flexray_02 is 0x0204 and not 0x0202.
    number_class(codes, 0x0201,
                 {cm_net::flexray_01, cm_net::flexray_1a, cm_net::flexray_1b, cm_net::flexray_02, cm_net::flexray_2a,
                  cm_net::flexray_2b});
    number_class(codes, 0x0301, {cm_net::ethernet_01, cm_net::ethernet_02, cm_net::ethernet_03});
    number_class(codes, 0x0701, {cm_net::i2c_01, cm_net::i2c_02, cm_net::i2c_03, cm_net::i2c_04});
    number_class(codes, 0x0801,
                 {cm_net::ae_01, cm_net::ae_02, cm_net::ae_03, cm_net::ae_04, cm_net::ae_05, cm_net::ae_06,
                  cm_net::ae_07, cm_net::ae_08, cm_net::ae_09, cm_net::ae_10, cm_net::ae_11, cm_net::ae_12,
                  cm_net::ae_13, cm_net::ae_14, cm_net::ae_15, cm_net::ae_16});
    number_class(codes, 0x0901, {cm_net::a2b_monitor, cm_net::a2b_node});
    return codes;
}

} // namespace

const std::unordered_map<cm_net, std::uint16_t> cmp_network_codes = make_codes();

QString cmp_network_label(cm_net net)
{
    const QString name = QString::fromUtf8(core::cm_net_name(net));
    const auto found = cmp_network_codes.find(net);
    if (found == cmp_network_codes.end())
        return name;
    // Four hexadecimal digits with leading zeros: 257 is shown as 0x0101.
    return name + QString::asprintf(" (0x%04X)", static_cast<unsigned>(found->second));
}

} // namespace zar::zel
