#pragma once

#include "zarorv/device/device_settings.hpp"
#include "zarorv/models/settings/model_layout.hpp"

namespace zarorv {

// The settings of a model whose per-network accessors follow its layout: each model class only
// names its structure size and its modelLayout.
class ModelSettings : public IDeviceSettings {
public:
    const uint8_t* getCANSettingsFor(const Network& net) const override;
    const uint8_t* getCANFDSettingsFor(const Network& net) const override;
    const uint8_t* getLSFTCANSettingsFor(const Network& net) const override;
    const uint8_t* getSWCANSettingsFor(const Network& net) const override;
    const uint8_t* getLINSettingsFor(const Network& net) const override;
    const uint8_t* getEthernetSettingsFor(const Network& net) const override;
    const uint8_t* getAutomotiveEthernetSettingsFor(const Network& net) const override;
    std::vector<std::vector<Network>> getTerminationGroups() const override;

    bool setSwitchPortModeFor(uint8_t port, PhyRole mode) override;
    bool setSwitchPortEnabledFor(uint8_t port, bool enabled) override;
    bool setSwitchPortSpeedFor(uint8_t port, LinkMode speed) override;
    std::optional<PhyRole> getSwitchPortModeFor(uint8_t port) const override;
    std::optional<bool> getSwitchPortEnabledFor(uint8_t port) const override;
    std::optional<LinkMode> getSwitchPortSpeedFor(uint8_t port) const override;

    bool setPhyRoleFor(const Network& net, PhyRole role) override;
    std::optional<PhyRole> getPhyRoleFor(const Network& net) const override;
    bool setNetworkBitFor(const Network& net, bool enabled) override;
    std::optional<bool> getNetworkBitFor(const Network& net) const override;

    std::vector<LinkMode> getSupportedLinkModesFor(const Network& net) const override;
    bool setLinkModeFor(const Network& net, LinkMode mode) override;
    std::optional<LinkMode> getLinkModeFor(const Network& net) const override;

    std::optional<bool> getT1SPLCAEnabledFor(const Network& net) const override;
    bool setT1SPLCAEnabledFor(const Network& net, bool enabled) override;
    std::optional<uint8_t> getT1SLocalIdFor(const Network& net) const override;
    bool setT1SLocalIdFor(const Network& net, uint8_t id) override;
    std::optional<uint8_t> getT1SMaxNodesFor(const Network& net) const override;
    bool setT1SMaxNodesFor(const Network& net, uint8_t nodes) override;
    std::optional<uint8_t> getT1STransmitOpportunityTimerFor(const Network& net) const override;
    bool setT1STransmitOpportunityTimerFor(const Network& net, uint8_t timer) override;
    std::optional<uint8_t> getT1SMaxBurstCountFor(const Network& net) const override;
    bool setT1SMaxBurstCountFor(const Network& net, uint8_t count) override;
    std::optional<uint8_t> getT1SBurstTimerFor(const Network& net) const override;
    bool setT1SBurstTimerFor(const Network& net, uint8_t timer) override;
    std::optional<uint8_t> getT1SLocalIdAlternateFor(const Network& net) const override;
    bool setT1SLocalIdAlternateFor(const Network& net, uint8_t id) override;
    std::optional<bool> getT1STerminationFor(const Network& net) const override;
    bool setT1STerminationFor(const Network& net, bool enabled) override;
    std::optional<bool> getT1SShowBeaconsFor(const Network& net) const override;
    bool setT1SShowBeaconsFor(const Network& net, bool enabled) override;
    std::optional<bool> getT1SShowSpecialSymbolsFor(const Network& net) const override;
    bool setT1SShowSpecialSymbolsFor(const Network& net, bool enabled) override;
    std::optional<bool> getT1SMultiIdEnabledFor(const Network& net) const override;
    bool setT1SMultiIdEnabledFor(const Network& net, bool enabled) override;
    std::optional<uint8_t> getT1SMultiIdFor(const Network& net, uint8_t index) const override;
    bool setT1SMultiIdFor(const Network& net, uint8_t index, uint8_t id) override;

    std::optional<bool> getPerformanceBlastTestEnabled() const override;
    bool setPerformanceBlastTestEnabled(bool enabled) override;
    bool setMiscIOOutputFor(uint8_t io, bool on) override;
    bool setMiscIOModeFor(uint8_t io, uint8_t mode) override;

    const uint8_t* getGPTPSettings() const override;
    uint8_t* getMutableGPTPSettings() override;
    const uint8_t* getLinuxSettings() const override;
    std::optional<uint8_t*> getMutableLinuxSettings() override;
    const uint8_t* getCANTerminationBits() const override;

protected:
    ModelSettings(Device& device, size_t structSize, const ModelLayout& layout);

private:
    const uint8_t* recordIn(NetworkOffsets offsets, const Network& net, size_t size) const;
    // Null for a network without a link-mode entry.
    const LinkModePort* linkModePort(const Network& net) const;

    bool answersT1S(T1sField field) const;
    // Where the record holding a field of a 10BASE-T1S network starts; empty after 0x1004 when
    // the model has no such record for it.
    std::optional<size_t> t1sRecordOffset(const Network& net, T1sField field) const;
    // The byte of a field (`index` bytes further for the multi ids); empty when the block is
    // empty, and after 0x1004 when the record is missing.
    std::optional<uint8_t> getT1SByte(const Network& net, T1sField field, uint8_t index = 0) const;
    std::optional<bool> getT1SFlag(const Network& net, T1sField field) const;
    // Stores the byte, or sets or clears the flag.
    bool setT1S(const Network& net, T1sField field, uint8_t value, uint8_t index = 0);

    // The word of the network-enable set holding a network's bit; null after 0x1004 for a
    // network that has no bit there.
    struct NetworkBit {
        const NetworkBitWord* word;
        size_t byte; // inside the word
        uint8_t mask;
    };
    std::optional<NetworkBit> networkBit(const Network& net) const;
    // The refusals shared by the miscellaneous I/O setters; true after an event.
    bool miscIoRefused(uint8_t io);

    const ModelLayout& modelLayout;
};

} // namespace zarorv
