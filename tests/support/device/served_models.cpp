#include "tests/support/device/served_models.hpp"

#include "devsim/models/model_profiles.hpp"
#include "zarorv/transports/mobrel.hpp"

#include <stdexcept>

namespace zar::test_support {

served_models::served_models(std::initializer_list<model> models)
{
    std::vector<devsim::served_device> served;
    for (const auto& [kind, serial] : models) {
        auto& [name, device] = devices_.emplace_back(
            serial, std::make_unique<devsim::simulated_device>(devsim::model_profile(kind, serial)));
        devsim::simulated_device* played = device.get();
        served.push_back({name, [played](devsim::byte_view bytes) { return played->receive(bytes); }});
    }
    service_ = std::make_unique<devsim::sharing_service>(std::move(served), 0);
    zarorv::Mobrel::setServiceEndpoint(*zarorv::Mobrel::Endpoint::onLoopback("127.0.0.1", service_->port()));
}

devsim::simulated_device& served_models::device(const std::string& serial)
{
    for (auto& [name, device] : devices_) {
        if (name == serial)
            return *device;
    }
    throw std::out_of_range("no served device " + serial);
}

devsim::byte_vector served_models::block(const std::string& serial)
{
    return device(serial).settings_snapshot();
}

} // namespace zar::test_support
