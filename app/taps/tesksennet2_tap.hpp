#pragma once

#include "app/taps/tap_section.hpp"

#include <string>
#include <vector>

namespace zar::zel {

class check_box_setting;
class list_setting;

// The Tesk-Sennet 2's port function: the automotive-Ethernet tap over `ae_general` ("AE Tap"), no
// tap ("Independent"), the tap path over the two 10G ports ("10G Tap") or both, each tap
// store-and-forward or cut-through, and which of the eight automotive-Ethernet port pairs tap to the
// host. The second 10G port mirrors the first one's tap flags.
class tesksennet2_tap : public tap_section {
public:
    // `ethernet_10g_2` may be null.
    tesksennet2_tap(const std::string& label, core::value* ae_general, core::value* ethernet_10g_1,
                    core::value* ethernet_10g_2);

    QWidget* init_ui(QWidget* parent) override;
    void refresh() override;

    static const std::vector<std::string>& port_functions();

    list_setting* port_function = nullptr;
    check_box_setting* cut_through_ae = nullptr;
    check_box_setting* cut_through_10g = nullptr;
    core::value* ethernet_10g_1;
    core::value* ethernet_10g_2;
    // AE 01/02 to AE 15/16, over `t_flags.tap_1` to `tap_8`.
    std::vector<check_box_setting*> tap_pairs;

private:
    void update();
    void clear_tap_pairs();
    void store_10g_path(bool on);
};

} // namespace zar::zel
