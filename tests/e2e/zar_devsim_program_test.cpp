/*
 * Checks the zar-devsim program mostly from outside, as a separate process: its exit codes for
 * signals and arguments, its handling of the bootloader key file, and a device it serves that
 * restarts into its bootloader. One test instead loads the firmware packages in this process and
 * holds them against the library's chip lists and the versions the simulated chips run. Tests that
 * talk to the running program take its port from devsim_process, so no fixed port is needed.
 */
#include "devsim/models/model_profiles.hpp"
#include "tests/e2e/device_checks.hpp"
#include "tests/e2e/devsim_firmware.hpp"
#include "tests/e2e/devsim_process.hpp"
#include "tests/support/device/model_records.hpp"
#include "tests/support/eventually.hpp"
#include "tests/support/scoped_env.hpp"
#include "tests/support/temp_folder.hpp"
#include "zarorv/bootloader/image_archive.hpp"
#include "zarorv/discovery/device_finder.hpp"
#include "zarorv/firmware/ief_image.hpp"
#include "zarorv/link/communication.hpp"
#include "zarorv/models/model_catalogue.hpp"
#include "zarorv/models/model_chips.hpp"
#include "zarorv/transports/mobrel.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <regex>
#include <signal.h>
#include <string>
#include <vector>

namespace zar::e2e {
namespace {

class StopSignal : public ::testing::TestWithParam<int> {};

TEST_P(StopSignal, EndsTheProgramCleanly)
{
    devsim_process devsim({"--device", "toven2:X60001"});
    // A port other than zero shows that the program was serving before the signal is sent. The
    // exit code 0 then means it handled the signal, since the default action of SIGINT or SIGTERM
    // would kill it.
    EXPECT_NE(devsim.port(), 0);
    EXPECT_EQ(devsim.end(GetParam()), 0);
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignal, ::testing::Values(SIGINT, SIGTERM));

struct run_case {
    std::vector<std::string> arguments;
    int code;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in run_case's namespace.
// Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const run_case& row, std::ostream* out)
{
    *out << ::testing::PrintToString(row.arguments);
}

class ProgramArguments : public ::testing::TestWithParam<run_case> {};

TEST_P(ProgramArguments, EndWithTheirExitCode)
{
    EXPECT_EQ(devsim_process::run(GetParam().arguments), GetParam().code);
}

// Code 2 stands for arguments the program refuses: none at all, the model toven9, the
// five-character serial X6000 and a port that is not a number. Asking for help is no error and
// gives 0.
INSTANTIATE_TEST_SUITE_P(Cases, ProgramArguments,
                         ::testing::Values(run_case{{"--help"}, 0}, run_case{{}, 2},
                                           run_case{{"--device", "toven9:X60001"}, 2},
                                           run_case{{"--device", "toven2:X6000"}, 2},
                                           run_case{{"--device", "toven2:X60001", "--port", "x"}, 2}));

TEST(ZarDevsimProgram, ATakenPortEndsItWithAnError)
{
    // The first program has to stay alive while the second runs, as it holds the port. The second
    // one's arguments are well formed, so the code is 1 and not the 2 of refused arguments.
    devsim_process first({"--device", "toven2:X60001"});
    EXPECT_EQ(devsim_process::run({"--device", "toven2:X60001", "--port", std::to_string(first.port())}), 1);
}

// The chip list the library flashes a device of the model from (the variant zar-devsim plays).
const std::vector<zarorv::ChipInfo>& library_chips(const std::string& model)
{
    // A model without a row here makes at() throw, so a model added to devsim_release_models needs
    // its chip list added too.
    static const std::map<std::string, const std::vector<zarorv::ChipInfo>*> lists{
        {"toven2", &zarorv::ModelChips::orvixTOVEN2(1)},    {"toven3", &zarorv::ModelChips::orvixTOVEN3()},
        {"morvane2", &zarorv::ModelChips::teskMorvane2(0)}, {"norrel", &zarorv::ModelChips::teskNorrel()},
        {"brelo4-2", &zarorv::ModelChips::brelo4_2()},
    };
    return *lists.at(model);
}

// The chip image an entry holds: the entry itself, or the first entry of the archive it is.
bool image_of(const core::fw_extract& package, const release_chip& chip, zarorv::Bootloader::IEFImage& image)
{
    std::vector<std::uint8_t> bytes;
    if (!package.get_file(chip.image, bytes))
        return false;
    // The archive takes over the bytes, and the extracted entry then replaces them, so both forms
    // end in the same parse below. A missing file, a failed extraction and a failed parse all
    // return false.
    if (chip.held == held_form::archive) {
        zarorv::Bootloader::ImageArchive archive(std::move(bytes));
        std::vector<std::uint8_t> entry;
        if (!archive.extract(entry))
            return false;
        bytes = std::move(entry);
    }
    return image.parse(std::move(bytes));
}

// Packs the version the simulated chip runs as major times 256 plus minor, so 2.1 gives 513. The
// model must be one of simulated_models; a chip id it does not have gives 0.
std::uint32_t running_version(const std::string& model, std::uint8_t chip)
{
    const auto& models = devsim::simulated_models();
    const auto found = std::find_if(models.begin(), models.end(), [&](const auto& m) { return m.name == model; });
    for (const auto& entry : found->chips) {
        if (entry.id == chip)
            return static_cast<std::uint32_t>(entry.version.major) << 8 | entry.version.minor;
    }
    return 0;
}

TEST(ZarDevsimProgram, ItsPackagesLoadWithTheChipListsImagesForEachModelsChips)
{
    const devsim_firmware firmware;
    for (const auto& model : devsim_release_models()) {
        SCOPED_TRACE(model.model);
        const auto package = firmware.load(model.key);
        ASSERT_TRUE(package);
        EXPECT_EQ(package->version(), (core::fw_version{2, 0, 0, 1}));
        const auto device =
            zarorv::makeModelDevice(test_support::recordFor(devsim::model_profile(model.model, model.serial)));
        ASSERT_TRUE(device);
        const auto& chips = library_chips(model.model);
        for (const auto& chip : model.chips) {
            // An entry counts only if one and the same row has the chip's id, has its version
            // checked and names this image; a match spread over two rows is not enough.
            const bool listed = std::any_of(chips.begin(), chips.end(), [&](const zarorv::ChipInfo& entry) {
                return entry.id == chip.id && entry.checkVersion && std::string(entry.imageName) == chip.image;
            });
            EXPECT_TRUE(listed) << chip.image;
            zarorv::Bootloader::IEFImage image;
            ASSERT_TRUE(image_of(*package, chip, image)) << chip.image;
            // The image itself carries a product and a chip byte. They must agree with the device
            // the library makes for this model and with the chip the image is listed for.
            EXPECT_EQ(image.data[zarorv::Bootloader::IEFImage::productOffset], device->getProductId()) << chip.image;
            EXPECT_EQ(image.data[zarorv::Bootloader::IEFImage::chipOffset], chip.id) << chip.image;
            EXPECT_FALSE(image.sectors.empty()) << chip.image;
            core::fw_version version;
            ASSERT_TRUE(package->get_version(chip.image, version)) << chip.image;
            // Packed the same way as running_version, so the two compare directly. The package
            // must hold a version other than the one the simulated chip runs.
            EXPECT_NE(static_cast<std::uint32_t>(version.major) << 8 | version.minor,
                      running_version(model.model, chip.id))
                << chip.image;
        }
    }
}

std::string file_text(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Every run of hex digits of eight or more in the key file's entries.
std::vector<std::string> key_values(const std::string& text)
{
    // The match is greedy, so a long key is one value and not several pieces, and 0x1234ABCD gives
    // 1234ABCD because the x ends the first run. Repeated values are kept, so the size counts
    // occurrences.
    std::vector<std::string> values;
    const std::regex hex("[0-9A-Fa-f]{8,}");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), hex); it != std::sregex_iterator(); ++it)
        values.push_back(it->str());
    return values;
}

TEST(ZarDevsimProgram, MakesAMissingKeyFileForItsOwnerOnlyNeverRewritesItAndNeverPrintsAKey)
{
    const test_support::temp_folder folder;
    // The test does not create the user and config folders, so the program has to make them along
    // with the file.
    const auto file = folder.path() / "user" / "config" / "bootloader_keys.txt";
    const std::vector<std::string> arguments{"--device", "toven2:X60001", "--bootloader-keys", file.string()};
    std::string output;
    {
        devsim_process devsim(arguments);
        EXPECT_NE(devsim.first_output().find("zar-devsim: made the bootloader key file " + file.string()),
                  std::string::npos)
            << devsim.first_output();
        output = devsim.first_output();
        ASSERT_EQ(devsim.end(SIGTERM), 0);
        // Read after the program has ended, so that what it prints while stopping is searched for
        // keys as well.
        output += devsim.remaining_output();
    }
    ASSERT_TRUE(std::filesystem::exists(file));
    // The mask leaves out the set-id and sticky bits; what remains must be exactly 0600.
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    const auto text = file_text(file);
    const auto written = std::filesystem::last_write_time(file);
    const auto values = key_values(text);
    // Five model keys, the three data-key words and the two link patterns.
    EXPECT_EQ(values.size(), 10u);

    {
        devsim_process devsim(arguments);
        EXPECT_NE(devsim.first_output().find("zar-devsim: bootloader keys from " + file.string()), std::string::npos)
            << devsim.first_output();
        output += devsim.first_output();
        ASSERT_EQ(devsim.end(SIGTERM), 0);
        output += devsim.remaining_output();
    }
    EXPECT_EQ(file_text(file), text);
    // The text alone would not show a rewrite with the same content; the write time does.
    EXPECT_EQ(std::filesystem::last_write_time(file), written);
    for (const auto& value : values)
        EXPECT_EQ(output.find(value), std::string::npos) << "a key value was printed";
}

TEST(ZarDevsimProgram, ADeviceThatRestartedIntoItsBootloaderAnswersTheNextLink)
{
    const test_support::scoped_env use_service{"REVEDIZAZ_USE_MOBREL", std::nullopt};
    devsim_process devsim({"--device", "toven3:X70001"});
    const auto endpoint = *zarorv::Mobrel::Endpoint::onLoopback("127.0.0.1", devsim.port());
    zarorv::Mobrel::setServiceEndpoint(endpoint);
    const auto devices = zarorv::DeviceFinder(zarorv::DeviceFinder::defaultTransports(endpoint)).findAll();
    ASSERT_EQ(devices.size(), 1u);
    const auto& device = devices.front();
    ASSERT_TRUE(device->open(0, proceed));

    // Into its bootloader: the device restarts and its line drops.
    ASSERT_TRUE(device->com->sendCommand(0xA0));
    // Wait for the drop first, or reconnect could run while the old link still looks alive.
    EXPECT_TRUE(test_support::eventually([&] { return device->com->isDisconnected(); }));
    ASSERT_TRUE(device->reconnect(hang_bound, 100ms));
    // An answer to this request proves that the new link carries messages, not merely that it
    // opened.
    EXPECT_NE(device->com->getSerialNumberSync(hang_bound), nullptr);
    device->close();
    zarorv::Mobrel::setServiceEndpoint(zarorv::Mobrel::defaultEndpoint());
}

} // namespace
} // namespace zar::e2e
