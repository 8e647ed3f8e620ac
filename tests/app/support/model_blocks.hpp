#pragma once

#include "core/settings/settings_code.hpp"

#include <cstdint>
#include <functional>
#include <vector>

namespace zar::test_support {

// A model the page factory builds, with the block its simulator holds when fresh.
struct model_block {
    const char* name;
    zar::core::settings_code code;
    std::function<std::vector<std::uint8_t>()> factory_block;
};

// Every model the page factory builds; a new model page joins with one line here.
const std::vector<model_block>& model_blocks();
const model_block& model_block_of(int code);

} // namespace zar::test_support
