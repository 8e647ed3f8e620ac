#pragma once

// Stands in for the disk drivers until they exist: a device holds one driver to read its disks
// and one to write them. These do nothing; the real drivers replace this file.
namespace zarorv::Disk {

class ReadDriver {
public:
    virtual ~ReadDriver() = default;
};

class WriteDriver {
public:
    virtual ~WriteDriver() = default;
};

class StandInDriver : public ReadDriver, public WriteDriver {};

} // namespace zarorv::Disk
