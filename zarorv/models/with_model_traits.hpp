/*
 * Turns one row of constant model data into overrides of a device base class's virtual getters and
 * configuration hooks. The row is a template argument, so instances store nothing extra and each
 * pairing of base and row is a class of its own. A model derives from the result and overrides
 * again where a constant is not enough, as TeskwBMS does for getChipInfo.
 */
#pragma once

#include "zarorv/models/model_traits.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace zarorv {

// Gives a model class its constant answers from its row of the traits table. `Base` is Device or
// a base class that models share.
template <class Base, const ModelTraits& traits>
class WithModelTraits : public Base {
public:
    std::optional<uint64_t> getScriptStartAddressFlash() const override { return traits.scriptStartFlash; }
    std::optional<uint64_t> getScriptStartAddressSD() const override { return traits.scriptStartSD; }
    bool requiresScriptErase() const override { return traits.scriptErase; }
    bool supportsLiveData() const override { return traits.liveData; }
    size_t getDiskCount() const override { return traits.diskCount; }
    bool supportsComponentVersions() const override
    {
        // The row can only add support: a false entry does not switch off a base class that
        // already answers true.
        return traits.componentVersions || Base::supportsComponentVersions();
    }
    bool requiresExternalPower() const override { return traits.externalPower; }
    bool supportsMACAddresses() const override { return traits.macAddresses; }

    const std::vector<ChipInfo>& getChipInfo() const override { return traits.chips(); }
    BootloaderPipeline getBootloader() override { return traits.pipeline(); }

    void configurePacketizer(Packetizer& packetizer) override
    {
        switch (traits.packetizer) {
        case PacketizerStyle::Defaults:
            break;
        case PacketizerStyle::AlignUnlessEthernet:
            // `this->` is required because com comes from a dependent base class, which plain name
            // lookup inside a template does not search.
            packetizer.align16bit = !this->com->driver->isEthernet();
            break;
        case PacketizerStyle::Unchecked:
            packetizer.disableChecksum = true;
            packetizer.align16bit = false;
            break;
        }
    }
    void configureEncoder(Encoder& encoder) override
    {
        encoder.allowCanFd = traits.canFd;
        encoder.allowEthPhy = traits.ethPhy;
    }
    void configureDecoder(Decoder& decoder) override { decoder.timestampResolution = traits.timestampResolution; }

protected:
    using Base::Base;
};

} // namespace zarorv
