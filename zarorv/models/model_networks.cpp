/*
 * Holds the fixed lists of networks for the models, most of them a single list and two models with
 * separate receive and transmit lists. A helper turns a row of network ids into `Network` objects,
 * and each accessor keeps the result in a function-local static that is built on the first call
 * and returned by reference afterwards. `append` copies such a list to the end of a device's own
 * vector, so the shared lists stay unchanged. The order of ids in a row matters as much as the ids
 * themselves, because devices count their networks by it.
 */
#include "zarorv/models/model_networks.hpp"

#include <initializer_list>

namespace zarorv::ModelNetworks {
namespace {

using enum Network::NetID;

// Builds one `Network` per id and keeps the given order. Repeated ids are not filtered out, so a
// row that names one twice would give the device two entries.
std::vector<Network> networksOf(std::initializer_list<Network::NetID> ids)
{
    std::vector<Network> list;
    // The final size is known, so one allocation is enough and no element has to be moved while
    // the list grows.
    list.reserve(ids.size());
    for (const auto id : ids)
        list.emplace_back(id, true);
    return list;
}

} // namespace

// Entries already in `to` keep their places in front, so several calls add up, and calling twice
// with one list doubles it. An empty `list` changes nothing.
void append(std::vector<Network>& to, const std::vector<Network>& list)
{
    // `list` must not be `to` itself: `insert` does not allow a source range inside the vector
    // that it is growing.
    to.insert(to.end(), list.begin(), list.end());
}

// DWCAN_08 stands second, right after DWCAN_01, in each list here that has it. Sorting the ids by
// number would change how the device counts the networks behind it.
const std::vector<Network>& orvixTOVEN()
{
    static const auto list =
        networksOf({DWCAN_01, DWCAN_08, DWCAN_02, DWCAN_03, LSFTCAN_01, SWCAN_01, LIN_01, LIN_02, LIN_03, LIN_04});
    return list;
}

// Gives 21 networks: eight DWCAN, two LSFTCAN, two SWCAN, one Ethernet, four LIN and four ISO
// 9141.
const std::vector<Network>& orvixTOVEN2()
{
    static const auto list =
        networksOf({DWCAN_01, DWCAN_08,   DWCAN_02,   DWCAN_03,   DWCAN_04,   DWCAN_05,    DWCAN_06,
                    DWCAN_07, LSFTCAN_01, LSFTCAN_02, SWCAN_01,   SWCAN_02,   ETHERNET_01, LIN_01,
                    LIN_02,   LIN_03,     LIN_04,     ISO9141_01, ISO9141_02, ISO9141_03,  ISO9141_04});
    return list;
}

// Gives 28 networks, with all sixteen DWCAN ids, three Ethernet, eight LIN and one MDIO.
const std::vector<Network>& orvixTOVEN3()
{
    static const auto list = networksOf({DWCAN_01, DWCAN_08, DWCAN_02,    DWCAN_03,    DWCAN_04,    DWCAN_05, DWCAN_06,
                                         DWCAN_07, DWCAN_09, DWCAN_10,    DWCAN_11,    DWCAN_12,    DWCAN_13, DWCAN_14,
                                         DWCAN_15, DWCAN_16, ETHERNET_01, ETHERNET_02, ETHERNET_03, LIN_01,   LIN_02,
                                         LIN_03,   LIN_04,   LIN_05,      LIN_06,      LIN_07,      LIN_08,   MDIO_01});
    return list;
}

// Compared with `orvixTOVEN3`, this list stops at DWCAN_15 and LIN_04 and adds six FlexRay ids
// before MDIO_01, which makes 29 networks.
const std::vector<Network>& orvixTOVEN3FlexRay()
{
    // Each of the two FlexRay networks has three ids: the plain one and its A and B forms. They
    // count as separate entries.
    static const auto list =
        networksOf({DWCAN_01,    DWCAN_08,    DWCAN_02,    DWCAN_03,    DWCAN_04, DWCAN_05, DWCAN_06,   DWCAN_07,
                    DWCAN_09,    DWCAN_10,    DWCAN_11,    DWCAN_12,    DWCAN_13, DWCAN_14, DWCAN_15,   ETHERNET_01,
                    ETHERNET_02, ETHERNET_03, LIN_01,      LIN_02,      LIN_03,   LIN_04,   FLEXRAY_01, FLEXRAY_01A,
                    FLEXRAY_01B, FLEXRAY_02,  FLEXRAY_02A, FLEXRAY_02B, MDIO_01});
    return list;
}

// Has eight DWCAN networks where `orvixTOVEN3` has sixteen, but ten LIN, and adds four ISO 9141
// and eight AE networks, 33 in all.
const std::vector<Network>& orvixTOVEN3T1SLIN()
{
    static const auto list = networksOf(
        {DWCAN_01,   DWCAN_08,   DWCAN_02,   DWCAN_03,   DWCAN_04,    DWCAN_05,    DWCAN_06, DWCAN_07, LIN_01,
         LIN_02,     LIN_03,     LIN_04,     LIN_05,     LIN_06,      LIN_07,      LIN_08,   LIN_09,   LIN_10,
         ISO9141_01, ISO9141_02, ISO9141_03, ISO9141_04, ETHERNET_01, ETHERNET_02, AE_01,    AE_02,    AE_03,
         AE_04,      AE_05,      AE_06,      AE_07,      AE_08,       MDIO_01});
    return list;
}

// Begins like `orvixTramel`, but ETHERNET_02 comes before the LIN networks, so LIN_01 is the
// eleventh entry here and the tenth there.
const std::vector<Network>& orvixSALK2()
{
    static const auto list = networksOf({DWCAN_01, DWCAN_08, DWCAN_02, DWCAN_03, DWCAN_04, DWCAN_05, DWCAN_06, DWCAN_07,
                                         ETHERNET_01, ETHERNET_02, LIN_01, LIN_02, MDIO_01});
    return list;
}

const std::vector<Network>& orvixTramel()
{
    static const auto list = networksOf(
        {DWCAN_01, DWCAN_08, DWCAN_02, DWCAN_03, DWCAN_04, DWCAN_05, DWCAN_06, DWCAN_07, ETHERNET_01, LIN_01, LIN_02});
    return list;
}

// Has the same first seventeen entries as `orvixTOVEN2`, then FLEXRAY_01 in place of the four ISO
// 9141 networks.
const std::vector<Network>& durnal()
{
    static const auto list =
        networksOf({DWCAN_01, DWCAN_08, DWCAN_02, DWCAN_03, DWCAN_04, DWCAN_05, DWCAN_06, DWCAN_07, LSFTCAN_01,
                    LSFTCAN_02, SWCAN_01, SWCAN_02, ETHERNET_01, LIN_01, LIN_02, LIN_03, LIN_04, FLEXRAY_01});
    return list;
}

const std::vector<Network>& orvOBD2PRO()
{
    static const auto list = networksOf({DWCAN_01, DWCAN_02});
    return list;
}

// Equal to the `orvOBD2PRO` list today but held separately, so a change to one model leaves the
// other alone.
const std::vector<Network>& orvOBD2SIM()
{
    static const auto list = networksOf({DWCAN_01, DWCAN_02});
    return list;
}

const std::vector<Network>& etherPLOVET()
{
    static const auto list = networksOf({DWCAN_01, LIN_01, AE_01});
    return list;
}

const std::vector<Network>& teskA2B()
{
    static const auto list =
        networksOf({DWCAN_01, DWCAN_02, ETHERNET_01, LIN_01, A2B_01, A2B_02, I2C_01, I2C_02, MDIO_01});
    return list;
}

// The four MDIO networks come before LIN_01 and ISO9141_01; in `teskKelder3` they come after. A
// position taken from one list does not carry over to the other.
const std::vector<Network>& teskKelder2()
{
    static const auto list = networksOf(
        {DWCAN_01, DWCAN_02, ETHERNET_01, AE_01, AE_02, AE_03, MDIO_01, MDIO_02, MDIO_03, MDIO_04, LIN_01, ISO9141_01});
    return list;
}

const std::vector<Network>& teskKelder3()
{
    static const auto list =
        networksOf({DWCAN_01, DWCAN_02,   ETHERNET_01, AE_01,   AE_02,  AE_03,  AE_04,  AE_05,  AE_06,  AE_07,
                    LIN_01,   ISO9141_01, MDIO_01,     MDIO_02, SPI_01, SPI_02, SPI_03, SPI_04, SPI_05, SPI_06});
    return list;
}

const std::vector<Network>& teskNorrel()
{
    static const auto list = networksOf({DWCAN_01, DWCAN_02, ETHERNET_01, LIN_01});
    return list;
}

const std::vector<Network>& teskNorrelXL()
{
    static const auto list = networksOf({DWCAN_01, DWCAN_02, ETHERNET_01, LIN_01});
    return list;
}

// Gives 30 networks, of which AE makes up twelve and MDIO five.
const std::vector<Network>& teskSennet()
{
    static const auto list = networksOf(
        {DWCAN_01, DWCAN_08,    DWCAN_02,    DWCAN_03, DWCAN_04, DWCAN_05, DWCAN_06, DWCAN_07, SWCAN_01, SWCAN_02,
         LIN_01,   ETHERNET_01, ETHERNET_02, AE_01,    AE_02,    AE_03,    AE_04,    AE_05,    AE_06,    AE_07,
         AE_08,    AE_09,       AE_10,       AE_11,    AE_12,    MDIO_01,  MDIO_02,  MDIO_03,  MDIO_04,  MDIO_05});
    return list;
}

// Gives 36 networks. Unlike `teskSennet` it has no SWCAN, but it has a second LIN, a third
// Ethernet, four more AE and two ISO 9141 networks.
const std::vector<Network>& teskSennet2()
{
    static const auto list =
        networksOf({DWCAN_01, DWCAN_08,    DWCAN_02,    DWCAN_03,    DWCAN_04, DWCAN_05, DWCAN_06, DWCAN_07, LIN_01,
                    LIN_02,   ETHERNET_01, ETHERNET_02, ETHERNET_03, AE_01,    AE_02,    AE_03,    AE_04,    AE_05,
                    AE_06,    AE_07,       AE_08,       AE_09,       AE_10,    AE_11,    AE_12,    AE_13,    AE_14,
                    AE_15,    AE_16,       ISO9141_01,  ISO9141_02,  MDIO_01,  MDIO_02,  MDIO_03,  MDIO_04,  MDIO_05});
    return list;
}

const std::vector<Network>& teskDunmor()
{
    static const auto list = networksOf({MDIO_01});
    return list;
}

const std::vector<Network>& teskMorvaneRx()
{
    // The two FlexRay channels are entries 12 and 13 of 18, in the middle of the list and not at
    // its end.
    static const auto list =
        networksOf({DWCAN_01, DWCAN_08, DWCAN_02, DWCAN_03, DWCAN_04, DWCAN_05, ETHERNET_01, ETHERNET_02, AE_01, AE_02,
                    LIN_01, FLEXRAY_01A, FLEXRAY_01B, I2C_01, I2C_02, I2C_03, MDIO_01, MDIO_02});
    return list;
}

// It receives on its FlexRay channels but cannot send on them.
const std::vector<Network>& teskMorvaneTx()
{
    // Without the two FlexRay entries, everything behind them moves up by two: I2C_01 is entry 14
    // when receiving and entry 12 here. A position must therefore be used with the list it came
    // from.
    static const auto list = networksOf({DWCAN_01, DWCAN_08, DWCAN_02, DWCAN_03, DWCAN_04, DWCAN_05, ETHERNET_01,
                                         ETHERNET_02, AE_01, AE_02, LIN_01, I2C_01, I2C_02, I2C_03, MDIO_01, MDIO_02});
    return list;
}

// The longest list, with 44 networks: sixteen LIN, ten AE, eight SPI, four DWCAN, and two each of
// Ethernet, I2C and MDIO. It has no FlexRay, unlike `teskMorvaneRx`.
const std::vector<Network>& teskMorvane2()
{
    static const auto list = networksOf(
        {DWCAN_01, DWCAN_02, DWCAN_03, DWCAN_04, ETHERNET_01, ETHERNET_02, AE_01,  AE_02,  AE_03,  AE_04,  AE_05,
         AE_06,    AE_07,    AE_08,    AE_09,    AE_10,       LIN_01,      LIN_02, LIN_03, LIN_04, LIN_05, LIN_06,
         LIN_07,   LIN_08,   LIN_09,   LIN_10,   LIN_11,      LIN_12,      LIN_13, LIN_14, LIN_15, LIN_16, I2C_01,
         I2C_02,   MDIO_01,  MDIO_02,  SPI_01,   SPI_02,      SPI_03,      SPI_04, SPI_05, SPI_06, SPI_07, SPI_08});
    return list;
}

// Holds the same four networks as `teskNorrel`, but with LIN_01 ahead of ETHERNET_01, so the two
// lists are not interchangeable.
const std::vector<Network>& teskHadrel()
{
    static const auto list = networksOf({DWCAN_01, DWCAN_02, LIN_01, ETHERNET_01});
    return list;
}

const std::vector<Network>& teskTebelRx()
{
    static const auto list =
        networksOf({DWCAN_01, DWCAN_08, DWCAN_02, DWCAN_03, DWCAN_04, DWCAN_05, DWCAN_06, DWCAN_07, ETHERNET_01,
                    ETHERNET_02, ETHERNET_03, LIN_01, FLEXRAY_01A, FLEXRAY_01B, I2C_01, MDIO_01, MDIO_02});
    return list;
}

// It receives on its FlexRay channels but cannot send on them.
const std::vector<Network>& teskTebelTx()
{
    // The shift is the same as for Morvane: I2C_01 is entry 15 of 17 when receiving and entry 13
    // of 15 here.
    static const auto list = networksOf({DWCAN_01, DWCAN_08, DWCAN_02, DWCAN_03, DWCAN_04, DWCAN_05, DWCAN_06, DWCAN_07,
                                         ETHERNET_01, ETHERNET_02, ETHERNET_03, LIN_01, I2C_01, MDIO_01, MDIO_02});
    return list;
}

const std::vector<Network>& teskLusk2()
{
    static const auto list = networksOf({MDIO_01, MDIO_02});
    return list;
}

const std::vector<Network>& teskLusk3()
{
    static const auto list = networksOf({ETHERNET_01, AE_01, MDIO_01});
    return list;
}

// The only entry is AE_02, with no AE_01 before it: the number in an id says nothing about its
// place in the list.
const std::vector<Network>& teskLuskDuo()
{
    static const auto list = networksOf({AE_02});
    return list;
}

// The `teskLusk3` list with SPI_01 added at the end, so the first three positions agree.
const std::vector<Network>& teskLuskT1S()
{
    static const auto list = networksOf({ETHERNET_01, AE_01, MDIO_01, SPI_01});
    return list;
}

const std::vector<Network>& teskQuarn()
{
    static const auto list = networksOf({DWCAN_01, DWCAN_02, LIN_01, ETHERNET_01, AE_01, AE_02, AE_03, AE_04});
    return list;
}

const std::vector<Network>& teskUlver2()
{
    static const auto list = networksOf({DWCAN_01, DWCAN_08, ETHERNET_01, AE_01, AE_02, MDIO_01, MDIO_02});
    return list;
}

const std::vector<Network>& teskBrannock()
{
    static const auto list = networksOf({ETHERNET_01, AE_01, MDIO_01, MDIO_02});
    return list;
}

const std::vector<Network>& teskwBMS()
{
    static const auto list = networksOf({DWCAN_01, DWCAN_02, ETHERNET_01});
    return list;
}

// The second CAN network is DWCAN_08, not DWCAN_02 as in `brelo4_2`.
const std::vector<Network>& brelo3()
{
    static const auto list = networksOf({DWCAN_01, DWCAN_08});
    return list;
}

const std::vector<Network>& brelo4_1()
{
    static const auto list = networksOf({DWCAN_01});
    return list;
}

const std::vector<Network>& brelo4_2()
{
    static const auto list = networksOf({DWCAN_01, DWCAN_02});
    return list;
}

// Extends the `brelo4_2` pair with Ethernet and LIN; `brelo4Industrial` has the same four in the
// same order.
const std::vector<Network>& brelo4_2EL()
{
    static const auto list = networksOf({DWCAN_01, DWCAN_02, ETHERNET_01, LIN_01});
    return list;
}

const std::vector<Network>& brelo4_4()
{
    static const auto list = networksOf({DWCAN_01, DWCAN_02, DWCAN_03, DWCAN_04});
    return list;
}

const std::vector<Network>& brelo4Industrial()
{
    static const auto list = networksOf({DWCAN_01, DWCAN_02, ETHERNET_01, LIN_01});
    return list;
}

} // namespace zarorv::ModelNetworks
