#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace zarorv::Bootloader {

// A non-owning view of bytes.
struct BytesView {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
};

// A chip image: 6-byte header (0xAA, version major and minor, product id, chip id, config length),
// the configuration block and the sectors {0xAA, u32 target, u32 length, data}.
class IEFImage {
public:
    IEFImage() = default;
    // The views point into `data`; a copy would leave them on the original's bytes.
    IEFImage(const IEFImage&) = delete;
    IEFImage& operator=(const IEFImage&) = delete;
    IEFImage(IEFImage&&) = default;
    IEFImage& operator=(IEFImage&&) = default;

    // Takes the bytes and splits them; stops at the first fault with false.
    bool parse(std::vector<std::uint8_t>&& bytes);
    // Images for these products fit any device of their chip.
    bool isUniversalProduct() const;

    // Header bytes 3 and 4.
    static constexpr std::size_t productOffset = 3;
    static constexpr std::size_t chipOffset = 4;

    std::vector<std::uint8_t> data;
    const std::uint8_t* config = nullptr;
    std::uint8_t configLength = 0;
    std::vector<std::pair<std::uint32_t, BytesView>> sectors;
};

} // namespace zarorv::Bootloader
