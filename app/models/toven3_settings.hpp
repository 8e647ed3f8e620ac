#pragma once

#include "app/editor/device_settings.hpp"
#include "core/device/components/component_info.hpp"
#include "core/network/net_enables.hpp"
#include "core/settings/settings_code.hpp"

#include <array>
#include <initializer_list>
#include <vector>

namespace zar::zel {

// The settings page of the TOVEN 3 family (settings codes 1, 2, 20, 21 and 22): one page whose
// sections follow the fields the model's layout holds, and whose network list follows the code.
class toven3_settings : public device_settings {
public:
    explicit toven3_settings(core::device* device);

    const std::vector<core::cm_net>& networks() override;
    core::net_enables* net_enables() override;

    // The network list of a settings code, empty for a code outside the family.
    static std::vector<core::cm_net> network_list(core::settings_code code);
    // The FlexRay module the device reports in its "PALK-02-F" record; 1 without one.
    static int flexray_module(const std::vector<core::component_info>& components);

private:
    void add_networks();
    void add_flexray();
    void add_t1s_ports();
    void add_selectable_network(const char* title, const char* switch_field, const std::array<const char*, 4>& fields,
                                const std::vector<core::cm_net>& networks);
    void add_terminations();
    void add_gptp();
    void add_cmp();
    void add_linux();
    void add_performance_tests();
    void add_time_sync();
    bool code_is(std::initializer_list<core::settings_code> codes) const;

    std::vector<core::cm_net> networks_;
    // Two 64-bit words: bit n is network n.
    core::net_enables enables_;
    core::net_enables terminations_;
};

} // namespace zar::zel
