#pragma once

#include "devsim/mobrel/sharing_service.hpp"
#include "devsim/sim/simulated_device.hpp"
#include "tests/support/scoped_env.hpp"

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zar::test_support {

// zar-devsim models played in process and served by a sharing service of their own on a free
// loopback port, which the library's discovery asks in place of the default port.
class served_models {
public:
    struct model {
        std::string name;
        std::string serial;
    };

    // In the order the service lists them.
    served_models(std::initializer_list<model> models);
    served_models(const served_models&) = delete;
    served_models& operator=(const served_models&) = delete;

    devsim::simulated_device& device(const std::string& serial);
    // The settings block the device holds now.
    devsim::byte_vector block(const std::string& serial);

private:
    scoped_env use_service_{"REVEDIZAZ_USE_MOBREL", std::nullopt};
    std::vector<std::pair<std::string, std::unique_ptr<devsim::simulated_device>>> devices_;
    std::unique_ptr<devsim::sharing_service> service_;
};

} // namespace zar::test_support
