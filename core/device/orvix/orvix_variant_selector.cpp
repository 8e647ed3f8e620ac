/*
 * Tells which firmware variants a device offers, which one it runs and which one is selected, by
 * casting the library device to each model that has variants. current() refreshes the component
 * records, picks the one chip that decides, and turns it into a layout number or a packed radio
 * version. The selection itself lives in the library object's atomic `variant`: select()
 * overwrites it, while current() fills it only if it still holds the model's unknown value.
 */
#include "core/device/orvix/orvix_variant_selector.hpp"

#include "zarorv/models/tesk/tesk_morvane2.hpp"
#include "zarorv/models/tesk/tesk_wbms.hpp"

#include <algorithm>
#include <atomic>
#include <optional>

namespace zar::core {
namespace {

using table = std::map<std::string, std::uint32_t>;

constexpr std::uint32_t morvane2_chip = 0x83;
constexpr std::uint32_t wbms_radio = 0x77;
// The values that mean no variant is known yet.
constexpr std::int32_t morvane2_unknown = 2;
constexpr std::int32_t wbms_unknown = 0;

const table& morvane2_layouts()
{
    static const table layouts{{"6x T1S, 1x CAN, 16x LIN", 0}, {"8x T1S, 4x CAN, 6x LIN", 1}};
    return layouts;
}

// The radio's firmware versions; a.b.c.d is a<<24 | b<<16 | c<<8 | d.
const table& wbms_versions()
{
    static const table versions{
        {"1.1.0.12", 0x0101000C}, {"2.0.0.88", 0x02000058}, {"2.0.9.26", 0x0200091A},
        {"2.1.0.71", 0x02010047}, {"2.2.0.15", 0x0202000F}, {"2.3.2.11", 0x0203020B},
        {"3.1.0.9", 0x03010009},  {"3.2.0", 0x03020000},    {"3.3.0.27", 0x0303001B},
    };
    return versions;
}

const table& no_variants()
{
    static const table none;
    return none;
}

// The first valid record of `chip` after asking the device again, or nothing.
std::optional<zarorv::ComponentVersion> fresh_record(zarorv::Device& device, std::uint32_t chip)
{
    device.refreshComponentVersions();
    const auto records = device.knownComponentVersions();
    const auto found = std::find_if(records.begin(), records.end(), [&](const zarorv::ComponentVersion& record) {
        return record.valid && record.identifier == chip;
    });
    if (found == records.end())
        return std::nullopt;
    // Copied out, because `found` points into the local `records`.
    return *found;
}

// Makes `detected` the selection while none is set.
void seed(std::atomic<std::int32_t>& selected, std::int32_t unknown, std::uint32_t detected)
{
    // Compare and store are one atomic step, so a select() on another thread in between is not
    // overwritten. On a mismatch the call writes the found value into `unknown`, which is only
    // this function's copy.
    selected.compare_exchange_strong(unknown, static_cast<std::int32_t>(detected));
}

std::uint32_t morvane2_current(zarorv::TeskMorvane2& device)
{
    if (!device.supportsComponentVersions())
        return morvane2_unknown;
    const auto record = fresh_record(device, morvane2_chip);
    // The same byte the library detects the layout from.
    if (!record || record->variant > morvane2_unknown)
        return morvane2_unknown;
    // At most 2 here, and 2 is itself the unknown value, so seeding it leaves the selection unset.
    seed(device.variant, morvane2_unknown, record->variant);
    return record->variant;
}

std::uint32_t wbms_current(zarorv::TeskwBMS& device)
{
    if (!device.supportsComponentVersions())
        return wbms_unknown;
    const auto record = fresh_record(device, wbms_radio);
    const auto& known = wbms_versions();
    const bool listed = record && std::any_of(known.begin(), known.end(),
                                              [&](const auto& entry) { return entry.second == record->version; });
    const std::uint32_t running = listed ? record->version : wbms_unknown;
    seed(device.variant, wbms_unknown, running);
    return running;
}

} // namespace

orvix_variant_selector::orvix_variant_selector(const std::shared_ptr<zarorv::Device>& library_device)
    : library_device(library_device)
{}

const table& orvix_variant_selector::variants()
{
    if (std::dynamic_pointer_cast<zarorv::TeskMorvane2>(library_device))
        return morvane2_layouts();
    if (std::dynamic_pointer_cast<zarorv::TeskwBMS>(library_device))
        return wbms_versions();
    return no_variants();
}

// Choosing the unknown value, 2 on a Morvane 2 or 0 on a wBMS, clears the selection, so the next
// current() can fill it again.
void orvix_variant_selector::select(std::uint32_t value)
{
    if (const auto morvane2 = std::dynamic_pointer_cast<zarorv::TeskMorvane2>(library_device))
        morvane2->variant = static_cast<std::int32_t>(value);
    else if (const auto wbms = std::dynamic_pointer_cast<zarorv::TeskwBMS>(library_device))
        wbms->variant = static_cast<std::int32_t>(value);
}

std::uint32_t orvix_variant_selector::current()
{
    if (const auto morvane2 = std::dynamic_pointer_cast<zarorv::TeskMorvane2>(library_device))
        return morvane2_current(*morvane2);
    if (const auto wbms = std::dynamic_pointer_cast<zarorv::TeskwBMS>(library_device))
        return wbms_current(*wbms);
    // Also a valid Morvane 2 layout; an empty variants() is what tells such a model apart.
    return 0;
}

} // namespace zar::core
