/*
 * Builds the parts of a device's page that depend on its network-enable words. The constructor
 * binds the root to the settings component's cached tree; init_ui later adds the enables page,
 * gives each recognised network form its switch, registers the switches with the page and finally
 * pairs K-line and LIN forms that share a pin. The forms must already be children of the root by
 * then, because they are found by scanning its direct children. Paired switches exclude each other
 * through edit listeners, while write conditions enable or disable the forms.
 */
#include "app/editor/device_settings.hpp"

#include "app/device_view/device_view.hpp"
#include "app/devices/gui_component.hpp"
#include "app/editor/net_enable_setting.hpp"
#include "app/editor/net_enables_settings.hpp"
#include "app/editor/network_settings.hpp"
#include "app/navigation/page_viewer.hpp"
#include "core/device/components/settings.hpp"
#include "core/device/device.hpp"
#include "core/network/net_enables.hpp"

#include <vector>

namespace zar::zel {
namespace {

// The cast relies on the component type alone, so whatever is registered under settings must be a
// core::settings. A null lookup stays null.
core::settings* settings_of(core::device* device)
{
    return static_cast<core::settings*>(device->component(core::component_type::settings));
}

// The page viewer of the device's view, reached through its GUI component.
page_viewer* viewer_of(core::device* device)
{
    device_view* view = view_of(*device);
    return view != nullptr ? view->viewer() : nullptr;
}

core::value* cached_tree(core::settings* settings)
{
    return settings != nullptr ? settings->get() : nullptr;
}

// The direct children that are network forms.
std::vector<network_settings*> network_forms(const group_settings& root)
{
    std::vector<network_settings*> found;
    for (const auto& child : root.children) {
        if (auto* form = dynamic_cast<network_settings*>(child.get()))
            found.push_back(form);
    }
    return found;
}

// Compares the last two characters, whatever they are: "K 02" matches "LIN 02", and "K 2" matches
// "LIN 2" with the space included, but "K 12" does not match "LIN 02". A shorter name matches
// nothing.
bool same_number(const std::string& a, const std::string& b)
{
    return a.size() >= 2 && b.size() >= 2 && a.compare(a.size() - 2, 2, b, b.size() - 2, 2) == 0;
}

// The K-line form is usable only while the LIN network on its pin is off, and the other way round;
// enabling either on its form switches the other off.
void pair_forms(net_enables_settings& page, network_settings& kline, network_settings& lin)
{
    net_enable_setting* kline_enable = kline.network_enable;
    net_enable_setting* lin_enable = lin.network_enable;
    // The condition hangs on the partner's switch, so each form is settled again whenever that
    // switch notifies.
    kline.add_write_condition(lin_enable, [lin_enable] { return !lin_enable->get(); });
    lin.add_write_condition(kline_enable, [kline_enable] { return !kline_enable->get(); });
    const core::cm_net kline_net = kline.net;
    const core::cm_net lin_net = lin.net;
    // An edit listener is used so that merely showing a device with both networks on changes
    // nothing. It acts only on switching on, so the partner's switching off cannot bounce back.
    // The page is held by reference and must outlive the switches' listeners.
    lin_enable->add_edit_listener([&page, lin_enable, kline_net](const core::value&) {
        if (lin_enable->get())
            page.set_network_enabled(kline_net, false);
    });
    kline_enable->add_edit_listener([&page, kline_enable, lin_net](const core::value&) {
        if (kline_enable->get())
            page.set_network_enabled(lin_net, false);
    });
    page.add_shared_pin(kline_net, lin_net);
    kline.shared_pin_partner = lin_enable;
    lin.shared_pin_partner = kline_enable;
}

} // namespace

// The device must not be null. settings_of runs twice because the base class needs the tree before
// the settings member is initialised.
device_settings::device_settings(core::device* device)
    : group_settings(device->serial(), value_type::object, cached_tree(settings_of(device))), viewer(viewer_of(device)),
      device(device), settings(settings_of(device))
{}

QWidget* device_settings::init_ui(QWidget*)
{
    // Assigned before any page is added, so the children already find the root's widget. With no
    // viewer it stays null, which may_enable treats as a parent that blocks nothing.
    widget = viewer;
    core::net_enables* ne = net_enables();
    // Without any enable words there is no enables page, and the forms get neither switches nor
    // pairing.
    if (ne == nullptr || ne->word_count() == 0)
        return widget;
    auto* page = add<net_enables_settings>(networks(), ne, value("enable_network_on_boot"));
    for (network_settings* form : network_forms(*this)) {
        // add_network titles a form with its network's name, so the id leads back to the network.
        // A form with another id is skipped here.
        const core::cm_net net = core::cm_net_from_name(form->id);
        if (net == core::cm_net::none)
            continue;
        form->add_network_enable(ne, net);
        if (viewer != nullptr && form->network_enable != nullptr)
            viewer->set_net_enable(form->id, form->network_enable);
    }
    // Registration and pairing follow the first loop because both need the switches it creates.
    for (network_settings* form : network_forms(*this)) {
        if (form->network_enable != nullptr)
            page->register_network_enable(form->net, form->network_enable);
    }
    pair_shared_pins(*page);
    return widget;
}

void device_settings::pair_shared_pins(net_enables_settings& page)
{
    const std::vector<network_settings*> forms = network_forms(*this);
    for (network_settings* kline : forms) {
        // A form without a switch cannot take part, since pair_forms uses both switches unchecked.
        if (kline->network_enable == nullptr || !core::is_iso9141_network(kline->net))
            continue;
        for (network_settings* lin : forms) {
            if (lin->network_enable != nullptr && core::is_lin_network(lin->net) && same_number(kline->id, lin->id))
                pair_forms(page, *kline, *lin);
        }
    }
}

} // namespace zar::zel
