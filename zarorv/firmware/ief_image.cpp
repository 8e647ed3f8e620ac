/*
 * Splits a chip image into header, configuration block and sectors, checking each length against
 * the bytes present before using it. The results point into the owned bytes, so those must not be
 * resized or replaced while the views are in use. A failed parse can leave some fields filled, so
 * its result must be checked first.
 */
#include "zarorv/firmware/ief_image.hpp"

#include "zarorv/firmware/debug_print.hpp"
#include "zarorv/util/wire_bytes.hpp"

#include <string>

namespace zarorv::Bootloader {
namespace {

constexpr std::uint8_t magic = 0xAA;
constexpr std::size_t iefHeaderSize = 6;
constexpr std::size_t sectorHeaderSize = 9;

} // namespace

bool IEFImage::parse(std::vector<std::uint8_t>&& bytes)
{
    data = std::move(bytes);
    if (data.size() < iefHeaderSize)
        return false;
    if (data[0] != magic) {
        debugPrint("IEF image does not start with 0xAA");
        return false;
    }
    config = data.data() + iefHeaderSize;
    configLength = data[5];
    // At least one byte has to follow the configuration block.
    if (data.size() < iefHeaderSize + configLength + 1) {
        debugPrint("Invalid IEF config bytes");
        return false;
    }
    std::size_t pos = iefHeaderSize + configLength;
    std::size_t remaining = data.size() - pos;
    // Fewer than nine bytes at the end are ignored: with 24 bytes left, a sector with 10 data
    // bytes takes 19 and the last 5 are skipped.
    while (remaining >= sectorHeaderSize) {
        const std::uint8_t* header = data.data() + pos;
        if (header[0] != magic) {
            debugPrint("Invalid IEF sector magic");
            return false;
        }
        const std::uint32_t target = wire::loadU32(header + 1);
        const std::uint32_t length = wire::loadU32(header + 5);
        // The loop condition keeps this subtraction from wrapping.
        if (length > remaining - sectorHeaderSize) {
            debugPrint("IEF sector at offset " + std::to_string(pos) + " claims " + std::to_string(length) +
                       " bytes but only " + std::to_string(remaining - sectorHeaderSize) + " remain");
            return false;
        }
        sectors.emplace_back(target, BytesView{header + sectorHeaderSize, length});
        pos += sectorHeaderSize + length;
        remaining -= sectorHeaderSize + length;
    }
    return true;
}

bool IEFImage::isUniversalProduct() const
{
    // This may be asked before a parse, when there are no bytes.
    if (data.size() < 4)
        return false;
    switch (data[3]) {
    case 41:
    case 52:
    case 53:
    case 55:
    case 58:
        return true;
    default:
        return false;
    }
}

} // namespace zarorv::Bootloader
