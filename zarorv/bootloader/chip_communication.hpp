#pragma once

#include "zarorv/device/device.hpp"
#include "zarorv/firmware/fw_repo.hpp"

namespace zarorv::Bootloader {

// How the update pipeline programs one chip; one class per chip programming type. It keeps the
// device being flashed, which it does not own.
class ChipCommunication {
public:
    explicit ChipCommunication(Device* device) : device(device) {}
    virtual ~ChipCommunication() = default;
    ChipCommunication(const ChipCommunication&) = delete;
    ChipCommunication& operator=(const ChipCommunication&) = delete;

    // Leaves the bootloader and starts the chip's application.
    virtual bool enterApplication() = 0;
    // The finalize step is skipped for a chip that cannot take it.
    virtual bool canFinalize() { return false; }
    virtual bool finalize() { return true; }
    virtual bool flash(const FWRepo& repo, const Device::OpenHandler& handler) = 0;
    virtual bool open() = 0;
    virtual bool close() = 0;
    virtual bool isOpen() = 0;

protected:
    Device* device;
};

} // namespace zarorv::Bootloader
