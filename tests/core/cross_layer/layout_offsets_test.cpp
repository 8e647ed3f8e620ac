/*
 * Compares two independent descriptions of each model's settings block: the addresses the
 * library's accessors return and the field offsets of core's structs. A table pairs the two for
 * each model, and three tests walk it. One compares block sizes, one checks that each listed
 * record lies at the offset of its core field, and one asks the library for all 16-bit network
 * numbers to find records the table lacks. The last two need each other: one proves the listed
 * places right, the other proves the list complete.
 */
#include "core/settings/field_list.hpp"
#include "core/settings/layouts/brelo4_2_settings.hpp"
#include "core/settings/layouts/brelo4_4_settings.hpp"
#include "core/settings/layouts/brelo4_industrial_settings.hpp"
#include "core/settings/layouts/marlo_settings.hpp"
#include "core/settings/layouts/orvix_tramel_settings.hpp"
#include "core/settings/layouts/salk2_settings.hpp"
#include "core/settings/layouts/teska2b_settings.hpp"
#include "core/settings/layouts/teskhadrel_settings.hpp"
#include "core/settings/layouts/teskkelder2_settings.hpp"
#include "core/settings/layouts/teskkelder3_settings.hpp"
#include "core/settings/layouts/tesklusk2_settings.hpp"
#include "core/settings/layouts/tesklusk3_settings.hpp"
#include "core/settings/layouts/teskluskt1s_settings.hpp"
#include "core/settings/layouts/teskmorvane2_settings.hpp"
#include "core/settings/layouts/teskmorvane_settings.hpp"
#include "core/settings/layouts/tesknorrel_settings.hpp"
#include "core/settings/layouts/tesksennet2_settings.hpp"
#include "core/settings/layouts/tesksennet_settings.hpp"
#include "core/settings/layouts/teskulver2_settings.hpp"
#include "core/settings/layouts/teskwbms_settings.hpp"
#include "core/settings/layouts/toven2_settings.hpp"
#include "core/settings/layouts/toven3_flexray_settings.hpp"
#include "core/settings/layouts/toven3_settings.hpp"
#include "core/settings/layouts/toven3_t1s_lin_settings.hpp"
#include "tests/zarorv/device/settings_test_device.hpp"
#include "zarorv/device/device_settings.hpp"
#include "zarorv/models/settings/brelo4_2_settings.hpp"
#include "zarorv/models/settings/brelo4_4_settings.hpp"
#include "zarorv/models/settings/brelo4_industrial_settings.hpp"
#include "zarorv/models/settings/marlo_settings.hpp"
#include "zarorv/models/settings/orvix_salk2_settings.hpp"
#include "zarorv/models/settings/orvix_toven2_settings.hpp"
#include "zarorv/models/settings/orvix_toven3_flexray_settings.hpp"
#include "zarorv/models/settings/orvix_toven3_settings.hpp"
#include "zarorv/models/settings/orvix_toven3_t1slin_settings.hpp"
#include "zarorv/models/settings/orvix_tramel_settings.hpp"
#include "zarorv/models/settings/tesk_a2b_settings.hpp"
#include "zarorv/models/settings/tesk_hadrel_settings.hpp"
#include "zarorv/models/settings/tesk_kelder2_settings.hpp"
#include "zarorv/models/settings/tesk_kelder3_settings.hpp"
#include "zarorv/models/settings/tesk_lusk2_settings.hpp"
#include "zarorv/models/settings/tesk_lusk3_settings.hpp"
#include "zarorv/models/settings/tesk_lusk_t1s_settings.hpp"
#include "zarorv/models/settings/tesk_morvane2_settings.hpp"
#include "zarorv/models/settings/tesk_morvane_settings.hpp"
#include "zarorv/models/settings/tesk_norrel_settings.hpp"
#include "zarorv/models/settings/tesk_sennet2_settings.hpp"
#include "zarorv/models/settings/tesk_sennet_settings.hpp"
#include "zarorv/models/settings/tesk_ulver2_settings.hpp"
#include "zarorv/models/settings/tesk_wbms_settings.hpp"

#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// The library finds a model's records in the settings block through its own offset tables, and
// core lays the same block out as a struct. Each layout core has is a row of `same_layouts`: the
// library's settings class, core's struct, and each record the library reaches beside the core
// field that holds it. A layout joins by adding its row.
namespace zar::core {
namespace {

using zarorv::IDeviceSettings;
using NetID = zarorv::Network::NetID;
// Named in full: clang 14 takes no alias after "using enum".
using enum zarorv::Network::NetID;

using record_accessor = const std::uint8_t* (IDeviceSettings::*)(const zarorv::Network&) const;
using area_accessor = const std::uint8_t* (IDeviceSettings::*)() const;

// The accessors that take a network, as pointers to members of the base class, so one list serves
// all models. The sweep in the last test goes through this list; an accessor that is not in it can
// still be used in a row, but its unlisted records would go unnoticed.
constexpr record_accessor record_accessors[]{
    &IDeviceSettings::getCANSettingsFor,
    &IDeviceSettings::getCANFDSettingsFor,
    &IDeviceSettings::getLSFTCANSettingsFor,
    &IDeviceSettings::getSWCANSettingsFor,
    &IDeviceSettings::getLINSettingsFor,
    &IDeviceSettings::getEthernetSettingsFor,
    &IDeviceSettings::getAutomotiveEthernetSettingsFor,
};
// The accessors that take no network, swept in the same way. They have their own list because
// their signature differs, and a member pointer of one type cannot hold the other.
constexpr area_accessor area_accessors[]{
    &IDeviceSettings::getGPTPSettings,
    &IDeviceSettings::getLinuxSettings,
    &IDeviceSettings::getCANTerminationBits,
};

// A network's record as one accessor finds it, or an area that belongs to no network.
struct library_place {
    // A place sets either `record` or `area`. `find` looks at `record` first and otherwise calls
    // through `area`, so a place with neither set must not be searched: it would call through a
    // null member pointer.
    record_accessor record = nullptr;
    // Stays INVALID for an area, so two places for the same area compare equal.
    NetID net = INVALID;
    area_accessor area = nullptr;

    // Compares all three members. The CAN record and the CAN FD record of DWCAN_01 are therefore
    // different places, and a row has to list both.
    bool operator==(const library_place&) const = default;

    const std::uint8_t* find(const IDeviceSettings& settings) const
    {
        // The result may be null or point outside the settings block;
        // `library_settings::offset_of` sorts out both cases.
        return record ? (settings.*record)(zarorv::Network(net)) : (settings.*area)();
    }
};

// `core_field` is a path of field names, "dwcan_1.fd_mode" for a field of a nested struct.
struct same_place {
    library_place library;
    // A view, not a copy. The rows below pass string literals, which last for the whole run; a
    // name built at run time would have to outlive the table.
    std::string_view core_field;
};

// One row of the table with the model's types erased: the library class and core's struct survive
// only as function pointers and a size. That lets rows for unrelated types share one vector and
// lets the tests loop over them without templates.
struct same_layout {
    std::string name;
    std::unique_ptr<IDeviceSettings> (*make_library)(zarorv::Device&);
    std::size_t core_size;
    // Empty for a name core's struct lacks, so a misspelt path in a row is caught when the test
    // runs, not when it compiles.
    std::optional<std::size_t> (*core_offset)(std::string_view field);
    // Must name all the places the library finds inside the block, and nothing it does not find.
    // An empty list is a valid claim that it finds none.
    std::vector<same_place> places;
    // Set where the library's own documentation gives another block size than core's layout.
    std::optional<std::size_t> library_size = std::nullopt;
};

// The offset of a field of T, or of a field nested in one; empty for a name T lacks.
template <settings_struct T>
std::optional<std::size_t> field_offset(std::string_view path)
{
    // For "dwcan_1.fd_mode" the dot is at 7, the head is "dwcan_1" and the rest, from 8 on, is
    // "fd_mode". Without a dot `find` gives npos, and the head is then the whole path.
    const auto dot = path.find('.');
    const std::string_view head = path.substr(0, dot);
    std::optional<std::size_t> found;
    // The visitor runs for each field with that field's own type, which is how the nested struct's
    // type becomes known. A `return` inside it ends one visit and not the walk, so `found` is
    // tested first to let the first match stand.
    for_each_field<T>([&](const auto& field) {
        using member = typename std::decay_t<decltype(field)>::type;
        if (found || field.name != head)
            return;
        // The path ends here, so the answer is the start of the field, even when the field is
        // itself a struct: "dwcan_1" gives the offset of the whole channel record.
        if (dot == std::string_view::npos) {
            found = field.offset;
            return;
        }
        // Has to be decided at compile time, since `field_offset` accepts settings structs alone
        // and would not compile for a plain number. A path that goes on below such a field finds
        // nothing and the result stays empty.
        if constexpr (settings_struct<member>) {
            // The inner offset counts from the start of the nested struct, so the two add up: a
            // struct at 40 with the field at 8 gives 48. If the inner name is unknown, `found`
            // stays empty.
            if (const auto inner = field_offset<member>(path.substr(dot + 1)))
                found = field.offset + *inner;
        }
    });
    return found;
}

// Turns the two types of a model into a row. Neither type can be deduced from the arguments, so
// each call names both. `library_size` is left out here and keeps its empty default, which means
// that the library's block is expected to be as large as core's struct.
template <class LibrarySettings, settings_struct CoreStruct>
same_layout layout_row(std::string name, std::vector<same_place> places)
{
    return {std::move(name),
            [](zarorv::Device& device) -> std::unique_ptr<IDeviceSettings> {
                // The lambda captures nothing, which is what allows it to become the plain
                // function pointer stored in the row.
                return std::make_unique<LibrarySettings>(device);
            },
            sizeof(CoreStruct), field_offset<CoreStruct>, std::move(places)};
}

// Wraps a finished row for a model whose block size differs between the two sides. It takes the
// row by value, changes that copy and hands it back, so it can be used inside the table's braces.
// The offsets are still checked against core's struct.
same_layout with_library_size(same_layout layout, std::size_t size)
{
    layout.library_size = size;
    return layout;
}

// The network's name on the library's side beside the path on core's side. The two are given
// separately because their numbers need not match.
struct network_field {
    NetID net;
    std::string_view core_field;
};

// Spells out one accessor over several networks, with one place for each pair and `area` left
// null. The same list can be passed with two accessors, as the TOVEN 2 row does with its CAN list,
// when both are expected to find the same records.
std::vector<same_place> records(record_accessor accessor, std::initializer_list<network_field> fields)
{
    std::vector<same_place> places;
    for (const network_field& field : fields)
        places.push_back({{accessor, field.net}, field.core_field});
    return places;
}

// Joins the lists of a row in the order given and drops nothing, so a place listed twice is just
// checked twice. The parts may be results of `records` or braces written out in place for the
// areas.
std::vector<same_place> join(std::initializer_list<std::vector<same_place>> parts)
{
    std::vector<same_place> places;
    for (const auto& part : parts)
        places.insert(places.end(), part.begin(), part.end());
    return places;
}

// Builds the table once for `same_layouts`. The lists shared by several rows come first. They are
// local initializer lists whose arrays end with this function, which is fine because `records`
// copies their entries into vectors before it returns.
std::vector<same_layout> build_same_layouts()
{
    // The TOVEN 2 answers for every CAN record, LSFT CAN ones among them, as an LSFT CAN record too.
    const std::initializer_list<network_field> toven2_can{
        {DWCAN_01, "dwcan_1"},     {DWCAN_08, "dwcan_8"},     {DWCAN_02, "dwcan_2"}, {DWCAN_03, "dwcan_3"},
        {DWCAN_04, "dwcan_4"},     {DWCAN_05, "dwcan_5"},     {DWCAN_06, "dwcan_6"}, {DWCAN_07, "dwcan_7"},
        {LSFTCAN_01, "lsftcan_1"}, {LSFTCAN_02, "lsftcan_2"},
    };
    // The order of entries does not affect the result, because each path is looked up by name.
    // What matters is the pairing on each line: a network beside the wrong field would fail the
    // offset test.
    const std::initializer_list<network_field> toven3_can{
        {DWCAN_01, "dwcan_1"},  {DWCAN_08, "dwcan_8"},  {DWCAN_02, "dwcan_2"},  {DWCAN_03, "dwcan_3"},
        {DWCAN_04, "dwcan_4"},  {DWCAN_05, "dwcan_5"},  {DWCAN_06, "dwcan_6"},  {DWCAN_07, "dwcan_7"},
        {DWCAN_09, "dwcan_9"},  {DWCAN_10, "dwcan_10"}, {DWCAN_11, "dwcan_11"}, {DWCAN_12, "dwcan_12"},
        {DWCAN_13, "dwcan_13"}, {DWCAN_14, "dwcan_14"}, {DWCAN_15, "dwcan_15"}, {DWCAN_16, "dwcan_16"},
    };
    // The same sixteen networks, asked for their FD options. These are a struct inside each
    // channel's record, hence the dotted paths: the expected offset is that of the channel plus
    // that of `fd_mode` within it.
    const std::initializer_list<network_field> toven3_can_fd{
        {DWCAN_01, "dwcan_1.fd_mode"},  {DWCAN_08, "dwcan_8.fd_mode"},  {DWCAN_02, "dwcan_2.fd_mode"},
        {DWCAN_03, "dwcan_3.fd_mode"},  {DWCAN_04, "dwcan_4.fd_mode"},  {DWCAN_05, "dwcan_5.fd_mode"},
        {DWCAN_06, "dwcan_6.fd_mode"},  {DWCAN_07, "dwcan_7.fd_mode"},  {DWCAN_09, "dwcan_9.fd_mode"},
        {DWCAN_10, "dwcan_10.fd_mode"}, {DWCAN_11, "dwcan_11.fd_mode"}, {DWCAN_12, "dwcan_12.fd_mode"},
        {DWCAN_13, "dwcan_13.fd_mode"}, {DWCAN_14, "dwcan_14.fd_mode"}, {DWCAN_15, "dwcan_15.fd_mode"},
        {DWCAN_16, "dwcan_16.fd_mode"},
    };
    // The TOVEN 3's first eight CAN channels, which its cut-down variants share.
    const std::initializer_list<network_field> first_eight_can{
        {DWCAN_01, "dwcan_1"}, {DWCAN_08, "dwcan_8"}, {DWCAN_02, "dwcan_2"}, {DWCAN_03, "dwcan_3"},
        {DWCAN_04, "dwcan_4"}, {DWCAN_05, "dwcan_5"}, {DWCAN_06, "dwcan_6"}, {DWCAN_07, "dwcan_7"},
    };
    // Goes with the list above: a row that takes one takes the other, so each of the eight
    // channels is checked for its record and its FD options.
    const std::initializer_list<network_field> first_eight_can_fd{
        {DWCAN_01, "dwcan_1.fd_mode"}, {DWCAN_08, "dwcan_8.fd_mode"}, {DWCAN_02, "dwcan_2.fd_mode"},
        {DWCAN_03, "dwcan_3.fd_mode"}, {DWCAN_04, "dwcan_4.fd_mode"}, {DWCAN_05, "dwcan_5.fd_mode"},
        {DWCAN_06, "dwcan_6.fd_mode"}, {DWCAN_07, "dwcan_7.fd_mode"},
    };
    // Naming `area` alone leaves `record` null, and that sends `find` to the area accessor. This
    // is a vector, unlike the lists above, because it is a finished list of places that goes
    // straight into `join` without passing through `records`.
    const std::vector<same_place> toven3_areas{
        {{.area = &IDeviceSettings::getGPTPSettings}, "eth_gptp"},
        {{.area = &IDeviceSettings::getLinuxSettings}, "linux_settings"},
        {{.area = &IDeviceSettings::getCANTerminationBits}, "can_terminations_1"},
    };
    // Two CAN channels, each with its FD options inside: the Tesk-A2B, the Kelder models, the Brelo
    // 4-2 and the Brelo 4 Industrial.
    const std::initializer_list<network_field> tesk_can{{DWCAN_01, "dwcan_1"}, {DWCAN_02, "dwcan_2"}};
    // The Norrel and Hadrel rows use this pair of lists too. The Ulver 2 also has two channels but
    // needs lists of its own, since its second one answers to a different network.
    const std::initializer_list<network_field> tesk_can_fd{{DWCAN_01, "dwcan_1.fd_mode"},
                                                           {DWCAN_02, "dwcan_2.fd_mode"}};
    // In each row the template arguments choose the two types, the text names the model in
    // failures, and the rest lists its places. Copying a row for a new model is not enough: the
    // networks must be those the library answers for. One network can lead to two fields,
    // depending on the accessor: on the Kelder 3, AE_01 gives "eth_t1" as an Ethernet record and
    // "ae_1" as an automotive Ethernet one. A row with no places still has its block size compared
    // and is still swept for records.
    return {
        layout_row<zarorv::OrvixTOVEN2Settings, toven2_settings>(
            "TOVEN 2",
            join({
                records(&IDeviceSettings::getCANSettingsFor, toven2_can),
                records(&IDeviceSettings::getLSFTCANSettingsFor, toven2_can),
                records(&IDeviceSettings::getCANFDSettingsFor, {{DWCAN_01, "dwcan_1.fd_mode"},
                                                                {DWCAN_08, "dwcan_8.fd_mode"},
                                                                {DWCAN_02, "dwcan_2.fd_mode"},
                                                                {DWCAN_03, "dwcan_3.fd_mode"},
                                                                {DWCAN_04, "dwcan_4.fd_mode"},
                                                                {DWCAN_05, "dwcan_5.fd_mode"},
                                                                {DWCAN_06, "dwcan_6.fd_mode"},
                                                                {DWCAN_07, "dwcan_7.fd_mode"}}),
                records(&IDeviceSettings::getSWCANSettingsFor, {{SWCAN_01, "swcan_1"}, {SWCAN_02, "swcan_2"}}),
                records(&IDeviceSettings::getLINSettingsFor, {{LIN_01, "lin_1"},
                                                              {LIN_02, "lin_2"},
                                                              {LIN_03, "lin_3"},
                                                              {LIN_04, "lin_4"},
                                                              {LIN_05, "lin_5"},
                                                              {LIN_06, "lin_6"}}),
                {{{.area = &IDeviceSettings::getCANTerminationBits}, "can_terminations"}},
            })),
        // The library reaches no SW CAN or LSFT CAN record of the TOVEN 3.
        layout_row<zarorv::OrvixTOVEN3Settings, toven3_settings>(
            "TOVEN 3",
            join({
                records(&IDeviceSettings::getCANSettingsFor, toven3_can),
                records(&IDeviceSettings::getCANFDSettingsFor, toven3_can_fd),
                records(&IDeviceSettings::getLINSettingsFor, {{LIN_01, "lin_1"},
                                                              {LIN_02, "lin_2"},
                                                              {LIN_03, "lin_3"},
                                                              {LIN_04, "lin_4"},
                                                              {LIN_05, "lin_5"},
                                                              {LIN_06, "lin_6"},
                                                              {LIN_07, "lin_7"},
                                                              {LIN_08, "lin_8"}}),
                records(&IDeviceSettings::getEthernetSettingsFor,
                        {{ETHERNET_01, "ethernet_2_1"}, {ETHERNET_02, "ethernet_2_2"}, {ETHERNET_03, "ethernet_2_3"}}),
                {{{.area = &IDeviceSettings::getGPTPSettings}, "eth_gptp"},
                 {{.area = &IDeviceSettings::getLinuxSettings}, "linux_settings"},
                 {{.area = &IDeviceSettings::getCANTerminationBits}, "can_terminations_1"}},
            })),
        layout_row<zarorv::OrvixSALK2Settings, salk2_settings>(
            "SALK 2", join({
                          records(&IDeviceSettings::getCANSettingsFor, first_eight_can),
                          records(&IDeviceSettings::getCANFDSettingsFor, first_eight_can_fd),
                          records(&IDeviceSettings::getLINSettingsFor, {{LIN_01, "lin_1"}, {LIN_02, "lin_2"}}),
                          records(&IDeviceSettings::getEthernetSettingsFor,
                                  {{ETHERNET_01, "ethernet_2_1"}, {ETHERNET_02, "ethernet_2_2"}}),
                          toven3_areas,
                      })),
        // The library reaches the first eight CAN channels of this model only.
        layout_row<zarorv::OrvixTOVEN3FlexRaySettings, toven3_flexray_settings>(
            "TOVEN 3 FlexRay",
            join({
                records(&IDeviceSettings::getCANSettingsFor, first_eight_can),
                records(&IDeviceSettings::getCANFDSettingsFor, first_eight_can_fd),
                records(&IDeviceSettings::getLINSettingsFor,
                        {{LIN_01, "lin_1"}, {LIN_02, "lin_2"}, {LIN_03, "lin_3"}, {LIN_04, "lin_4"}}),
                toven3_areas,
            })),
        layout_row<zarorv::OrvixTOVEN3T1SLINSettings, toven3_t1s_lin_settings>(
            "TOVEN 3 T1S/LIN", join({
                                   records(&IDeviceSettings::getCANSettingsFor, {{DWCAN_01, "dwcan_1"},
                                                                                 {DWCAN_02, "dwcan_2"},
                                                                                 {DWCAN_03, "dwcan_3"},
                                                                                 {DWCAN_04, "dwcan_4"},
                                                                                 {DWCAN_05, "dwcan_5"},
                                                                                 {DWCAN_06, "dwcan_6"},
                                                                                 {DWCAN_07, "dwcan_7"},
                                                                                 {DWCAN_08, "dwcan_8"}}),
                                   records(&IDeviceSettings::getCANFDSettingsFor, {{DWCAN_01, "dwcan_1.fd_mode"},
                                                                                   {DWCAN_02, "dwcan_2.fd_mode"},
                                                                                   {DWCAN_03, "dwcan_3.fd_mode"},
                                                                                   {DWCAN_04, "dwcan_4.fd_mode"},
                                                                                   {DWCAN_05, "dwcan_5.fd_mode"},
                                                                                   {DWCAN_06, "dwcan_6.fd_mode"},
                                                                                   {DWCAN_07, "dwcan_7.fd_mode"},
                                                                                   {DWCAN_08, "dwcan_8.fd_mode"}}),
                                   records(&IDeviceSettings::getLINSettingsFor, {{LIN_01, "lin_1"},
                                                                                 {LIN_02, "lin_2"},
                                                                                 {LIN_03, "lin_3"},
                                                                                 {LIN_04, "lin_4"},
                                                                                 {LIN_05, "lin_5"},
                                                                                 {LIN_06, "lin_6"},
                                                                                 {LIN_07, "lin_7"},
                                                                                 {LIN_08, "lin_8"},
                                                                                 {LIN_09, "lin_9"},
                                                                                 {LIN_10, "lin_10"}}),
                                   toven3_areas,
                               })),
        // The library's documentation gives the Tramel's block 628 bytes, core's layout 632 with
        // `time_sync` in the last four: a short block simply reads and writes without it.
        with_library_size(
            layout_row<zarorv::OrvixTramelSettings, orvix_tramel_settings>(
                "Tramel", join({
                              records(&IDeviceSettings::getCANSettingsFor, {{DWCAN_01, "dwcan_1"},
                                                                            {DWCAN_08, "dwcan_8"},
                                                                            {DWCAN_02, "dwcan_2"},
                                                                            {DWCAN_03, "dwcan_3"},
                                                                            {DWCAN_04, "dwcan_4"},
                                                                            {DWCAN_05, "dwcan_5"},
                                                                            {DWCAN_06, "dwcan_6"},
                                                                            {DWCAN_07, "dwcan_7"}}),
                              records(&IDeviceSettings::getCANFDSettingsFor, {{DWCAN_01, "dwcan_1.fd_mode"},
                                                                              {DWCAN_08, "dwcan_8.fd_mode"},
                                                                              {DWCAN_02, "dwcan_2.fd_mode"},
                                                                              {DWCAN_03, "dwcan_3.fd_mode"},
                                                                              {DWCAN_04, "dwcan_4.fd_mode"},
                                                                              {DWCAN_05, "dwcan_5.fd_mode"},
                                                                              {DWCAN_06, "dwcan_6.fd_mode"},
                                                                              {DWCAN_07, "dwcan_7.fd_mode"}}),
                              records(&IDeviceSettings::getLINSettingsFor, {{LIN_01, "lin_1"}, {LIN_02, "lin_2"}}),
                              {{{.area = &IDeviceSettings::getGPTPSettings}, "eth_gptp"},
                               {{.area = &IDeviceSettings::getLinuxSettings}, "linux_settings"}},
                          })),
            628),
        layout_row<zarorv::TeskA2BSettings, teska2b_settings>(
            "Tesk-A2B", join({
                            records(&IDeviceSettings::getCANSettingsFor, tesk_can),
                            records(&IDeviceSettings::getCANFDSettingsFor, tesk_can_fd),
                            records(&IDeviceSettings::getLINSettingsFor, {{LIN_01, "lin_1"}}),
                            {{{.area = &IDeviceSettings::getGPTPSettings}, "eth_gptp"}},
                        })),
        // The library's Kelder structures (this row and the next) end where the CMP area begins.
        with_library_size(layout_row<zarorv::TeskKelder2Settings, teskkelder2_settings>(
                              "Tesk-Kelder 2", join({
                                                   records(&IDeviceSettings::getCANSettingsFor, tesk_can),
                                                   records(&IDeviceSettings::getCANFDSettingsFor, tesk_can_fd),
                                                   {{{.area = &IDeviceSettings::getGPTPSettings}, "eth_gptp"}},
                                               })),
                          498),
        with_library_size(
            layout_row<zarorv::TeskKelder3Settings, teskkelder3_settings>(
                "Tesk-Kelder 3", join({
                                     records(&IDeviceSettings::getCANSettingsFor, tesk_can),
                                     records(&IDeviceSettings::getCANFDSettingsFor, tesk_can_fd),
                                     records(&IDeviceSettings::getEthernetSettingsFor, {{ETHERNET_01, "eth"},
                                                                                        {AE_01, "eth_t1"},
                                                                                        {AE_02, "eth_t1s_1"},
                                                                                        {AE_03, "eth_t1s_2"},
                                                                                        {AE_04, "eth_t1s_3"},
                                                                                        {AE_05, "eth_t1s_4"},
                                                                                        {AE_06, "eth_t1s_5"},
                                                                                        {AE_07, "eth_t1s_6"}}),
                                     records(&IDeviceSettings::getAutomotiveEthernetSettingsFor, {{AE_01, "ae_1"}}),
                                     {{{.area = &IDeviceSettings::getGPTPSettings}, "eth_gptp"}},
                                 })),
            674),
        // The Sennet loggers keep the TOVEN 3's CAN order, `dwcan_8` second.
        layout_row<zarorv::TeskSennetSettings, tesksennet_settings>(
            "Tesk-Sennet",
            join({
                records(&IDeviceSettings::getCANSettingsFor, first_eight_can),
                records(&IDeviceSettings::getCANFDSettingsFor, first_eight_can_fd),
                records(&IDeviceSettings::getSWCANSettingsFor, {{SWCAN_01, "swcan_1"}, {SWCAN_02, "swcan_2"}}),
                records(&IDeviceSettings::getLINSettingsFor, {{LIN_01, "lin_1"}}),
                {{{.area = &IDeviceSettings::getGPTPSettings}, "eth_gptp"}},
            })),
        // The library's Sennet 2 structure, like its Morvane 2 one below, ends where the CMP area begins.
        with_library_size(layout_row<zarorv::TeskSennet2Settings, tesksennet2_settings>(
                              "Tesk-Sennet 2",
                              join({
                                  records(&IDeviceSettings::getCANSettingsFor, first_eight_can),
                                  records(&IDeviceSettings::getCANFDSettingsFor, first_eight_can_fd),
                                  records(&IDeviceSettings::getLINSettingsFor, {{LIN_01, "lin_1"}, {LIN_02, "lin_2"}}),
                                  {{{.area = &IDeviceSettings::getGPTPSettings}, "eth_gptp"}},
                              })),
                          960),
        layout_row<zarorv::TeskMorvaneSettings, teskmorvane_settings>(
            "Tesk-Morvane", join({
                                records(&IDeviceSettings::getCANSettingsFor, {{DWCAN_01, "dwcan_1"},
                                                                              {DWCAN_08, "dwcan_8"},
                                                                              {DWCAN_02, "dwcan_2"},
                                                                              {DWCAN_03, "dwcan_3"},
                                                                              {DWCAN_04, "dwcan_4"},
                                                                              {DWCAN_05, "dwcan_5"}}),
                                records(&IDeviceSettings::getCANFDSettingsFor, {{DWCAN_01, "dwcan_1.fd_mode"},
                                                                                {DWCAN_08, "dwcan_8.fd_mode"},
                                                                                {DWCAN_02, "dwcan_2.fd_mode"},
                                                                                {DWCAN_03, "dwcan_3.fd_mode"},
                                                                                {DWCAN_04, "dwcan_4.fd_mode"},
                                                                                {DWCAN_05, "dwcan_5.fd_mode"}}),
                                records(&IDeviceSettings::getLINSettingsFor, {{LIN_01, "lin_1"}}),
                                {{{.area = &IDeviceSettings::getGPTPSettings}, "eth_gptp"},
                                 {{.area = &IDeviceSettings::getCANTerminationBits}, "can_terminations_1"}},
                            })),
        with_library_size(
            layout_row<zarorv::TeskMorvane2Settings, teskmorvane2_settings>(
                "Tesk-Morvane 2",
                join({
                    records(
                        &IDeviceSettings::getCANSettingsFor,
                        {{DWCAN_01, "dwcan_1"}, {DWCAN_02, "dwcan_2"}, {DWCAN_03, "dwcan_3"}, {DWCAN_04, "dwcan_4"}}),
                    records(&IDeviceSettings::getCANFDSettingsFor, {{DWCAN_01, "dwcan_1.fd_mode"},
                                                                    {DWCAN_02, "dwcan_2.fd_mode"},
                                                                    {DWCAN_03, "dwcan_3.fd_mode"},
                                                                    {DWCAN_04, "dwcan_4.fd_mode"}}),
                    records(&IDeviceSettings::getLINSettingsFor, {{LIN_01, "lin_1"},
                                                                  {LIN_02, "lin_2"},
                                                                  {LIN_03, "lin_3"},
                                                                  {LIN_04, "lin_4"},
                                                                  {LIN_05, "lin_5"},
                                                                  {LIN_06, "lin_6"},
                                                                  {LIN_07, "lin_7"},
                                                                  {LIN_08, "lin_8"},
                                                                  {LIN_09, "lin_9"},
                                                                  {LIN_10, "lin_10"},
                                                                  {LIN_11, "lin_11"},
                                                                  {LIN_12, "lin_12"},
                                                                  {LIN_13, "lin_13"},
                                                                  {LIN_14, "lin_14"},
                                                                  {LIN_15, "lin_15"},
                                                                  {LIN_16, "lin_16"}}),
                    {{{.area = &IDeviceSettings::getGPTPSettings}, "eth_gptp"},
                     {{.area = &IDeviceSettings::getCANTerminationBits}, "can_terminations_1"}},
                })),
            2156),
        layout_row<zarorv::Brelo4_2Settings, brelo4_2_settings>(
            "Brelo 4-2", join({
                             records(&IDeviceSettings::getCANSettingsFor, tesk_can),
                             records(&IDeviceSettings::getCANFDSettingsFor, tesk_can_fd),
                             {{{.area = &IDeviceSettings::getCANTerminationBits}, "can_terminations"}},
                         })),
        layout_row<zarorv::Brelo4_4Settings, brelo4_4_settings>(
            "Brelo 4-4",
            join({
                records(&IDeviceSettings::getCANSettingsFor,
                        {{DWCAN_01, "dwcan_1"}, {DWCAN_02, "dwcan_2"}, {DWCAN_03, "dwcan_3"}, {DWCAN_04, "dwcan_4"}}),
                records(&IDeviceSettings::getCANFDSettingsFor, {{DWCAN_01, "dwcan_1.fd_mode"},
                                                                {DWCAN_02, "dwcan_2.fd_mode"},
                                                                {DWCAN_03, "dwcan_3.fd_mode"},
                                                                {DWCAN_04, "dwcan_4.fd_mode"}}),
                records(&IDeviceSettings::getLINSettingsFor, {{LIN_01, "lin_1"}}),
                {{{.area = &IDeviceSettings::getCANTerminationBits}, "can_terminations"}},
            })),
        // The library reaches no LIN record of this model, though the block holds one.
        layout_row<zarorv::Brelo4IndustrialSettings, brelo4_industrial_settings>(
            "Brelo 4 Industrial", join({
                                      records(&IDeviceSettings::getCANSettingsFor, tesk_can),
                                      records(&IDeviceSettings::getCANFDSettingsFor, tesk_can_fd),
                                      {{{.area = &IDeviceSettings::getCANTerminationBits}, "can_terminations"}},
                                  })),
        // The Marlo answers for its LSFT CAN channel as a CAN record too. It keeps its termination
        // bits outside the block, so they have no place here.
        layout_row<zarorv::MarloSettings, marlo_settings>(
            "Marlo",
            join({
                records(&IDeviceSettings::getCANSettingsFor, {{DWCAN_01, "dwcan_1"}, {LSFTCAN_01, "lsftcan_1"}}),
                records(&IDeviceSettings::getLSFTCANSettingsFor, {{LSFTCAN_01, "lsftcan_1"}}),
                records(&IDeviceSettings::getSWCANSettingsFor, {{SWCAN_01, "swcan_1"}}),
            })),
        // The library reaches no record of the wBMS; the row holds its block size and that absence.
        layout_row<zarorv::TeskwBMSSettings, teskwbms_settings>("Tesk-wBMS", {}),
        // The library reaches the gPTP area of the two Lusk converters and no record.
        layout_row<zarorv::TeskLusk2Settings, tesklusk2_settings>(
            "Tesk-Lusk 2", {{{.area = &IDeviceSettings::getGPTPSettings}, "eth_gptp"}}),
        // The library reaches no record of the Lusk 3, its two 10G ports included.
        layout_row<zarorv::TeskLusk3Settings, tesklusk3_settings>("Tesk-Lusk 3", {}),
        layout_row<zarorv::TeskLuskT1SSettings, teskluskt1s_settings>(
            "Tesk-Lusk T1S", {{{.area = &IDeviceSettings::getGPTPSettings}, "eth_gptp"}}),
        // The library names the Ulver 2's second CAN channel DW CAN 08.
        layout_row<zarorv::TeskUlver2Settings, teskulver2_settings>(
            "Tesk-Ulver 2",
            join({
                records(&IDeviceSettings::getCANSettingsFor, {{DWCAN_01, "dwcan_1"}, {DWCAN_08, "dwcan_2"}}),
                records(&IDeviceSettings::getCANFDSettingsFor,
                        {{DWCAN_01, "dwcan_1.fd_mode"}, {DWCAN_08, "dwcan_2.fd_mode"}}),
                records(&IDeviceSettings::getLINSettingsFor, {{LIN_01, "lin_1"}}),
                {{{.area = &IDeviceSettings::getGPTPSettings}, "eth_gptp"}},
            })),
        layout_row<zarorv::TeskNorrelSettings, tesknorrel_settings>(
            "Tesk-Norrel", join({
                               records(&IDeviceSettings::getCANSettingsFor, tesk_can),
                               records(&IDeviceSettings::getCANFDSettingsFor, tesk_can_fd),
                               records(&IDeviceSettings::getLINSettingsFor, {{LIN_01, "lin_1"}}),
                           })),
        layout_row<zarorv::TeskHadrelSettings, teskhadrel_settings>(
            "Tesk-Hadrel", join({
                               records(&IDeviceSettings::getCANSettingsFor, tesk_can),
                               records(&IDeviceSettings::getCANFDSettingsFor, tesk_can_fd),
                               records(&IDeviceSettings::getLINSettingsFor, {{LIN_01, "lin_1"}}),
                           })),
    };
}

const std::vector<same_layout>& same_layouts()
{
    // Built at the first call and kept until the process ends, so the tests share one table and
    // the reference returned stays valid.
    static const std::vector<same_layout> layouts = build_same_layouts();
    return layouts;
}

// The library's settings object of a layout over a zeroed block of its size.
struct library_settings {
    // `device` is declared before `settings`, so it already exists when it is passed on here, and
    // it is destroyed after the settings object built on it. Swapping the two members would break
    // both.
    explicit library_settings(const same_layout& layout) : settings(layout.make_library(device))
    {
        // The size comes from the library's object, so the block can be loaded only after that
        // object is built. Zeros are enough, as the tests compare addresses and never the values
        // stored there.
        zarorv::test::loadBlock(*settings, std::vector<std::uint8_t>(settings->structSize));
    }

    // Where `place` lies in the block; empty when the library has no such record, or keeps it
    // outside the block.
    std::optional<std::size_t> offset_of(const library_place& place) const
    {
        const std::uint8_t* found = place.find(*settings);
        const auto at = reinterpret_cast<std::uintptr_t>(found);
        // Compared as integers, because ordering pointers into different objects has no dependable
        // result and a record may lie outside this block.
        const auto begin = reinterpret_cast<std::uintptr_t>(settings->deviceBlock.data());
        // The end is exclusive: for a block of 628 bytes at address 1000, 1000 to 1627 are inside
        // and 1628 is not. A null pointer counts as no record.
        if (!found || at < begin || at >= begin + settings->deviceBlock.size())
            return std::nullopt;
        return zarorv::test::offsetIn(settings->deviceBlock, found);
    }

    zarorv::test::SettingsTestDevice device;
    std::unique_ptr<IDeviceSettings> settings;
};

// Compares the library's side alone and ignores the core field, so it tells whether a place is
// known and not whether it is right. The offset test covers that for each entry in the list.
bool listed(const same_layout& layout, const library_place& place)
{
    for (const same_place& known : layout.places) {
        if (known.library == place)
            return true;
    }
    return false;
}

// Compares sizes alone. Two layouts of equal size can still order their fields differently, which
// is left to the next test.
TEST(LayoutOffsets, LibraryAndCoreAgreeOnTheBlockSize)
{
    for (const same_layout& layout : same_layouts()) {
        SCOPED_TRACE(layout.name);
        const library_settings library(layout);
        // The Tramel row expects 628 whatever core's struct measures; a row without a size of its
        // own expects exactly the size of core's struct.
        EXPECT_EQ(library.settings->structSize, layout.library_size.value_or(layout.core_size));
    }
}

// Goes from the table to the library: for each place listed, core's offset is worked out from the
// field path and the library's from the address it returns. A fresh device and block are made for
// each layout, so no state carries over.
TEST(LayoutOffsets, EachLibraryRecordLiesAtItsCoreField)
{
    for (const same_layout& layout : same_layouts()) {
        SCOPED_TRACE(layout.name);
        library_settings library(layout);
        for (const same_place& place : layout.places) {
            SCOPED_TRACE(std::string(place.core_field));
            const auto core = layout.core_offset(place.core_field);
            // Needed for more than a clear message: if the field were unknown to core and the
            // record unknown to the library, both offsets would be empty and the comparison below
            // would pass. A failure here ends the whole test, so later layouts are not checked in
            // that run.
            ASSERT_TRUE(core) << "core has no such field";
            // Both sides are optional, so a record the library does not find, or finds outside the
            // block, fails as a mismatch instead of being skipped.
            EXPECT_EQ(library.offset_of(place.library), core);
        }
        // Building the settings object, loading the block and looking up the places must leave
        // nothing recorded on the device.
        EXPECT_TRUE(library.device.recorder.take().empty());
    }
}

// So a record the library gains cannot go unchecked.
TEST(LayoutOffsets, EveryRecordTheLibraryFindsIsListed)
{
    // Goes the other way, from the library to the table: whatever an accessor finds inside the
    // block must have an entry in the row. A listed place that the library no longer finds passes
    // here and fails in the test above.
    for (const same_layout& layout : same_layouts()) {
        SCOPED_TRACE(layout.name);
        const library_settings library(layout);
        for (const record_accessor accessor : record_accessors) {
            // An int, since a 16-bit counter would wrap from 65535 to 0 and the loop would never
            // end. Numbers without a name in NetID are tried as well, so an accessor that answers
            // for an unexpected one is caught. With seven accessors this makes 458752 lookups for
            // each layout, so the loop body should stay cheap.
            for (int value = 0; value <= UINT16_MAX; ++value) {
                const library_place place{accessor, static_cast<NetID>(value)};
                // A result that is null or outside the block needs no entry. That is why the Marlo
                // row can leave out its termination bits.
                if (library.offset_of(place)) {
                    // Does not stop at the first failure, so one run names all the networks a row
                    // still lacks.
                    EXPECT_TRUE(listed(layout, place)) << "network " << value;
                }
            }
        }
        for (const area_accessor accessor : area_accessors) {
            // `net` keeps its INVALID default, as in the rows, so the comparison in `listed` can
            // match.
            const library_place place{.area = accessor};
            if (library.offset_of(place)) {
                EXPECT_TRUE(listed(layout, place)) << "an area";
            }
        }
    }
}

} // namespace
} // namespace zar::core
