#pragma once

#include "core/wbms/wil_manager.hpp"
#include "devsim/models/model_profiles.hpp"
#include "devsim/sim/wil_gateway.hpp"
#include "tests/core/device/library_device_test.hpp"
#include "tests/support/clock/leaping_clock.hpp"
#include "tests/support/device/test_device.hpp"

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zar::core::wbms_tests {

using bytes = std::vector<std::uint8_t>;
using request = devsim::extended_command;
using namespace std::chrono_literals;

inline constexpr std::uint32_t wil_before_offset = 0x03010008;
inline constexpr std::uint32_t wil_with_offset = 0x03010009;
inline constexpr std::uint32_t wil_wide_acl = 0x0101000C;

// The requests a host sends, as the gateway records them.
inline request call(bytes payload)
{
    return {0x2F, std::move(payload)};
}

inline const request status_poll{0x1D, {0x01, 0x02, 0x00}};

inline request data_of(std::uint8_t instance)
{
    return {0x2E, {0x01, instance, 0x00}};
}

inline request connect(std::uint8_t offset, std::uint8_t instance, std::uint8_t port_a, std::uint8_t port_b)
{
    return call({0, 0, 1, instance, static_cast<std::uint8_t>(2 + offset), port_a, port_b, 0x00, 0x02});
}

inline request disconnect(std::uint8_t offset, std::uint8_t instance)
{
    return call({0, 0, 1, instance, static_cast<std::uint8_t>(3 + offset)});
}

inline request set_standby(std::uint8_t offset, std::uint8_t instance)
{
    return call({0, 0, 1, instance, static_cast<std::uint8_t>(4 + offset), 1});
}

inline std::vector<request> get_mode(std::uint8_t offset, std::uint8_t instance)
{
    return {call({0, 0, 1, instance, static_cast<std::uint8_t>(5 + offset)}), data_of(instance)};
}

inline request reset(std::uint8_t offset, std::uint8_t instance)
{
    return call({0, 0, 1, instance, static_cast<std::uint8_t>(26 + offset), 0xF0});
}

// The requests of a fresh gateway's connection up to Standby: connect, get mode, set mode, get mode.
inline std::vector<request> into_standby(std::uint8_t offset, std::uint8_t instance, std::uint8_t port_a,
                                         std::uint8_t port_b)
{
    std::vector<request> out{connect(offset, instance, port_a, port_b)};
    for (const auto& r : get_mode(offset, instance))
        out.push_back(r);
    out.push_back(set_standby(offset, instance));
    for (const auto& r : get_mode(offset, instance))
        out.push_back(r);
    return out;
}

inline std::vector<request> joined(std::vector<request> a, const std::vector<request>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A simulated wBMS gateway over the in-process link, with a WIL manager over it that logs to the
// fixture's event manager and pauses on a leaping clock. The clock moves only by the pauses and the
// waits nobody answers, so the query's 50 ms window counts polls, not how busy the machine is.
class wil_gateway_link : public device_tests::library_device_test {
protected:
    wil_gateway_link() { clock.real_time = false; }

    void TearDown() override
    {
        if (library)
            library->close();
    }

    static devsim::device_profile gateway(std::optional<std::uint32_t> version = devsim::default_wil_version,
                                          devsim::wil_gateway_profile faults = {})
    {
        auto profile = devsim::model_profile("wbms", "J80001");
        devsim::set_wil_version(profile, version);
        profile.wil_gateway = std::move(faults);
        return profile;
    }

    void open(devsim::device_profile profile = gateway())
    {
        library = test_support::test_device::make(std::move(profile));
        ASSERT_TRUE(library->open(0, proceed));
        seen = library->driver().commands().size();
    }

    wil_manager manager() { return wil_manager(library, &events, clock); }

    // The generic API and key requests since the link opened (or since `forget`).
    std::vector<request> traffic() const
    {
        std::vector<request> out;
        const auto commands = library->driver().commands();
        for (std::size_t i = seen; i < commands.size(); ++i) {
            const auto extended = devsim::extended_of(commands[i]);
            if (extended && devsim::wil_gateway::takes(extended->id))
                out.push_back(*extended);
        }
        return out;
    }

    void forget() { seen = library->driver().commands().size(); }

    devsim::wil_gateway_state state() const { return *library->driver().wil_state(); }

    std::vector<std::string> lines(event_level level) const { return log.at_level(level); }

    bool logged(const std::string& line, event_level level) const
    {
        const auto all = log.all();
        return std::find(all.begin(), all.end(), std::pair{line, level}) != all.end();
    }

    std::vector<std::chrono::steady_clock::duration> pauses() const { return clock.pauses(); }

    test_support::leaping_clock clock;
    std::shared_ptr<test_support::test_device> library;

private:
    std::size_t seen = 0;
};

} // namespace zar::core::wbms_tests
