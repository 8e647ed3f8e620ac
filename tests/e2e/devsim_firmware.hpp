#pragma once

#include "core/firmware/fw_extract.hpp"
#include "tests/support/temp_folder.hpp"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace zar::e2e {

// How a chip holds its image once flashed: the image's sectors in order, the image's bytes as
// they stand, or the first entry of the ZIP archive the image is.
enum class held_form { sectors, whole, archive };

struct release_chip {
    std::uint8_t id;
    const char* image;
    held_form held;
};

// A zar-devsim model with firmware: its serial, the package it flashes from and the chips the
// package brings (one image a chip; the chip list's names).
struct devsim_release_model {
    const char* model;
    const char* serial;
    const char* key;
    std::vector<release_chip> chips;
};

const std::vector<devsim_release_model>& devsim_release_models();

void PrintTo(const devsim_release_model& model, std::ostream* out);

// The packages `zar-devsim --write-firmware` writes, in a folder of their own, beside which a key
// file may be made.
class devsim_firmware {
public:
    devsim_firmware();

    std::filesystem::path package(const std::string& key) const { return folder.path() / "fw" / (key + ".bin"); }
    std::shared_ptr<const core::fw_extract> load(const std::string& key) const;
    std::filesystem::path key_file() const { return folder.path() / "keys" / "bootloader_keys.txt"; }

private:
    test_support::temp_folder folder;
};

// The bytes a chip holds once flashed with `image` of `package`.
std::vector<std::uint8_t> held_bytes(const core::fw_extract& package, const release_chip& chip);

// The line zar-devsim prints when it stops for a chip that holds these bytes.
std::string flashed_line(const std::string& serial, std::uint8_t chip, const std::vector<std::uint8_t>& bytes);

} // namespace zar::e2e
