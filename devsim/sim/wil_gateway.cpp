/*
 * Simulates a gateway that carries out numbered function calls on two managers and two networks
 * held in memory. A request enters at answer(), which takes the lock and passes it by id to a
 * helper. Calls go through run(), which changes state_, and their outcome stays in last_ for later
 * status requests. Functions that return data leave it in products_, one slot per instance, so the
 * host calls first, polls status while a query runs, and then requests the data. The profile
 * injects faults along the way, and the version decides the function numbering and the size of the
 * access list.
 */
#include "devsim/sim/wil_gateway.hpp"

#include "devsim/firmware/package_hashes.hpp"
#include "devsim/sim/replies.hpp"
#include "devsim/wire/device_packet.hpp"

#include <algorithm>

namespace zar::devsim {
namespace {

constexpr std::uint16_t wil_status_id = 0x1D;
constexpr std::uint16_t wil_data_id = 0x2E;
constexpr std::uint16_t wil_call_id = 0x2F;
constexpr std::uint16_t wil_key_id = 0x3C;

constexpr std::uint32_t wil_component = 0x77;
// From WIL 3.1.0.9 every function is numbered one higher.
constexpr std::uint32_t wil_offset_from = 0x03010009;
// WIL 1.1.0.12 returns 64 list entries with the count after them; the others 62.
constexpr std::uint32_t wil_wide_list = 0x0101000C;

constexpr std::uint8_t wil_refused = 1;
constexpr std::uint8_t wil_standby = 1;
constexpr std::uint8_t wil_query_instance = 2;
// Byte 3 of a call is the instance and byte 4 the function code; the arguments follow these five
// bytes.
constexpr std::size_t wil_call_header = 5;
constexpr std::size_t wil_load_fixed = 10;
constexpr std::size_t wil_key_record = 20;
constexpr std::size_t wil_settings_spi = 108;

// Function codes before the version's offset is added. With an offset of 1 the host sends 9 for
// the query, and 9 - 1 = 8 selects it here.
enum wil_base : std::uint8_t {
    wil_connect = 2,
    wil_disconnect = 3,
    wil_set_mode = 4,
    wil_get_mode = 5,
    wil_write_acl = 6,
    wil_read_acl = 7,
    wil_query = 8,
    wil_load = 10,
    wil_erase = 11,
    wil_reset = 26,
};

constexpr wil_mac wil_manager_mac(std::uint8_t port)
{
    return {0x64, 0xF9, 0xC0, 0, 0, 0, 0, static_cast<std::uint8_t>(port + 1)};
}

// The managers' addresses end in 1 and 2, and port ^ 1 gives each the other's as its peer. Each
// nonce counts from 1 to 13. Only network 0 starts with an access list, and neither network starts
// connected.
wil_gateway_state wil_start_state()
{
    wil_gateway_state state;
    for (std::uint8_t port = 0; port < 2; ++port) {
        auto& manager = state.managers[port];
        manager.mac = wil_manager_mac(port);
        manager.peer_mac = wil_manager_mac(port ^ 1);
        for (std::uint8_t i = 0; i < manager.nonce.size(); ++i)
            manager.nonce[i] = static_cast<std::uint8_t>(i + 1);
    }
    state.networks[0].acl = {{0x64, 0xF9, 0xC0, 0, 0, 0, 1, 1}, {0x64, 0xF9, 0xC0, 0, 0, 0, 1, 2}};
    return state;
}

byte_vector wil_reply(std::uint16_t id, byte_view body)
{
    return long_packet(extended_command_network, extended_reply(id, body));
}

// Offset 0 of a status reply's body is the payload's byte 4.
byte_vector wil_status_reply(std::uint8_t code, std::uint8_t status, bool finished)
{
    const std::uint8_t body[] = {0, 0, code, status, 0, static_cast<std::uint8_t>(finished ? 1 : 0)};
    return wil_reply(wil_status_id, body);
}

// The switch for port 0 is the low bit of settings byte 108, for port 1 that of byte 109. A
// settings block too short to hold the byte counts as switched off.
bool wil_switch_external(byte_view settings, std::uint8_t spi)
{
    const std::size_t at = wil_settings_spi + spi;
    return at < settings.size() && (settings[at] & 1) != 0;
}

} // namespace

void set_wil_version(device_profile& profile, std::optional<std::uint32_t> word)
{
    auto& components = profile.components;
    // Earlier records go first, because the gateway's constructor takes the first match and would
    // otherwise find the old word before the one appended here.
    std::erase_if(components, [](const component_version& c) { return c.identifier == wil_component; });
    if (word)
        components.push_back({true, 0, 0, wil_component, *word, 0});
}

wil_gateway::wil_gateway(wil_gateway_profile profile, const std::vector<component_version>& components)
    : profile_(std::move(profile)), state_(wil_start_state())
{
    const auto wil = std::find_if(components.begin(), components.end(),
                                  [](const component_version& c) { return c.identifier == wil_component; });
    if (wil != components.end())
        version_ = wil->version;
    // The major number sits in the top byte, so comparing the words as numbers orders the
    // versions: 0x0303001B gives offset 1, 0x0101000C gives 0. With no version record the word
    // counts as 0, and so does the offset.
    offset_ = version_.value_or(0) >= wil_offset_from ? 1 : 0;
}

bool wil_gateway::takes(std::uint16_t id)
{
    return id == wil_status_id || id == wil_data_id || id == wil_call_id || id == wil_key_id;
}

std::optional<byte_vector> wil_gateway::answer(const extended_command& command, byte_view settings)
{
    // Held for the whole request, so the private helpers rely on it and must not lock again:
    // std::mutex is not recursive, and calling snapshot() from one of them would lock it twice.
    const std::lock_guard hold(lock_);
    // Only ids the gateway takes use up the silent requests. A request dropped here has no other
    // effect: its function is not run and a query poll is not counted.
    if (takes(command.id) && left_unanswered_ < profile_.silent_requests) {
        ++left_unanswered_;
        return std::nullopt;
    }
    switch (command.id) {
    case wil_call_id:
        return answer_call(command.data, settings);
    case wil_status_id:
        return answer_status();
    case wil_data_id:
        return answer_data(command.data);
    case wil_key_id:
        return answer_key(command.data);
    default:
        return std::nullopt;
    }
}

// Needs no lock, since it reads only the profile and the offset, which stay as the constructor set
// them. The maps are keyed by base code, so the offset is taken off first; a code below it gets no
// pause.
std::chrono::milliseconds wil_gateway::reply_pause(const extended_command& command) const
{
    const auto pause_of = [](const std::map<std::uint8_t, std::chrono::milliseconds>& late, std::uint8_t key) {
        const auto found = late.find(key);
        return found != late.end() ? found->second : std::chrono::milliseconds{0};
    };
    if (command.id == wil_key_id && !command.data.empty())
        return pause_of(profile_.late_key_operations, command.data[0]);
    if (command.id == wil_call_id && command.data.size() >= wil_call_header && command.data[4] >= offset_)
        return pause_of(profile_.late_functions, static_cast<std::uint8_t>(command.data[4] - offset_));
    return std::chrono::milliseconds{0};
}

wil_gateway_state wil_gateway::snapshot() const
{
    const std::lock_guard hold(lock_);
    return state_;
}

std::optional<byte_vector> wil_gateway::answer_call(byte_view request, byte_view settings)
{
    if (request.size() < wil_call_header)
        return std::nullopt;
    const std::uint8_t code = request[4];
    // A code below the offset names no function of this version.
    const std::uint8_t base = code >= offset_ ? static_cast<std::uint8_t>(code - offset_) : 0;
    // Returns before run() and before last_ is set, so a later status request still reports the
    // call before this one.
    const auto& unanswered = profile_.unanswered_functions;
    if (std::find(unanswered.begin(), unanswered.end(), base) != unanswered.end())
        return std::nullopt;
    // A status from the profile takes the place of run(), which leaves the state untouched.
    const auto refused = profile_.refused_functions.find(base);
    const std::uint8_t status = refused != profile_.refused_functions.end()
                                    ? refused->second
                                    : run(base, request[3], request.subspan(wil_call_header), settings);
    // The code is kept and echoed as the host sent it, offset included, not as the base code used
    // for the lookups.
    last_ = {code, status, true};
    return wil_status_reply(code, status, true);
}

std::uint8_t wil_gateway::run(std::uint8_t base, std::uint8_t instance, byte_view arguments, byte_view settings)
{
    // Queries and file functions have instance rules of their own, so they are settled before the
    // general check. That check then keeps the instance to 0 or 1, which the indexing of the two
    // networks depends on.
    if (base == wil_query)
        return instance == wil_query_instance ? run_query(arguments, settings) : wil_refused;
    if (base == wil_load || base == wil_erase)
        return instance == 0 ? run_file(base, arguments) : wil_refused;
    if (instance > 1)
        return wil_refused;
    auto& network = state_.networks[instance];
    // Networks start in mode 2, so the host must connect a port and set mode 1 before it can read
    // or write the access list. A reset returns the mode to 2, and mode 1 must then be set again.
    const bool ready = network.connected() && network.mode == wil_standby;
    switch (base) {
    case wil_connect:
        if (arguments.size() < 2)
            return wil_refused;
        network.port_a = arguments[0] != 0;
        network.port_b = arguments[1] != 0;
        return 0;
    case wil_disconnect:
        network.port_a = network.port_b = false;
        return 0;
    case wil_set_mode:
        if (arguments.empty())
            return wil_refused;
        network.mode = arguments[0];
        return 0;
    case wil_get_mode:
        products_[instance] = {network.mode};
        return 0;
    case wil_write_acl:
        return ready ? run_acl_write(network, arguments) : wil_refused;
    case wil_read_acl:
        if (!ready)
            return wil_refused;
        products_[instance] = acl_product(network);
        return 0;
    case wil_reset:
        reset(network);
        return 0;
    default:
        return wil_refused;
    }
}

std::uint8_t wil_gateway::run_acl_write(wil_network_state& network, byte_view arguments)
{
    const std::size_t room = version_ == wil_wide_list ? 64 : 62;
    if (arguments.empty())
        return wil_refused;
    // The first byte counts the 8-byte addresses after it, so two entries need 1 + 2 * 8 = 17
    // bytes. Both checks come before the assignment, so a refused write keeps the old list, while
    // a count of 0 empties it.
    const std::size_t count = arguments[0];
    if (count > room || arguments.size() < 1 + count * sizeof(wil_mac))
        return wil_refused;
    network.acl.assign(count, {});
    for (std::size_t i = 0; i < count; ++i)
        std::copy_n(arguments.begin() + static_cast<std::ptrdiff_t>(1 + i * sizeof(wil_mac)), sizeof(wil_mac),
                    network.acl[i].begin());
    return 0;
}

std::uint8_t wil_gateway::run_query(byte_view arguments, byte_view settings)
{
    if (arguments.empty() || arguments[0] > 1)
        return wil_refused;
    const std::uint8_t spi = arguments[0];
    // The record is built when the query starts, so changes made to the manager between the polls
    // do not appear in it.
    auto record = record_of(state_.managers[spi]);
    // A size above the record's own length pads it with zeros instead of cutting it.
    if (profile_.query_bytes)
        record.resize(*profile_.query_bytes);
    products_[wil_query_instance] = std::move(record);
    query_running_ = true;
    query_polls_ = 0;
    query_stuck_ = profile_.query_never_finishes || wil_switch_external(settings, spi);
    return 0;
}

// Erasing is handled as loading an empty file. The file goes to the manager of each port network 0
// is connected over, so with both ports connected both managers get it. The first 10 argument
// bytes of a load are required but not kept.
std::uint8_t wil_gateway::run_file(std::uint8_t base, byte_view arguments)
{
    const auto& network = state_.networks[0];
    if (!network.connected() || network.mode != wil_standby ||
        arguments.size() < (base == wil_load ? wil_load_fixed : 0))
        return wil_refused;
    const byte_vector file =
        base == wil_load ? byte_vector(arguments.begin() + wil_load_fixed, arguments.end()) : byte_vector{};
    if (network.port_a)
        state_.managers[0].configuration_file = file;
    if (network.port_b)
        state_.managers[1].configuration_file = file;
    return 0;
}

// Counts a reset on each connected port's manager. The mode returns to 2 even with no port
// connected, while the ports and the access list stay as they were.
void wil_gateway::reset(wil_network_state& network)
{
    if (network.port_a)
        ++state_.managers[0].resets;
    if (network.port_b)
        ++state_.managers[1].resets;
    network.mode = 2;
}

std::optional<byte_vector> wil_gateway::answer_status()
{
    if (profile_.silent_status)
        return std::nullopt;
    if (!query_running_)
        return wil_status_reply(last_.code, last_.status, last_.finished);
    // The count is compared before it goes up: the first poll sees 0 and reports unfinished, the
    // second sees 1 and finishes. A stuck query never finishes, however often it is polled.
    const bool finished = !query_stuck_ && query_polls_++ > 0;
    query_running_ = !finished;
    // The profile's substitute code shows only on polls of a running query, including the one that
    // finishes it; later status requests carry the code in last_ again.
    return wil_status_reply(profile_.query_poll_code.value_or(last_.code), last_.status, finished);
}

std::optional<byte_vector> wil_gateway::answer_data(byte_view request) const
{
    if (profile_.silent_data || request.size() < 2)
        return std::nullopt;
    const byte_vector none;
    // Byte 1 of the request picks the instance. One without a slot, 3 or higher, gets a reply with
    // length 0 rather than silence. Reading does not clear the slot, so the same data can be
    // fetched again.
    const byte_vector& data = request[1] < products_.size() ? products_[request[1]] : none;
    byte_vector body;
    put_u16(body, static_cast<std::uint16_t>(data.size()));
    body.insert(body.end(), {0, 0, 0});
    put_bytes(body, data);
    return wil_reply(wil_data_id, body);
}

std::optional<byte_vector> wil_gateway::answer_key(byte_view record)
{
    // Only a record of exactly 20 bytes is answered. Of its content just the operation and port
    // are used, and the manager remembers only that a key is set.
    if (profile_.silent_key || record.size() != wil_key_record)
        return std::nullopt;
    const std::uint8_t operation = record[0];
    const std::uint8_t port = record[1];
    bool flag = false;
    // A port above 1 is still answered, with the flag at 0. Operations other than 0 and 2 change
    // nothing and report the current flag.
    if (port < 2) {
        auto& manager = state_.managers[port];
        if (operation == 0)
            manager.key_set = true;
        else if (operation == 2)
            manager.key_set = false;
        flag = manager.key_set;
    }
    byte_vector body{operation, port, static_cast<std::uint8_t>(flag ? 1 : 0), 0};
    // Zeros fill the reply to the request's length, so nothing from the rest of the request is
    // echoed.
    body.resize(wil_key_record, 0);
    return wil_reply(wil_key_id, body);
}

byte_vector wil_gateway::acl_product(const wil_network_state& network) const
{
    const bool wide = version_ == wil_wide_list;
    // The count byte follows the full table, not the last used entry: 62 * 8 = 496, or 64 * 8 =
    // 512 for the wide list. With two entries in the narrow list, bytes 0 to 15 hold them, zeros
    // follow and byte 496 is 2.
    const std::size_t count_at = wide ? 512 : 496;
    byte_vector data(count_at + 1, 0);
    const std::size_t count = std::min(network.acl.size(), count_at / sizeof(wil_mac));
    for (std::size_t i = 0; i < count; ++i)
        std::copy(network.acl[i].begin(), network.acl[i].end(),
                  data.begin() + static_cast<std::ptrdiff_t>(i * sizeof(wil_mac)));
    data[count_at] = profile_.acl_count.value_or(static_cast<std::uint8_t>(count));
    // Resizing comes last, so a size of 496 or less also removes the narrow list's count byte.
    if (profile_.acl_bytes)
        data.resize(*profile_.acl_bytes);
    return data;
}

// The record is 48 bytes long and its fields have no markers, so the order and width of these
// writes are the format.
byte_vector wil_gateway::record_of(const wil_manager_state& manager) const
{
    byte_vector record;
    put_bytes(record, manager.mac);
    put_bytes(record, manager.peer_mac);
    put_u16(record, manager.buffer_count);
    put_u16(record, 0);
    put_u32(record, manager.configuration_file.empty() ? 0 : package_crc32(manager.configuration_file));
    record.push_back(manager.dual_configuration ? 1 : 0);
    record.push_back(manager.key_set ? 1 : 0);
    put_bytes(record, manager.nonce);
    record.push_back(0);
    const std::uint32_t word = version_.value_or(0);
    // Each part of the version takes a 16-bit field of its own, highest first: 0x0303001B is
    // written as 3, 3, 0, 27.
    for (const int shift : {24, 16, 8, 0})
        put_u16(record, static_cast<std::uint16_t>(word >> shift & 0xFF));
    return record;
}

} // namespace zar::devsim
