/*
 * Drives the WIL managers by building requests, sending them through the link's shared reply
 * tracking and interpreting the status or data that comes back. Work that needs a connection goes
 * through one wrapper, which takes the device's sequence lock, looks up the function offset,
 * connects, optionally sets Standby, runs a step given as a lambda and disconnects. The
 * configuration query takes the same lock without connecting: it starts the query, polls its
 * status and fetches the record. A function that yields data takes two exchanges, the call and
 * then a data request. SPI key requests use neither the sequence lock nor a connection.
 */
#include "core/wbms/wil_manager.hpp"

#include "core/diagnostics/event_manager.hpp"
#include "core/wbms/wil_config_file.hpp"

#include <chrono>

namespace zar::core {
namespace {

using namespace std::chrono_literals;
using zarorv::ExtendedCommand;
using zarorv::GenericAPIDataMessage;
using zarorv::GenericAPIStatusMessage;
using zarorv::Message;

constexpr std::uint32_t wil_component_id = 0x77;
// WIL 3.1.0.9 numbers every function one higher.
constexpr std::uint32_t wil_offset_version = 0x03010009;
// WIL 1.1.0.12 returns 64 access-list entries with the count after them; the others 62.
constexpr std::uint32_t wil_wide_acl_version = 0x0101000C;
// Both positions follow from eight-byte entries: 64 * 8 puts the count at byte 512, and 62 * 8
// puts it at byte 496.
constexpr std::size_t wide_acl_count_at = 512;
constexpr std::size_t acl_count_at = 496;
constexpr std::uint16_t wil_connect_value = 512;

constexpr auto wil_settle_pause = 100ms;
constexpr auto wil_query_data_pause = 10ms;
constexpr auto wil_query_poll_pause = 25ms;
constexpr auto wil_query_window = 50ms;

// Ports count from 0 in requests and from 1 in the log, so 0 gives "1". The sum is an int, so 255
// gives "256" instead of wrapping to 0.
std::string spi_name(std::uint8_t spi)
{
    return std::to_string(spi + 1);
}

std::uint8_t instance_byte(wil_instance instance)
{
    return static_cast<std::uint8_t>(instance);
}

} // namespace

// The initializers depend on the declaration order of the members: device_ is filled before link_
// is looked up from it, and own_clock_ exists before clock_ is bound to it. Reordering those
// members in the class would read them uninitialized.
wil_manager::wil_manager(std::shared_ptr<zarorv::Device> device, event_manager* events)
    : device_(std::move(device)), link_(wil_link_of(device_)), events_(events), own_clock_(zarorv::Clock::steady()),
      clock_(*own_clock_)
{}

// Leaves own_clock_ empty, so clock_ refers to the caller's clock and nothing here keeps that
// clock alive.
wil_manager::wil_manager(std::shared_ptr<zarorv::Device> device, event_manager* events, zarorv::Clock& clock)
    : device_(std::move(device)), link_(wil_link_of(device_)), events_(events), clock_(clock)
{}

std::optional<std::uint8_t> wil_manager::get_wil_version()
{
    info("Getting current WIL version...");
    for (const auto& component : components()) {
        if (component.identifier != wil_component_id)
            continue;
        info("Successfully got current WIL version.");
        return component.version >= wil_offset_version ? 1 : 0;
    }
    error("Failed to get current WIL version.");
    return std::nullopt;
}

bool wil_manager::connect_wil_manager(std::uint8_t ports, std::uint16_t value, std::uint8_t offset,
                                      wil_instance instance)
{
    info("Connecting to WIL managers...");
    // Success means that a matching status reply came back; the status value itself is not
    // examined here, unlike in call_accepted.
    if (!call(wil_connect_request(ports, value, offset, instance))) {
        error("Failed to connect to WIL managers.");
        return false;
    }
    info("Successfully connected to WIL managers");
    return true;
}

bool wil_manager::disconnect_wil_managers(std::uint8_t offset, wil_instance instance)
{
    info("Disconnecting from WIL managers...");
    if (!call(wil_function_call(instance_byte(instance), wil_function_code(wil_function::disconnect, offset), {}))) {
        error("Failed to disconnect from WIL managers.");
        return false;
    }
    info("Successfully disconnected from WIL managers");
    return true;
}

// Takes two exchanges: the function call makes the gateway produce the mode, then a data request
// fetches it. Only the first data byte is used, and `mode` keeps its old value on each failing
// path.
bool wil_manager::get_mode(std::uint8_t offset, wil_instance instance, std::uint8_t& mode)
{
    info("Getting current mode...");
    if (!call(wil_function_call(instance_byte(instance), wil_function_code(wil_function::get_mode, offset), {}))) {
        error("Failed to send get mode command.");
        return false;
    }
    info("Accessing get mode function result...");
    const auto data = request_data(instance_byte(instance));
    if (!data) {
        error("Failed to get mode data.");
        return false;
    }
    info("Successfully got mode data.");
    if (data->data.empty()) {
        error("Insufficient data in mode message.");
        return false;
    }
    mode = data->data.front();
    return true;
}

bool wil_manager::set_to_standby(std::uint8_t offset, wil_instance instance)
{
    std::uint8_t mode = 0;
    if (!get_mode(offset, instance, mode)) {
        error("Insufficient data in mode message.");
        return false;
    }
    // A WIL already in Standby is left alone, so repeated calls send no further set-mode request.
    if (mode == wil_mode_standby)
        return true;
    info("Setting mode to standby...");
    const std::uint8_t standby[] = {wil_mode_standby};
    if (!call(wil_function_call(instance_byte(instance), wil_function_code(wil_function::set_mode, offset), standby))) {
        error("Failed to set mode to Standby.");
        return false;
    }
    info("Successfully set mode to Standby.");
    // A reply to the set-mode call shows only that it was answered, so the mode is read back and
    // that reading decides the result.
    if (!get_mode(offset, instance, mode))
        return false;
    if (mode != wil_mode_standby) {
        error("Setting mode to Standby failed to adhere.");
        return false;
    }
    return true;
}

bool wil_manager::send_reset_manager_msg(std::uint8_t spi, std::uint8_t offset, wil_instance instance)
{
    info("Resetting manager on SPI " + spi_name(spi) + "...");
    const std::uint8_t argument[] = {0xF0};
    if (!call_accepted(wil_function_call(instance_byte(instance),
                                         wil_function_code(wil_function::reset_manager, offset), argument),
                       "Failed to reset manager on SPI " + spi_name(spi) + "."))
        return false;
    info("Successfully reset manager on SPI " + spi_name(spi) + ".");
    return true;
}

std::optional<adi_wil_configuration_1_x_t> wil_manager::query_wil_manager_info(std::uint8_t spi)
{
    // The polls read the status of the gateway's last function, which another caller's call would change.
    const std::lock_guard turn(link_->sequence);
    const auto offset = get_wil_version();
    if (!offset)
        return std::nullopt;
    info("Querying WIL config...");
    const std::uint8_t code = wil_function_code(wil_function::query_configuration, *offset);
    const std::uint8_t argument[] = {spi};
    if (!call(wil_function_call(wil_query_instance, code, argument))) {
        error("Failed to send WIL config query.");
        return std::nullopt;
    }
    // The window is measured from the answer to the query call. With instant replies the polls
    // fall at about 0, 25 and 50 ms, because the third starts while `elapsed` is still 25. A poll
    // that waits out its 500 ms timeout uses up the whole window, so no other poll follows it.
    const auto start = clock_.now();
    auto elapsed = 0ms;
    while (elapsed < wil_query_window) {
        info("Checking WIL config query status...");
        // A poll without a reply is only logged and the loop goes on while the window lasts. A
        // reply naming another function ends the query at once, since the status no longer
        // describes this one.
        const auto status = request_status();
        if (!status) {
            error("Failed to check WIL config query status.");
        } else if (status->functionType != code) {
            error("WIL returned incorrect function type.");
            return std::nullopt;
        } else if (status->finished) {
            info("WIL config query finished.");
            return fetch_query_data();
        } else {
            info("WIL config query still processing...");
        }
        elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(clock_.now() - start);
        clock_.sleepFor(wil_query_poll_pause);
    }
    info("WIL config query timed out.");
    return std::nullopt;
}

// Runs with the sequence lock already held by query_wil_manager_info. Fewer than 48 bytes of data
// give no record.
std::optional<adi_wil_configuration_1_x_t> wil_manager::fetch_query_data()
{
    clock_.sleepFor(wil_query_data_pause);
    info("Accessing WIL config query data...");
    const auto data = request_data(wil_query_instance);
    if (!data) {
        error("Failed to obtain WIL config query data.");
        return std::nullopt;
    }
    auto record = read_wil_configuration(data->data);
    if (!record) {
        error("Insufficient data in WIL config query.");
        return std::nullopt;
    }
    info("WIL config query data obtained.");
    return record;
}

std::optional<std::vector<acl_entry>> wil_manager::refresh_acl(std::uint8_t ports, wil_instance instance)
{
    // The step can only return a bool, so the list leaves the lambda through this captured
    // variable.
    std::optional<std::vector<acl_entry>> list;
    const bool done = within_connection(ports, instance, true, [&](std::uint8_t offset) {
        info("Sending refresh ACL function request...");
        if (!call_accepted(
                wil_function_call(instance_byte(instance), wil_function_code(wil_function::read_acl, offset), {}),
                "Failed to refresh ACL."))
            return false;
        clock_.sleepFor(wil_settle_pause);
        info("Accessing refresh ACL function result...");
        const auto data = request_data(instance_byte(instance));
        if (data) {
            info("Successfully got ACL data.");
            if (data->data.empty()) {
                error("Insufficient data in ACL message.");
                return false;
            }
        }
        // A missing data reply is passed on as an empty buffer, which acl_entries_of refuses and
        // logs, so both cases end with no list.
        list = acl_entries_of(data ? data->data : std::vector<std::uint8_t>{});
        return list.has_value();
    });
    // A list that was read correctly is still dropped when the closing disconnect fails, because
    // `done` covers both.
    return done ? list : std::nullopt;
}

// Finds the count byte behind the entry area and copies that many entries from the start of the
// buffer. In the 62-entry layout, 497 bytes with a 3 at index 496 give three entries, taken from
// bytes 0 to 23. A count of 0 gives an empty list, which differs from the missing result of a
// refused buffer.
std::optional<std::vector<acl_entry>> wil_manager::acl_entries_of(const std::vector<std::uint8_t>& data)
{
    const std::size_t count_at = acl_layout_version() == wil_wide_acl_version ? wide_acl_count_at : acl_count_at;
    const std::size_t count = data.size() > count_at ? data[count_at] : 0;
    // A buffer of exactly `count_at` bytes ends just before the count and is refused. The second
    // test keeps the copies below inside the buffer for whatever count the byte holds.
    if (data.size() <= count_at || count * sizeof(acl_entry) > data.size()) {
        error("Insufficient data in MAC address buffer.");
        return std::nullopt;
    }
    // Entries past the area in front of the count would be made of the count and what follows it.
    const std::size_t room = count_at / sizeof(acl_entry);
    if (count > room) {
        warning("ACL count " + std::to_string(count) + " is more than the " + std::to_string(room) +
                " entries the list holds; the list is refused.");
        return std::nullopt;
    }
    std::vector<acl_entry> entries(count);
    for (std::size_t i = 0; i < count; ++i)
        std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(i * sizeof(acl_entry)), sizeof(acl_entry),
                    entries[i].begin());
    return entries;
}

std::uint32_t wil_manager::acl_layout_version()
{
    info("Getting MAC address offset...");
    std::optional<std::uint32_t> version;
    for (const auto& component : components()) {
        if (component.identifier != wil_component_id)
            continue;
        info("Successfully got MAC address offset.");
        version = component.version;
    }
    if (!version)
        error("Failed to get MAC address offset.");
    return version.value_or(0);
}

bool wil_manager::update_acl(std::uint8_t ports, wil_instance instance, std::vector<acl_entry> entries)
{
    if (entries.size() > acl_slots) {
        error("Too many ACL entries: at most 64 can be written.");
        return false;
    }
    return within_connection(ports, instance, true, [&](std::uint8_t offset) {
        info("Sending update ACL function request...");
        if (!call_accepted(wil_acl_write_request(offset, instance, entries), "Failed to update ACL."))
            return false;
        info("Successfully updated ACL.");
        clock_.sleepFor(wil_settle_pause);
        return true;
    });
}

bool wil_manager::reset_manager(std::uint8_t spi)
{
    // `spi` doubles as the port selection, so 0 connects port A and 1 connects port B. Standby is
    // not requested first, and the pause runs even when the reset was refused, which keeps the
    // disconnect from following immediately.
    return within_connection(spi, wil_instance::wil_1, false, [&](std::uint8_t offset) {
        const bool reset = send_reset_manager_msg(spi, offset, wil_instance::wil_1);
        clock_.sleepFor(wil_settle_pause);
        return reset;
    });
}

bool wil_manager::is_spi_port_key_set(std::uint8_t port)
{
    info("Checking if key is set on SPI port " + spi_name(port) + "...");
    const auto reply = key_request(port, wil_key_operation::check, {});
    if (!reply) {
        error("Failed to check if key is set on SPI port " + spi_name(port) + ".");
        return false;
    }
    info("SPI Port Key message received.");
    // A nonzero status in the reply to a check means that a key is set.
    return reply->status != 0;
}

bool wil_manager::set_spi_port_key(std::uint8_t port, std::array<std::uint8_t, 16> key)
{
    const bool answered = key_request(port, wil_key_operation::set, key) != nullptr;
    // Clears this function's by-value copy after the exchange and not before, because the send
    // lambda reads the key by reference. The caller's own array is unaffected.
    key.fill(0);
    if (!answered)
        error("Failed to set key on SPI port " + spi_name(port) + ".");
    return answered;
}

bool wil_manager::clear_spi_port_key(std::uint8_t port)
{
    const bool answered = key_request(port, wil_key_operation::clear, {}) != nullptr;
    if (!answered)
        error("Failed to clear key on SPI port " + spi_name(port) + ".");
    return answered;
}

// The reply carries no port, so every key request waits for its own reply before the next one goes.
std::shared_ptr<zarorv::SPIPortKeyMessage> wil_manager::key_request(std::uint8_t port, wil_key_operation operation,
                                                                    const std::array<std::uint8_t, 16>& key)
{
    // The reply type is the only thing asked for here, and the reply's status is left to the
    // callers: only the check looks at it.
    return exchange<zarorv::SPIPortKeyMessage>({Message::Type::SPIPortKey}, [&] {
        return device_->setSPIPortKey(port, static_cast<std::uint8_t>(operation), key);
    });
}

bool wil_manager::erase_wil_manager_config(std::uint8_t spi)
{
    return within_connection(spi, wil_instance::wil_1, true, [&](std::uint8_t offset) {
        info("Erasing config file from manager on SPI " + spi_name(spi) + "...");
        // A refused erase returns before the reset is sent. After an accepted one the manager is
        // reset on the same connection, and both must succeed.
        if (!call_accepted(wil_erase_request(offset),
                           "Failed to erase config file from manager on SPI " + spi_name(spi) + "..."))
            return false;
        info("Successfully erased config file from manager on SPI " + spi_name(spi) + "...");
        return send_reset_manager_msg(spi, offset, wil_instance::wil_1);
    });
}

bool wil_manager::load_wil_manager_config(std::uint8_t spi, const std::filesystem::path& file)
{
    // The file is read before the sequence lock is taken, so an unusable file neither holds up
    // other callers nor opens a connection.
    const auto bytes = read_wil_config_file(file, events_);
    if (!bytes)
        return false;
    return within_connection(spi, wil_instance::wil_1, true, [&](std::uint8_t offset) {
        info("Writing config file to manager on SPI " + spi_name(spi) + "...");
        if (!call_accepted(wil_load_request(offset, *bytes),
                           "Failed to write config file to manager on SPI " + spi_name(spi) + "..."))
            return false;
        info("Successfully wrote config file to manager on SPI " + spi_name(spi) + "...");
        return send_reset_manager_msg(spi, offset, wil_instance::wil_1);
    });
}

// Holds the sequence lock from the offset lookup to the disconnect. The mutex is not recursive, so
// `step` must not call an operation that takes it, such as query_wil_manager_info or another user
// of this function. The step receives the looked-up offset and is skipped when connecting or
// setting Standby failed.
bool wil_manager::within_connection(std::uint8_t ports, wil_instance instance, bool standby, const work& step)
{
    const std::lock_guard turn(link_->sequence);
    const auto offset = get_wil_version();
    if (!offset)
        return false;
    bool done = connect_wil_manager(ports, wil_connect_value, *offset, instance);
    if (done && standby) {
        clock_.sleepFor(wil_settle_pause);
        done = set_to_standby(*offset, instance);
    }
    done = done && step(*offset);
    // Called even after a failed connect, since a connect whose reply was lost may still have
    // taken effect. Its result is kept apart so that it cannot hide a failed step.
    const bool closed = disconnect_wil_managers(*offset, instance);
    return done && closed;
}

// The function code is byte 4 of the payload and becomes part of the expected reply kind, so
// `payload` must hold at least five bytes.
std::shared_ptr<GenericAPIStatusMessage> wil_manager::call(const std::vector<std::uint8_t>& payload)
{
    return exchange<GenericAPIStatusMessage>({Message::Type::GenericAPIStatus, payload[4]}, [&] {
        return send_wil_request(*device_, ExtendedCommand::GenericAPIQuery, payload);
    });
}

bool wil_manager::call_accepted(const std::vector<std::uint8_t>& payload, const std::string& failure)
{
    const auto reply = call(payload);
    // The failure text is logged in both cases, but the status line follows only when a reply
    // exists to read it from.
    if (!reply || reply->status != 0) {
        error(failure);
        if (reply)
            error("WIL returned status " + std::to_string(reply->status) + ".");
        return false;
    }
    return true;
}

std::shared_ptr<GenericAPIStatusMessage> wil_manager::request_status()
{
    // Gives no function code, so the status of whichever function ran last is accepted; the
    // polling loop compares the code itself.
    return exchange<GenericAPIStatusMessage>({Message::Type::GenericAPIStatus}, [&] {
        return send_wil_request(*device_, ExtendedCommand::GenericAPI, wil_status_request());
    });
}

std::shared_ptr<GenericAPIDataMessage> wil_manager::request_data(std::uint8_t instance)
{
    return exchange<GenericAPIDataMessage>({Message::Type::GenericAPIData}, [&] {
        return send_wil_request(*device_, ExtendedCommand::GenericAPIData, wil_data_request(instance));
    });
}

template <class Reply>
std::shared_ptr<Reply> wil_manager::exchange(const wil_reply_kind& kind, const std::function<bool()>& send)
{
    // A null device or a closed link returns null before `send` runs, which is why the send
    // lambdas may dereference device_ unchecked. The cast also gives null when the message is not
    // a `Reply`.
    return std::dynamic_pointer_cast<Reply>(link_->replies.exchange(device_.get(), kind, send, clock_));
}

std::vector<zarorv::ComponentVersion> wil_manager::components() const
{
    if (!device_)
        return {};
    // The list is copied under the device's lock, so callers loop over their own copy while the
    // device may update the original.
    const std::lock_guard hold(device_->componentVersionsLock);
    return device_->componentVersions;
}

// A null event manager silences the log and changes nothing else; the same holds for the two
// functions below.
void wil_manager::info(const std::string& line) const
{
    if (events_ != nullptr)
        events_->log(line, event_level::info);
}

void wil_manager::warning(const std::string& line) const
{
    if (events_ != nullptr)
        events_->log(line, event_level::warning);
}

void wil_manager::error(const std::string& line) const
{
    if (events_ != nullptr)
        events_->log(line, event_level::error);
}

} // namespace zar::core
