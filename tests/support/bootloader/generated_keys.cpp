#include "tests/support/bootloader/generated_keys.hpp"

#include <random>

namespace zar::test_support {

generated_keys generated_keys::draw()
{
    std::random_device random;
    generated_keys keys;
    for (unsigned id = 0; id < 256; ++id) {
        const auto product = uint8_t(id);
        if (zarorv::Bootloader::KeyStore::isKeyedModel(product) &&
            zarorv::Bootloader::KeyStore::keyOwner(product) == product)
            keys.model_keys[product] = {random(), random(), random(), random()};
    }
    keys.data_key_words = {random(), random(), random()};
    for (auto& pattern : keys.link_patterns)
        for (auto& byte : pattern)
            byte = uint8_t(random());
    return keys;
}

std::shared_ptr<const zarorv::Bootloader::KeyStore> generated_keys::store() const
{
    auto store = std::make_shared<zarorv::Bootloader::KeyStore>();
    for (const auto& [id, key] : model_keys)
        store->setModelKey(id, key);
    store->setDataKeyWords(data_key_words);
    store->setLinkPatterns(link_patterns[0], link_patterns[1]);
    return store;
}

std::array<uint32_t, 4> generated_keys::serial_key(uint32_t key_value) const
{
    return {key_value, data_key_words[0], data_key_words[1], data_key_words[2]};
}

devsim::bootloader_keys generated_keys::device_keys(uint8_t product_id) const
{
    devsim::bootloader_keys keys;
    const auto owned = model_keys.find(zarorv::Bootloader::KeyStore::keyOwner(product_id));
    if (zarorv::Bootloader::KeyStore::isKeyedModel(product_id) && owned != model_keys.end())
        keys.model_key = owned->second;
    keys.data_words = data_key_words;
    return keys;
}

} // namespace zar::test_support
