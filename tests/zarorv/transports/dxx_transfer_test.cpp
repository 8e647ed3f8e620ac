#include "devsim/pty/pseudo_terminal.hpp"
#include "tests/support/dxx/fake_dxx_backend.hpp"
#include "tests/support/eventually.hpp"
#include "zarorv/transports/dxx/dxx_access.hpp"
#include "zarorv/transports/dxx/dxx_handle.hpp"

#include <array>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace zarorv {
namespace {

using zar::test_support::eventually;
using zar::test_support::fake_dxx_backend;

const std::string memoryPath = "/fake/chip";

// Starts from an all-zero struct and copies at most one byte less than the array holds, so the
// path stays zero-terminated. A longer path would be cut short without an error.
dxx_found_device record(uint32_t kind, const std::string& path)
{
    dxx_found_device device{};
    path.copy(device.path, sizeof device.path - 1);
    device.kind = kind;
    return device;
}

// One open handle of each kind: kind 0 on a pseudo-terminal through its tty, the others in memory.
class DxxTransferTest : public ::testing::Test {
protected:
    // The members are initialised before this body runs, so `backend` already exists. The served
    // function returns its input unchanged, so a read after a write to `memoryPath` is expected to
    // give the written bytes.
    DxxTransferTest()
    {
        setDxxBackend(backend);
        backend->serve(memoryPath, [](zar::devsim::byte_view bytes) {
            return zar::devsim::byte_vector(bytes.begin(), bytes.end());
        });
    }
    // The handles go first, while the backend they were opened on is still installed.
    ~DxxTransferTest() override
    {
        for (dxx_handle* handle : opened)
            dxx_close(handle);
        setDxxBackend(nullptr);
    }

    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a failed
    // open the result may be null, so callers check it with ASSERT_NE before going on. Only a
    // handle that was really opened joins `opened`.
    dxx_handle* open(uint32_t kind)
    {
        const dxx_found_device device = record(kind, kind == dxx_kind_serial ? terminal.slave_path() : memoryPath);
        dxx_handle* handle = nullptr;
        EXPECT_EQ(dxx_open(&device, &handle), dxx_ok);
        if (handle != nullptr)
            opened.push_back(handle);
        return handle;
    }

    // Closes `handle` here, not at the end of the test.
    void close(dxx_handle* handle)
    {
        // Taken out of the list first, so the destructor does not close the same handle a second
        // time.
        std::erase(opened, handle);
        EXPECT_EQ(dxx_close(handle), dxx_ok);
    }

    // Reads the count under the handle's own lock, because another thread may be entering or
    // leaving a transfer at that moment. It is true for exactly one running transfer, not for
    // several.
    static bool inTransfer(dxx_handle* handle)
    {
        std::lock_guard guard(handle->lock);
        return handle->transfers == 1;
    }

    zar::devsim::pseudo_terminal terminal;
    std::shared_ptr<fake_dxx_backend> backend = std::make_shared<fake_dxx_backend>();
    std::vector<dxx_handle*> opened;
};

// One call that must be refused. `reportId` becomes the first byte of the buffer, and `size` is
// passed as the length, which stays within the 64-byte buffer in every row.
struct ArgumentCase {
    const char* name;
    uint32_t kind;
    bool write;
    int feature;
    size_t size;
    uint8_t reportId;
};

void PrintTo(const ArgumentCase& c, std::ostream* out)
{
    *out << c.name;
}

class DxxArgumentTable : public DxxTransferTest, public ::testing::WithParamInterface<ArgumentCase> {};

// The size is an in-out argument, so the test also checks that a refused call leaves it as it was.
// The write count of the in-memory backend must stay zero, which shows that the refusal comes
// before any bytes reach it.
TEST_P(DxxArgumentTable, IsRefusedWithoutTouchingTheDevice)
{
    const ArgumentCase& c = GetParam();
    dxx_handle* handle = open(c.kind);
    ASSERT_NE(handle, nullptr);
    std::array<uint8_t, 64> buffer{};
    buffer[0] = c.reportId;
    size_t size = c.size;
    const int code = c.write ? dxx_write(handle, buffer.data(), &size, c.feature)
                             : dxx_read(handle, buffer.data(), &size, c.feature);
    EXPECT_EQ(code, dxx_invalid_argument);
    EXPECT_EQ(size, c.size);
    EXPECT_EQ(backend->writes(), 0);
}

// The feature rows show the rule for kind 2: exactly 64 bytes and a report id other than zero.
// Kinds 0 and 1 refuse feature 1 even with such a buffer. A plain write to kind 2 needs at least
// one byte and a nonzero report id, and feature values such as 2 and -1 are refused for reads and
// writes.
INSTANTIATE_TEST_SUITE_P(Validation, DxxArgumentTable,
                         ::testing::Values(ArgumentCase{"FeatureReadOnSerialChip", 0, false, 1, 64, 1},
                                           ArgumentCase{"FeatureReadOnFifoChip", 1, false, 1, 64, 1},
                                           ArgumentCase{"FeatureWriteOnSerialChip", 0, true, 1, 64, 1},
                                           ArgumentCase{"FeatureWriteOnFifoChip", 1, true, 1, 64, 1},
                                           ArgumentCase{"FeatureReadOf63Bytes", 2, false, 1, 63, 1},
                                           ArgumentCase{"FeatureReadOfReportIdZero", 2, false, 1, 64, 0},
                                           ArgumentCase{"FeatureWriteOf63Bytes", 2, true, 1, 63, 1},
                                           ArgumentCase{"FeatureWriteOfReportIdZero", 2, true, 1, 64, 0},
                                           ArgumentCase{"HidWriteOfNothing", 2, true, 0, 0, 1},
                                           ArgumentCase{"HidWriteOfReportIdZero", 2, true, 0, 8, 0},
                                           ArgumentCase{"UnknownFeatureRead", 2, false, 2, 64, 1},
                                           ArgumentCase{"UnknownFeatureWrite", 1, true, -1, 8, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Opening does not judge the kind; the transfers do. The buffer, size and feature are ordinary,
// which leaves kind 7 as the reason for the refusal.
TEST_F(DxxTransferTest, AnUnknownKindOpensButMovesNothing)
{
    backend->serve("/fake/other", [](zar::devsim::byte_view) { return zar::devsim::byte_vector{}; });
    const dxx_found_device device = record(7, "/fake/other");
    dxx_handle* handle = nullptr;
    ASSERT_EQ(dxx_open(&device, &handle), dxx_ok);
    // This handle did not come from the fixture's `open`, so it is listed by hand for the
    // destructor to close.
    opened.push_back(handle);
    uint8_t buffer[8] = {1};
    size_t size = sizeof buffer;
    EXPECT_EQ(dxx_read(handle, buffer, &size, 0), dxx_invalid_argument);
    EXPECT_EQ(dxx_write(handle, buffer, &size, 0), dxx_invalid_argument);
}

// Nothing is served at this path. The out pointer must still be null after the failure, so there
// is no handle to close.
TEST_F(DxxTransferTest, ADeviceThatCannotBeOpenedGivesASystemError)
{
    const dxx_found_device device = record(dxx_kind_fifo, "/fake/absent");
    dxx_handle* handle = nullptr;
    EXPECT_EQ(dxx_open(&device, &handle), dxx_system_error);
    EXPECT_EQ(handle, nullptr);
}

// Distinct bytes at positions 0, 1 and 63 make a shifted or shortened report visible, since both
// ends of the 64 bytes are compared.
TEST_F(DxxTransferTest, FeatureReportsGoOutAndComeBackWhole)
{
    dxx_handle* handle = open(dxx_kind_hid);
    ASSERT_NE(handle, nullptr);
    std::array<uint8_t, 64> out{};
    out[0] = 3;
    out[1] = 0xA5;
    out[63] = 0x5A;
    size_t size = out.size();
    ASSERT_EQ(dxx_write(handle, out.data(), &size, 1), dxx_ok);
    std::array<uint8_t, 64> in{};
    // The first byte goes in as the report id that is asked for; the rest of the buffer is filled
    // by the read.
    in[0] = 3;
    size = in.size();
    ASSERT_EQ(dxx_read(handle, in.data(), &size, 1), dxx_ok);
    EXPECT_EQ(size, 64u);
    EXPECT_EQ(in, out);
}

// Checks each direction separately from the master side, so an error in one cannot be hidden by a
// matching error in the other.
TEST_F(DxxTransferTest, TheSerialChipMovesBytesThroughItsTty)
{
    dxx_handle* handle = open(dxx_kind_serial);
    ASSERT_NE(handle, nullptr);
    const uint8_t out[] = {0xAA, 0x01, 0x02};
    size_t size = sizeof out;
    ASSERT_EQ(dxx_write(handle, out, &size, 0), dxx_ok);
    EXPECT_EQ(size, sizeof out);
    uint8_t seen[3] = {};
    ASSERT_EQ(::read(terminal.master(), seen, sizeof seen), 3);
    EXPECT_EQ(std::vector<uint8_t>(seen, seen + 3), std::vector<uint8_t>(out, out + 3));

    const uint8_t answer[] = {0x55, 0x66};
    ASSERT_EQ(::write(terminal.master(), answer, sizeof answer), 2);
    uint8_t buffer[16] = {};
    std::vector<uint8_t> got;
    // A read may return before both bytes have arrived, so the pieces are gathered until there are
    // two. `capacity` is set again on each turn because the call replaces it with the number of
    // bytes read: after a first read of 1 byte, the next would otherwise have room for only 1.
    ASSERT_TRUE(eventually([&] {
        size_t capacity = sizeof buffer;
        EXPECT_EQ(dxx_read(handle, buffer, &capacity, 0), dxx_ok);
        got.insert(got.end(), buffer, buffer + capacity);
        return got.size() >= 2;
    }));
    EXPECT_EQ(got, std::vector<uint8_t>(answer, answer + 2));
}

class DxxCloseTest : public DxxTransferTest, public ::testing::WithParamInterface<uint32_t> {};

// The device is silent, so the read on the other thread can end only through the close. Its buffer
// belongs to that thread's lambda and outlives the call.
TEST_P(DxxCloseTest, ClosingEndsABlockedReadWithAborted)
{
    dxx_handle* handle = open(GetParam());
    ASSERT_NE(handle, nullptr);
    auto read = std::async(std::launch::async, [handle] {
        std::vector<uint8_t> buffer(64);
        size_t size = buffer.size();
        return dxx_read(handle, buffer.data(), &size, 0);
    });
    // Waits until the reader is inside its transfer. Closing earlier could let the read start on a
    // handle that is already closed, which is not the case under test.
    ASSERT_TRUE(eventually([&] { return inTransfer(handle); }));
    close(handle);
    EXPECT_EQ(read.get(), dxx_aborted);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, DxxCloseTest, ::testing::Values(dxx_kind_serial, dxx_kind_fifo, dxx_kind_hid));

class DxxTimedReadTest : public DxxTransferTest, public ::testing::WithParamInterface<uint32_t> {};

// The first two reads find nothing, once without waiting and once after a short wait. The last one
// must return as soon as one byte is there, although the buffer has room for 8; its large timeout
// is only an upper limit.
TEST_P(DxxTimedReadTest, ASilentDeviceTimesOutAndAnAnswerArrives)
{
    dxx_handle* handle = open(GetParam());
    ASSERT_NE(handle, nullptr);
    uint8_t buffer[8] = {};
    size_t size = sizeof buffer;
    EXPECT_EQ(dxx_read_timeout(handle, buffer, &size, 0), dxx_timed_out);
    EXPECT_EQ(dxx_read_timeout(handle, buffer, &size, 5), dxx_timed_out);

    const uint8_t out[] = {0x42};
    size_t written = sizeof out;
    // The serial answer has to be typed in at the master side. The in-memory device answers only
    // what it is sent, so there the test writes the byte and expects it back.
    if (GetParam() == dxx_kind_serial)
        ASSERT_EQ(::write(terminal.master(), out, sizeof out), 1);
    else
        ASSERT_EQ(dxx_write(handle, out, &written, 0), dxx_ok);
    // Restores the full capacity, since the earlier calls had the chance to change it.
    size = sizeof buffer;
    ASSERT_EQ(dxx_read_timeout(handle, buffer, &size, 60000), dxx_ok);
    EXPECT_EQ(size, 1u);
    EXPECT_EQ(buffer[0], 0x42);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, DxxTimedReadTest, ::testing::Values(dxx_kind_serial, dxx_kind_hid));

// Each call has a single wrong argument: no handle, no buffer, or a timeout of 0x80000000, which
// is one more than a signed 32-bit integer can hold.
TEST_F(DxxTransferTest, ATimedReadRefusesAWrongArgument)
{
    dxx_handle* handle = open(dxx_kind_hid);
    ASSERT_NE(handle, nullptr);
    uint8_t buffer[8] = {};
    size_t size = sizeof buffer;
    EXPECT_EQ(dxx_read_timeout(nullptr, buffer, &size, 1), dxx_invalid_argument);
    EXPECT_EQ(dxx_read_timeout(handle, nullptr, &size, 1), dxx_invalid_argument);
    EXPECT_EQ(dxx_read_timeout(handle, buffer, &size, 0x80000000u), dxx_invalid_argument);
}

// The wake comes before any transfer has begun and still ends both later calls, so it is a lasting
// state of the handle and not a signal that one waiter uses up. The handle remains open, and the
// fixture closes it.
TEST_F(DxxTransferTest, AWokenHandleEndsEveryLaterTransfer)
{
    dxx_handle* handle = open(dxx_kind_serial);
    ASSERT_NE(handle, nullptr);
    wakeDxxTransfers(handle);
    uint8_t buffer[8] = {1};
    size_t size = sizeof buffer;
    EXPECT_EQ(dxx_read(handle, buffer, &size, 0), dxx_aborted);
    EXPECT_EQ(dxx_write(handle, buffer, &size, 0), dxx_aborted);
}

} // namespace
} // namespace zarorv
