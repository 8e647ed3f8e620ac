#pragma once

#include "devsim/mobrel/sharing_service.hpp"
#include "devsim/sim/reply_hold.hpp"
#include "devsim/sim/simulated_device.hpp"
#include "tests/support/scoped_env.hpp"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zar::test_support {

// One simulated device of a zar-devsim model, answering on the sharing service's thread.
struct served_model {
    // `adjust`, when given, changes the model's profile before the device is made: the faults of a test.
    served_model(const std::string& model, const std::string& serial,
                 const std::function<void(devsim::device_profile&)>& adjust = {});

    // The settings block the device holds now, a byte and a little-endian u16 of it.
    devsim::byte_vector block() const { return device.settings_snapshot(); }
    std::uint8_t byte(std::size_t at) const;
    std::uint16_t u16(std::size_t at) const;

    std::string serial;
    devsim::simulated_device device;
    // Keeps back the device's answer to a command a test chooses.
    devsim::reply_hold hold;
    // How often a client closed its link to the device, and how often while an answer was kept back.
    std::atomic<int> closes = 0;
    std::atomic<int> closes_while_held = 0;
};

// zar-devsim models played in process and served by a sharing service of their own on a free
// loopback port, which the library's discovery asks in place of the default port.
class served_models {
public:
    struct model {
        std::string name;
        std::string serial;
        std::function<void(devsim::device_profile&)> adjust{};
    };

    // In the order the service lists them.
    served_models(std::initializer_list<model> models) : served_models(std::vector<model>(models)) {}
    explicit served_models(const std::vector<model>& models);
    served_models(const served_models&) = delete;
    served_models& operator=(const served_models&) = delete;

    served_model& at(const std::string& serial);
    devsim::simulated_device& device(const std::string& serial) { return at(serial).device; }
    devsim::reply_hold& hold(const std::string& serial) { return at(serial).hold; }
    // The settings block the device holds now.
    devsim::byte_vector block(const std::string& serial);

private:
    scoped_env use_service_{"REVEDIZAZ_USE_MOBREL", std::nullopt};
    std::vector<std::unique_ptr<served_model>> devices_;
    std::unique_ptr<devsim::sharing_service> service_;
};

} // namespace zar::test_support
