/*
 * Checks how a Device is put together: which hooks run, in what order, and what is left when one
 * of them throws. RecordingDevice and the counted parts call step(), which writes a name to the
 * shared journal and throws if that name is in failingStep; the parts also keep liveParts up to
 * date. The tests build a device from recordingRecord() and compare the journal and the count with
 * what they expect. Because that state is global, the fixture resets it before each test.
 */
#include "tests/support/device/model_records.hpp"
#include "tests/support/link/in_process_driver.hpp"
#include "tests/support/link/sample_profile.hpp"
#include "zarorv/device/device_type.hpp"
#include "zarorv/device/disk/null_driver.hpp"
#include "zarorv/models/device_initialize.hpp"
#include "zarorv/models/make_orvdevice.hpp"
#include "zarorv/models/model_catalogue.hpp"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace zarorv {
namespace {

using zar::test_support::recordFor;

// What the build did, in order, and how many of the parts that can be counted are alive.
std::vector<std::string> journal;
int liveParts = 0;
std::string failingStep;

// The name is written before the throw, so a failing step is the last entry in the journal.
void step(const std::string& name)
{
    journal.push_back(name);
    if (name == failingStep)
        throw std::runtime_error("failed at " + name);
}

struct CountedDriver : zar::test_support::in_process_driver {
    explicit CountedDriver(ReportFunction report)
        : in_process_driver(std::move(report), zar::test_support::sample_profile())
    {
        // Counts only once the base is built. The driver's own step is written by the factory in
        // recordingRecord(), not here.
        ++liveParts;
    }
    ~CountedDriver() override { --liveParts; }
};

struct CountedSettings : NullSettings {
    explicit CountedSettings(Device& device) : NullSettings(device)
    {
        // step() comes before the count because a constructor that throws never gets its
        // destructor run; counting first would leave liveParts one too high.
        step("settings");
        ++liveParts;
    }
    ~CountedSettings() override { --liveParts; }
};

// The name is a template argument so that the read and write drivers are two types that need no
// constructor argument, while each writes its own step.
template <const char* Name>
struct CountedDiskDriver : Disk::NullDriver {
    CountedDiskDriver()
    {
        step(Name);
        ++liveParts;
    }
    ~CountedDiskDriver() override { --liveParts; }
};

// An array with static storage is needed here: a string literal can't be a template argument of
// pointer type.
constexpr char diskReadName[] = "diskReadDriver";
constexpr char diskWriteName[] = "diskWriteDriver";

// A model whose every build hook writes to the journal before doing what the base does.
class RecordingDevice : public Device {
public:
    explicit RecordingDevice(const FoundDevice& record) : Device(makeOrvdevice(record, DeviceType::OrvixTOVEN3))
    {
        // Runs in this constructor's body, when virtual calls already reach the overrides below
        // and the flags at the end of the class have their initial values. If a step throws, the
        // finished Device base is destroyed and releases the parts it holds.
        initialize<CountedSettings, CountedDiskDriver<diskReadName>, CountedDiskDriver<diskWriteName>>(
            record.makeDriver);
    }

    uint8_t getProductId() const override { return 0; }

    ReportFunction makeEventHandler() override
    {
        step("makeEventHandler");
        return Device::makeEventHandler();
    }
    std::unique_ptr<Encoder> makeEncoder() override
    {
        step("makeEncoder");
        return Device::makeEncoder();
    }
    void configureEncoder(Encoder&) override { step("configureEncoder"); }
    std::unique_ptr<Decoder> makeDecoder() override
    {
        step("makeDecoder");
        return Device::makeDecoder();
    }
    void configureDecoder(Decoder&) override { step("configureDecoder"); }
    std::shared_ptr<Communication> makeCommunication(std::unique_ptr<Driver> driver,
                                                     Communication::PacketizerFactory factory,
                                                     std::unique_ptr<Encoder> encoder,
                                                     std::unique_ptr<Decoder> decoder) override
    {
        step("makeCommunication");
        return Device::makeCommunication(std::move(driver), std::move(factory), std::move(encoder), std::move(decoder));
    }
    void configureCommunication(Communication& link) override
    {
        step("configureCommunication");
        Device::configureCommunication(link);
    }
    std::unique_ptr<Packetizer> makePacketizer() override
    {
        step("makePacketizer");
        return Device::makePacketizer();
    }
    void configurePacketizer(Packetizer& packetizer) override
    {
        step("configurePacketizer");
        // The base isn't called; this value is what the packetizer test looks for as proof that
        // the hook ran on a given object.
        packetizer.align16bit = false;
    }
    void configureSettings(IDeviceSettings&) override { step("configureSettings"); }
    void fillRxNetworks(std::vector<Network>& networks) override
    {
        step("fillRxNetworks");
        // Taken before the hook adds its own entry, to show that the list is handed over empty.
        rxWasEmpty = networks.empty();
        networks.emplace_back(Network::NetID::DWCAN_01, true);
    }
    void fillTxNetworks(std::vector<Network>& networks) override
    {
        step("fillTxNetworks");
        networks.emplace_back(Network::NetID::LIN_01, true);
    }
    void addModelExtensions() override
    {
        step("addModelExtensions");
        // Each fill hook adds one network, so a size of 2 means that the ORVIX entry has been
        // added to both lists before this hook runs.
        listsWereClosed = supportedRXNetworks.size() == 2 && supportedTXNetworks.size() == 2;
    }

    bool rxWasEmpty = false;
    bool listsWereClosed = false;
};

// What the driver factory was given. The descriptor is kept as an address so that it can be
// compared with the device's own data.
struct DriverCall {
    bool hadReport = false;
    orvdevice_t* descriptor = nullptr;
};

// A non-null call is written to during the build, so it must outlive every use of the record's
// factory.
FoundDevice recordingRecord(DriverCall* call = nullptr)
{
    FoundDevice record;
    copySerialField(record.serial, "X71234");
    record.makeDriver = [call](ReportFunction report, orvdevice_t& descriptor) -> std::unique_ptr<Driver> {
        step("makeDriver");
        // Must come before the return below, which moves report away.
        if (call)
            *call = {static_cast<bool>(report), &descriptor};
        return std::make_unique<CountedDriver>(std::move(report));
    };
    return record;
}

class DeviceInitialize : public ::testing::Test {
protected:
    void SetUp() override
    {
        journal.clear();
        liveParts = 0;
        failingStep.clear();
    }
};

// The expected journal of a full build. The failure test also walks through it, so a hook added to
// the build needs its name here to be covered by both tests.
const std::vector<std::string> buildOrder = {
    "makeEventHandler", "makeEncoder",        "configureEncoder",       "makeDecoder",     "configureDecoder",
    "makeDriver",       "makeCommunication",  "configureCommunication", "makePacketizer",  "configurePacketizer",
    "settings",         "configureSettings",  "diskReadDriver",         "diskWriteDriver", "fillRxNetworks",
    "fillTxNetworks",   "addModelExtensions",
};

TEST_F(DeviceInitialize, callsEveryHookOnceInItsFixedOrder)
{
    DriverCall call;
    auto device = std::make_shared<RecordingDevice>(recordingRecord(&call));
    EXPECT_EQ(journal, buildOrder);
    EXPECT_EQ(liveParts, 4); // driver, settings and the two disk drivers

    EXPECT_TRUE(call.hadReport);
    // The factory gets the descriptor inside the device itself, not a copy of it.
    EXPECT_EQ(call.descriptor, &device->data);
    EXPECT_TRUE(device->rxWasEmpty);
    EXPECT_TRUE(device->listsWereClosed);
    EXPECT_EQ(device->supportedRXNetworks,
              (std::vector{Network(Network::NetID::DWCAN_01, true), Network(Network::NetID::ORVIX, true)}));
    EXPECT_EQ(device->supportedTXNetworks,
              (std::vector{Network(Network::NetID::LIN_01, true), Network(Network::NetID::ORVIX, true)}));

    device.reset();
    EXPECT_EQ(liveParts, 0);
}

TEST_F(DeviceInitialize, installsOneConfiguredPacketizerAndKeepsTheFactory)
{
    const auto device = std::make_shared<RecordingDevice>(recordingRecord());
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "makePacketizer"), 1);
    ASSERT_NE(device->com->packetizer, nullptr);
    EXPECT_FALSE(device->com->packetizer->align16bit);

    // Clearing the journal separates the build's packetizer from this one: the link still holds
    // the factory, and using it runs both hooks again on a new packetizer.
    journal.clear();
    const auto another = device->com->makeConfiguredPacketizer();
    EXPECT_EQ(journal, (std::vector<std::string>{"makePacketizer", "configurePacketizer"}));
    EXPECT_FALSE(another->align16bit);
}

// Fails each step in turn. With "diskWriteDriver", for example, the driver, the settings and the
// read driver are already alive, and all three must be gone once the exception gets out.
TEST_F(DeviceInitialize, aFailingStepLeavesNothingBehind)
{
    for (const auto& name : buildOrder) {
        // The fixture resets only once per test, so each name needs its own reset; otherwise the
        // journal would still hold the previous build.
        SetUp();
        failingStep = name;
        EXPECT_THROW(std::make_shared<RecordingDevice>(recordingRecord()), std::runtime_error) << name;
        EXPECT_EQ(journal.back(), name);
        EXPECT_EQ(liveParts, 0) << name;
    }
}

// An empty std::function throws std::bad_function_call when called, and the build passes that on.
// No counted part exists yet, as the driver is the first of them.
TEST_F(DeviceInitialize, anEmptyDriverFactoryThrowsBadFunctionCall)
{
    auto record = recordingRecord();
    record.makeDriver = nullptr;
    EXPECT_THROW(std::make_shared<RecordingDevice>(record), std::bad_function_call);
    EXPECT_EQ(liveParts, 0);
}

TEST_F(DeviceInitialize, aModelWhoseDriverFactoryThrowsGivesNoDevice)
{
    auto record = recordFor("X71234");
    record.makeDriver = [](ReportFunction, orvdevice_t&) -> std::unique_ptr<Driver> {
        throw std::runtime_error("no transport");
    };
    std::shared_ptr<Device> device;
    // The exception leaves makeModelDevice before the assignment takes place, so device keeps its
    // null value.
    EXPECT_THROW(device = makeModelDevice(record), std::runtime_error);
    EXPECT_EQ(device, nullptr);
}

} // namespace
} // namespace zarorv
