/*
 * Plays device profiles as simulated devices behind one sharing service on a loopback port. Bytes
 * from a client reach the callback of the addressed entry, which hands them to that device's reply
 * hold together with the device, and the result goes back as the answer. The devices are made
 * first, then the service that takes their callbacks, and last the library is pointed at the
 * service's port.
 */
#include "tests/support/device/served_models.hpp"

#include "devsim/models/model_profiles.hpp"
#include "zarorv/transports/mobrel.hpp"

#include <stdexcept>

namespace zar::test_support {

namespace {

devsim::device_profile adjusted_profile(devsim::device_profile profile,
                                        const std::function<void(devsim::device_profile&)>& adjust)
{
    if (adjust)
        adjust(profile);
    return profile;
}

} // namespace

served_model::served_model(const std::string& model, const std::string& serial,
                           const std::function<void(devsim::device_profile&)>& adjust)
    : serial(serial), device(adjusted_profile(devsim::model_profile(model, serial), adjust))
{}

std::uint8_t served_model::byte(std::size_t at) const
{
    return device.settings_snapshot().at(at);
}

std::uint16_t served_model::u16(std::size_t at) const
{
    // One snapshot supplies both bytes, so a settings change in between cannot mix two values.
    // Bytes 0x34, 0x12 give 0x1234.
    const auto block = device.settings_snapshot();
    return static_cast<std::uint16_t>(block.at(at) | block.at(at + 1) << 8);
}

served_models::served_models(const std::vector<model>& models)
{
    std::vector<devsim::served_device> served;
    for (const auto& [kind, serial, adjust] : models) {
        // The callbacks below keep this raw pointer. It stays valid while the vector grows,
        // because the device itself sits on the heap.
        served_model* played = devices_.emplace_back(std::make_unique<served_model>(kind, serial, adjust)).get();
        served.push_back(
            {serial, [played](devsim::byte_view bytes) { return played->hold.answer(played->device, bytes); }});
        devsim::served_device& entry = served.back();
        entry.take_late_sender = [played](std::function<void(devsim::byte_view)> late) {
            played->hold.send_through(std::move(late));
        };
        entry.closed = [played] {
            ++played->closes;
            if (played->hold.holding())
                ++played->closes_while_held;
        };
    }
    // service_ is declared after devices_, so it is destroyed first, while the devices its
    // callbacks point to still exist.
    service_ = std::make_unique<devsim::sharing_service>(std::move(served), 0);
    zarorv::Mobrel::setServiceEndpoint(*zarorv::Mobrel::Endpoint::onLoopback("127.0.0.1", service_->port()));
}

served_model& served_models::at(const std::string& serial)
{
    for (const auto& played : devices_) {
        if (played->serial == serial)
            return *played;
    }
    throw std::out_of_range("no served device " + serial);
}

devsim::byte_vector served_models::block(const std::string& serial)
{
    return at(serial).block();
}

} // namespace zar::test_support
