/*
 * Drives the accessory flashers of three simulated device models and checks what they send, log,
 * list and report. Each test calls attach, which builds a simulated library device, wraps and
 * opens it, adds the matching flasher and returns that flasher. Results are read from the event
 * log, from the status lines gathered by recorder, and from the commands the simulator received. A
 * later attach replaces the device held by the fixture, so a flasher reference is good only until
 * the next call.
 */
#include "core/device/orvix/orvix_communication.hpp"
#include "core/device/orvix/tesklusk3_phy.hpp"
#include "core/device/orvix/tesknorrel_accessory.hpp"
#include "tests/core/device/accessory_with.hpp"
#include "tests/core/device/library_device_test.hpp"
#include "tests/support/device/model_sim.hpp"
#include "zarorv/models/model_classes.hpp"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zar::core {
namespace {

using device_tests::accessory_with;
using kind = zarorv::Device::OpenStatusType;
using bytes = std::vector<std::uint8_t>;

enum class accessory_model { norrel, norrel_xl, lusk3 };

class AccessoryFlashers : public device_tests::library_device_test {
protected:
    // An opened device of `which` with its accessory flasher; the board revision is major.minor.
    accessory_flasher& attach(accessory_model which, const devsim::accessory_memory& accessory,
                              std::optional<std::pair<int, int>> revision = std::pair{2, 2})
    {
        const auto adjust = [&](devsim::device_profile& p) {
            p.accessory = accessory;
            if (revision) {
                p.hardware = devsim::hardware_info{};
                p.hardware->board = {static_cast<std::uint8_t>(revision->first),
                                     static_cast<std::uint8_t>(revision->second)};
            } else {
                // Without a revision the profile carries no hardware info at all, which is not the
                // same as info with a board revision of zero.
                p.hardware.reset();
            }
        };
        std::shared_ptr<zarorv::Device> library;
        std::unique_ptr<accessory_flasher> flasher;
        if (which == accessory_model::lusk3) {
            library = test_support::simulatedModel<zarorv::TeskLusk3>("U71234", adjust);
            flasher = std::make_unique<tesklusk3_phy>(library);
        } else {
            library = which == accessory_model::norrel
                          ? std::shared_ptr<zarorv::Device>(
                                test_support::simulatedModel<zarorv::TeskNorrel>("K81234", adjust))
                          : test_support::simulatedModel<zarorv::TeskNorrelXL>("K91234", adjust);
            flasher = std::make_unique<tesknorrel_accessory>(library);
        }
        d = wrap(library);
        EXPECT_TRUE(d->open(ignore_status, 0));
        d->add_component(std::move(flasher));
        auto& link = dynamic_cast<orvix_communication&>(*d->component(component_type::communication));
        // Replaces the link's wait with one that returns at once, so steps that pause cost the
        // test no real time.
        link.timing.sleep = [](std::chrono::milliseconds) {};
        // Once the local shared_ptr goes, this plain pointer relies on the device in d to keep the
        // library object alive.
        library_ = library.get();
        return dynamic_cast<accessory_flasher&>(*d->component(component_type::accessory_flasher));
    }

    // Counts the commands with this number that the simulator behind the current device received;
    // attach must have run first, since library_ starts as null.
    std::size_t requests_of(std::uint8_t command) const
    {
        std::size_t n = 0;
        for (const auto& c : test_support::simulatorOf(*library_).commands())
            n += c.command == command ? 1 : 0;
        return n;
    }

    // Keeps only the text of each status call and drops its kind and number. The callback holds
    // this, so it must not outlive the fixture.
    status_callback recorder()
    {
        return [this](kind, const std::string& text, std::optional<double>) { lines.push_back(text); };
    }

    std::unique_ptr<device> d;
    zarorv::Device* library_ = nullptr;
    std::vector<std::string> lines;
};

struct flasher_refusal_case {
    accessory_model which;
    std::uint32_t id;
    std::size_t size;
    std::string logged; // empty: accepted
};

TEST_F(AccessoryFlashers, RefuseUnknownIdsAndOversizedImagesBeforeSendingAnything)
{
    // The size limit is inclusive and differs by id: on the lusk3, id 0 accepts 0x80000 bytes and
    // refuses 0x80001, while id 1 refuses 0x100001. Id 3 is unknown to the norrel but valid on the
    // norrel_xl.
    const std::vector<flasher_refusal_case> cases{
        {accessory_model::norrel, 3, 10, "Could not find accessory ID"},
        {accessory_model::norrel_xl, 4, 10, "Could not find accessory ID"},
        {accessory_model::lusk3, 2, 10, "Could not find PHY ID"},
        {accessory_model::lusk3, 0, 0x80001, "Invalid PHY firmware binary size"},
        {accessory_model::lusk3, 0, 0x80000, ""},
        {accessory_model::lusk3, 1, 0x100001, "Invalid PHY firmware binary size"},
        {accessory_model::norrel_xl, 3, 10, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logged + " " + std::to_string(c.id));
        lines.clear();
        // Taken before attach, so the comparison also covers opening: neither that nor an accepted
        // flash may log anything.
        const std::size_t before = log.all().size();
        auto& flasher = attach(c.which, accessory_with(0));
        EXPECT_EQ(flasher.flash(c.id, bytes(c.size, 0x11), recorder()), c.logged.empty());
        const auto logged = log.all();
        if (c.logged.empty()) {
            EXPECT_EQ(logged.size(), before);
            EXPECT_FALSE(lines.empty());
            continue;
        }
        // A refusal is reported through the event log alone: one info entry, no status line and no
        // 0xF2 request to the device.
        ASSERT_EQ(logged.size(), before + 1);
        EXPECT_EQ(logged.back(), (std::pair<std::string, event_level>{c.logged, event_level::info}));
        EXPECT_TRUE(lines.empty());
        EXPECT_EQ(requests_of(0xF2), 0u);
    }
}

struct slow_case {
    accessory_model which;
    std::uint32_t id;
    bool slow;
};

TEST_F(AccessoryFlashers, OnlyTheNorrelPhysWriteSlowly)
{
    const std::vector<slow_case> cases{
        {accessory_model::norrel, 0, true},     {accessory_model::norrel, 1, true},
        {accessory_model::norrel, 2, false},    {accessory_model::norrel_xl, 1, true},
        {accessory_model::norrel_xl, 3, false}, {accessory_model::lusk3, 0, false},
        {accessory_model::lusk3, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.which)) + "/" + std::to_string(c.id));
        lines.clear();
        auto& flasher = attach(c.which, accessory_with(0x2));
        EXPECT_TRUE(flasher.flash(c.id, bytes(100, 0x22), recorder()));
        const std::string slow = "Writing accessory firmware. This may take several minutes";
        // std::count compares whole lines, so the longer text is not counted as the shorter one.
        // Each flash announces its writing twice, and the wording depends on model and id: on the
        // norrel, ids 0 and 1 get the long text and id 2 the short one.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), slow), c.slow ? 2 : 0);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "Writing accessory firmware"), c.slow ? 0 : 2);
    }
}

TEST_F(AccessoryFlashers, VersionsReadTheirBytesInTheModelsOrder)
{
    EXPECT_EQ(attach(accessory_model::norrel, accessory_with(0)).version(0), "4.3.2.1");
    EXPECT_EQ(attach(accessory_model::norrel_xl, accessory_with(0)).version(1), "4.3.2.1");
    // The reference is kept so that the count below is of this same device: id 2 gives an empty
    // text without a 0xF2 request.
    auto& norrel = attach(accessory_model::norrel, accessory_with(0));
    EXPECT_EQ(norrel.version(2), "");
    EXPECT_EQ(requests_of(0xF2), 0u);
    EXPECT_EQ(attach(accessory_model::lusk3, accessory_with(0)).version(1), "1.2.3.4");

    auto silent = accessory_with(0);
    silent.unanswered = {8};
    // A missing answer shows differently by model: empty text on the norrel, four zeros on the
    // lusk3.
    EXPECT_EQ(attach(accessory_model::norrel, silent).version(0), "");
    EXPECT_EQ(attach(accessory_model::lusk3, silent).version(0), "0.0.0.0");
}

TEST_F(AccessoryFlashers, TheNorrelListsFollowTheDeviceType)
{
    const std::map<std::uint32_t, std::string> three{
        {0, "Norrel 10G Phy 1"}, {1, "Norrel 10G Phy 2"}, {2, "Norrel Switch A"}};
    auto four = three;
    four.emplace(3, "Norrel Switch B");
    for (const auto& [which, expected] :
         {std::pair{accessory_model::norrel, three}, std::pair{accessory_model::norrel_xl, four}}) {
        auto& flasher = attach(which, accessory_with(0));
        std::map<std::uint32_t, std::string> names;
        for (const auto& [id, info] : flasher.accessories()) {
            names.emplace(id, info.name);
            EXPECT_EQ(info.max_size, 0xFFFFFFFFu);
        }
        EXPECT_EQ(names, expected);
        EXPECT_TRUE(flasher.has_accessories());
        EXPECT_TRUE(flasher.user_flashable());
    }
}

TEST_F(AccessoryFlashers, TheLusk3NamesItsSecondPhyByTheBoardRevision)
{
    // The board revision is compared major first: 3.0 has a lower minor than 2.2 yet gets the same
    // name, while 2.1 gets the other.
    const std::vector<std::pair<std::pair<int, int>, std::string>> cases{
        {{2, 1}, "Marvell 88Q4364 (10GBASE-T1 PHY)"},
        {{2, 2}, "Marvell 88Q3244 (10GBASE-T1 PHY)"},
        {{3, 0}, "Marvell 88Q3244 (10GBASE-T1 PHY)"},
    };
    for (const auto& [revision, name] : cases) {
        auto& flasher = attach(accessory_model::lusk3, accessory_with(0), revision);
        const auto& list = flasher.accessories();
        ASSERT_EQ(list.size(), 2u);
        EXPECT_EQ(std::string(list.at(0).name), "Marvell 88Q3310P (10GBASE-T PHY)");
        EXPECT_EQ(list.at(0).max_size, 0x80000u);
        EXPECT_EQ(std::string(list.at(1).name), name);
        EXPECT_EQ(list.at(1).max_size, 0x100000u);
        // The second call must answer from what the first one learned, leaving one 0xB7 request
        // for both.
        flasher.accessories();
        EXPECT_EQ(requests_of(0xB7), 1u);
    }
}

TEST_F(AccessoryFlashers, ALusk3WithoutHardwareInfoListsItsFirstPhyAndAsksAgain)
{
    auto& flasher = attach(accessory_model::lusk3, accessory_with(0), std::nullopt);
    EXPECT_EQ(flasher.accessories().size(), 1u);
    EXPECT_EQ(std::string(flasher.accessories().at(0).name), "Marvell 88Q3310P (10GBASE-T PHY)");
    // Two calls make two requests: missing hardware info is not remembered, unlike a successful
    // read, which is asked for once.
    EXPECT_EQ(requests_of(0xB7), 2u);
}

} // namespace
} // namespace zar::core
