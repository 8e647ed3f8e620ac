#pragma once

#include "core/wbms/wil_replies.hpp"
#include "zarorv/device/device.hpp"

#include <memory>
#include <mutex>

namespace zar::core {

// What every caller of one gateway shares. The gateway keeps one connection per network: a second
// caller's connect would re-point the first one's ports, and its disconnect would close the first
// one's connection, so whole manager sequences take turns on `sequence`; each single exchange
// takes its turn in `replies`.
struct wil_link {
    std::mutex sequence;
    wil_replies replies;
};

// The link of `device`, shared by every caller of that library device; a null device gets one of
// its own.
std::shared_ptr<wil_link> wil_link_of(const std::shared_ptr<zarorv::Device>& device);

} // namespace zar::core
