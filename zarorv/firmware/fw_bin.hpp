#pragma once

#include "zarorv/firmware/fw_repo.hpp"

#include <cstdint>
#include <fstream>
#include <istream>
#include <map>
#include <string>
#include <vector>

namespace zarorv::Bootloader {

// A FW.bin container: the release version text, a second text and entries {key, kind, length,
// data} keyed by the DJB2 hash of their names. Only headers are read when parsing; image bytes are
// read on demand from the file, which stays open.
class FWBin : public FWRepo {
public:
    struct Entry {
        std::uint8_t kind = 255;
        std::uint64_t position = 0;
        std::uint32_t length = 0;

        // Reads the entry's data; a length running past `fileSize` fails before allocating, and
        // `data` is left alone on failure.
        bool read(std::istream& stream, std::uint64_t fileSize, std::vector<std::uint8_t>& data) const;
    };

    // Opens and checks the container. Called once, on a new object.
    bool parse(const std::string& path);

    bool getFile(const std::string& name, std::vector<std::uint8_t>& data) override;
    std::optional<DeviceAppVersion> getVersion(const std::string& name) override;
    const std::uint8_t* version() override;

private:
    bool readEntries();
    std::optional<DeviceAppVersion> versionFromEntries(const char* majorName, const char* minorName);
    std::optional<DeviceAppVersion> versionFromImage(const std::string& name);

    std::ifstream stream_;
    std::uint64_t size_ = 0;
    std::uint8_t version_[4] = {};
    std::string text_;
    std::map<std::uint32_t, Entry> entries_;
};

} // namespace zarorv::Bootloader
