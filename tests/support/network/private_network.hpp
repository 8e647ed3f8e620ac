#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zar::test_support {

// Two joined virtual Ethernet interfaces with fixed MAC addresses ("02:00:5a:01:02:03").
struct VethPair {
    std::string name;
    std::string mac;
    std::string peerName;
    std::string peerMac;
};

// A MAC address as `ip` takes it: "02:00:5a:01:02:03".
std::string macText(const std::array<uint8_t, 6>& mac);

// Runs `body` on a thread of its own inside a new, private network namespace that holds only the
// given veth pairs, every end up. Threads `body` starts are in that namespace too. The namespace
// and its interfaces vanish when the thread ends; the test fails when a thread `body` started
// outlives it there, keeping them alive, or when an interface shows up outside it. Returns why the
// namespace could not be made (not root, no CAP_SYS_ADMIN, no `ip`), or an empty text once
// `body` ran.
std::string runInPrivateNetwork(const std::vector<VethPair>& pairs, const std::function<void()>& body);

} // namespace zar::test_support
