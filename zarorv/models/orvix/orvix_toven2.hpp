#pragma once

#include "zarorv/device/device.hpp"
#include "zarorv/link/found_device.hpp"
#include "zarorv/models/model_traits_table.hpp"
#include "zarorv/models/with_model_traits.hpp"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace zarorv {

// The Orvix TOVEN 2: serials beginning "X6".
class OrvixTOVEN2 : public WithModelTraits<Device, ModelTraitsTable::orvixTOVEN2> {
public:
    explicit OrvixTOVEN2(const FoundDevice& record);

    uint8_t getProductId() const override { return 0x12; }
    std::string getProductName() const override;
    void fillRxNetworks(std::vector<Network>& networks) override;
    void fillTxNetworks(std::vector<Network>& networks) override;
    const std::vector<ChipInfo>& getChipInfo() const override;
    // Takes the variant as it is; an undetected board flashes no core chip.
    BootloaderPipeline getBootloader() override;
    // Boards after revision 4.2.
    bool meetsHardwareRevision() const override;
    // Detects the variant from the board's revision first, and always asks the device anew.
    std::vector<VersionReport> getComponentVersions(bool refresh) override;
    // Over raw Ethernet the settings can be read but not written.
    void configureSettings(IDeviceSettings& deviceSettings) override;

    // The board generation: 0 before revision 5, 1 from it; 2 until the revision is known.
    std::atomic<int32_t> variant = 2;

private:
    void detectVariant();
};

} // namespace zarorv
