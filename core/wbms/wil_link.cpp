#include "core/wbms/wil_link.hpp"

#include <map>

namespace zar::core {

std::shared_ptr<wil_link> wil_link_of(const std::shared_ptr<zarorv::Device>& device)
{
    if (!device)
        return std::make_shared<wil_link>();
    using device_key = std::weak_ptr<zarorv::Device>;
    static std::mutex registry_lock;
    // Kept while the device lives: what its requests left unanswered outlasts each caller.
    static std::map<device_key, std::shared_ptr<wil_link>, std::owner_less<device_key>> links;

    const std::lock_guard hold(registry_lock);
    std::erase_if(links, [](const auto& entry) { return entry.first.expired(); });
    auto& link = links[device];
    if (!link)
        link = std::make_shared<wil_link>();
    return link;
}

} // namespace zar::core
