#pragma once

namespace zarorv {
class Device;
}

namespace zarorv::Bootloader {

// A chip conversation's hold on the device link's normal reading, which must stay paused while it
// reads raw answers from the receive ring. Whatever the way out, its end resumes reading it paused.
class ReadPause {
public:
    explicit ReadPause(Device* device) : device(device) {}
    ~ReadPause() { release(); }
    ReadPause(const ReadPause&) = delete;
    ReadPause& operator=(const ReadPause&) = delete;

    // Returns once the read loop is parked.
    void hold();
    void release();
    bool held() const { return holding; }

private:
    Device* const device;
    bool holding = false;
};

} // namespace zarorv::Bootloader
