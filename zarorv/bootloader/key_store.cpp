/*
 * Holds the bootloader keys and the one store the library shares. Some models borrow another's
 * key, so a key is stored only under its owner and looked up through `keyOwner`: setting 20 is
 * refused, while reading 20 finds what was set for 19. `setKeyStore` and `keyStore` swap and copy
 * the shared pointer under `storeLock`.
 */
#include "zarorv/bootloader/key_store.hpp"

#include <algorithm>
#include <mutex>

namespace zarorv::Bootloader {
namespace {

constexpr std::array<uint8_t, 22> keyedModels{12, 18, 19, 20, 21, 24, 27, 33, 34, 35, 36,
                                              39, 40, 47, 48, 49, 50, 51, 54, 56, 57, 60};

std::mutex storeLock;

// Call this only with `storeLock` held, as it returns a reference to the pointer itself.
std::shared_ptr<const KeyStore>& installed()
{
    static std::shared_ptr<const KeyStore> store = std::make_shared<const KeyStore>();
    return store;
}

} // namespace

bool KeyStore::isKeyedModel(uint8_t productId)
{
    return std::find(keyedModels.begin(), keyedModels.end(), productId) != keyedModels.end();
}

uint8_t KeyStore::keyOwner(uint8_t productId)
{
    switch (productId) {
    case 20:
        return 19;
    case 57:
        return 36;
    default:
        return productId;
    }
}

bool KeyStore::setModelKey(uint8_t productId, const XteaKey& key)
{
    if (!isKeyedModel(productId) || keyOwner(productId) != productId)
        return false;
    modelKeys[productId] = key;
    return true;
}

std::optional<XteaKey> KeyStore::modelKey(uint8_t productId) const
{
    if (!isKeyedModel(productId))
        return std::nullopt;
    const auto found = modelKeys.find(keyOwner(productId));
    if (found == modelKeys.end())
        return std::nullopt;
    return found->second;
}

void setKeyStore(std::shared_ptr<const KeyStore> store)
{
    // A null store becomes an empty one, so `keyStore` does not return null.
    if (!store)
        store = std::make_shared<const KeyStore>();
    std::lock_guard guard(storeLock);
    installed() = std::move(store);
}

std::shared_ptr<const KeyStore> keyStore()
{
    std::lock_guard guard(storeLock);
    return installed();
}

} // namespace zarorv::Bootloader
