#pragma once

#include "core/device/device_list.hpp"
#include "core/device/sfp/sfp_components.hpp"
#include "core/sfp/carrier_table.hpp"
#include "devsim/sfp/sfp_model.hpp"
#include "tests/core/device/log_recorder.hpp"
#include "tests/core/sfp/sfp_bridge_fixture.hpp"
#include "tests/support/core/firmware/package_writer.hpp"
#include "tests/support/firmware/ief_writer.hpp"
#include "tests/support/scoped_env.hpp"
#include "tests/support/temp_folder.hpp"

#include <memory>
#include <string>
#include <vector>

namespace zar::core {

// A served carrier found by the device search, a firmware cache of the test's own, and the log.
class sfp_device_fixture : public sfp_bridge_fixture {
protected:
    ~sfp_device_fixture() override
    {
        found.clear();
        release_carriers();
    }

    std::shared_ptr<devsim::simulated_sfp_module> put(int slot, const char* model, const char* serial)
    {
        auto module = std::make_shared<devsim::simulated_sfp_module>(*devsim::find_sfp_model(model), serial);
        sim->put(slot, module);
        return module;
    }

    // The one module found, made the device in use as the application does, with the carrier left
    // on its slot as its first operation leaves it.
    device& find_one()
    {
        found = find_sfp_devices(&events);
        EXPECT_EQ(found.size(), 1u);
        if (found.empty())
            throw std::runtime_error("no module found");
        EXPECT_TRUE(found[0]->select());
        EXPECT_TRUE(part<sfp_communication>(*found[0], component_type::communication).module()->hold());
        return *found[0];
    }

    template <typename Component>
    Component& part(device& target, component_type type)
    {
        return *dynamic_cast<Component*>(target.component(type));
    }

    std::vector<std::string> lines(event_level level) const
    {
        std::vector<std::string> out;
        for (const auto& [line, at] : log.all())
            if (at == level)
                out.push_back(line);
        return out;
    }

    // A package of family "sfp" in the cache, holding `image_id` as an IEF of one sector.
    void cache_package(const fw_version& version, const std::string& image_id, const test_support::bytes& sector)
    {
        const auto ief =
            test_support::build_ief({.major = version.major, .minor = version.minor, .sectors = {{0x1000, sector}}});
        const auto package = test_support::build_package({.version = version, .images = {{image_id, version, ief}}});
        const auto folder = cache.path() / ".zar" / "zel" / "res" / "firmware" / version.to_string();
        std::filesystem::create_directories(folder);
        test_support::write_bytes(folder / "sfp.bin", package);
    }

    test_support::temp_folder cache;
    test_support::scoped_env appdata{"APPDATA", cache.path().string()};
    event_manager events;
    device_tests::log_recorder log{events};
    device_list found;
};

} // namespace zar::core
