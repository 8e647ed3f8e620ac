#pragma once

#include "zarorv/transports/dxx/dxx_access.hpp"
#include "zarorv/transports/dxx/dxx_backend.hpp"

#include <condition_variable>
#include <memory>
#include <mutex>

struct dxx_handle {
    dxx_found_device device{};
    std::unique_ptr<zarorv::DxxChannel> channel;
    // Guards the two below; dxx_close waits on `idle` until no caller is inside a transfer.
    std::mutex lock;
    std::condition_variable idle;
    bool aborted = false;
    int transfers = 0;
};

namespace zarorv {

// Ends the transfers in progress on `handle` and every later one with code 2, without freeing it: a
// transport wakes its threads with this, joins them, and only then calls dxx_close.
void wakeDxxTransfers(dxx_handle* handle);

} // namespace zarorv
