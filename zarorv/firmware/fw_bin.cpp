/*
 * Reads a container file whose images are looked up by the hash of their name. A successful parse
 * must come first: it reads two texts, collects the entry headers while stepping over their data,
 * then reads entry 0 and the file up to its trailer. Lookups then seek to an entry and load it,
 * and version queries build on them, using either two one-byte entries or the header of the image
 * itself. All reads share one stream and move its position, so calls on one object must not
 * overlap.
 */
#include "zarorv/firmware/fw_bin.hpp"

#include "zarorv/firmware/debug_print.hpp"
#include "zarorv/firmware/ief_image.hpp"
#include "zarorv/firmware/release_version.hpp"
#include "zarorv/firmware/version_entries.hpp"
#include "zarorv/util/djb2.hpp"
#include "zarorv/util/wire_bytes.hpp"

#include <algorithm>
#include <string>
#include <utility>

namespace zarorv::Bootloader {
namespace {

constexpr std::uint8_t kindOfEntry0 = 3;
constexpr std::uint64_t trailerSize = 128;
constexpr std::uint64_t skipBlockSize = 4096;

// Gives false so that a failing check can report and return in one statement; the code tells the
// checks apart in the debug output only.
bool malformed(int code)
{
    debugPrint("The fw.bin is malformed (code " + std::to_string(code) + ")");
    return false;
}

bool readBytes(std::istream& stream, void* out, std::size_t count)
{
    stream.read(static_cast<char*>(out), static_cast<std::streamsize>(count));
    // The byte count decides, not the stream state. A count of zero succeeds, so empty texts and
    // empty entries are accepted.
    return static_cast<std::size_t>(stream.gcount()) == count;
}

bool readByte(std::istream& stream, std::uint8_t& out)
{
    return readBytes(stream, &out, 1);
}

bool readU32(std::istream& stream, std::uint32_t& out)
{
    std::uint8_t bytes[4];
    if (!readBytes(stream, bytes, sizeof bytes))
        return false;
    out = wire::loadU32(bytes);
    return true;
}

bool readFixedText(std::istream& stream, std::string& out, std::uint8_t length)
{
    std::string text(length, '\0');
    if (!readBytes(stream, text.data(), length))
        return false;
    out = std::move(text);
    return true;
}

std::uint64_t sizeOf(std::istream& stream)
{
    stream.seekg(0, std::ios::end);
    const std::streamoff end = stream.tellg();
    stream.seekg(0, std::ios::beg);
    // A failed position query gives -1, which counts as an empty file.
    return end > 0 ? static_cast<std::uint64_t>(end) : 0;
}

// Reading every byte but the trailer proves the file readable up to there.
bool skipToTrailer(std::istream& stream, std::uint64_t size)
{
    if (size < trailerSize)
        return false;
    stream.seekg(0, std::ios::beg);
    char block[skipBlockSize];
    // For a file of 10000 bytes 9872 are read, as blocks of 4096, 4096 and 1680; a file of exactly
    // 128 bytes passes without a read.
    for (std::uint64_t left = size - trailerSize; left > 0;) {
        const std::uint64_t count = std::min(left, skipBlockSize);
        if (!readBytes(stream, block, count))
            return false;
        left -= count;
    }
    return true;
}

} // namespace

bool FWBin::Entry::read(std::istream& stream, std::uint64_t fileSize, std::vector<std::uint8_t>& data) const
{
    // The position is checked first so that the subtraction cannot wrap. In a file of 1000 bytes,
    // an entry at 900 may have length 100 but not 101.
    if (position > fileSize || length > fileSize - position)
        return malformed(18);
    // An earlier read may have failed at the end of the file, and a seek does nothing while the
    // fail flag is set.
    stream.clear();
    stream.seekg(static_cast<std::streamoff>(position), std::ios::beg);
    std::vector<std::uint8_t> bytes(length);
    if (!stream || !readBytes(stream, bytes.data(), bytes.size()))
        return malformed(18);
    data = std::move(bytes);
    return true;
}

bool FWBin::parse(const std::string& path)
{
    stream_.open(path, std::ios::binary);
    if (!stream_) {
        debugPrint("Cannot open the fw.bin file " + path);
        return false;
    }
    size_ = sizeOf(stream_);

    std::uint8_t length = 0;
    if (!readByte(stream_, length))
        return malformed(1);
    std::string versionText;
    if (!readFixedText(stream_, versionText, length))
        return malformed(2);
    if (!parseVersion(version_, versionText))
        return malformed(3);
    if (!readByte(stream_, length))
        return malformed(4);
    if (!readFixedText(stream_, text_, length))
        return malformed(5);
    if (!readEntries())
        return false;

    // The entry list normally ends with a key read that fails at the end of the file, which leaves
    // the stream in a failed state.
    stream_.clear();
    // The map is ordered by key, so entry 0 is the first one if it is there at all.
    if (entries_.empty() || entries_.begin()->first != 0)
        return malformed(15);
    std::vector<std::uint8_t> entry0;
    if (!entries_.begin()->second.read(stream_, size_, entry0))
        return malformed(16);
    if (!skipToTrailer(stream_, size_))
        return malformed(17);
    return true;
}

bool FWBin::readEntries()
{
    for (;;) {
        std::uint32_t key = 0;
        // A key cut short by the end of the file ends the list; its bytes are ignored.
        if (!readU32(stream_, key))
            return stream_.eof() ? true : malformed(7);
        // Inserting before the rest of the header is read makes a repeated key fail at once
        // instead of replacing the earlier entry.
        const auto [it, inserted] = entries_.try_emplace(key);
        if (!inserted)
            return malformed(8);
        Entry& entry = it->second;
        if (!readByte(stream_, entry.kind))
            return malformed(9);
        // These three checks tie kind 3 to key 0: key 7 with kind 3 gives code 13, key 0 with kind
        // 2 gives 12, and kind 4 gives 14 for either key.
        if (entry.kind == kindOfEntry0 && key != 0)
            return malformed(13);
        if (entry.kind > kindOfEntry0)
            return malformed(14);
        if (entry.kind < kindOfEntry0 && key == 0)
            return malformed(12);
        if (!readU32(stream_, entry.length))
            return malformed(10);
        // The data starts right after the nine header bytes. An entry at offset 100 with length 20
        // has its data at 109 and the next key at 129.
        entry.position = static_cast<std::uint64_t>(static_cast<std::streamoff>(stream_.tellg()));
        // Past the end is allowed here: the next key read meets the end, and reading this entry fails.
        if (!stream_.seekg(static_cast<std::streamoff>(entry.length), std::ios::cur))
            return malformed(11);
    }
}

bool FWBin::getFile(const std::string& name, std::vector<std::uint8_t>& data)
{
    const std::uint32_t key = djb2(name);
    // Key 0 belongs to the entry that parse checks itself, so no name may reach it.
    if (key == 0) {
        debugPrint("The fw.bin entry name " + name + " hashes to the reserved key 0");
        return false;
    }
    const auto found = entries_.find(key);
    if (found == entries_.end()) {
        debugPrint("The fw.bin has no entry " + name);
        return false;
    }
    return found->second.read(stream_, size_, data);
}

std::optional<DeviceAppVersion> FWBin::getVersion(const std::string& name)
{
    const auto [majorName, minorName] = findVersionEntries(name);
    // Without a pair of version entries for this name, the version comes from the image header.
    if (majorName != nullptr)
        return versionFromEntries(majorName, minorName);
    return versionFromImage(name);
}

std::optional<DeviceAppVersion> FWBin::versionFromEntries(const char* majorName, const char* minorName)
{
    std::vector<std::uint8_t> major;
    std::vector<std::uint8_t> minor;
    if (!getFile(majorName, major) || !getFile(minorName, minor))
        return std::nullopt;
    // Each entry must hold exactly one byte, the number itself.
    if (major.size() != 1 || minor.size() != 1)
        return std::nullopt;
    return DeviceAppVersion{major[0], minor[0]};
}

std::optional<DeviceAppVersion> FWBin::versionFromImage(const std::string& name)
{
    std::vector<std::uint8_t> bytes;
    if (!getFile(name, bytes))
        return std::nullopt;
    IEFImage image;
    // A successful parse guarantees at least seven bytes, so the indexes below are in range; an
    // image with a broken sector gives no version either.
    if (!image.parse(std::move(bytes)))
        return std::nullopt;
    return DeviceAppVersion{image.data[1], image.data[2]};
}

const std::uint8_t* FWBin::version()
{
    // The four bytes stay 0 until parse has accepted the version text.
    return version_;
}

} // namespace zarorv::Bootloader
