#pragma once

#include "core/network/cm_net.hpp"

#include <vector>

// Append the ids of the numbered networks first..last of one kind (numbers count from 1) to a
// device page's network list; a number the kind does not have appends cm_net::none.
namespace zar::core {

void append_dwcan_networks(std::vector<cm_net>& list, int first, int last);
void append_lin_networks(std::vector<cm_net>& list, int first, int last);
void append_iso9141_networks(std::vector<cm_net>& list, int first, int last);
void append_ethernet_networks(std::vector<cm_net>& list, int first, int last);
void append_ae_networks(std::vector<cm_net>& list, int first, int last);
void append_spi_networks(std::vector<cm_net>& list, int first, int last);

} // namespace zar::core
