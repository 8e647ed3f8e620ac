#pragma once

#include "app/devices/device.hpp"

#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace zar::test_support {

// How a fake device behaves and what happened to it, shared by the test and the device. Opening
// and reading run on the thread pool, so what they touch is atomic or set before they start.
struct fake_script {
    using report = std::tuple<zarorv::Device::OpenStatusType, std::string, std::optional<double>>;

    std::atomic<bool> open{false};
    bool open_result = true;
    bool select_result = true;
    // Passed to the status function of `open`, in order, before it answers.
    std::vector<report> open_reports;
    // Opening waits after its reports while this is set, as a device that does not answer yet.
    std::atomic<bool> hold_open{false};
    std::atomic<int> opens{0};
    std::atomic<int> closes{0};
    // The disconnect handle last registered, and how many registrations there were.
    std::function<void()> disconnect;
    int disconnect_registrations = 0;
    // Records "<description> closed" and "<description> destroyed".
    std::shared_ptr<QStringList> journal;

    // Runs the registered disconnect handle, as the device library's thread does.
    void unplug();
};

// A listed device of the device layer whose communication component follows `script`; of the model
// `info`, or of the catalogue's first record.
std::unique_ptr<zar::core::device> fake_device(std::string description, std::shared_ptr<fake_script> script,
                                               const zar::core::device_info* info = nullptr);
std::unique_ptr<zar::core::device> fake_device(std::string description, bool open,
                                               std::shared_ptr<QStringList> journal = {});

// The same with a settings component whose reads give `read_result`, counted in `reads`.
struct fake_settings_script {
    bool read_result = true;
    std::atomic<int> reads{0};
    // A read waits while this is set.
    std::atomic<bool> hold_read{false};
};
void add_fake_settings(zar::core::device& d, std::shared_ptr<fake_settings_script> script);

} // namespace zar::test_support
