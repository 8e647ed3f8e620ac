/*
 * Keeps one process-wide table of carrier handles, keyed by serial and guarded by one mutex. A
 * refresh lists the matching USB-HID devices, makes handles for new or unusable ones, then removes
 * entries that are gone or did not come up. Lookups only consult the table, so they find a carrier
 * once a refresh has put it there. Handles are shared: one removed from the table lives on while a
 * caller still holds it.
 */
#include "core/sfp/carrier_table.hpp"

#include "zarorv/transports/usb_vendor_id.hpp"

#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>

namespace zar::core {
namespace {

std::mutex carrier_lock;

// Callers hold carrier_lock for as long as they use the returned reference.
std::map<std::string, std::shared_ptr<kapposfp_handle>>& carriers()
{
    static std::map<std::string, std::shared_ptr<kapposfp_handle>> table;
    return table;
}

bool usable(const std::shared_ptr<kapposfp_handle>& handle)
{
    return handle->initialised && handle->is_open();
}

std::string serial_of(const dxx_found_device& record)
{
    char serial[16]{};
    if (dxx_get_serial(&record, serial) != dxx_ok)
        return {};
    // strnlen bounds the copy to 16 characters if the buffer holds no terminator.
    return std::string(serial, strnlen(serial, sizeof serial));
}

} // namespace

std::vector<std::pair<std::string, std::shared_ptr<kapposfp_handle>>> refresh_carriers()
{
    const dxx_filter filter{dxx_kind_hid, zarorv::makerUsbVendorId, kappo_sfp_product_id};
    dxx_found_device** list = nullptr;
    size_t count = 0;
    // Dropped handles close after the lock is released: each joins its light thread.
    std::vector<std::shared_ptr<kapposfp_handle>> dropped;
    std::vector<std::pair<std::string, std::shared_ptr<kapposfp_handle>>> result;
    {
        std::lock_guard guard(carrier_lock);
        auto& table = carriers();
        if (dxx_find(&filter, 1, &list, &count) != dxx_ok) {
            for (auto& entry : table)
                dropped.push_back(std::move(entry.second));
            table.clear();
            // Nothing is known of the modules then: the search fails rather than find none.
            throw std::runtime_error("the USB-HID devices could not be listed");
        }
        std::set<std::string> seen;
        for (size_t i = 0; i < count; ++i) {
            const std::string serial = serial_of(*list[i]);
            if (serial.empty())
                continue;
            seen.insert(serial);
            // A lost handle is replaced at once, so a re-plugged carrier works again.
            auto& entry = table[serial];
            // A serial seen for the first time has a null entry here, created by the lookup above,
            // so null is tested before usable dereferences it.
            if (!entry || !usable(entry)) {
                dropped.push_back(std::move(entry));
                entry = std::make_shared<kapposfp_handle>(*list[i]);
            }
        }
        dxx_free_list(list);
        // Runs after the opening pass, so a handle just made that failed to initialise is removed
        // in the same call and stays out of the result.
        for (auto entry = table.begin(); entry != table.end();) {
            const auto& handle = entry->second;
            if (!seen.contains(entry->first) || !usable(handle)) {
                // Moved out first, so the erase destroys only an empty pointer while the lock is
                // held.
                dropped.push_back(std::move(entry->second));
                entry = table.erase(entry);
                continue;
            }
            result.emplace_back(entry->first, handle);
            ++entry;
        }
    }
    return result;
}

// Does not test the handle: one lost since the last refresh is still returned.
std::shared_ptr<kapposfp_handle> find_carrier(const std::string& serial)
{
    std::lock_guard guard(carrier_lock);
    const auto found = carriers().find(serial);
    return found == carriers().end() ? nullptr : found->second;
}

void release_carriers()
{
    std::map<std::string, std::shared_ptr<kapposfp_handle>> dropped;
    {
        std::lock_guard guard(carrier_lock);
        // The swap empties the table under the lock; the handles go when `dropped` does, after the
        // lock is released.
        dropped.swap(carriers());
    }
}

} // namespace zar::core
