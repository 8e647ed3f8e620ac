#pragma once

#include "core/settings/settings_code.hpp"
#include "core/value/value.hpp"

#include <cstdint>
#include <string>
#include <vector>

// A block another side wrote, such as the simulator's factory block, checked against the host's
// serializer field by field.
namespace zar::test_support {

struct decoded_field {
    std::vector<std::string> path;
    core::value expected;
};

// The gPTP record `eth_gptp` of every simulated model: a standard-profile slave on no port, sync
// every 125 ms, with the default clock quality.
const std::vector<decoded_field>& simulated_gptp_fields();

// Expects each field at its path in `tree`; a field that differs is named by its path.
void expect_fields(const core::value& tree, const std::vector<decoded_field>& fields);

// Decodes `block` with the serializer of `code` and expects each field at its path, and no error
// logged. A field that differs is named by its path.
void expect_decoded_fields(core::settings_code code, const std::vector<std::uint8_t>& block,
                           const std::vector<decoded_field>& fields);

} // namespace zar::test_support
