/*
 * Serialises a firmware container: two texts with a length byte each, then the entries in the
 * given order, then any trailing bytes. Helpers make entries whose key is the hash of a name, and
 * a solver finds a name that hashes to 0, the key entry 0 uses.
 */
#include "tests/support/firmware/fw_bin_writer.hpp"

#include "zarorv/util/djb2.hpp"

#include <stdexcept>
#include <utility>

namespace zar::test_support {

fw_bin_entry fw_bin_image(const std::string& name, bytes data, std::uint8_t kind)
{
    return {zarorv::djb2(name), kind, std::move(data), std::nullopt};
}

fw_bin_entry fw_bin_byte(const std::string& name, std::uint8_t value)
{
    return fw_bin_image(name, {value});
}

fw_bin_entry fw_bin_entry0(std::size_t size)
{
    bytes data(size);
    // The pattern repeats after 256 bytes, so byte 256 is 0 again.
    for (std::size_t i = 0; i < size; ++i)
        data[i] = static_cast<std::uint8_t>(i);
    return {0, 3, std::move(data), std::nullopt};
}

bytes build_fw_bin(const fw_bin_spec& spec)
{
    bytes out;
    // The length has a single byte, so each text must be at most 255 bytes long.
    out.push_back(static_cast<std::uint8_t>(spec.version_text.size()));
    out.insert(out.end(), spec.version_text.begin(), spec.version_text.end());
    out.push_back(static_cast<std::uint8_t>(spec.text.size()));
    out.insert(out.end(), spec.text.begin(), spec.text.end());
    for (const auto& entry : spec.entries) {
        append_le32(out, entry.key);
        out.push_back(entry.kind);
        // Only the written length changes, while the data still follows in full: 4 bytes declared
        // as 10 leave the entry 6 short.
        append_le32(out, entry.declared_length.value_or(static_cast<std::uint32_t>(entry.data.size())));
        append(out, entry.data);
    }
    append(out, spec.trailing);
    return out;
}

namespace {

// Appends k characters '0' + d_i to the prefix, so the hash becomes
// prefix_hash * 33^k + sum(('0' + d_i) * 33^(k-1-i)); the d_i are the base-33 digits of whatever
// that sum must make up modulo 2^32. Seven digits cover every residue, as 33^7 > 2^32.
std::string find_zero_hash_name()
{
    const std::string prefix = "zero_";
    constexpr int k = 7;
    // Both wrap modulo 2^32. After the loop scale is 33^7 and repunit is 33^6 + ... + 33 + 1, the
    // combined weight of the '0' characters.
    std::uint32_t scale = 1;
    std::uint32_t repunit = 0;
    for (int i = 0; i < k; ++i) {
        repunit += scale;
        scale *= 33U;
    }
    std::uint64_t rest = 0U - zarorv::djb2(prefix) * scale - static_cast<std::uint32_t>('0') * repunit;
    std::string suffix(k, '0');
    // Digits come out lowest first, so the suffix is filled from its end. A rest of 34 ends it in
    // "11", and the characters range from '0' to 'P'.
    for (int i = k - 1; i >= 0; --i) {
        suffix[static_cast<std::size_t>(i)] = static_cast<char>('0' + rest % 33);
        rest /= 33;
    }
    const std::string name = prefix + suffix;
    if (zarorv::djb2(name) != 0)
        throw std::logic_error("the zero-hash name does not hash to 0");
    return name;
}

} // namespace

const std::string& name_with_zero_hash()
{
    static const std::string name = find_zero_hash_name();
    return name;
}

} // namespace zar::test_support
