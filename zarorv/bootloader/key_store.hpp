#pragma once

#include "zarorv/bootloader/xtea.hpp"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>

namespace zarorv::Bootloader {

// The secrets the bootloaders share with the program: a key per device model, the three words that
// follow the serial number in the data key and the value key, and the raw link's two test patterns.
// None is built into the program; the application reads them from its key setting and installs
// them. Immutable once installed, so any thread may read it.
class KeyStore {
public:
    using DataKeyWords = std::array<uint32_t, 3>;
    using LinkPattern = std::array<uint8_t, 8>;

    // Whether the product id is one of the models that may hold a key.
    static bool isKeyedModel(uint8_t productId);
    // 20 uses 19's key and 57 uses 36's.
    static uint8_t keyOwner(uint8_t productId);

    // False for a product id that has no key of its own (not keyed, or one that shares another's).
    bool setModelKey(uint8_t productId, const XteaKey& key);
    void setDataKeyWords(const DataKeyWords& words) { dataWords = words; }
    void setLinkPatterns(const LinkPattern& first, const LinkPattern& second) { patterns = {{first, second}}; }

    bool empty() const { return modelKeys.empty() && !dataWords && !patterns; }
    std::optional<XteaKey> modelKey(uint8_t productId) const;
    const std::optional<DataKeyWords>& dataKeyWords() const { return dataWords; }
    const std::optional<std::array<LinkPattern, 2>>& linkPatterns() const { return patterns; }

private:
    std::map<uint8_t, XteaKey> modelKeys;
    std::optional<DataKeyWords> dataWords;
    std::optional<std::array<LinkPattern, 2>> patterns;
};

// Replaces the library's store; readers that hold the old one keep it until they let go.
void setKeyStore(std::shared_ptr<const KeyStore> store);
// The installed store, or an empty one when none was installed.
std::shared_ptr<const KeyStore> keyStore();

} // namespace zarorv::Bootloader
