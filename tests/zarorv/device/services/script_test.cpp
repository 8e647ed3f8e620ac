/*
 * Tests starting, stopping, clearing, erasing and uploading scripts in flash and on the SD card.
 * The fixture opens a device with known script addresses and engine version. The tests then look
 * at the order of command bytes sent and at the simulated memory itself, which shows what really
 * was written. Refusals are checked together with the absence of the commands that would have
 * changed memory.
 */
#include "devsim/sim/script_commands.hpp"
#include "tests/zarorv/device/services/service_device.hpp"
#include "zarorv/messages/script_status_message.hpp"

#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace zarorv::test {
namespace {

using Bytes = std::vector<uint8_t>;
using Type = APIEvent::Type;
using Memory = Disk::MemoryType;

// In 512-byte sectors this is sector 2048, the value the erase command carries.
constexpr uint64_t flashScript = 0x100000;
constexpr uint64_t sdScript = 0x4000;
constexpr uint16_t engineVersion = 0x0203;

class Script : public Services {
protected:
    // The script addresses and the erase need come from the model, while the engine version and
    // the SD card's presence belong to the simulated device. The lambda may capture by reference
    // because open() runs it before returning.
    void openWithScript(bool erase = true, bool sdConnected = true)
    {
        open({.scriptFlash = flashScript, .scriptSD = sdScript, .scriptErase = erase},
             [&](zar::devsim::device_profile& p) {
                 p.script_engine_version = engineVersion;
                 p.disk->connected = sdConnected;
             });
    }

    // A script of `size` bytes for the device's engine.
    static std::string scriptOf(size_t size, uint16_t version = engineVersion)
    {
        std::string script(size, '\0');
        for (size_t i = 0; i < size; ++i)
            script[i] = static_cast<char>(i * 13 + 1);
        // The version sits in bytes 2 and 3, low byte first, so 0x0203 is stored as 0x03, 0x02. It
        // is written after the fill pattern, which would otherwise overwrite it.
        script[2] = static_cast<char>(version & 0xFF);
        script[3] = static_cast<char>(version >> 8);
        return script;
    }

    Bytes memory(Memory memType, uint64_t pos, size_t count) const
    {
        // Reads the simulator's state directly instead of asking the device, so a memory check
        // adds nothing to the commands that tests count.
        const auto state = device->driver().state();
        return memType == Memory::Flash ? state.flash.read(pos, count) : state.sd.read(pos, count);
    }

    // The command bytes sent, in order.
    Bytes sentCommands() const
    {
        Bytes out;
        for (const auto& c : commands())
            out.push_back(c.command);
        return out;
    }
};

TEST_F(Script, StartStopAndStatus)
{
    openWithScript();
    ASSERT_TRUE(device->startScript(Memory::SD));
    // The only argument is the memory, 1 for the SD card; the flash erase below carries 0 in its
    // first byte.
    EXPECT_EQ(commandsOf(0x43).at(0).arguments, Bytes{0x01});
    auto status = device->getScriptStatus();
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(status->running);
    EXPECT_EQ(status->version, engineVersion);
    EXPECT_EQ(status->maxSizeKb, zar::devsim::script_max_size_kb);

    ASSERT_TRUE(device->stopScript());
    status = device->getScriptStatus();
    ASSERT_NE(status, nullptr);
    EXPECT_FALSE(status->running);
    EXPECT_TRUE(eventTypes().empty());
}

TEST_F(Script, AnUnknownMemoryIsRefusedWithoutSending)
{
    openWithScript();
    // A value that is neither Flash nor SD, which the cast lets through the type system.
    const auto other = static_cast<Memory>(2);
    EXPECT_FALSE(device->startScript(other));
    EXPECT_FALSE(device->clearScript(other));
    EXPECT_FALSE(device->eraseScriptMemory(other, 100));
    EXPECT_TRUE(commandsOf(0x43).empty());
    EXPECT_TRUE(commandsOf(0xEA).empty());
}

TEST_F(Script, AClosedDeviceNeitherStartsNorStops)
{
    openWithScript();
    device->com->close();
    EXPECT_FALSE(device->startScript(Memory::Flash));
    EXPECT_FALSE(device->stopScript());
    EXPECT_EQ(eventTypes(), (std::vector{Type::DeviceCurrentlyClosed, Type::DeviceCurrentlyClosed}));
}

TEST_F(Script, AnUnansweredStopIsReported)
{
    openWithScript();
    // Goes after opening, because the faults are set on the driver of the device that is open at
    // that moment.
    silence();
    EXPECT_FALSE(device->stopScript());
    EXPECT_EQ(eventTypes(), (std::vector{Type::NoResponseFound}));
}

TEST_F(Script, FlashEraseNamesTheStartSectorAndTheWords)
{
    openWithScript();
    ASSERT_TRUE(device->eraseScriptMemory(Memory::Flash, 1000));
    const auto sent = commandsOf(0xEA);
    ASSERT_EQ(sent.size(), 1u);
    // Memory 0, then two little-endian 32-bit numbers: start sector 0x100000 / 512 = 0x800, and
    // 1000 bytes / 2 = 500 = 0x1F4 words.
    EXPECT_EQ(sent[0].arguments, (Bytes{0x00, 0x00, 0x08, 0x00, 0x00, 0xF4, 0x01, 0x00, 0x00}));
    EXPECT_EQ(memory(Memory::Flash, flashScript, 1000), Bytes(1000, 0xFF));
}

TEST_F(Script, EraseSendsNothingForTheSdCardOrAModelThatNeedsNone)
{
    openWithScript();
    EXPECT_TRUE(device->eraseScriptMemory(Memory::SD, 1000));
    // A model that needs no erase gets success without a command, so callers can ask for an erase
    // regardless of the model.
    openWithScript(false);
    EXPECT_TRUE(device->eraseScriptMemory(Memory::Flash, 1000));
    EXPECT_TRUE(commands().empty());
}

TEST_F(Script, ClearStopsTheScriptAndOverwritesItsStart)
{
    openWithScript();
    ASSERT_TRUE(device->startScript(Memory::Flash));
    ASSERT_TRUE(device->clearScript(Memory::Flash));
    // Clearing overwrites just the first 512 bytes. The bytes right after them are compared with a
    // fresh flash storage at the same address to show that the write stopped there.
    EXPECT_EQ(memory(Memory::Flash, flashScript, 512), Bytes(512, 0xCD));
    const zar::devsim::storage untouched(zar::devsim::memory_kind::flash);
    EXPECT_EQ(memory(Memory::Flash, flashScript + 512, 4), untouched.read(flashScript + 512, 4));
    EXPECT_FALSE(device->driver().state().script_running);
}

TEST_F(Script, ClearWithoutAScriptAddressFails)
{
    // The engine version is set but the traits give no script address, so the missing address is
    // what makes the clear fail, before any write.
    open({}, [](zar::devsim::device_profile& p) { p.script_engine_version = engineVersion; });
    EXPECT_FALSE(device->clearScript(Memory::Flash));
    EXPECT_TRUE(commandsOf(0x41).empty());
}

TEST_F(Script, UploadStopsClearsErasesAndWritesTheScript)
{
    openWithScript();
    // 1300 bytes are two full sectors and 276 bytes of a third. The third is read before it is
    // written, so that its other 236 bytes can be kept; this gives the final 0x40, 0x41 pair in
    // the command list.
    const auto script = scriptOf(1300);
    std::istringstream stream(script);
    ASSERT_TRUE(device->uploadScript(stream, Memory::Flash));
    EXPECT_EQ(memory(Memory::Flash, flashScript, script.size()), Bytes(script.begin(), script.end()));
    // Status, stop, the clear's stop and write, the erase, then the script's sectors: the last one,
    // written in part, is read first.
    EXPECT_EQ(sentCommands(), (Bytes{0xE0, 0x42, 0x42, 0x41, 0xEA, 0x41, 0x41, 0x40, 0x41}));
    EXPECT_TRUE(eventTypes().empty());
}

TEST_F(Script, UploadToTheSdCard)
{
    openWithScript();
    const auto script = scriptOf(600);
    std::istringstream stream(script);
    ASSERT_TRUE(device->uploadScript(stream, Memory::SD));
    EXPECT_EQ(memory(Memory::SD, sdScript, script.size()), Bytes(script.begin(), script.end()));
    // The model does need an erase for flash, yet an upload to the SD card skips it.
    EXPECT_TRUE(commandsOf(0xEA).empty());
}

TEST_F(Script, UploadFailures)
{
    struct Case {
        const char* what;
        std::string script;
        Memory memory;
        bool sdConnected;
        Type event;
    };
    const Case cases[] = {
        {"three bytes", scriptOf(3), Memory::Flash, true, Type::BufferInsufficient},
        {"another engine", scriptOf(100, engineVersion + 1), Memory::Flash, true, Type::KinletVersionMismatch},
        {"no SD card", scriptOf(100), Memory::SD, false, Type::DiskNotConnected},
    };
    for (const auto& c : cases) {
        openWithScript(true, c.sdConnected);
        std::istringstream stream(c.script);
        EXPECT_FALSE(device->uploadScript(stream, c.memory)) << c.what;
        EXPECT_EQ(eventTypes(), (std::vector{c.event})) << c.what;
        // No write command means the upload gave up before the clear, so the script already on the
        // device is left as it was.
        EXPECT_TRUE(commandsOf(0x41).empty()) << c.what;
    }
}

TEST_F(Script, UploadFromABadStream)
{
    openWithScript();
    std::istringstream stream(scriptOf(100));
    // The stream holds a good script and only its state is bad. The upload must notice this before
    // it even asks for the status.
    stream.setstate(std::ios::badbit);
    EXPECT_FALSE(device->uploadScript(stream, Memory::Flash));
    EXPECT_EQ(eventTypes(), (std::vector{Type::RequiredParameterNull}));
    EXPECT_TRUE(commands().empty());
}

} // namespace
} // namespace zarorv::test
