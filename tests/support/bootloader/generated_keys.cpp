/*
 * Draws one set of random keys and hands the same values out as the library's key store, as the
 * simulator's key struct and as key file text. The three agree because they only read what
 * `draw()` filled in.
 */
#include "tests/support/bootloader/generated_keys.hpp"

#include <cstdio>
#include <random>

namespace zar::test_support {
namespace {

std::string key_hex_word(uint32_t word)
{
    // Eight digits and the terminating null.
    char text[9];
    std::snprintf(text, sizeof text, "%08X", word);
    return text;
}

std::string key_hex_pattern(const std::array<uint8_t, 8>& pattern)
{
    std::string text;
    for (const uint8_t byte : pattern) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02x", byte);
        text += digits;
    }
    return text;
}

} // namespace

generated_keys generated_keys::draw()
{
    std::random_device random;
    generated_keys keys;
    // Wider than a byte, since a `uint8_t` counter would wrap from 255 to 0 and never end the
    // loop.
    for (unsigned id = 0; id < 256; ++id) {
        const auto product = uint8_t(id);
        // A model that uses another's key gets no entry of its own; `device_keys` reaches the key
        // through its owner.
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
    // Looked up by the owner's id, the only kind of id `draw()` stores. Without a match
    // `model_key` keeps its initial value.
    const auto owned = model_keys.find(zarorv::Bootloader::KeyStore::keyOwner(product_id));
    if (zarorv::Bootloader::KeyStore::isKeyedModel(product_id) && owned != model_keys.end())
        keys.model_key = owned->second;
    keys.data_words = data_key_words;
    return keys;
}

std::string generated_keys::key_file_text() const
{
    std::string text = "# keys\n\n";
    // The four words are joined without spaces, so the zero padding matters: 0x1F must appear as
    // 0000001F to keep its neighbours in place. The data-key words below are separated by spaces.
    for (const auto& [id, key] : model_keys)
        text += "model " + std::to_string(id) + " " + key_hex_word(key[0]) + key_hex_word(key[1]) +
                key_hex_word(key[2]) + key_hex_word(key[3]) + "\n";
    text += "data-key " + key_hex_word(data_key_words[0]) + " " + key_hex_word(data_key_words[1]) + " " +
            key_hex_word(data_key_words[2]) + "\n";
    text += "link-patterns " + key_hex_pattern(link_patterns[0]) + " " + key_hex_pattern(link_patterns[1]) + "\n";
    return text;
}

} // namespace zar::test_support
