#pragma once

#include "devsim/sfp/simulated_carrier.hpp"
#include "tests/support/dxx/fake_dxx_backend.hpp"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace zar::test_support {

// One report the host sent or asked for: 'W' an output report, 'S' a feature report set, 'G' a
// feature report got (its id alone).
struct hid_exchange {
    char kind = 0;
    devsim::byte_vector report;
    bool operator==(const hid_exchange&) const = default;
};

// A simulated carrier listed and served in memory by a fake backend, as the system lists a plugged
// carrier. Channels opened on it record what the host sends.
class served_carrier {
public:
    served_carrier(fake_dxx_backend& backend, std::shared_ptr<devsim::simulated_carrier> carrier);

    devsim::simulated_carrier& carrier() { return *sim; }
    const std::string& path() const { return node; }
    // Leaves the listing; channels already open fail from now on.
    void unplug();
    // What the host sent, trailing zero bytes of each report cut off.
    std::vector<hid_exchange> exchanges() const;
    void clear_exchanges();

    struct shared_state;

private:
    fake_dxx_backend& backend;
    std::shared_ptr<devsim::simulated_carrier> sim;
    std::string node;
    std::shared_ptr<shared_state> state;
};

} // namespace zar::test_support
