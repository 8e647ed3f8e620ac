#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zarorv {

// The records of a MACsec configuration, as the serializer reads them byte by byte.
struct MACsecRuleRecord {
    std::array<uint8_t, 100> bytes{};
};
struct MACsecSecYRecord1 {
    std::array<uint8_t, 24> bytes{}; // byte 3 0 or 2: the SA keys get the fix-up
};
struct MACsecSecYRecord2 {
    std::array<uint8_t, 24> bytes{}; // byte 1 0 or 2: the SA keys get the fix-up
};
struct MACsecSARecord1 {
    std::array<uint8_t, 88> bytes{}; // byte 80: the SA is valid
};
struct MACsecSARecord2 {
    std::array<uint8_t, 80> bytes{};
};

// A MACsec configuration made for one device type, written into the device as a 2048-byte image.
struct MACsecConfig {
    static constexpr size_t imageSize = 2048;
    // What one block of the image has room for.
    static constexpr uint8_t secYRoom = 2;
    static constexpr uint8_t saRoom = 4;
    static constexpr uint8_t ruleRoom = 2;

    bool enable1 = false;
    bool enable2 = false;
    bool option = false;
    uint8_t maxSecY = 0; // SecY, SC and map entries written per block
    uint8_t maxSA = 0;
    uint8_t maxRules = 0;
    uint16_t fileIndex = 0;
    uint32_t deviceType = 0;
    std::vector<MACsecRuleRecord> rules; // of the first block
    std::vector<MACsecSecYRecord1> secYs1;
    std::vector<MACsecSecYRecord2> secYs2;
    std::vector<MACsecSARecord2> sas2;
    std::vector<MACsecSARecord1> sas1;
    std::vector<uint8_t> saIndices2; // two per SecY: elements 2i and 2i+1
    std::vector<uint8_t> saIndices1;
    std::vector<bool> rekey1; // one per SecY: its second SA is in use
    std::vector<bool> rekey2;
    std::vector<uint8_t> mapValues1; // one per SecY of the first block

    // True when the capacities fit the image and the per-SecY vectors cover every SecY written.
    bool fitsImage() const;
    // The image with its CRC, or nothing when the configuration does not fit it.
    std::vector<uint8_t> serialize() const;
};

} // namespace zarorv
