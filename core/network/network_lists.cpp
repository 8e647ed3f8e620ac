/*
 * Turns a range of network numbers into ids appended to the caller's list. The public functions
 * differ just in the table they hand to append_numbered, which walks the range and does the
 * lookup. Entries already in the list stay, so several calls build up one list in call order.
 */
#include "core/network/network_lists.hpp"

#include "core/network/network_kinds.hpp"

#include <cstdint>
#include <span>

namespace zar::core {
namespace {

// Both ends are included, and a first above last appends nothing. For the three Ethernet ids, 2 to
// 4 appends ethernet_02, ethernet_03 and none, so the list still grows by one entry per number.
void append_numbered(std::vector<cm_net>& list, int first, int last, std::span<const cm_net> kind)
{
    // 64-bit so that neither the range nor the loop can overflow at the ends of int.
    for (std::int64_t k = first; k <= last; ++k) {
        // Tested before indexing, since number 0 would otherwise become a huge size_t index.
        const bool known = k >= 1 && k <= static_cast<std::int64_t>(kind.size());
        list.push_back(known ? kind[static_cast<std::size_t>(k - 1)] : cm_net::none);
    }
}

} // namespace

void append_dwcan_networks(std::vector<cm_net>& list, int first, int last)
{
    append_numbered(list, first, last, network_kinds::dwcan);
}

void append_lin_networks(std::vector<cm_net>& list, int first, int last)
{
    append_numbered(list, first, last, network_kinds::lin);
}

void append_iso9141_networks(std::vector<cm_net>& list, int first, int last)
{
    append_numbered(list, first, last, network_kinds::iso9141);
}

void append_ethernet_networks(std::vector<cm_net>& list, int first, int last)
{
    append_numbered(list, first, last, network_kinds::ethernet);
}

void append_ae_networks(std::vector<cm_net>& list, int first, int last)
{
    append_numbered(list, first, last, network_kinds::ae);
}

void append_spi_networks(std::vector<cm_net>& list, int first, int last)
{
    append_numbered(list, first, last, network_kinds::spi);
}

} // namespace zar::core
