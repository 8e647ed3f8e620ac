/*
 * Builds a gateway's settings page and forwards the WIL manager operations to the device library.
 * Both the public methods and the wireless pages go through a wil_source, a small function object
 * that makes a new manager for each call over a shared library device. The constructor takes that
 * source from the device first, then binds the enable and termination words, then adds the page's
 * own sections and last the wireless pages, which copy the source into their callbacks. The
 * wireless pages also point at one another, so they are created in a fixed order.
 */
#include "app/models/teskwbms_settings.hpp"

#include "app/editor/value_path.hpp"
#include "app/models/adapter_sections.hpp"
#include "app/models/fast_ethernet_link_speeds.hpp"
#include "app/networks/dwcan_settings.hpp"
#include "app/networks/ethernet2_settings.hpp"
#include "app/networks/iso15765.hpp"
#include "app/sections/logger_settings.hpp"
#include "app/wbms/wbms_acl_settings.hpp"
#include "app/wbms/wbms_manager_settings.hpp"
#include "app/wbms/wbms_network_settings.hpp"
#include "app/wbms/wbms_spi_settings.hpp"
#include "core/device/orvix/orvix_communication.hpp"

#include <QFile>
#include <utility>

namespace zar::zel {
namespace {

using core::cm_net;

const std::vector<cm_net> teskwbms_networks = {cm_net::dwcan_01, cm_net::dwcan_02, cm_net::ethernet_01};

// Covers the two CAN channels of the list above; Ethernet is not counted.
constexpr int teskwbms_terminated_networks = 2;

// Shared by load_wil_manager_config and the manager page's load callback, so both turn a Qt file
// name into a path through the same encoding step.
std::filesystem::path wil_config_path(const QString& file)
{
    return std::filesystem::path(QFile::encodeName(file).toStdString());
}

} // namespace

// wil_ is set in the initialiser list because add_wbms_pages, called at the end of the body,
// copies it into the callbacks.
teskwbms_settings::teskwbms_settings(core::device* device) : device_settings(device), wil_(wil_source_of(device))
{
    // The words are added in the order of the layout, so 4 × 16 = 64 bits come before the 64-bit
    // fifth word. Changing the order or a width would shift the words that follow.
    for (const char* word : {"net_enables_1", "net_enables_2", "net_enables_3", "net_enables_4"})
        enables_.add(value(word), 16);
    enables_.add(value("net_enables_5"), 64);
    terminations_.add(value("can_terminations"), 64);

    add_own_sections();
    add_wbms_pages();
}

const std::vector<core::cm_net>& teskwbms_settings::networks()
{
    return teskwbms_networks;
}

core::net_enables* teskwbms_settings::net_enables()
{
    return &enables_;
}

std::optional<std::uint8_t> teskwbms_settings::get_wil_version()
{
    // wil_() makes a temporary manager that lasts for this one call; the methods below work the
    // same way and keep no manager between calls.
    return wil_().get_wil_version();
}

bool teskwbms_settings::connect_wil_manager(std::uint8_t ports, std::uint16_t value, std::uint8_t offset,
                                            wil_instance instance)
{
    return wil_().connect_wil_manager(ports, value, offset, instance);
}

bool teskwbms_settings::disconnect_wil_managers(std::uint8_t offset, wil_instance instance)
{
    return wil_().disconnect_wil_managers(offset, instance);
}

bool teskwbms_settings::get_mode(std::uint8_t offset, wil_instance instance, std::uint8_t& mode)
{
    return wil_().get_mode(offset, instance, mode);
}

bool teskwbms_settings::set_to_standby(std::uint8_t offset, wil_instance instance)
{
    return wil_().set_to_standby(offset, instance);
}

bool teskwbms_settings::send_reset_manager_msg(std::uint8_t spi, std::uint8_t offset, wil_instance instance)
{
    return wil_().send_reset_manager_msg(spi, offset, instance);
}

std::optional<core::adi_wil_configuration_1_x_t> teskwbms_settings::query_wil_manager_info(std::uint8_t spi)
{
    return wil_().query_wil_manager_info(spi);
}

std::optional<std::vector<std::array<std::uint8_t, 8>>> teskwbms_settings::refresh_acl(std::uint8_t ports,
                                                                                       wil_instance instance)
{
    return wil_().refresh_acl(ports, instance);
}

bool teskwbms_settings::update_acl(std::uint8_t ports, wil_instance instance,
                                   std::vector<std::array<std::uint8_t, 8>> entries)
{
    // The list was taken by value, so it is moved on to spare a second copy.
    return wil_().update_acl(ports, instance, std::move(entries));
}

bool teskwbms_settings::reset_manager(std::uint8_t spi)
{
    return wil_().reset_manager(spi);
}

bool teskwbms_settings::is_spi_port_key_set(std::uint8_t port)
{
    return wil_().is_spi_port_key_set(port);
}

bool teskwbms_settings::set_spi_port_key(std::uint8_t port, std::array<std::uint8_t, 16> key)
{
    return wil_().set_spi_port_key(port, key);
}

bool teskwbms_settings::clear_spi_port_key(std::uint8_t port)
{
    return wil_().clear_spi_port_key(port);
}

bool teskwbms_settings::is_acl_locked()
{
    // A constant answer that needs no page object, which lets add_wbms_pages pass the function
    // itself to the ACL page.
    return false;
}

bool teskwbms_settings::erase_wil_manager_config(std::uint8_t spi)
{
    return wil_().erase_wil_manager_config(spi);
}

bool teskwbms_settings::load_wil_manager_config(std::uint8_t spi, const QString& file)
{
    return wil_().load_wil_manager_config(spi, wil_config_path(file));
}

teskwbms_settings::wil_source teskwbms_settings::wil_source_of(core::device* device)
{
    // Without a device the source is empty: its library pointer is null and gone() answers true.
    if (device == nullptr)
        return {};
    // The cast gives null both when there is no communication component and when it is of another
    // kind; the source then has no library device but still carries the event manager.
    const auto* link = dynamic_cast<core::orvix_communication*>(device->component(core::component_type::communication));
    // Copies the shared pointer as it stands now. The copy keeps the library device alive after
    // the component lets go of it, but a device put in the component later is not picked up by
    // this page.
    return {link != nullptr ? link->library_device : nullptr, device->events()};
}

void teskwbms_settings::add_own_sections()
{
    add_network<dwcan_settings>(cm_net::dwcan_01, "dwcan_1");
    add_network<dwcan_settings>(cm_net::dwcan_02, "dwcan_2");
    // The field numbering differs from the network's: Ethernet 01 is backed by the record
    // ethernet_2.
    add<ethernet2_settings>(core::cm_net_name(cm_net::ethernet_01), fast_ethernet_link_speeds(), value("ethernet_2"),
                            0);

    // The group exists only when the layout has the offset; add_group takes over its ownership.
    if (core::value* offset = value("iso15765_offset"))
        add_group(std::make_unique<iso15765>(offset));

    add_can_terminations(*this, &terminations_, teskwbms_terminated_networks);

    add<logger_settings>(logger_values{
        .load_script_on_boot = find_path(generic_setting::value.get(), {"flags", "disable_usb_check_on_boot"}),
        .always_load_script = true,
    });
}

void teskwbms_settings::add_wbms_pages()
{
    // Each page runs these on the pool: they hold the library device, never this page.
    const wil_source wil = wil_;
    core::value* spi_config = value("spi_config");
    // The callbacks are filled by position: set, clear, then query. The last two both take just a
    // port, so the compiler may not notice if they are swapped.
    auto* spi = add<wbms_spi_settings>(
        "SPI Configuration", spi_config,
        wbms_spi_settings::callbacks{
            [wil](std::uint8_t port, wbms_spi_settings::key k) { return wil().set_spi_port_key(port, k); },
            [wil](std::uint8_t port) { return wil().clear_spi_port_key(port); },
            [wil](std::uint8_t port) { return wil().is_spi_port_key_set(port); },
        });
    // The callbacks go in by position as query, reset, erase and load. Reset and erase take the
    // same argument, so mixing them up could compile and erase a configuration where a reset was
    // asked for.
    auto* manager = add<wbms_manager_settings>(
        "Manager Configuration",
        [wil](std::uint8_t spi) {
            auto record = wil().query_wil_manager_info(spi);
            // Worked out before the record is moved into the answer. The link is checked only
            // after a failed query, so an empty record with gone false means the query failed
            // while the link was still up, and a good record is never reported as gone.
            const bool gone = !record && wil.gone();
            return manager_answer{std::move(record), gone};
        },
        [wil](std::uint8_t spi) { return wil().reset_manager(spi); },
        [wil](std::uint8_t spi) { return wil().erase_wil_manager_config(spi); },
        [wil](std::uint8_t spi, const QString& file) {
            return wil().load_wil_manager_config(spi, wil_config_path(file));
        },
        spi_config);
    // The SPI page is made before the manager page, so it can be told of it only now.
    spi->set_manager_settings(manager);
    // The ACL page is made before the network page because that page takes a pointer to it.
    auto* acl = add<wbms_acl_settings>(
        "wBMS ACL", value("wil_1"), value("wil_2"),
        [wil](std::uint8_t ports, wil_instance instance) { return wil().refresh_acl(ports, instance); },
        [wil](std::uint8_t ports, wil_instance instance, std::vector<std::array<std::uint8_t, 8>> entries) {
            return wil().update_acl(ports, instance, std::move(entries));
        },
        &teskwbms_settings::is_acl_locked);
    // Works on the same spi_config value as the SPI and manager pages, and on the wil_1 and wil_2
    // fields the ACL page also gets, so these pages share their data.
    add<wbms_network_settings>("wBMS Network Settings", value("wil_1"), value("wil_1_network_metadata_buff_count"),
                               value("wil_2"), value("wil_2_network_metadata_buff_count"), value("gateway"), spi_config,
                               acl);
}

} // namespace zar::zel
