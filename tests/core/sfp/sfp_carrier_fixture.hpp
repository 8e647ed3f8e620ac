/*
 * Adds an open carrier, module plugging and a captured log to the bridge fixture. put() plugs a
 * simulated module into a slot, open() wraps that slot as an sfp_module, and errors() picks the
 * error lines out of the log.
 */
#pragma once

#include "core/diagnostics/event_manager.hpp"
#include "core/sfp/kapposfp_handle.hpp"
#include "core/sfp/sfp_module.hpp"
#include "devsim/sfp/sfp_model.hpp"
#include "devsim/sfp/simulated_sfp_module.hpp"
#include "tests/core/device/log_recorder.hpp"
#include "tests/core/sfp/sfp_bridge_fixture.hpp"

#include <memory>
#include <string>
#include <vector>

namespace zar::core {

// An initialised carrier whose light holds still, with an event manager whose lines are kept.
class sfp_carrier_fixture : public sfp_bridge_fixture {
protected:
    static constexpr kapposfp_handle::timing still_light{std::chrono::hours(1), std::chrono::milliseconds(50)};

    std::shared_ptr<devsim::simulated_sfp_module> put(int slot, const char* model, const char* serial)
    {
        auto module = std::make_shared<devsim::simulated_sfp_module>(*devsim::find_sfp_model(model), serial);
        sim->put(slot, module);
        return module;
    }

    // A module of the carrier's slot, as discovery makes it.
    std::unique_ptr<sfp_module> open(std::uint8_t slot) { return std::make_unique<sfp_module>(carrier, &events, slot); }

    std::vector<std::string> errors() const
    {
        std::vector<std::string> lines;
        for (const auto& [line, level] : log.all())
            if (level == event_level::error)
                lines.push_back(line);
        return lines;
    }

    // Opened only after the base constructor has installed the fake backend, which the handle
    // needs to reach the simulated carrier.
    std::shared_ptr<kapposfp_handle> carrier = std::make_shared<kapposfp_handle>(record(), still_light);
    event_manager events;
    // Declared after events, which it records, so it is built later and destroyed first.
    device_tests::log_recorder log{events};
};

} // namespace zar::core
