#pragma once

#include "zarorv/device/device_settings.hpp"

#include <memory>
#include <optional>
#include <vector>

namespace zarorv::test {

// Where a model keeps what the per-network accessors reach, as its block documents it.
enum class Kind {
    Can,
    CanFd,
    Lsftcan,
    Swcan,
    Lin,
    Ethernet,
    Automotive,
    T1s,
    T1sExtension,
    Gptp,
    Linux,
    TerminationBits
};

struct Place {
    Kind kind;
    Network::NetID net; // ORVIX for the areas that belong to no network
    size_t offset;
};

struct ModelOffsets {
    const char* name;
    std::unique_ptr<IDeviceSettings> (*make)(Device&);
    size_t structSize;
    std::vector<Place> places;
    std::vector<std::vector<Network::NetID>> terminationGroups;
    std::optional<size_t> blastTest;
};

// Every model settings class with its structure size and offset table.
const std::vector<ModelOffsets>& modelOffsets();

size_t recordSize(Kind kind);

} // namespace zarorv::test
