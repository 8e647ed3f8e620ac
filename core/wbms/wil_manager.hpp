#pragma once

#include "core/wbms/wil_configuration.hpp"
#include "core/wbms/wil_instance.hpp"
#include "core/wbms/wil_link.hpp"
#include "core/wbms/wil_reply_kind.hpp"
#include "core/wbms/wil_requests.hpp"
#include "zarorv/device/device.hpp"
#include "zarorv/link/commands.hpp"
#include "zarorv/messages/device_status_messages.hpp"
#include "zarorv/messages/generic_api_messages.hpp"
#include "zarorv/util/clock.hpp"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace zar::core {

class event_manager;

// The wireless BMS gateway's WIL managers, reached through the gateway's generic API: connection,
// mode, reset, configuration query, access lists, configuration files and SPI port keys. Every
// step is logged; every operation runs to its end on the calling thread, keeps no state and gives
// a negative result (never an exception) when the device fails or stays silent. `ports` selects
// port A (0), port B (1) or both (2); `spi` is 0 for "SPI 1" (port A) and 1 for "SPI 2".
// The operations that run a sequence of exchanges (a connection with its work, or the query and
// its polls) hold the device's sequence lock for their whole length, so managers made for the
// same device by different callers take turns; the single steps below them do not take it. A
// reply that comes after its request timed out never answers a later request (see wil_replies).
class wil_manager {
public:
    // A null device fails every operation.
    wil_manager(std::shared_ptr<zarorv::Device> device, event_manager* events);
    // Pauses and the query's window are timed by `clock`, which must outlive the manager.
    wil_manager(std::shared_ptr<zarorv::Device> device, event_manager* events, zarorv::Clock& clock);

    // The function offset (1 from WIL 3.1.0.9 on, else 0), or nothing without a WIL component.
    std::optional<std::uint8_t> get_wil_version();
    bool connect_wil_manager(std::uint8_t ports, std::uint16_t value, std::uint8_t offset, wil_instance instance);
    bool disconnect_wil_managers(std::uint8_t offset, wil_instance instance);
    bool get_mode(std::uint8_t offset, wil_instance instance, std::uint8_t& mode);
    // True when the WIL is in Standby afterwards.
    bool set_to_standby(std::uint8_t offset, wil_instance instance);
    // `spi` names the manager in the log only.
    bool send_reset_manager_msg(std::uint8_t spi, std::uint8_t offset, wil_instance instance);

    std::optional<adi_wil_configuration_1_x_t> query_wil_manager_info(std::uint8_t spi);
    // Nothing on any failure; an empty list for a count of 0.
    std::optional<std::vector<acl_entry>> refresh_acl(std::uint8_t ports, wil_instance instance);
    // More than 64 entries are refused before anything is sent.
    bool update_acl(std::uint8_t ports, wil_instance instance, std::vector<acl_entry> entries);
    // Connect, reset, disconnect.
    bool reset_manager(std::uint8_t spi);

    // False also when the gateway does not answer.
    bool is_spi_port_key_set(std::uint8_t port);
    // Whether the gateway answered; its reply is taken here, so it cannot answer a later check.
    bool set_spi_port_key(std::uint8_t port, std::array<std::uint8_t, 16> key);
    bool clear_spi_port_key(std::uint8_t port);

    bool erase_wil_manager_config(std::uint8_t spi);
    // The file's first 64 bytes; a missing, unreadable or short file sends nothing.
    bool load_wil_manager_config(std::uint8_t spi, const std::filesystem::path& file);

private:
    using work = std::function<bool(std::uint8_t offset)>;

    // Connects, then (when `standby`) pauses and sets Standby, runs `step`, and disconnects on every
    // path past the offset lookup; true when the step and the closing disconnect succeeded.
    bool within_connection(std::uint8_t ports, wil_instance instance, bool standby, const work& step);
    // A function call answered by a status reply carrying its code.
    std::shared_ptr<zarorv::GenericAPIStatusMessage> call(const std::vector<std::uint8_t>& payload);
    // `call` with a zero status; else `failure` (and the status) logged.
    bool call_accepted(const std::vector<std::uint8_t>& payload, const std::string& failure);
    std::shared_ptr<zarorv::GenericAPIStatusMessage> request_status();
    std::shared_ptr<zarorv::GenericAPIDataMessage> request_data(std::uint8_t instance);
    std::shared_ptr<zarorv::SPIPortKeyMessage> key_request(std::uint8_t port, wil_key_operation operation,
                                                           const std::array<std::uint8_t, 16>& key);
    // The reply of `kind` to what `send` sends, as `Reply`.
    template <class Reply>
    std::shared_ptr<Reply> exchange(const wil_reply_kind& kind, const std::function<bool()>& send);
    // The version word of the last WIL component, or 0 without one.
    std::uint32_t acl_layout_version();
    std::optional<std::vector<acl_entry>> acl_entries_of(const std::vector<std::uint8_t>& data);
    std::optional<adi_wil_configuration_1_x_t> fetch_query_data();
    std::vector<zarorv::ComponentVersion> components() const;

    void info(const std::string& line) const;
    void warning(const std::string& line) const;
    void error(const std::string& line) const;

    std::shared_ptr<zarorv::Device> device_;
    std::shared_ptr<wil_link> link_;
    event_manager* events_;
    std::shared_ptr<zarorv::Clock> own_clock_;
    zarorv::Clock& clock_;
};

} // namespace zar::core
