#pragma once

#include "zarorv/device/bootloader_pipeline.hpp"
#include "zarorv/device/chip_info.hpp"
#include "zarorv/device/disk/read_driver.hpp"
#include "zarorv/device/disk/write_driver.hpp"
#include "zarorv/device/disk_details.hpp"
#include "zarorv/device/heartbeat.hpp"
#include "zarorv/device/lifetime.hpp"
#include "zarorv/device/macsec_config.hpp"
#include "zarorv/device/periodic_task.hpp"
#include "zarorv/device/version_report.hpp"
#include "zarorv/events/device_identity.hpp"
#include "zarorv/events/report_function.hpp"
#include "zarorv/firmware/device_app_version.hpp"
#include "zarorv/link/communication.hpp"
#include "zarorv/link/found_device.hpp"
#include "zarorv/link/orvdevice.hpp"
#include "zarorv/messages/component_versions_message.hpp"
#include "zarorv/messages/network_mutex_types.hpp"
#include "zarorv/network/network.hpp"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace zarorv {

class DeviceExtension;
class HardwareInfo;
class IDeviceSettings;
class ScriptStatusMessage;

namespace FlexRay {
class Controller;
} // namespace FlexRay

// One attached device. Every device lives in a std::shared_ptr; its model class builds its link,
// codec, settings, networks and extensions once, through the build hooks below.
class Device : public DeviceIdentity, public std::enable_shared_from_this<Device> {
public:
    // Handed unchanged to the extensions while opening.
    using OpenFlags = uint32_t;
    // What kind of line an open or flash handler receives.
    enum class OpenStatusType : uint32_t {
        UpdateOffered = 0,
        UpdateQuestion = 1,
        Progress = 2,
        Finished = 3,
    };
    // The handler's answer.
    enum class OpenDirective : uint32_t {
        Proceed = 0,
        Abandon = 1,
        SkipUpdate = 2,
    };
    using OpenHandler = std::function<OpenDirective(OpenStatusType, const std::string&, std::optional<double>)>;

    struct HardwareRevision {
        uint8_t major = 0;
        uint8_t minor = 0;
    };

    ~Device() override;
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    virtual uint8_t getProductId() const = 0;
    virtual const std::vector<ChipInfo>& getChipInfo() const;
    // Some models read the device's component versions to build it.
    virtual BootloaderPipeline getBootloader();
    // Whether the board is recent enough for the bootloader's authentication.
    virtual bool meetsHardwareRevision() const;
    // The generic name of the device type; partner-branded models answer their partner's name.
    virtual std::string getProductName() const;
    virtual bool close();
    virtual bool isOnline() const;
    virtual bool isOpen() const;
    virtual bool isDisconnected() const;
    virtual bool goOnline();
    virtual bool goOffline();
    // Finds the device again by its serial number and opens the link over a new driver.
    virtual bool reconnect(std::chrono::milliseconds timeout, std::chrono::milliseconds interval);
    // Discovery tells the device each record it finds it at, the first being the one it was made
    // from. Found at another address than its driver reaches, the device takes a driver of that
    // record at its next open; an open link is left as it is until then.
    void foundAt(const FoundDevice& record);
    // The address of the record the device was last found at.
    std::string foundAddress() const;
    virtual std::optional<uint64_t> getScriptStartAddressFlash() const;
    virtual std::optional<uint64_t> getScriptStartAddressSD() const;
    virtual bool requiresScriptErase() const;
    virtual bool isSupportedRxNetwork(const Network& network) const;
    virtual bool isSupportedTxNetwork(const Network& network) const;
    virtual size_t countNetworksOfType(Network::Type type) const;
    // Counting from 1; the invalid network when there is no such entry.
    virtual Network getNthNetworkOfType(Network::Type type, size_t n) const;
    virtual std::vector<std::shared_ptr<FlexRay::Controller>> getFlexRayControllers() const;
    // The versions of the chips of getChipInfo, read again first when `refresh` is set.
    virtual std::vector<VersionReport> getComponentVersions(bool refresh);
    virtual bool supportsLiveData() const;
    virtual size_t getDiskCount() const;
    virtual bool supportsComponentVersions() const;

    // Build hooks, called once by the model's build in this order.
    virtual ReportFunction makeEventHandler();
    virtual std::unique_ptr<Packetizer> makePacketizer();
    virtual void configurePacketizer(Packetizer& packetizer);
    virtual std::unique_ptr<Encoder> makeEncoder();
    virtual void configureEncoder(Encoder& encoder);
    virtual std::unique_ptr<Decoder> makeDecoder();
    virtual void configureDecoder(Decoder& decoder);
    virtual std::shared_ptr<Communication> makeCommunication(std::unique_ptr<Driver> driver,
                                                             Communication::PacketizerFactory makeConfiguredPacketizer,
                                                             std::unique_ptr<Encoder> encoder,
                                                             std::unique_ptr<Decoder> decoder);
    virtual void configureCommunication(Communication& link);
    virtual void configureSettings(IDeviceSettings& deviceSettings);
    virtual void fillRxNetworks(std::vector<Network>& networks);
    virtual void fillTxNetworks(std::vector<Network>& networks);
    virtual void addModelExtensions();
    virtual bool prepareCommunication();
    // Only chooses the wording of a failed open.
    virtual bool requiresExternalPower() const;
    virtual bool supportsMACAddresses() const;

    // Product name, a blank and the serial number text, such as "Orvix TOVEN 3 XQ0001".
    std::string describe() const override;
    std::string getSerial() const override;

    // Decimal below 16796160, six base-36 digits up to 2176782335, "0" for 0 and anything larger.
    static std::string serialNumberToText(uint32_t serial);
    // Decimal when the text starts with two digits (or is one digit), else six base-36 digits of
    // either case; 0 for anything else.
    static uint32_t serialTextToNumber(const std::string& serial);

    void addExtension(std::shared_ptr<DeviceExtension> extension);
    // The first extension of exactly this name (case-sensitive), or empty.
    std::shared_ptr<DeviceExtension> getExtension(const std::string& name);
    // The first extension whose dynamic type is T, sharing its ownership, or empty.
    template <class T>
    std::shared_ptr<T> getExtension() const
    {
        std::lock_guard lock(extensionsLock);
        for (const auto& extension : extensions) {
            if (auto typed = std::dynamic_pointer_cast<T>(extension))
                return typed;
        }
        return nullptr;
    }

    // True when the device is open and proved to be the expected one. A link lost while open is
    // closed first.
    bool open(OpenFlags flags, OpenHandler handler);

    // The id of the message callback that now gets the device's lock events for this client, or empty.
    std::optional<int> lockNetworks(const std::set<Network::NetID>& networks, uint32_t priority, uint32_t ttl,
                                    NetworkMutexType type, std::function<void(std::shared_ptr<Message>)>&& onEvent);
    bool unlockAllNetworks();

    // Reads the component versions again; false, changing nothing, when no answer came.
    bool refreshComponentVersions();
    // The component versions last read, as a copy: another thread may read them again meanwhile.
    std::vector<ComponentVersion> knownComponentVersions() const;
    // The legacy version list of the last open, as a copy: a reopen rewrites it.
    std::vector<std::optional<DeviceAppVersion>> knownAppVersions() const;

    // Services: each is one exchange with the device, or a few, on the caller's thread. Failures
    // are reported as Errors and give false or an empty result.
    enum class DiskFormatDirective : uint32_t {
        Continue = 0,
        Stop = 1,
    };
    using DiskFormatProgress = std::function<DiskFormatDirective(uint64_t done, uint64_t total)>;
    using MACAddress = std::array<uint8_t, 6>;

    std::optional<std::chrono::system_clock::time_point> getRTC();
    bool setRTC(const std::chrono::system_clock::time_point& time);
    bool startScript(Disk::MemoryType memType);
    bool stopScript();
    std::shared_ptr<ScriptStatusMessage> getScriptStatus() const;
    // Stops the script and overwrites its start.
    bool clearScript(Disk::MemoryType memType);
    bool eraseScriptMemory(Disk::MemoryType memType, uint64_t amount);
    // Leaves the script stopped.
    bool uploadScript(std::istream& stream, Disk::MemoryType memType);
    std::shared_ptr<HardwareInfo> getHardwareInfo(std::chrono::milliseconds timeout);
    // From the device's list, or else the one address of its serial number reply.
    std::unordered_map<Network::NetID, MACAddress> getMACAddresses();
    bool setSPIPortKey(uint8_t port, uint8_t operation, std::array<uint8_t, 16> key);
    std::shared_ptr<DiskDetails> getDiskDetails(std::chrono::milliseconds timeout);
    // Returns once the device has finished, the progress function answered Stop, or on a failure.
    bool formatDisk(const DiskDetails& details, const DiskFormatProgress& progress, std::chrono::milliseconds interval);
    // The device takes the layout and enables without formatting.
    bool verifyFormatConfig(const DiskDetails& details);
    bool writeBinaryFile(const std::vector<uint8_t>& data, uint16_t index);
    // Writes the configuration's image as a file; 0x1028 when it has no capacities, 0x1029 when
    // made for another device type, 0x1004 when it does not fit the image.
    virtual bool writeMACsecConfig(const MACsecConfig& config);
    bool clearAllLiveData();

    // Starts a heartbeat unless one is present, even one that ended on silence.
    void startHeartbeat();
    // Replaces the heartbeat, so that whether it sends beats follows the online state.
    void restartHeartbeat();
    void stopHeartbeat();
    // No heartbeat runs, and so no disconnection is reported, until the token ends; its end
    // starts a heartbeat again.
    Lifetime suppressDisconnects();

    ReportFunction report;
    std::shared_ptr<Communication> com;
    std::shared_ptr<IDeviceSettings> settings;
    bool online = false;
    uint8_t deviceState = 0;
    // Guarded by variantLock: a model detects its variant from it while pages ask from threads of
    // their own.
    std::optional<HardwareRevision> hardwareRevision;
    bool supportsNetworkMutex = false;
    // Aligned so that its pointer field is, though the descriptor itself is packed.
    alignas(Device*) orvdevice_t data;
    // Both guarded by componentVersionsLock once the device is open: pages and a flash read them
    // from threads of their own while a flash's reopen rewrites them.
    std::vector<std::optional<DeviceAppVersion>> versions;
    std::vector<ComponentVersion> componentVersions;
    mutable std::mutex componentVersionsLock;
    // Held while a model detects its variant, so that one detects and the others wait for its answer.
    mutable std::mutex variantLock;
    std::unique_ptr<Disk::ReadDriver> diskReadDriver;
    std::unique_ptr<Disk::WriteDriver> diskWriteDriver;
    mutable std::mutex extensionsLock;
    std::vector<std::shared_ptr<DeviceExtension>> extensions;
    std::vector<Network> supportedTXNetworks;
    std::vector<Network> supportedRXNetworks;
    std::unique_ptr<PeriodicTask> periodicTask;
    std::unique_ptr<Heartbeat> heartbeat;
    std::optional<uint32_t> clientId;
    std::unordered_set<Network::NetID> lockedNetworks;
    std::optional<int> networkMutexCallbackID;

protected:
    // Only model classes construct devices, always through std::make_shared.
    explicit Device(const orvdevice_t& descriptor);

    // Builds the device's parts through the build hooks, once, from the model's constructor
    // (zarorv/models/device_initialize.hpp). Throws what a hook or `makeDriver` throws.
    template <class Settings, class DiskReadDriver, class DiskWriteDriver>
    void initialize(const std::function<std::unique_ptr<Driver>(ReportFunction, orvdevice_t&)>& makeDriver);

    // Calls `fn` on a copy of the extension list, in order, until it returns false. The lock is
    // not held meanwhile; an extension added during the run is not visited.
    void forEachExtension(const std::function<bool(const std::shared_ptr<DeviceExtension>&)>& fn);
    bool firmwareUpdateSupported();

    // The bytes written through the disk drivers, or empty.
    std::optional<uint64_t> writeLogicalDisk(uint64_t pos, const uint8_t* from, uint64_t amount,
                                             std::chrono::milliseconds timeout, Disk::MemoryType memType);
    std::optional<bool> isLogicalDiskConnected();
    // Switches the device's network traffic on or off, through the transport or with command 0x07.
    bool enableNetworkCommunication(bool enable, uint32_t timeout);
    // The checks and reads of an open: NoErrorFound, or the event that describes the failure.
    APIEvent::Type beginCommunication();
    APIEvent::Type getCommunicationNotEstablishedError();
    void setAppVersions(std::vector<std::optional<DeviceAppVersion>> fresh);
    // Stores the state and sends it with command 0xA7, not waiting for an answer.
    void setDeviceState(uint8_t state);
    // Makes a driver of `record` the closed link's, at the record's address; false, changing
    // nothing, when the record makes none.
    bool useDriverOf(const FoundDevice& record);
    // Before an open: the driver of the record the device was found at last, when it moved.
    void followMove();

    // The pause and silence limit of every heartbeat this device starts, and the clock it waits on.
    HeartbeatTiming heartbeatTiming;
    std::shared_ptr<Clock> heartbeatClock = Clock::steady();

private:
    // Guards the two below: discovery tells the device where it is while another thread opens it.
    mutable std::mutex whereaboutsLock;
    // Where the link's driver reaches the device; empty until discovery first tells.
    std::optional<std::string> driverAddress;
    // The record of another address the device was found at since, until the next open takes it.
    std::optional<FoundDevice> movedTo;
};

} // namespace zarorv
