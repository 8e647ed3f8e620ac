#pragma once

#include "app/editor/device_settings.hpp"
#include "core/network/net_enables.hpp"

namespace zar::zel {

// What the pages of the Tesk-Norrel and Tesk-Hadrel share over the first part of their blocks:
// three 16-bit enable words, two CAN, a LIN and a K-line channel, the ISO 15765-2 offset, the
// terminations of both CAN channels and the text API.
class tesk_switch_prefix_settings : public device_settings {
public:
    explicit tesk_switch_prefix_settings(core::device* device);

    // DW CAN 01, DW CAN 02, LIN 01, K-Line 01, Ethernet 01.
    const std::vector<core::cm_net>& networks() override;
    core::net_enables* net_enables() override;

protected:
    // The network forms; the K-line form's tester resistor and parity are top-level fields, as the
    // channel's record leaves them out.
    void add_network_forms();
    void add_iso15765();
    void add_terminations();
    void add_text_api();

private:
    core::net_enables enables_;
    // One 64-bit word over `can_terminations_1`: bit n terminates network n.
    core::net_enables terminations_;
};

} // namespace zar::zel
