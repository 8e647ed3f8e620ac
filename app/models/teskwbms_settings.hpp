#pragma once

#include "app/editor/device_settings.hpp"
#include "core/network/net_enables.hpp"
#include "core/wbms/wil_manager.hpp"

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace zar::zel {

using core::wil_instance;

// The settings page of the Tesk-wBMS gateway (settings code 27): its CAN channels, Ethernet port and
// logger. Its Ethernet and logger sections are always offered, on private values where the block
// lacks them.
class teskwbms_settings : public device_settings {
public:
    explicit teskwbms_settings(core::device* device);

    const std::vector<core::cm_net>& networks() override;
    core::net_enables* net_enables() override;

    // The WIL manager operations, over the device's library device; each runs to its end on the
    // calling thread, so a page calls them off the GUI thread. The wireless BMS pages get the same
    // operations bound to the library device itself, not to this page, which a rebuild of the
    // device's pages may destroy while they run.
    std::optional<std::uint8_t> get_wil_version();
    bool connect_wil_manager(std::uint8_t ports, std::uint16_t value, std::uint8_t offset, wil_instance instance);
    bool disconnect_wil_managers(std::uint8_t offset, wil_instance instance);
    bool get_mode(std::uint8_t offset, wil_instance instance, std::uint8_t& mode);
    bool set_to_standby(std::uint8_t offset, wil_instance instance);
    bool send_reset_manager_msg(std::uint8_t spi, std::uint8_t offset, wil_instance instance);
    std::optional<core::adi_wil_configuration_1_x_t> query_wil_manager_info(std::uint8_t spi);
    std::optional<std::vector<std::array<std::uint8_t, 8>>> refresh_acl(std::uint8_t ports, wil_instance instance);
    bool update_acl(std::uint8_t ports, wil_instance instance, std::vector<std::array<std::uint8_t, 8>> entries);
    bool reset_manager(std::uint8_t spi);
    bool is_spi_port_key_set(std::uint8_t port);
    bool set_spi_port_key(std::uint8_t port, std::array<std::uint8_t, 16> key);
    bool clear_spi_port_key(std::uint8_t port);
    // The access list is always editable.
    static bool is_acl_locked();
    bool erase_wil_manager_config(std::uint8_t spi);
    bool load_wil_manager_config(std::uint8_t spi, const QString& file);

private:
    // Makes the WIL manager over the library device of the communication component, which it holds;
    // a device without one fails every operation.
    struct wil_source {
        std::shared_ptr<zarorv::Device> library;
        core::event_manager* events = nullptr;

        core::wil_manager operator()() const { return core::wil_manager(library, events); }
        // The device's link is lost or closed, so no request can reach the gateway.
        bool gone() const { return library == nullptr || !library->isOpen() || library->isDisconnected(); }
    };

    static wil_source wil_source_of(core::device* device);
    void add_own_sections();
    // The SPI, manager, ACL and network pages, over the operations above.
    void add_wbms_pages();

    wil_source wil_;

    // Four 16-bit words, then a 64-bit one.
    core::net_enables enables_;
    // One 64-bit word.
    core::net_enables terminations_;
};

} // namespace zar::zel
