/*
 * Maps each padded port name to its unpadded flag key, "AE 01" to "ae_1"; tesk_gptp looks its
 * ports up with at(), which throws for a name without an entry.
 */
#include "app/sections/gptp_port_keys.hpp"

namespace zar::zel {

const std::unordered_map<std::string, std::string> gptp_port_keys = {
    {"AE 01", "ae_1"},        {"AE 02", "ae_2"},        {"AE 03", "ae_3"},        {"AE 04", "ae_4"},
    {"AE 05", "ae_5"},        {"AE 06", "ae_6"},        {"AE 07", "ae_7"},        {"AE 08", "ae_8"},
    {"AE 09", "ae_9"},        {"AE 10", "ae_10"},       {"AE 11", "ae_11"},       {"AE 12", "ae_12"},
    {"Ethernet 01", "eth_1"}, {"Ethernet 02", "eth_2"}, {"Ethernet 03", "eth_3"}, {"AE 13", "ae_13"},
    {"AE 14", "ae_14"},       {"AE 15", "ae_15"},       {"AE 16", "ae_16"},
};

} // namespace zar::zel
