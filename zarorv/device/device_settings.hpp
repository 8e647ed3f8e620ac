#pragma once

#include "zarorv/events/report_function.hpp"
#include "zarorv/network/network.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace zarorv {

class Device;
class Message;

// A device's raw settings block: the byte image of its model's settings structure, exactly as
// the device sends and accepts it, with the operations that read, write and restore it.
class IDeviceSettings {
public:
    IDeviceSettings(Device& device, size_t structSize);
    virtual ~IDeviceSettings() = default;
    IDeviceSettings(const IDeviceSettings&) = delete;
    IDeviceSettings& operator=(const IDeviceSettings&) = delete;

    // Reads the block from the device into both copies; a failure leaves them as they were.
    virtual bool refresh();
    // Writes workingBlock into the device and saves it there unless `temporary`.
    virtual bool apply(bool temporary);
    // Makes the device restore its defaults and writes them back, saved unless `temporary`.
    bool applyDefaults(bool temporary);

    // Empty for a block of odd length.
    static std::optional<uint16_t> blockChecksum(const std::vector<uint8_t>& block);

    // ---- Per-network accessors (bodies in settings_*.cpp and the model classes) ----
    enum class LinkMode : uint32_t {
        AutoNegotiation = 1,
        Speed10HalfDuplex = 2,
        Speed10FullDuplex = 3,
        Speed100HalfDuplex = 4,
        Speed100FullDuplex = 5,
        Speed1000HalfDuplex = 6,
        Speed1000FullDuplex = 7,
        Speed10G = 10,
    };
    enum class PhyRole : uint32_t { Auto = 0, Master = 1, Slave = 2 };

    // Bit rates in bits per second; -1 after an event when there is none.
    virtual int64_t getBaudrateFor(const Network& net) const;
    virtual bool setBaudrateFor(const Network& net, int64_t rate);
    virtual int64_t getFDBaudrateFor(const Network& net) const;
    virtual bool setFDBaudrateFor(const Network& net, int64_t rate);
    // Records of a network in deviceBlock; null, without an event, when the model or the block
    // lacks it.
    virtual const uint8_t* getCANSettingsFor(const Network& net) const;
    virtual const uint8_t* getCANFDSettingsFor(const Network& net) const;
    virtual const uint8_t* getLSFTCANSettingsFor(const Network& net) const;
    virtual const uint8_t* getSWCANSettingsFor(const Network& net) const;
    virtual const uint8_t* getLINSettingsFor(const Network& net) const;
    virtual const uint8_t* getEthernetSettingsFor(const Network& net) const;
    virtual const uint8_t* getAutomotiveEthernetSettingsFor(const Network& net) const;
    virtual std::vector<std::vector<Network>> getTerminationGroups() const;
    virtual bool setSwitchPortModeFor(uint8_t port, PhyRole mode);
    virtual bool setSwitchPortEnabledFor(uint8_t port, bool enabled);
    virtual bool setSwitchPortSpeedFor(uint8_t port, LinkMode speed);
    virtual std::optional<PhyRole> getSwitchPortModeFor(uint8_t port) const;
    virtual std::optional<bool> getSwitchPortEnabledFor(uint8_t port) const;
    virtual std::optional<LinkMode> getSwitchPortSpeedFor(uint8_t port) const;
    virtual bool setPhyRoleFor(const Network& net, PhyRole role);
    virtual bool setNetworkBitFor(const Network& net, bool enabled);
    virtual std::optional<PhyRole> getPhyRoleFor(const Network& net) const;
    virtual std::optional<bool> getNetworkBitFor(const Network& net) const;
    virtual std::vector<LinkMode> getSupportedLinkModesFor(const Network& net) const;
    virtual bool setLinkModeFor(const Network& net, LinkMode mode);
    virtual std::optional<LinkMode> getLinkModeFor(const Network& net) const;
    virtual std::optional<bool> getT1SPLCAEnabledFor(const Network& net) const;
    virtual bool setT1SPLCAEnabledFor(const Network& net, bool enabled);
    virtual std::optional<uint8_t> getT1SLocalIdFor(const Network& net) const;
    virtual bool setT1SLocalIdFor(const Network& net, uint8_t id);
    virtual std::optional<uint8_t> getT1SMaxNodesFor(const Network& net) const;
    virtual bool setT1SMaxNodesFor(const Network& net, uint8_t nodes);
    virtual std::optional<uint8_t> getT1STransmitOpportunityTimerFor(const Network& net) const;
    virtual bool setT1STransmitOpportunityTimerFor(const Network& net, uint8_t timer);
    virtual std::optional<uint8_t> getT1SMaxBurstCountFor(const Network& net) const;
    virtual bool setT1SMaxBurstCountFor(const Network& net, uint8_t count);
    virtual std::optional<uint8_t> getT1SBurstTimerFor(const Network& net) const;
    virtual bool setT1SBurstTimerFor(const Network& net, uint8_t timer);
    virtual std::optional<uint8_t> getT1SLocalIdAlternateFor(const Network& net) const;
    virtual bool setT1SLocalIdAlternateFor(const Network& net, uint8_t id);
    virtual std::optional<bool> getT1STerminationFor(const Network& net) const;
    virtual bool setT1STerminationFor(const Network& net, bool enabled);
    virtual std::optional<bool> getT1SShowBeaconsFor(const Network& net) const;
    virtual bool setT1SShowBeaconsFor(const Network& net, bool enabled);
    virtual std::optional<bool> getT1SShowSpecialSymbolsFor(const Network& net) const;
    virtual bool setT1SShowSpecialSymbolsFor(const Network& net, bool enabled);
    virtual std::optional<bool> getT1SMultiIdEnabledFor(const Network& net) const;
    virtual bool setT1SMultiIdEnabledFor(const Network& net, bool enabled);
    virtual std::optional<uint8_t> getT1SMultiIdFor(const Network& net, uint8_t index) const;
    virtual bool setT1SMultiIdFor(const Network& net, uint8_t index, uint8_t id);
    virtual std::optional<bool> getPerformanceBlastTestEnabled() const;
    virtual bool setPerformanceBlastTestEnabled(bool enabled);
    virtual bool setMiscIOOutputFor(uint8_t io, bool on);
    virtual bool setMiscIOModeFor(uint8_t io, uint8_t mode);
    virtual const uint8_t* getGPTPSettings() const;
    virtual uint8_t* getMutableGPTPSettings();
    virtual const uint8_t* getLinuxSettings() const;
    virtual std::optional<uint8_t*> getMutableLinuxSettings();
    virtual const uint8_t* getCANTerminationBits() const;
    virtual uint8_t* getMutableCANTerminationBits();

    // The CAN bit-rate index table, both ways; -1 outside it.
    static int64_t baudIndexToRate(int64_t index);
    static int32_t baudRateToIndex(int64_t rate);
    // The bit of a network in the block's per-network bit sets.
    static std::optional<uint8_t> coreNetworkIndexFor(Network::NetID id);

protected:
    // `size` bytes at `offset` of a block, or null when the block is too short for them: the
    // block is whatever the device sent, whatever the model's structure size says.
    const uint8_t* deviceArea(size_t offset, size_t size) const;
    uint8_t* workingArea(size_t offset, size_t size);
    // The bytes of workingBlock at the place of a record found in deviceBlock.
    uint8_t* toWorking(const uint8_t* deviceRecord, size_t size);

public:
    // ---- End of the per-network accessors ----

    bool unavailable = false; // the model has no settings
    bool readOnly = false;
    size_t structSize = 0;
    bool loaded = false; // set by the first successful refresh, never cleared
    // What the application edits and apply writes; the same length as deviceBlock.
    std::vector<uint8_t> workingBlock;
    // The block as last read from the device.
    std::vector<uint8_t> deviceBlock;
    // Set once a command that may change the device's block is sent, cleared by the next successful
    // read: while set, deviceBlock may no longer be what the device holds.
    bool deviceBlockUnknown = false;

protected:
    // Settings of a model that has none: nothing but the device's report function is kept.
    explicit IDeviceSettings(ReportFunction report);

    Device* device = nullptr;
    ReportFunction report;

private:
    std::shared_ptr<Message> exchange(uint8_t command, std::vector<uint8_t> payload);
    // Writes workingBlock with 0xA4; false when it has no checksum or the device did not take it.
    bool writeBlock(std::shared_ptr<Message>& reply);
    // After a command the device did not take or did not answer: the blocks are read again,
    // dropping edits the device did not accept; then 0x2018, also when that read failed too.
    // Always false.
    bool refused();
    // Reads the settings again and judges the last reply of a write.
    bool concluded(const std::shared_ptr<Message>& lastReply);
    // Reports the error; always false.
    bool fail(APIEvent::Type type);
};

// The settings of a model that has none: every operation is refused.
class NullSettings : public IDeviceSettings {
public:
    explicit NullSettings(Device& device);
};

} // namespace zarorv
