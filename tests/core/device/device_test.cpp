/*
 * Checks device on its own, using small components that count what happens to them, and now_ms
 * against the C clock. counted_component records its destruction through a reference to the test's
 * counter, and counted_link does the same for closing, so both can still be read after the device
 * is gone. The tests declare the counter before the device, which keeps it alive until the
 * device's components have been destroyed.
 */
#include "core/device/catalogue/device_catalogue.hpp"
#include "core/device/device.hpp"
#include "core/device/now_ms.hpp"
#include "zarorv/device/device_type.hpp"

#include <ctime>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace zar::core {
namespace {

const device_info* toven2_info()
{
    // The pointer leads into the catalogue's own table, so it is good as long as the table is;
    // at() throws if the type is not listed.
    return &device_type_infos.at(zarorv::DeviceType::OrvixTOVEN2);
}

device make_device()
{
    // Returned without a copy or move, since a temporary of the function's own return type is
    // built straight in the caller's variable.
    return device(toven2_info(), nullptr, "Orvix TOVEN 2 X60001", "X60001", nullptr);
}

// A component of any type that counts its destructions.
class counted_component : public device_component {
public:
    counted_component(component_type type, int& destroyed) : type_(type), destroyed_(destroyed) {}
    ~counted_component() override { ++destroyed_; }
    component_type type() const override { return type_; }

private:
    component_type type_;
    int& destroyed_;
};

// A communication component that is open or not and counts its closes.
class counted_link : public communication {
public:
    counted_link(bool open, int& closes) : open_(open), closes_(closes) {}

    bool open(status_callback, std::uint64_t) override { return open_ = true; }
    bool is_open() override { return open_; }
    bool select() override { return true; }
    bool close() override
    {
        // Counts the call whether or not the link is open, so a needless close shows up in the
        // count.
        ++closes_;
        open_ = false;
        return true;
    }
    void add_disconnect_handle(const std::function<void()>&) override {}

private:
    bool open_;
    int& closes_;
};

TEST(Device, ComponentsAreVisitedInTheOrderTheyWereAdded)
{
    int destroyed = 0;
    auto d = make_device();
    const std::vector<component_type> order{component_type::communication,  component_type::software_updater,
                                            component_type::hardware_info,  component_type::rtc,
                                            component_type::settings,       component_type::kinlet_script,
                                            component_type::disk_formatter, component_type::software_variant_selector};
    for (const auto type : order)
        d.add_component(std::make_unique<counted_component>(type, destroyed));

    std::vector<component_type> visited;
    for (const auto& [type, component] : d.components()) {
        visited.push_back(type);
        EXPECT_EQ(component->type(), type);
        // Adding a component also sets its pointer back to the owning device.
        EXPECT_EQ(component->device, &d);
    }
    EXPECT_EQ(visited, order);
}

TEST(Device, ASecondComponentOfATypeIsDestroyedAndTheFirstKept)
{
    int destroyed = 0;
    auto d = make_device();
    auto first = std::make_unique<counted_component>(component_type::software_updater, destroyed);
    // Taken before the move, which leaves first null.
    const auto* const kept = first.get();
    d.add_component(std::move(first));
    d.add_component(std::make_unique<counted_component>(component_type::software_updater, destroyed));

    // The count is one while d is still alive, so the refused component is destroyed at once and
    // not kept until the device ends.
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(d.component(component_type::software_updater), kept);
    EXPECT_EQ(d.components().size(), 1u);
}

TEST(Device, DestroysItsComponentsWithIt)
{
    int destroyed = 0;
    {
        auto d = make_device();
        d.add_component(std::make_unique<counted_component>(component_type::rtc, destroyed));
        d.add_component(std::make_unique<counted_component>(component_type::hardware_info, destroyed));
    }
    EXPECT_EQ(destroyed, 2);
}

TEST(Device, ClosesOnDestructionOnlyAnOpenDeviceThatIsMarkedForIt)
{
    struct row {
        bool close_on_destroy;
        bool open;
        int closes;
    };
    // Closing needs both flags: of the four combinations, marked and open gives one close and the
    // others give none.
    for (const auto& r : {row{true, true, 1}, row{true, false, 0}, row{false, true, 0}, row{false, false, 0}}) {
        int closes = 0;
        {
            // The inner scope destroys the device before closes is compared.
            auto d = make_device();
            d.add_component(std::make_unique<counted_link>(r.open, closes));
            d.close_on_destroy = r.close_on_destroy;
        }
        EXPECT_EQ(closes, r.closes) << "close_on_destroy " << r.close_on_destroy << ", open " << r.open;
    }
}

TEST(Device, ForwardsToItsCommunicationComponent)
{
    int closes = 0;
    auto d = make_device();
    d.add_component(std::make_unique<counted_link>(false, closes));
    EXPECT_FALSE(d.is_open());
    EXPECT_TRUE(d.open([](auto, const auto&, auto) {}, 0));
    EXPECT_TRUE(d.is_open());
    EXPECT_TRUE(d.select());
    EXPECT_TRUE(d.close());
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(d.is_open());
}

TEST(Device, AComponentItLacksIsNull)
{
    auto d = make_device();
    // Asking for an absent type is allowed and gives null, so callers have to check before using
    // the result.
    EXPECT_EQ(d.component(component_type::settings), nullptr);
    EXPECT_FALSE(d.has_component(component_type::settings));
    EXPECT_TRUE(d.components().empty());
}

TEST(Device, TakesItsModelKeyAndNameFromItsCatalogueRecord)
{
    const auto d = make_device();
    EXPECT_EQ(d.model(), 0);
    EXPECT_STREQ(d.firmware_key(), "toven2");
    EXPECT_STREQ(d.product_name(), "Orvix TOVEN 2");
    EXPECT_EQ(d.serial(), "X60001");
    EXPECT_EQ(d.description(), "Orvix TOVEN 2 X60001");
}

TEST(Device, KeepsItsRecoveryPackageShared)
{
    auto package = std::make_shared<fw_extract>();
    const device d(toven2_info(), nullptr, "Orvix TOVEN 2 X60001", "X60001", package);
    EXPECT_EQ(d.recovery(), package);
    // Two owners, this test and the device: a count of one would mean that the device had not kept
    // the package.
    EXPECT_EQ(package.use_count(), 2);
}

// A fixed divisor for 100 ns ticks would be a hundred times off on a clock that counts nanoseconds.
TEST(NowMs, IsTheSystemClockInMilliseconds)
{
    // std::time drops the fraction of the current second, so 12.9 s reads as 12000 ms; the
    // two-second margin covers that and the time between the two calls.
    const auto expected = static_cast<std::int64_t>(std::time(nullptr)) * 1000;
    const auto now = now_ms();
    EXPECT_GE(now, expected - 2000);
    EXPECT_LE(now, expected + 2000);
}

} // namespace
} // namespace zar::core
