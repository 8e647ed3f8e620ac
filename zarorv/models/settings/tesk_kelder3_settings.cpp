/*
 * Describes a block whose ports mix standard Ethernet, automotive Ethernet and 10BASE-T1S, and
 * passes it to ModelSettings. The link-mode table ties a port to its permitted modes and to where
 * its mode is kept.
 */
#include "zarorv/models/settings/tesk_kelder3_settings.hpp"

#include "zarorv/models/settings/shared_settings_tables.hpp"

namespace zarorv {
namespace {

using namespace SharedSettingsTables;

// From AE_02 on the offsets rise by 28, from 400 to 540.
constexpr NetworkOffset kelder3Ethernet[]{
    {ETHERNET_01, 332}, {AE_01, 368}, {AE_02, 400}, {AE_03, 428},
    {AE_04, 456},       {AE_05, 484}, {AE_06, 512}, {AE_07, 540},
};
// AE_01 has an entry in both Ethernet tables: 368 above and 384 here.
constexpr NetworkOffset automotiveEthernet[]{{AE_01, 384}};
// The entries join up: 172 + 8 = 180, and 8 bytes of 8 bits give 64.
constexpr NetworkBitWord kelder3NetworkBits[]{{172, 8, 0}, {180, 8, 64}};
constexpr LinkMode ethernetModes[]{
    LinkMode::AutoNegotiation,
    LinkMode::Speed10FullDuplex,
    LinkMode::Speed100FullDuplex,
    LinkMode::Speed1000FullDuplex,
};
constexpr LinkMode automotiveModes[]{
    LinkMode::AutoNegotiation,
    LinkMode::Speed100FullDuplex,
    LinkMode::Speed1000FullDuplex,
};
// The 10BASE-T1S ports run at 10 Mbit/s half duplex only.
constexpr LinkMode t1sModes[]{LinkMode::Speed10HalfDuplex};
// The T1S ports have a single possible mode, so their store is Fixed.
constexpr LinkModePort kelder3LinkModes[]{
    {ETHERNET_01, ethernetModes, LinkModeStore::EthernetRecord},
    {AE_01, automotiveModes, LinkModeStore::AutomotiveRecord},
    {AE_02, t1sModes, LinkModeStore::Fixed},
    {AE_03, t1sModes, LinkModeStore::Fixed},
    {AE_04, t1sModes, LinkModeStore::Fixed},
    {AE_05, t1sModes, LinkModeStore::Fixed},
    {AE_06, t1sModes, LinkModeStore::Fixed},
    {AE_07, t1sModes, LinkModeStore::Fixed},
};
constexpr Network::NetID kelder3T1sPorts[]{AE_02, AE_03, AE_04, AE_05, AE_06, AE_07};

// The first T1S run starts at 416, which is AE_02's 400 plus 16, and shares the step of 28.
constexpr ModelLayout kelder3Layout{
    .can = NetworkOffsets(morvane2Can).first(2),
    .canFdAfterCan = true,
    .ethernet = kelder3Ethernet,
    .automotiveEthernet = automotiveEthernet,
    .phyRole = true,
    .networkBits = kelder3NetworkBits,
    .linkModes = kelder3LinkModes,
    .t1s = T1sLayout{kelder3T1sPorts, {416, 28}, RecordRun{578, 16}, T1sAllFields & ~T1sTermination},
    .blastTest = 4,
    .gptpArea = 224,
};

} // namespace

TeskKelder3Settings::TeskKelder3Settings(Device& device) : ModelSettings(device, 674, kelder3Layout) {}

} // namespace zarorv
