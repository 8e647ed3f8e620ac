// zar-devsim: simulated devices behind a stand-in for the local device-sharing service.

#include "devsim/bootloader/flashed_images.hpp"
#include "devsim/firmware/package_hashes.hpp"
#include "devsim/firmware/simulated_release.hpp"
#include "devsim/mobrel/sharing_service.hpp"
#include "devsim/models/model_bootloaders.hpp"
#include "devsim/models/model_profiles.hpp"
#include "devsim/service/command_line.hpp"
#include "devsim/sfp/hid_socket_server.hpp"
#include "devsim/sfp/sfp_model.hpp"
#include "devsim/sim/faulty_device.hpp"

#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <pthread.h>
#include <signal.h>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace zar::devsim;

// Blocked in every thread, so that only the wait in main takes them.
sigset_t stop_signals()
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    return signals;
}

// Each device answers through its faults when any are asked for, else straight away. A device its
// bootloader restarted is found again as a new one of the same profile, with what was flashed.
served_device serve_device(faulty_device& device, const command_line& line)
{
    // The callbacks set below capture the device by reference, so it must keep its address and
    // outlive the service that calls them.
    served_device served{device.device().profile().serial, {}};
    if (line.faulty()) {
        device.faults.byte_by_byte = line.byte_by_byte;
        device.strike_by_chance(line.faults);
        // Just one of the two answer callbacks is set. The timed one goes through the faulty
        // wrapper, the plain one below straight to the device inside it.
        served.timed_answer = [&device](byte_view bytes) { return device.receive(bytes); };
    } else {
        served.answer = [&device](byte_view bytes) { return device.device().receive(bytes); };
    }
    served.restarted = [&device] { return device.device().restarted(); };
    // The new device is built from the old one's profile before it takes its place. The profile
    // holds the bootloader object that both share, so the flashed images and the mode carry over.
    served.relink = [&device] { device.device() = simulated_device(device.device().profile()); };
    return served;
}

// The keys the bootloaders hold: none without a key file, fresh ones in a file made for them. No
// key value is ever printed.
key_file_values bootloader_keys_of(const command_line& line)
{
    if (!line.bootloader_keys)
        return {};
    // A missing file is made here, while one that exists but cannot be read throws, which ends the
    // program with status 1 before anything is served.
    auto opened = open_key_file(*line.bootloader_keys, keyed_products());
    if (opened.created)
        std::cout << "zar-devsim: made the bootloader key file " << *line.bootloader_keys
                  << " with fresh keys (only its owner may read it)" << std::endl;
    else
        std::cout << "zar-devsim: bootloader keys from " << *line.bootloader_keys << std::endl;
    // The values are a member of a local, which a plain return would copy, hence the explicit
    // move.
    return std::move(opened.values);
}

int write_firmware(const std::string& folder)
{
    for (const auto& file : write_release(folder))
        std::cout << "zar-devsim: wrote " << file.string() << std::endl;
    return 0;
}

// "  X70001 chip 0x52: 32768 bytes flashed, CRC-32 0A1B2C3D" for each chip it flashed.
void print_flashed(const faulty_device& device)
{
    const auto& profile = device.device().profile();
    // A device without a bootloader cannot have been flashed, so it gets no lines.
    if (!profile.bootloader)
        return;
    // The snapshot is a copy, so the device's lock is not held while the checksums are worked out
    // and printed.
    for (const auto& [chip, image] : flashed_images(profile.bootloader->snapshot())) {
        char line[96];
        std::snprintf(line, sizeof line, "chip 0x%02X: %zu bytes flashed, CRC-32 %08X", static_cast<unsigned>(chip),
                      image.size(), static_cast<unsigned>(package_crc32(image)));
        std::cout << "  " << profile.serial << " " << line << std::endl;
    }
}

void print_faults(const faulty_device& device)
{
    const auto tally = device.chance_tally();
    std::cout << "  " << device.device().profile().serial << " faults: " << tally.dropped << " dropped, "
              << tally.delayed << " delayed, " << tally.garbled << " behind garbage, " << tally.frame_bursts
              << " frame bursts" << std::endl;
}

// The SFP modules asked for, two to a carrier in the order given.
std::vector<std::shared_ptr<simulated_carrier>> sfp_carriers(const command_line& line)
{
    std::vector<std::shared_ptr<simulated_carrier>> carriers;
    // Slot 2 means the last carrier is full, so starting there makes the first module open a
    // carrier. Three modules give KS0001 with slots 1 and 2 filled, then KS0002 with slot 1 filled
    // and slot 2 empty.
    int slot = 2;
    for (const auto& choice : line.devices) {
        const sfp_model* model = find_sfp_model(choice.model);
        // Other models are passed over here; serve gives them to the sharing service instead.
        if (model == nullptr)
            continue;
        if (slot == 2) {
            char serial[16];
            // The number is taken before the carrier is added, so the first one is KS0001.
            std::snprintf(serial, sizeof serial, "KS%04zu", carriers.size() + 1);
            carriers.push_back(std::make_shared<simulated_carrier>(serial));
        }
        // This turns the slot from 2 to 1 after a new carrier and from 1 to 2 otherwise, so the
        // back carrier has that slot free.
        slot = slot == 2 ? 1 : 2;
        carriers.back()->put(slot, std::make_shared<simulated_sfp_module>(*model, choice.serial));
    }
    return carriers;
}

std::unique_ptr<hid_socket_server> serve_carriers(const command_line& line,
                                                  const std::vector<std::shared_ptr<simulated_carrier>>& carriers)
{
    // Without SFP modules no HID socket is opened, and serve tests the null pointer before it
    // prints the carriers.
    if (carriers.empty())
        return nullptr;
    auto server = std::make_unique<hid_socket_server>(line.hid_socket);
    for (const auto& carrier : carriers)
        server->add(carrier);
    return server;
}

void print_carriers(const hid_socket_server& server, const std::vector<std::shared_ptr<simulated_carrier>>& carriers)
{
    std::cout << "zar-devsim: serving SFP carriers as HID devices on " << server.path() << std::endl;
    for (const auto& carrier : carriers) {
        for (int slot : {1, 2}) {
            const auto module = carrier->module(slot);
            std::cout << "  " << carrier->serial() << " slot " << slot << ": "
                      << (module ? module->description() : std::string("empty")) << std::endl;
        }
    }
}

int serve(const command_line& line)
{
    const sigset_t signals = stop_signals();
    // This has to come before the servers are made, since new threads inherit the signal mask. A
    // thread that left SIGINT unblocked could receive it, and its default action would end the
    // process without the closing report.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    const auto keys = bootloader_keys_of(line);
    // Declared before the service, so they outlive its thread.
    std::vector<std::unique_ptr<faulty_device>> devices;
    std::vector<served_device> served;
    const auto carriers = sfp_carriers(line);
    const auto hid_server = serve_carriers(line, carriers);
    for (const auto& choice : line.devices) {
        // These already sit on a carrier and are no devices of the sharing service.
        if (find_sfp_model(choice.model) != nullptr)
            continue;
        auto profile = model_profile(choice.model, choice.serial);
        // The bootloader must be in the profile before the device is made from it, as relinking
        // and the closing report both find it there.
        profile.bootloader = model_bootloader(choice.model, keys);
        // Each device is allocated on its own, so it stays in place when the vector grows; the
        // callbacks made on the next line refer to it.
        devices.push_back(std::make_unique<faulty_device>(std::move(profile)));
        served.push_back(serve_device(*devices.back(), line));
    }
    // Named before the service runs: its thread replaces a device its bootloader restarted.
    std::vector<std::string> names;
    for (const auto& device : devices)
        names.push_back(device->device().profile().model + " " + device->device().profile().serial);
    {
        // The inner block ends the service as soon as a stop signal is taken, before the tallies
        // and flashed images are read below.
        const sharing_service service(std::move(served), line.port);
        std::cout << "zar-devsim: serving on 127.0.0.1 port " << service.port() << std::endl;
        for (const auto& name : names)
            std::cout << "  " << name << std::endl;
        if (hid_server)
            print_carriers(*hid_server, carriers);

        int received = 0;
        // Sleeps until SIGINT or SIGTERM is pending. One that arrived during start-up has stayed
        // pending because of the mask, so it is taken at once.
        sigwait(&signals, &received);
    }
    std::cout << "zar-devsim: stopped" << std::endl;
    // This covers the devices of the sharing service; SFP modules have no fault tally or flashed
    // image to print here.
    for (const auto& device : devices) {
        if (line.faulty())
            print_faults(*device);
        print_flashed(*device);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        // Skips the program name. Of the modes below, help wins over writing firmware, and writing
        // firmware over serving.
        const auto line = parse_command_line(std::vector<std::string_view>(argv + 1, argv + argc));
        if (line.help) {
            std::cout << usage_text();
            return 0;
        }
        if (line.write_firmware)
            return write_firmware(*line.write_firmware);
        return serve(line);
    } catch (const std::invalid_argument& error) {
        // This handler must stay ahead of the next one, because std::invalid_argument derives from
        // std::exception. It returns 2 with the usage text; other exceptions return 1 without it.
        std::cerr << "zar-devsim: " << error.what() << "\n" << usage_text();
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "zar-devsim: " << error.what() << "\n";
        return 1;
    }
}
