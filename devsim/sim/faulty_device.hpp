#pragma once

#include "devsim/sim/delivery.hpp"
#include "devsim/sim/device_profile.hpp"
#include "devsim/sim/fault_dice.hpp"
#include "devsim/sim/simulated_device.hpp"
#include "devsim/wire/byte_order.hpp"

#include <chrono>
#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace zar::devsim {

// How a device spoils its replies. Replies are counted from 0 in the order the device gives them,
// dropped ones included.
struct reply_faults {
    std::set<std::size_t> drop{};
    // Sent this much later; the replies after it wait behind it, as on a wire.
    std::map<std::size_t, std::chrono::milliseconds> delay{};
    // A short packet's checksum byte is sent wrong; long and extended packets carry none.
    std::set<std::size_t> bad_checksum{};
    // Nothing is sent back at all.
    bool silent = false;
    // Sent in front of every reply.
    byte_vector garbage{};
    // Each byte is sent on its own, this long after the one before.
    std::optional<std::chrono::milliseconds> byte_by_byte{};
};

// A simulated device whose replies go out through its faults.
class faulty_device {
public:
    explicit faulty_device(device_profile profile);

    // The pieces the device sends back for these bytes, in order.
    std::vector<delivery> receive(byte_view bytes);

    simulated_device& device() { return device_; }
    const simulated_device& device() const { return device_; }

    // Faults that strike replies by chance from now on, besides `faults`.
    void strike_by_chance(chance_faults rates) { dice.emplace(rates); }
    // What struck by chance so far.
    fault_tally chance_tally() const { return dice ? dice->tally() : fault_tally{}; }

    reply_faults faults;

private:
    bool dropped(std::size_t index);
    void send(delivery reply, std::size_t index, std::vector<delivery>& out);

    simulated_device device_;
    std::optional<fault_dice> dice;
    std::size_t replies_given = 0;
};

} // namespace zar::devsim
