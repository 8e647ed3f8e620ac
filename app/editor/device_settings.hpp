#pragma once

#include "app/editor/group_settings.hpp"
#include "core/network/cm_net.hpp"

#include <vector>

namespace zar::core {
class device;
class settings;
struct net_enables;
} // namespace zar::core

namespace zar::zel {

class net_enables_settings;
class page_viewer;

// The root of one device's setting tree, bound to the settings component's cached tree. A model's
// page adds its sections in its constructor; init_ui then adds the "Network Enables" page, gives
// every network form its "Network Enable" box and pairs the networks that share a pin.
class device_settings : public group_settings {
public:
    explicit device_settings(core::device* device);

    ui_type get_ui_type() const override { return ui_type::device; }
    // Returns the page viewer the root's sections are shown in, or null when none was given.
    QWidget* init_ui(QWidget* parent) override;

    // The model's networks in the order of the "Network Enables" page.
    virtual const std::vector<core::cm_net>& networks() = 0;
    // The model's network-enable words, or null for a model without them.
    virtual core::net_enables* net_enables() = 0;

    // Adds a form of T over `field`, titled with the network's name; nothing when the field is absent.
    template <typename T>
    T* add_network(core::cm_net network, const char* field)
    {
        core::value* record = value(field);
        if (record == nullptr)
            return nullptr;
        return add<T>(core::cm_net_name(network), record, false);
    }

    // Where the network forms' indicators are shown: the viewer of the device's view, or null for a
    // device without one.
    page_viewer* viewer = nullptr;
    core::device* device;
    // The device's settings component, or null.
    core::settings* settings;

private:
    void pair_shared_pins(net_enables_settings& page);
};

} // namespace zar::zel
