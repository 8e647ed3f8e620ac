/*
 * Fakes for tests that read a device's hardware rows, firmware versions and clock while the test
 * controls what is answered and when. Reads and sets of the rows and the clock pass a shared gate
 * first and then take the fake's own mutex, so a test can hold pool threads back and still change
 * what they will find. The software updater answers at once, without the gate. info_device puts
 * the parts together, keeps plain pointers to the fakes for the test, and on destruction opens the
 * gate and waits for the pool before anything goes away.
 */
#pragma once

#include "core/device/components/hardware_info.hpp"
#include "core/device/components/rtc.hpp"
#include "core/device/components/software_updater.hpp"
#include "tests/app/support/fake_device.hpp"

#include <QThreadPool>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace zar::test_support {

// Holds the device's answers back while closed, as a slow device does; opens on destruction so no
// pool thread is left waiting.
class answer_gate {
public:
    ~answer_gate() { open(); }

    void close()
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
    }
    void open()
    {
        {
            std::lock_guard lock(mutex_);
            closed_ = false;
        }
        // The lock is given up first, so the woken threads don't run straight into it. Everyone is
        // woken because the rows and the clock may both be waiting on this one gate.
        opened_.notify_all();
    }
    void pass()
    {
        std::unique_lock lock(mutex_);
        // The condition lets a caller straight through an open gate and sends one back to waiting
        // if it wakes while the gate is still closed.
        opened_.wait(lock, [this] { return !closed_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool closed_ = false;
};

class fake_hardware_info : public zar::core::hardware_info {
public:
    explicit fake_hardware_info(answer_gate& gate) : gate_(gate) {}

    sections rows() override
    {
        // Passed before the mutex is taken; the other way round, a closed gate would make
        // set_rows() and reads() block the test. A read held here is not counted yet, and it
        // returns the rows set by the time it gets through.
        gate_.pass();
        std::lock_guard lock(mutex_);
        ++reads_;
        return rows_;
    }
    sections tables() override { return {}; }

    void set_rows(sections rows)
    {
        std::lock_guard lock(mutex_);
        rows_ = std::move(rows);
    }
    int reads()
    {
        std::lock_guard lock(mutex_);
        return reads_;
    }

private:
    answer_gate& gate_;
    std::mutex mutex_;
    sections rows_;
    int reads_ = 0;
};

class fake_software_updater : public zar::core::software_updater {
public:
    explicit fake_software_updater(std::vector<zar::core::component_info> versions) : versions_(std::move(versions)) {}

    // Flashing is refused and no update is ever called for; this fake exists for its list of
    // versions.
    bool flash(const zar::core::fw_repo&, zar::core::status_callback) override { return false; }
    bool update_required(const zar::core::fw_repo&) override { return false; }
    std::vector<zar::core::component_info> component_versions() override { return versions_; }

private:
    std::vector<zar::core::component_info> versions_;
};

// A device clock that answers what the test says; what the host sets becomes its time.
class fake_clock : public zar::core::rtc {
public:
    using time_point = std::chrono::system_clock::time_point;

    explicit fake_clock(answer_gate& gate) : gate_(gate) {}

    time_point get(bool& failed) override
    {
        gate_.pass();
        std::lock_guard lock(mutex_);
        // Written on success as well, so a flag left over from an earlier call can't be mistaken
        // for this one's. A failed read returns the epoch.
        failed = read_fails;
        if (read_fails)
            return time_point{};
        // With an offset of minus 5 seconds the clock reads 5 seconds behind the computer and
        // moves on with it; without an offset it stands still at the stored time.
        return running_from_host ? std::chrono::system_clock::now() + *running_from_host : time;
    }
    bool set(const time_point& to) override
    {
        gate_.pass();
        std::lock_guard lock(mutex_);
        // A refused set leaves both the stored time and a running offset as they were.
        if (set_fails)
            return false;
        time = to;
        // Dropping the offset makes the new time count, as get() would otherwise go on following
        // the computer's clock.
        running_from_host.reset();
        return true;
    }

    // Replaces the whole script: called with a time alone, it also clears failures asked for
    // earlier and stops a running clock.
    void answer(time_point to, bool fails_read = false, bool fails_set = false)
    {
        std::lock_guard lock(mutex_);
        time = to;
        read_fails = fails_read;
        set_fails = fails_set;
        running_from_host.reset();
    }
    // The clock runs this far from the computer's, as a real one does.
    void run(std::chrono::system_clock::duration from_host)
    {
        std::lock_guard lock(mutex_);
        running_from_host = from_host;
    }
    time_point current()
    {
        std::lock_guard lock(mutex_);
        // The stored time, read without the gate or the scripted failures. It doesn't follow an
        // offset given to run().
        return time;
    }

private:
    answer_gate& gate_;
    std::mutex mutex_;
    time_point time;
    std::optional<std::chrono::system_clock::duration> running_from_host;
    bool read_fails = false;
    bool set_fails = false;
};

// One firmware component record.
inline zar::core::component_info firmware_component(std::string name, zar::core::fw_version version)
{
    zar::core::component_info info;
    info.name = std::move(name);
    info.version = version;
    return info;
}

// A listed device with hardware rows and, as asked, a software updater and a clock.
struct info_device {
    struct parts {
        bool updater = false;
        bool clock = false;
        // Used only when updater is set.
        std::vector<zar::core::component_info> versions;
    };

    explicit info_device(const parts& with, std::string description = "Orvix TOVEN 2 X60001")
        : device(fake_device(std::move(description), true))
    {
        auto made_info = std::make_unique<fake_hardware_info>(gate);
        // The device owns the component after the next line; this pointer is valid for as long as
        // the device is.
        info = made_info.get();
        device->add_component(std::move(made_info));
        if (with.updater)
            device->add_component(std::make_unique<fake_software_updater>(with.versions));
        if (with.clock) {
            auto made_clock = std::make_unique<fake_clock>(gate);
            clock = made_clock.get();
            device->add_component(std::move(made_clock));
        }
    }

    // The pool may still be asking the components: let it finish before they go.
    ~info_device()
    {
        // The order matters: with the gate still closed, a held pool thread would never finish and
        // the wait below would not return.
        gate.open();
        QThreadPool::globalInstance()->waitForDone();
    }
    // The fakes hold a reference to this object's own gate, so a copy would leave them tied to the
    // wrong one.
    info_device(const info_device&) = delete;
    info_device& operator=(const info_device&) = delete;

    // Declared before the device so that it is destroyed after it, since the components refer to
    // it.
    answer_gate gate;
    std::unique_ptr<zar::core::device> device;
    fake_hardware_info* info = nullptr;
    // Stays null unless a clock was asked for.
    fake_clock* clock = nullptr;
};

} // namespace zar::test_support
