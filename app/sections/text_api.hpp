#pragma once

#include "app/forms/form_settings.hpp"
#include "core/network/cm_net.hpp"

#include <vector>

namespace zar::zel {

// The "Text API" page: the network that carries the device's text command channel, chosen from
// `networks`, and a card of identifiers per offered CAN network, usable only while that network is
// the chosen one. The choice is stored as the single bit of its network in `net_enables`; a stored
// mask of several bits shows its first known network and stays as it is until the user chooses.
class text_api : public form_settings {
public:
    // `value` is the model's text API object.
    text_api(const std::vector<core::cm_net>& networks, core::value* value);

    void refresh() override;

    std::vector<core::cm_net> networks;
    generic_setting* network = nullptr;

private:
    void write_mask(const std::string& chosen);
};

// UART 01, RS232/UART 02 and DW CAN 01, 02, 03 and 08: the text API networks of the models that
// offer these six.
const std::vector<core::cm_net>& uart_and_can_text_api_networks();

} // namespace zar::zel
