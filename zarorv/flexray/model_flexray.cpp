/*
 * Attaches a two-network extension to a device and later looks its controllers up by index.
 */
#include "zarorv/flexray/model_flexray.hpp"

#include "zarorv/flexray/extension.hpp"

namespace zarorv::FlexRay {

void addModelExtension(Device& device)
{
    const std::vector<Network> networks{Network(Network::NetID::FLEXRAY_01), Network(Network::NetID::FLEXRAY_02)};
    device.addExtension(std::make_shared<Extension>(device, networks));
}

std::vector<std::shared_ptr<Controller>> modelControllers(const Device& device)
{
    const auto extension = device.getExtension<Extension>();
    if (!extension)
        return {};
    std::vector<std::shared_ptr<Controller>> found;
    // Looping over the indices outside fixes the result order whatever the list order. A missing
    // index leaves no gap, so a position in the result need not equal the controller's index.
    for (uint8_t index : {0, 1}) {
        for (const auto& controller : extension->getControllers()) {
            if (controller->index == index) {
                found.push_back(controller);
                break;
            }
        }
    }
    return found;
}

} // namespace zarorv::FlexRay
