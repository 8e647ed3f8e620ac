#pragma once

#include "core/sfp/kapposfp_handle.hpp"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zar::core {

inline constexpr std::uint16_t kappo_sfp_product_id = 0x1300;

// The plugged carriers, kept by their bridge's serial across refreshes: a carrier that stays keeps
// its handle, slot and light; a new one is opened; a gone, uninitialised or lost one is dropped, so
// the next refresh opens it again. The carriers with their serials, in serial order. When the HID
// devices cannot be listed, the table is emptied and std::runtime_error thrown.
std::vector<std::pair<std::string, std::shared_ptr<kapposfp_handle>>> refresh_carriers();
// The carrier now in the table under `serial`, or null.
std::shared_ptr<kapposfp_handle> find_carrier(const std::string& serial);
// Drops every carrier, ending their light threads; the program calls it before it ends.
void release_carriers();

} // namespace zar::core
