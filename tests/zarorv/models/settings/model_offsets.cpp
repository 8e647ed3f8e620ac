/*
 * Holds the expected layout of each model's settings block as plain numbers, written independently
 * of the settings classes so that a test can compare the two. Small helpers build lists of places,
 * each a record kind, a network and a byte offset, and buildModelOffsets joins them into one entry
 * per settings class together with a factory for it. Callers reach the finished table through
 * modelOffsets and get the length of a record from recordSize.
 */
#include "tests/zarorv/models/settings/model_offsets.hpp"

#include "zarorv/models/settings/brelo3_settings.hpp"
#include "zarorv/models/settings/brelo4_1_settings.hpp"
#include "zarorv/models/settings/brelo4_2_settings.hpp"
#include "zarorv/models/settings/brelo4_2el_settings.hpp"
#include "zarorv/models/settings/brelo4_4_settings.hpp"
#include "zarorv/models/settings/brelo4_industrial_settings.hpp"
#include "zarorv/models/settings/ether_plovet_settings.hpp"
#include "zarorv/models/settings/marlo_settings.hpp"
#include "zarorv/models/settings/orvix_salk2_settings.hpp"
#include "zarorv/models/settings/orvix_toven2_settings.hpp"
#include "zarorv/models/settings/orvix_toven3_flexray_settings.hpp"
#include "zarorv/models/settings/orvix_toven3_settings.hpp"
#include "zarorv/models/settings/orvix_toven3_t1slin_settings.hpp"
#include "zarorv/models/settings/orvix_toven_settings.hpp"
#include "zarorv/models/settings/orvix_tramel_settings.hpp"
#include "zarorv/models/settings/tesk_a2b_settings.hpp"
#include "zarorv/models/settings/tesk_brannock_settings.hpp"
#include "zarorv/models/settings/tesk_dunmor_settings.hpp"
#include "zarorv/models/settings/tesk_hadrel_settings.hpp"
#include "zarorv/models/settings/tesk_kelder2_settings.hpp"
#include "zarorv/models/settings/tesk_kelder3_settings.hpp"
#include "zarorv/models/settings/tesk_lusk2_settings.hpp"
#include "zarorv/models/settings/tesk_lusk3_settings.hpp"
#include "zarorv/models/settings/tesk_lusk_duo_settings.hpp"
#include "zarorv/models/settings/tesk_lusk_t1s_settings.hpp"
#include "zarorv/models/settings/tesk_morvane2_settings.hpp"
#include "zarorv/models/settings/tesk_morvane_settings.hpp"
#include "zarorv/models/settings/tesk_norrel_settings.hpp"
#include "zarorv/models/settings/tesk_quarn_settings.hpp"
#include "zarorv/models/settings/tesk_sennet2_settings.hpp"
#include "zarorv/models/settings/tesk_sennet_settings.hpp"
#include "zarorv/models/settings/tesk_tebel_settings.hpp"
#include "zarorv/models/settings/tesk_ulver2_settings.hpp"
#include "zarorv/models/settings/tesk_wbms_settings.hpp"

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace zarorv::test {
namespace {

using enum Network::NetID;
using Places = std::vector<Place>;
using Groups = std::vector<std::vector<Network::NetID>>;

// Gives every settings class a factory of the same signature, so that one field of the table can
// hold any of them. The caller owns the object that is returned.
template <class Settings>
std::unique_ptr<IDeviceSettings> make(Device& device)
{
    return std::make_unique<Settings>(device);
}

// For records at irregular places: each network is listed with its own offset, and all of them
// share one kind.
Places at(Kind kind, std::initializer_list<std::pair<Network::NetID, size_t>> entries)
{
    Places places;
    for (const auto& [net, offset] : entries)
        places.push_back({kind, net, offset});
    return places;
}

// The i-th network at first + step * i.
Places run(Kind kind, std::initializer_list<Network::NetID> nets, size_t first, size_t step)
{
    // For records at equal distances: run(Kind::Can, {DWCAN_01, DWCAN_02, DWCAN_03, DWCAN_04}, 2,
    // 22) gives the offsets 2, 24, 46 and 68. The order of the networks in the list is therefore
    // their order in the block.
    Places places;
    for (const Network::NetID net : nets) {
        places.push_back({kind, net, first});
        // The step is the distance between two starts and may exceed the record itself: a 12-byte
        // T1s record repeats every 44 bytes in one model and every 28 in another.
        first += step;
    }
    return places;
}

// For parts of the block that belong to no single network. A Place needs a network all the same,
// so these carry ORVIX.
Place area(Kind kind, size_t offset)
{
    return {kind, ORVIX, offset};
}

// CAN records, each followed by its FD record unless `noFd` lists it.
Places canWithFd(const Places& can, std::initializer_list<Network::NetID> noFd = {})
{
    // Works on a copy, because appending to the list that the loop walks could move its elements
    // and invalidate the loop's iterators.
    Places places = can;
    for (const Place& record : can) {
        // A CAN record is 12 bytes long and its FD record starts right behind it: a CAN record at
        // 2 puts the FD record at 14. With the 10 bytes of the FD record the pair takes 22, which
        // is why CAN offsets with FD lie 22 apart. The FD places come after all the CAN places in
        // the result, not between them.
        if (std::find(noFd.begin(), noFd.end(), record.net) == noFd.end())
            places.push_back({Kind::CanFd, record.net, record.offset + 12});
    }
    return places;
}

// Appends the lists in the order given and drops no duplicates, so one offset may appear under two
// kinds.
Places join(std::initializer_list<Places> parts)
{
    Places places;
    for (const Places& part : parts)
        places.insert(places.end(), part.begin(), part.end());
    return places;
}

// DWCAN_08 sits second, right behind DWCAN_01, and not after DWCAN_07. The pairs fill the block
// from 36 without a gap: the last starts at 190 and ends at 212, where LIN_01 begins in the models
// that use this list.
const Places toven3FirstEight = at(Kind::Can, {{DWCAN_01, 36},
                                               {DWCAN_08, 58},
                                               {DWCAN_02, 80},
                                               {DWCAN_03, 102},
                                               {DWCAN_04, 124},
                                               {DWCAN_05, 146},
                                               {DWCAN_06, 168},
                                               {DWCAN_07, 190}});
// One group of eight in numeric order, unlike the order of the records in the block.
const std::vector<Network::NetID> toven3FirstGroup{DWCAN_01, DWCAN_02, DWCAN_03, DWCAN_04,
                                                   DWCAN_05, DWCAN_06, DWCAN_07, DWCAN_08};
// Two groups of one network each, as opposed to one group that holds both.
const Groups separate{{DWCAN_01}, {DWCAN_02}};
// The second group starts with DWCAN_08, which matches the order of the records in the blocks of
// the models that use it.
const Groups oddAndEven{{DWCAN_01, DWCAN_03, DWCAN_05, DWCAN_07}, {DWCAN_08, DWCAN_02, DWCAN_04, DWCAN_06}};
// The CAN records at 2 and 24 with their FD records at 14 and 36 end at 46. Three of the models
// below have LIN_01 exactly there.
const Places twoCanAt2 = canWithFd(at(Kind::Can, {{DWCAN_01, 2}, {DWCAN_02, 24}}));
// The same order of networks as in toven3FirstEight, with DWCAN_08 second, but starting at 6.
const Places sennet2Can = canWithFd(at(Kind::Can, {{DWCAN_01, 6},
                                                   {DWCAN_08, 28},
                                                   {DWCAN_02, 50},
                                                   {DWCAN_03, 72},
                                                   {DWCAN_04, 94},
                                                   {DWCAN_05, 116},
                                                   {DWCAN_06, 138},
                                                   {DWCAN_07, 160}}));

// Builds the whole table afresh on every call; modelOffsets calls it once and keeps the result. An
// offset changed here changes only what is expected, never the settings classes themselves.
std::vector<ModelOffsets> buildModelOffsets()
{
    // The eight DWCAN records lie 22 apart to leave room for FD. The two LSFTCAN records lie only
    // 12 apart, at 210 and 222, so there is no room for an FD record; the entry below names both
    // as exceptions for canWithFd.
    const Places toven2Can = at(Kind::Can, {{DWCAN_01, 2},
                                            {DWCAN_08, 24},
                                            {DWCAN_02, 46},
                                            {DWCAN_03, 68},
                                            {DWCAN_04, 90},
                                            {DWCAN_05, 112},
                                            {DWCAN_06, 134},
                                            {DWCAN_07, 156},
                                            {LSFTCAN_01, 210},
                                            {LSFTCAN_02, 222}});
    // The same ten offsets are listed a second time as Lsftcan. Both kinds are 12 bytes long, so a
    // record can be reached as either one, and this includes the DWCAN networks.
    Places toven2Lsftcan = toven2Can;
    for (Place& place : toven2Lsftcan)
        place.kind = Kind::Lsftcan;
    // These records have no FD part and follow each other every 12 bytes. The gap from 48 to 62 is
    // the 14-byte SWCAN record that the entry below adds.
    const Places tovenCan =
        at(Kind::Can, {{DWCAN_01, 0}, {DWCAN_08, 12}, {DWCAN_02, 24}, {DWCAN_03, 36}, {LSFTCAN_01, 62}});
    // As with the TOVEN 2, every CAN place is expected under the Lsftcan kind too, at an unchanged
    // offset.
    Places tovenLsftcan = tovenCan;
    for (Place& place : tovenLsftcan)
        place.kind = Kind::Lsftcan;

    // Each entry gives the class name, its factory, the block size in bytes, the places, the
    // groups of networks and an optional number; there nullopt means no value and differs from 0.
    // Groups appear exactly where a TerminationBits area is listed, and for the Marlo, which keeps
    // its bits outside the block. Neighbouring offsets can be checked with recordSize: in
    // TeskLuskT1SSettings the T1s record at 96 is 12 long, its extension at 108 is 16 long, and
    // the Gptp area follows at 124.
    return {
        {"Brelo3Settings", make<Brelo3Settings>, 40, at(Kind::Can, {{DWCAN_01, 0}, {DWCAN_08, 12}}), {}, 30},
        {"Brelo4IndustrialSettings", make<Brelo4IndustrialSettings>, 228,
         join({canWithFd(at(Kind::Can, {{DWCAN_01, 0}, {DWCAN_02, 22}})), {area(Kind::TerminationBits, 200)}}),
         separate, std::nullopt},
        {"Brelo4_1Settings", make<Brelo4_1Settings>, 148, at(Kind::Can, {{DWCAN_01, 2}}), {}, std::nullopt},
        {"Brelo4_2ELSettings", make<Brelo4_2ELSettings>, 342,
         join({twoCanAt2, at(Kind::Lin, {{LIN_01, 94}}), {area(Kind::TerminationBits, 302)}}), separate, std::nullopt},
        {"Brelo4_2Settings", make<Brelo4_2Settings>, 148, join({twoCanAt2, {area(Kind::TerminationBits, 54)}}),
         separate, std::nullopt},
        {"Brelo4_4Settings",
         make<Brelo4_4Settings>,
         342,
         join({canWithFd(run(Kind::Can, {DWCAN_01, DWCAN_02, DWCAN_03, DWCAN_04}, 2, 22)),
               at(Kind::Lin, {{LIN_01, 94}}),
               {area(Kind::TerminationBits, 302)}}),
         {{DWCAN_01, DWCAN_03}, {DWCAN_02, DWCAN_04}},
         std::nullopt},
        {"EtherPLOVETSettings",
         make<EtherPLOVETSettings>,
         316,
         join({canWithFd(at(Kind::Can, {{DWCAN_01, 2}})), at(Kind::Lin, {{LIN_01, 46}})}),
         {},
         0},
        {"MarloSettings",
         make<MarloSettings>,
         64,
         join({at(Kind::Can, {{DWCAN_01, 4}, {LSFTCAN_01, 30}}), at(Kind::Lsftcan, {{LSFTCAN_01, 30}}),
               at(Kind::Swcan, {{SWCAN_01, 16}})}),
         {{DWCAN_01}},
         48},
        {"OrvixSALK2Settings",
         make<OrvixSALK2Settings>,
         918,
         join({canWithFd(toven3FirstEight),
               at(Kind::Lin, {{LIN_01, 212}, {LIN_02, 222}}),
               at(Kind::Ethernet, {{ETHERNET_01, 584}, {ETHERNET_02, 608}}),
               {area(Kind::Gptp, 632), area(Kind::Linux, 624), area(Kind::TerminationBits, 16)}}),
         {toven3FirstGroup},
         0},
        {"OrvixTOVEN2Settings", make<OrvixTOVEN2Settings>, 936,
         join(
             {canWithFd(toven2Can, {LSFTCAN_01, LSFTCAN_02}),
              toven2Lsftcan,
              at(Kind::Swcan, {{SWCAN_01, 178}, {SWCAN_02, 194}}),
              at(Kind::Lin, {{LIN_01, 234}, {LIN_02, 246}, {LIN_03, 258}, {LIN_04, 270}, {LIN_05, 282}, {LIN_06, 872}}),
              {area(Kind::TerminationBits, 864)}}),
         oddAndEven, 0},
        {"OrvixTOVEN3FlexRaySettings",
         make<OrvixTOVEN3FlexRaySettings>,
         1372,
         join({canWithFd(toven3FirstEight),
               at(Kind::Lin, {{LIN_01, 212}, {LIN_02, 222}, {LIN_03, 846}, {LIN_04, 856}}),
               {area(Kind::Gptp, 632), area(Kind::Linux, 624), area(Kind::TerminationBits, 16)}}),
         {toven3FirstGroup, {DWCAN_09, DWCAN_10, DWCAN_11, DWCAN_12, DWCAN_13, DWCAN_14, DWCAN_15}},
         0},
        {"OrvixTOVEN3Settings",
         make<OrvixTOVEN3Settings>,
         1722,
         join({canWithFd(join(
                   {toven3FirstEight,
                    run(Kind::Can, {DWCAN_09, DWCAN_10, DWCAN_11, DWCAN_12, DWCAN_13, DWCAN_14, DWCAN_15, DWCAN_16},
                        668, 22)})),
               at(Kind::Lin, {{LIN_01, 212}, {LIN_02, 222}}),
               run(Kind::Lin, {LIN_03, LIN_04, LIN_05, LIN_06, LIN_07, LIN_08}, 920, 10),
               at(Kind::Ethernet, {{ETHERNET_01, 584}, {ETHERNET_02, 608}, {ETHERNET_03, 904}}),
               {area(Kind::Gptp, 632), area(Kind::Linux, 624), area(Kind::TerminationBits, 16)}}),
         {toven3FirstGroup, {DWCAN_09, DWCAN_10, DWCAN_11, DWCAN_12, DWCAN_13, DWCAN_14, DWCAN_15, DWCAN_16}},
         0},
        {"OrvixTOVEN3T1SLINSettings",
         make<OrvixTOVEN3T1SLINSettings>,
         1594,
         join({canWithFd(run(Kind::Can,
                             {DWCAN_01, DWCAN_02, DWCAN_03, DWCAN_04, DWCAN_05, DWCAN_06, DWCAN_07, DWCAN_08}, 36, 22)),
               at(Kind::Lin, {{LIN_01, 212}, {LIN_02, 222}}),
               run(Kind::Lin, {LIN_03, LIN_04, LIN_05, LIN_06, LIN_07, LIN_08, LIN_09, LIN_10}, 1020, 10),
               run(Kind::T1s, {AE_01, AE_02, AE_03, AE_04, AE_05, AE_06, AE_07, AE_08}, 684, 44),
               run(Kind::T1sExtension, {AE_01, AE_02, AE_03, AE_04, AE_05, AE_06, AE_07, AE_08}, 696, 44),
               {area(Kind::Gptp, 632), area(Kind::Linux, 624), area(Kind::TerminationBits, 16)}}),
         {toven3FirstGroup},
         0},
        {"OrvixTOVENSettings",
         make<OrvixTOVENSettings>,
         744,
         join({tovenCan, tovenLsftcan, at(Kind::Swcan, {{SWCAN_01, 48}}),
               run(Kind::Lin, {LIN_01, LIN_02, LIN_03, LIN_04}, 74, 10)}),
         {},
         266},
        {"OrvixTramelSettings",
         make<OrvixTramelSettings>,
         628,
         join({canWithFd(at(Kind::Can, {{DWCAN_01, 24},
                                        {DWCAN_08, 46},
                                        {DWCAN_02, 68},
                                        {DWCAN_03, 90},
                                        {DWCAN_04, 112},
                                        {DWCAN_05, 134},
                                        {DWCAN_06, 156},
                                        {DWCAN_07, 178}})),
               at(Kind::Lin, {{LIN_01, 200}, {LIN_02, 210}}),
               {area(Kind::Gptp, 588), area(Kind::Linux, 580)}}),
         {},
         0},
        {"TeskA2BSettings",
         make<TeskA2BSettings>,
         416,
         join({canWithFd(at(Kind::Can, {{DWCAN_01, 6}, {DWCAN_02, 28}})),
               at(Kind::Lin, {{LIN_01, 50}}),
               {area(Kind::Gptp, 296)}}),
         {},
         0},
        {"TeskBrannockSettings", make<TeskBrannockSettings>, 142, {}, {}, std::nullopt},
        {"TeskDunmorSettings", make<TeskDunmorSettings>, 86, {}, {}, std::nullopt},
        {"TeskHadrelSettings", make<TeskHadrelSettings>, 348, join({twoCanAt2, at(Kind::Lin, {{LIN_01, 46}})}), {}, 0},
        {"TeskKelder2Settings",
         make<TeskKelder2Settings>,
         498,
         join({canWithFd(at(Kind::Can, {{DWCAN_01, 10}, {DWCAN_02, 32}})),
               run(Kind::T1s, {AE_02, AE_03}, 408, 28),
               {area(Kind::Gptp, 216)}}),
         {},
         4},
        {"TeskKelder3Settings",
         make<TeskKelder3Settings>,
         674,
         join({canWithFd(at(Kind::Can, {{DWCAN_01, 10}, {DWCAN_02, 32}})),
               at(Kind::Ethernet, {{ETHERNET_01, 332},
                                   {AE_01, 368},
                                   {AE_02, 400},
                                   {AE_03, 428},
                                   {AE_04, 456},
                                   {AE_05, 484},
                                   {AE_06, 512},
                                   {AE_07, 540}}),
               at(Kind::Automotive, {{AE_01, 384}}),
               run(Kind::T1s, {AE_02, AE_03, AE_04, AE_05, AE_06, AE_07}, 416, 28),
               run(Kind::T1sExtension, {AE_02, AE_03, AE_04, AE_05, AE_06, AE_07}, 578, 16),
               {area(Kind::Gptp, 224)}}),
         {},
         4},
        {"TeskLusk2Settings", make<TeskLusk2Settings>, 170, {area(Kind::Gptp, 126)}, {}, std::nullopt},
        {"TeskLusk3Settings", make<TeskLusk3Settings>, 68, {}, {}, std::nullopt},
        {"TeskLuskDuoSettings", make<TeskLuskDuoSettings>, 38, {}, {}, std::nullopt},
        {"TeskLuskT1SSettings",
         make<TeskLuskT1SSettings>,
         160,
         {{Kind::T1s, AE_01, 96}, {Kind::T1sExtension, AE_01, 108}, area(Kind::Gptp, 124)},
         {},
         0},
        {"TeskMorvane2Settings",
         make<TeskMorvane2Settings>,
         2156,
         join({canWithFd(run(Kind::Can, {DWCAN_01, DWCAN_02, DWCAN_03, DWCAN_04}, 10, 22)),
               run(Kind::Lin, {LIN_01, LIN_02, LIN_03, LIN_04, LIN_05, LIN_06, LIN_07, LIN_08, LIN_09, LIN_10}, 1456,
                   10),
               run(Kind::Lin, {LIN_11, LIN_12, LIN_13, LIN_14, LIN_15, LIN_16}, 2080, 10),
               run(Kind::T1s, {AE_03, AE_04, AE_05, AE_06, AE_07, AE_08, AE_09, AE_10}, 1688, 44),
               run(Kind::T1sExtension, {AE_03, AE_04, AE_05, AE_06, AE_07, AE_08, AE_09, AE_10}, 1700, 44),
               {area(Kind::Gptp, 1330), area(Kind::TerminationBits, 1294)}}),
         {{DWCAN_01}, {DWCAN_02}, {DWCAN_03}, {DWCAN_04}},
         4},
        {"TeskMorvaneSettings",
         make<TeskMorvaneSettings>,
         1026,
         join({canWithFd(at(
                   Kind::Can,
                   {{DWCAN_01, 6}, {DWCAN_08, 28}, {DWCAN_02, 50}, {DWCAN_03, 72}, {DWCAN_04, 94}, {DWCAN_05, 116}})),
               at(Kind::Lin, {{LIN_01, 412}}),
               {area(Kind::Gptp, 666), area(Kind::TerminationBits, 352)}}),
         {{DWCAN_01, DWCAN_02, DWCAN_03, DWCAN_04}, {DWCAN_08, DWCAN_05}},
         4},
        {"TeskNorrelSettings", make<TeskNorrelSettings>, 400, join({twoCanAt2, at(Kind::Lin, {{LIN_01, 46}})}), {}, 0},
        {"TeskQuarnSettings", make<TeskQuarnSettings>, 322, join({twoCanAt2, at(Kind::Lin, {{LIN_01, 46}})}), {}, 0},
        {"TeskSennet2Settings",
         make<TeskSennet2Settings>,
         960,
         join({sennet2Can, at(Kind::Lin, {{LIN_01, 410}, {LIN_02, 830}}), {area(Kind::Gptp, 786)}}),
         {},
         4},
        {"TeskSennetSettings",
         make<TeskSennetSettings>,
         776,
         join({canWithFd(at(Kind::Can, {{DWCAN_01, 214},
                                        {DWCAN_08, 236},
                                        {DWCAN_02, 258},
                                        {DWCAN_03, 280},
                                        {DWCAN_04, 302},
                                        {DWCAN_05, 324},
                                        {DWCAN_06, 346},
                                        {DWCAN_07, 368}})),
               at(Kind::Swcan, {{SWCAN_01, 390}, {SWCAN_02, 406}}),
               at(Kind::Lin, {{LIN_01, 422}}),
               {area(Kind::Gptp, 732)}}),
         {},
         0},
        {"TeskTebelSettings", make<TeskTebelSettings>, 666,
         join({sennet2Can, at(Kind::Lin, {{LIN_01, 512}}), {area(Kind::TerminationBits, 396)}}), oddAndEven,
         std::nullopt},
        {"TeskUlver2Settings",
         make<TeskUlver2Settings>,
         422,
         join({canWithFd(at(Kind::Can, {{DWCAN_01, 54}, {DWCAN_08, 76}})),
               at(Kind::Lin, {{LIN_01, 102}}),
               {area(Kind::Gptp, 378)}}),
         {},
         0},
        {"TeskwBMSSettings", make<TeskwBMSSettings>, 156, {}, {}, std::nullopt},
    };
}

} // namespace

const std::vector<ModelOffsets>& modelOffsets()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid, and the language makes that first call safe across threads. The build copies the
    // lists defined above, so the first call has to come after those are initialised.
    static const std::vector<ModelOffsets> models = buildModelOffsets();
    return models;
}

// Gives the length in bytes of one record of a kind. The tables rely on the same numbers: in
// TeskKelder3Settings the Ethernet record of AE_01 at 368 and its Automotive record at 384 take 16
// each, which leads to AE_02 at 400.
size_t recordSize(Kind kind)
{
    // There is no default branch, so a compiler that warns about unhandled enumerators can point
    // out a kind added later.
    switch (kind) {
    case Kind::Can:
    case Kind::Lsftcan:
    case Kind::T1s:
        return 12;
    // An FD record is shorter than the CAN record it follows; LIN records of the same length lie
    // 10 apart where they are packed tightly.
    case Kind::CanFd:
    case Kind::Lin:
        return 10;
    // The distance between two SWCAN records can be larger: the TOVEN 2 has them at 178 and 194,
    // which leaves 2 bytes after each.
    case Kind::Swcan:
        return 14;
    case Kind::Ethernet:
    case Kind::Automotive:
    case Kind::T1sExtension:
        return 16;
    // By far the longest: in OrvixTOVEN3Settings the area at 632 reaches up to 668, where the
    // record of DWCAN_09 starts.
    case Kind::Gptp:
        return 36;
    case Kind::Linux:
    case Kind::TerminationBits:
        return 8;
    }
    // Reached only by a value without a case above; a length of 0 then covers no bytes at all.
    return 0;
}

} // namespace zarorv::test
