/*
 * Checks an accessory request against the list of known accessories before anything is sent, and
 * reads an accessory's version through the owning device's communication component.
 */
#include "core/device/orvix/accessory_request.hpp"

namespace zar::core {
namespace {

constexpr std::uint32_t accessory_version_kind = 8;

} // namespace

bool accessory_accepted(const device* owner, const accessory_list& list, std::uint32_t id, std::size_t size,
                        const accessory_refusals& refusals)
{
    const auto found = list.find(id);
    // The id is tested first because the size limit is read from the found entry. A size equal to
    // the limit is accepted. Both refusal texts must be non-null, since null stands for
    // acceptance.
    const char* refusal = found == list.end()             ? refusals.unknown_id
                          : size > found->second.max_size ? refusals.too_large
                                                          : nullptr;
    if (refusal != nullptr && owner != nullptr && owner->events() != nullptr)
        owner->events()->log(refusal, event_level::info);
    return refusal == nullptr;
}

orvix_communication& communication_of(const device& owner)
{
    // The owner must have a communication component, as the pointer is dereferenced unchecked. One
    // of another class makes the cast throw std::bad_cast.
    return dynamic_cast<orvix_communication&>(*owner.component(component_type::communication));
}

bool read_accessory_version(const device& owner, std::uint32_t id, std::uint8_t (&bytes)[4])
{
    // The array is passed by reference, so sizeof gives its 4 bytes and not a pointer's size.
    return communication_of(owner).read_extended_data(accessory_version_kind, id, bytes, sizeof bytes);
}

} // namespace zar::core
