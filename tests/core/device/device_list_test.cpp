/*
 * Exercises find_devices against made-up search results and a firmware cache in a temporary
 * folder. The fixture installs a transport that reports the current serials and refusals at every
 * search; find_devices turns the supported ones into devices with components and recovery
 * firmware, taken from the lock or the cache. The library objects behind them come from a finder
 * shared by the whole process, which hands back an object that is still held, so what a test keeps
 * or drops affects later searches. Warnings go through events into recorder.
 */
#include "core/device/catalogue/device_catalogue.hpp"
#include "core/device/device_list.hpp"
#include "core/device/orvix/library_event_forwarding.hpp"
#include "core/device/orvix/orvix_communication.hpp"
#include "core/diagnostics/event_manager.hpp"
#include "tests/core/device/log_recorder.hpp"
#include "tests/support/core/firmware/package_writer.hpp"
#include "tests/support/core/firmware/version_of.hpp"
#include "tests/support/device/model_records.hpp"
#include "tests/support/scoped_env.hpp"
#include "tests/support/temp_folder.hpp"
#include "zarorv/bootloader/bootloader_extension.hpp"
#include "zarorv/discovery/device_finder.hpp"
#include "zarorv/transports/access_refusal.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace zar::core {
namespace {

using test_support::version_of;

namespace fs = std::filesystem;
using device_tests::log_recorder;
using test_support::bytes;

// Fills the one image with 64 copies of the major version, so version 3 holds 64 bytes of value 3
// and the content shows which package it came from.
bytes listed_package_of(const fw_version& version)
{
    return test_support::build_package({.version = version, .images = {{"image", version, bytes(64, version.major)}}});
}

// Returns a shared owner, so the library object can be kept after the device is gone. A
// communication component of another type makes the cast throw std::bad_cast.
std::shared_ptr<zarorv::Device> library_of(const device& d)
{
    return dynamic_cast<orvix_communication&>(*d.component(component_type::communication)).library_device;
}

std::string version_text(zarorv::Bootloader::FWRepo& repo)
{
    const std::uint8_t* v = repo.version();
    return fw_version{v[0], v[1], v[2], v[3], false}.to_string();
}

class device_list_test : public testing::Test {
protected:
    device_list_test()
    {
        // The lambda reads serials and refusals at each search, so a test changes what is found by
        // assigning to them between calls.
        zarorv::DeviceFinder::setTransports({[this](std::vector<zarorv::FoundDevice>& found) {
                                                 for (const auto& refusal : refusals)
                                                     zarorv::noteAccessRefused(refusal);
                                                 for (const auto& serial : serials)
                                                     found.push_back(test_support::recordFor(serial));
                                             },
                                             {}});
    }

    ~device_list_test() override
    {
        // The installed lambda holds this, and the finder outlives the fixture, so it has to be
        // replaced before the members go. The destructor body runs while events and recorder still
        // exist.
        zarorv::DeviceFinder::setTransports({[](auto&) {}, {}});
        stop_library_event_forwarding();
    }

    void cache(const fw_version& version, const std::string& file, const bytes& content)
    {
        // The version names the folder, below the path that APPDATA points to: version 3 of a file
        // lands in .zar/zel/res/firmware/3.0.0.0.
        const fs::path folder = temp_.path() / ".zar" / "zel" / "res" / "firmware" / version.to_string();
        fs::create_directories(folder);
        test_support::write_bytes(folder / file, content);
    }

    static std::vector<int> types_of(const device& d)
    {
        std::vector<int> types;
        for (const auto& [type, component] : d.components())
            types.push_back(static_cast<int>(type));
        return types;
    }

    // Members are built in this order: temp_ must exist before appdata_ uses its path, and events
    // before recorder is given it.
    test_support::temp_folder temp_;
    test_support::scoped_env appdata_{"APPDATA", temp_.path().string()};
    test_support::scoped_env use_service_{"REVEDIZAZ_USE_MOBREL", std::nullopt};
    std::vector<std::string> serials;
    std::vector<zarorv::AccessRefusal> refusals; // met at every search
    event_manager events;
    log_recorder recorder{events};
};

struct model_case {
    const char* serial;
    std::vector<int> types;
};

TEST_F(device_list_test, each_model_gets_its_components_in_order)
{
    // The numbers are component types in the order the device visits them, and the comparison is
    // exact, so a component that is added, missing or moved fails its row.
    const std::vector<model_case> cases{
        {"X60001", {0, 2, 3, 5, 1, 4, 7}},    // TOVEN 2: settings, flash script, a disk
        {"Z50001", {0, 2, 3, 5, 1, 4, 7, 9}}, // Tesk-Morvane 2: variant selector last
        {"J80001", {0, 2, 3, 5, 1, 4, 9}},    // Tesk-wBMS: no disk
        {"X70001", {0, 2, 3, 5, 1, 4, 7}},    // TOVEN 3: script on the SD card only
        {"K60001", {0, 2, 3, 5, 1, 4}},       // Tesk-Kelder 3: no disk, no model component
        {"U70001", {0, 2, 3, 5, 1, 8}},       // Tesk-Lusk 3: its PHY flasher last
        {"K80001", {0, 2, 3, 5, 1, 4, 7, 8}}, // Tesk-Norrel: its accessory flasher last
        {"K90001", {0, 2, 3, 5, 1, 4, 7, 8}}, // Tesk-NorrelXL
    };
    for (const auto& c : cases) {
        serials = {c.serial};
        const device_list list = find_devices(&events, nullptr);
        ASSERT_EQ(list.size(), 1u) << c.serial;
        EXPECT_EQ(types_of(*list[0]), c.types) << c.serial;
        EXPECT_EQ(list[0]->serial(), c.serial);
        EXPECT_EQ(list[0]->description(), library_of(*list[0])->describe());
        EXPECT_FALSE(list[0]->is_open());
    }
}

TEST_F(device_list_test, a_type_the_catalogue_lacks_is_skipped_silently)
{
    serials = {"X60001", "Q80001", "Y80001"};
    // Both supported devices get a package, because a missing one would log a warning and hide
    // whether the skipped Q80001 was silent.
    cache(version_of(1), "toven2.bin", listed_package_of(version_of(1)));
    cache(version_of(1), "brlo4.bin", listed_package_of(version_of(1)));
    const device_list list = find_devices(&events, nullptr);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->serial(), "X60001");
    EXPECT_EQ(list[1]->serial(), "Y80001");
    EXPECT_TRUE(recorder.all().empty());
}

TEST_F(device_list_test, a_refused_node_or_adapter_is_warned_of_once_and_the_devices_are_still_listed)
{
    serials = {"X60001"};
    cache(version_of(1), "toven2.bin", listed_package_of(version_of(1)));
    // Names of this test's own: the process's finder warns of each once per run.
    const std::string node = (temp_.path() / "ttyACM0").string();
    refusals = {{zarorv::AccessRefusal::Kind::DeviceNode, node},
                {zarorv::AccessRefusal::Kind::EthernetAdapter, temp_.path().filename().string()}};
    // The two refusals are met at each of three searches, six times in all, yet leave just two
    // lines.
    for (int refresh = 0; refresh < 3; ++refresh)
        EXPECT_EQ(find_devices(&events, nullptr).size(), 1u);
    using line = std::pair<std::string, event_level>;
    EXPECT_EQ(recorder.all(),
              (std::vector<line>{
                  {"Device node " + node + ": permission denied: install the udev rules; see the README (Real devices)",
                   event_level::warning},
                  {"Ethernet adapter " + temp_.path().filename().string() +
                       ": permission denied: add the raw-Ethernet capability; see the README (Real devices)",
                   event_level::warning}}));
}

TEST_F(device_list_test, a_lock_recovers_the_device_without_a_package_of_its_own)
{
    serials = {"X60001"};
    cache(version_of(3), "toven2.bin", listed_package_of(version_of(3)));
    const fs::path lock_file =
        test_support::write_bytes(temp_.path() / "lock.bin", listed_package_of(version_of(9, 9, 9, 9)));
    auto lock = std::make_shared<fw_extract>();
    ASSERT_TRUE(lock->load(lock_file));

    const device_list list = find_devices(&events, lock);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->recovery(), nullptr);
    auto* repo = library_of(*list[0])->getExtension<zarorv::Bootloader::Extension>()->getRepo();
    ASSERT_NE(repo, nullptr);
    EXPECT_EQ(version_text(*repo), "9.9.9.9");
    EXPECT_TRUE(recorder.all().empty());
}

struct unlisted_case {
    std::vector<std::string> serials;
    std::string failure; // empty: the search succeeds
};

TEST_F(device_list_test, without_an_event_manager_a_device_fails_the_search_naming_it)
{
    const std::vector<unlisted_case> cases{
        {{"X60001", "Y80001"}, "Orvix TOVEN 2 X60001 cannot be listed: create_settings_serializer: no event manager"},
        {{}, ""},
    };
    for (const auto& c : cases) {
        serials = c.serials;
        std::string failure;
        try {
            // When nothing is thrown, failure stays empty, so a search that wrongly succeeds fails
            // the comparison below. A search that finds no device needs no event manager and
            // returns an empty list.
            EXPECT_TRUE(find_devices(nullptr, nullptr).empty());
        } catch (const std::runtime_error& e) {
            failure = e.what();
        }
        EXPECT_EQ(failure, c.failure);
    }
    EXPECT_TRUE(recorder.all().empty());
}

struct recovery_case {
    const char* what;
    std::vector<std::pair<fw_version, bytes>> cached;
    std::string expected; // empty: none, with the warning
};

TEST_F(device_list_test, recovery_takes_the_newest_cached_package_that_loads)
{
    // Works on a copy and flips every bit of the last byte, which is enough to make the package
    // fail to load.
    auto corrupt = [](bytes package) {
        package.back() ^= 0xFF;
        return package;
    };
    const std::vector<recovery_case> cases{
        {"the newest of two",
         {{version_of(2), listed_package_of(version_of(2))}, {version_of(3), listed_package_of(version_of(3))}},
         "3.0.0.0"},
        {"an invalid newest is passed over",
         {{version_of(2), listed_package_of(version_of(2))},
          {version_of(3), corrupt(listed_package_of(version_of(3)))}},
         "2.0.0.0"},
        {"0.0.0.0 never counts", {{version_of(0), listed_package_of(version_of(0))}}, ""},
        {"nothing cached", {}, ""},
    };
    serials = {"X60001"};
    for (const auto& c : cases) {
        // Clears the cache left by the case before; otherwise its packages would still be
        // candidates.
        fs::remove_all(temp_.path() / ".zar");
        for (const auto& [version, content] : c.cached)
            cache(version, "toven2.bin", content);
        const std::size_t before = recorder.all().size();
        // The list goes at the end of each pass and its device with it, so the last two cases each
        // get a warning of their own although the serial is the same.
        const device_list list = find_devices(&events, nullptr);
        ASSERT_EQ(list.size(), 1u) << c.what;
        const auto lines = recorder.all();
        if (c.expected.empty()) {
            EXPECT_EQ(list[0]->recovery(), nullptr) << c.what;
            ASSERT_EQ(lines.size(), before + 1) << c.what;
            EXPECT_EQ(
                lines.back().first,
                "Unable to find recovery firmware for the following device: " + library_of(*list[0])->getProductName() +
                    ". Please download any firmware for the device. Then, disconnect the device, refresh the "
                    "device list, and reconnect.");
            EXPECT_EQ(lines.back().second, event_level::warning);
            continue;
        }
        EXPECT_EQ(lines.size(), before) << c.what;
        ASSERT_NE(list[0]->recovery(), nullptr) << c.what;
        EXPECT_EQ(list[0]->recovery()->version().to_string(), c.expected) << c.what;
        // The package has to reach the library's bootloader extension too, not just recovery().
        auto* repo = library_of(*list[0])->getExtension<zarorv::Bootloader::Extension>()->getRepo();
        ASSERT_NE(repo, nullptr) << c.what;
        EXPECT_EQ(version_text(*repo), c.expected) << c.what;
    }
}

// The tray keeps every warning: a search repeats none about a device it warned about before, and a
// device that went is no reason to keep quiet about a new one.
TEST_F(device_list_test, a_kept_device_without_recovery_firmware_is_warned_about_once_until_it_has_some)
{
    const auto warnings = [&] {
        std::vector<std::string> lines;
        for (const auto& [line, level] : recorder.all()) {
            // Cuts at the first full stop, leaving the part that about builds.
            if (line.starts_with("Unable to find recovery firmware"))
                lines.push_back(line.substr(0, line.find('.')));
        }
        return lines;
    };
    const auto about = [](const device& d) {
        return "Unable to find recovery firmware for the following device: " + library_of(d)->getProductName();
    };
    // Serials of this test's own: the process's finder hands back an object someone still holds.
    serials = {"Y80777"};
    // The list is a temporary, so this device is dropped at the end of the statement. The next
    // search finds Y80777 as a new object and warns again, which is why the expected lines start
    // with the same text twice.
    const std::string gone = about(*find_devices(&events, nullptr).at(0));
    serials = {"Y80777", "Y50777"};
    const device_list kept = find_devices(&events, nullptr);
    ASSERT_EQ(kept.size(), 2u);
    // kept still holds both devices, so these searches meet known objects and add no warning.
    for (int search = 0; search < 3; ++search)
        find_devices(&events, nullptr);
    EXPECT_EQ(warnings(), (std::vector<std::string>{gone, about(*kept[0]), about(*kept[1])}));

    // Found with firmware, then without it again: that is news.
    cache(version_of(3), "brlo4.bin", listed_package_of(version_of(3)));
    find_devices(&events, nullptr);
    fs::remove_all(temp_.path() / ".zar");
    find_devices(&events, nullptr);
    // The second search without firmware adds nothing: three earlier lines and two new ones make
    // five.
    find_devices(&events, nullptr);
    EXPECT_EQ(warnings(),
              (std::vector<std::string>{gone, about(*kept[0]), about(*kept[1]), about(*kept[0]), about(*kept[1])}));
}

TEST_F(device_list_test, the_extension_keeps_its_package_after_the_fresh_object_is_dropped)
{
    serials = {"X60001"};
    cache(version_of(3), "toven2.bin", listed_package_of(version_of(3)));
    const device_list kept = find_devices(&events, nullptr);
    device_list fresh = find_devices(&events, nullptr);
    ASSERT_EQ(kept.size(), 1u);
    ASSERT_EQ(fresh.size(), 1u);
    // Two searches give two device objects over one library object, since kept still holds it.
    EXPECT_EQ(library_of(*kept[0]), library_of(*fresh[0]));
    EXPECT_NE(kept[0].get(), fresh[0].get());
    const auto library = library_of(*kept[0]);
    // Dropping fresh must not close the library object that kept still uses.
    fresh[0]->close_on_destroy = false;
    fresh.clear();

    auto* repo = library->getExtension<zarorv::Bootloader::Extension>()->getRepo();
    ASSERT_NE(repo, nullptr);
    bytes image;
    // Reading the image, and not just the version, shows that the package content outlives the
    // dropped device: 64 bytes of 3 from version 3.
    ASSERT_TRUE(repo->getFile("image", image));
    EXPECT_EQ(image, bytes(64, 3));
    EXPECT_EQ(version_text(*repo), "3.0.0.0");
}

} // namespace
} // namespace zar::core
