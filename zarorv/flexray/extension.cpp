/*
 * Ties the FlexRay controllers to the life of their device: it readies and starts them when the
 * device goes online, halts them when it goes offline, and hands them outgoing FlexRay frames.
 * Results of starting and halting are not passed on, so one failing controller does not keep the
 * others from being tried.
 */
#include "zarorv/flexray/extension.hpp"

#include "zarorv/firmware/fw_repo.hpp"
#include "zarorv/messages/flexray_message.hpp"

#include <chrono>

namespace zarorv::FlexRay {
namespace {

constexpr std::chrono::milliseconds onlineLimit{2000};
constexpr std::chrono::milliseconds offlineLimit{50};

} // namespace

Extension::Extension(Device& device, const std::vector<Network>& networks, std::shared_ptr<Clock> clock)
    : DeviceExtension(device)
{
    // The position in `networks` becomes the controller index used in requests, so the order must
    // match the device.
    for (size_t i = 0; i < networks.size(); ++i)
        controllers.push_back(std::make_shared<Controller>(device, static_cast<uint8_t>(i), networks[i], clock));
}

bool Extension::onDeviceOpen(Device::OpenFlags, const Device::OpenHandler&)
{
    return true;
}

bool Extension::handleOpenFailure(Device::OpenFlags, const Device::OpenHandler&)
{
    return false;
}

void Extension::setRepo(std::unique_ptr<Bootloader::FWRepo>) {}

void Extension::onGoOnline()
{
    // Two passes, so that no controller starts while another still has its configuration to write.
    for (const auto& controller : controllers) {
        if (controller->startOnGoOnline)
            controller->makeReady(onlineLimit);
    }
    for (const auto& controller : controllers) {
        if (controller->startOnGoOnline)
            controller->start(onlineLimit);
    }
}

void Extension::onGoOffline()
{
    // Controllers that were not started automatically are halted too.
    for (const auto& controller : controllers)
        controller->halt(offlineLimit);
}

bool Extension::transmitHook(const std::shared_ptr<Frame>& frame, bool& success)
{
    // True leaves the frame to others and `success` untouched; false means it was handled here and
    // `success` holds the result.
    if (!frame || frame->network.getType() != Network::Type::FlexRay)
        return true;
    success = false;
    if (const auto flexRayFrame = std::dynamic_pointer_cast<FlexRayMessage>(frame)) {
        for (const auto& controller : controllers) {
            if (controller->network.getNetID() == frame->network.getNetID())
                success = controller->transmit(flexRayFrame) || success;
        }
    }
    return false;
}

} // namespace zarorv::FlexRay
