/*
 * Checks makeUpdateRequest() byte for byte against a table of headers, data and expected requests.
 */
#include "zarorv/bootloader/update_request.hpp"

#include <gtest/gtest.h>

namespace zarorv::Bootloader {
namespace {

struct RequestCase {
    CommandHeader header;
    std::vector<uint8_t> data;
    std::vector<uint8_t> bytes;
};

TEST(UpdateRequest, PutsTheHeaderLittleEndianBeforeTheData)
{
    // The 14 header bytes are chip (4), update code (1), target (1), value (4) and total (4), with
    // the data behind them. In the second case the value 20480 is 0x5000 and becomes 00 50 00 00,
    // and the total 4 matches the four data bytes.
    const RequestCase cases[] = {
        {{0x52, UpdateCode::Start, 0, 0, 0x00400000}, {}, {0x52, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0x40, 0}},
        {{0x7F, UpdateCode::WriteData, 3, 20480, 4},
         {1, 2, 3, 4},
         {0x7F, 0, 0, 0, 0, 3, 0x00, 0x50, 0, 0, 4, 0, 0, 0, 1, 2, 3, 4}},
        {{0x61, UpdateCode::Progress, 0, 0, 0}, {}, {0x61, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {{0x52, UpdateCode::PackageVersion, 0, 0, 4},
         {3, 2, 1, 0},
         {0x52, 0, 0, 0, 5, 0, 0, 0, 0, 0, 4, 0, 0, 0, 3, 2, 1, 0}},
        {{0x52, UpdateCode::ValidateComponent, 0, 0, 0}, {}, {0x52, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {{0x52, UpdateCode::Finalize, 0, 0, 0}, {}, {0x52, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {{0xFF, UpdateCode::ValidateFirmware, 0xFF, 0x12345678, 2},
         {9, 1},
         {0xFF, 0, 0, 0, 9, 0xFF, 0x78, 0x56, 0x34, 0x12, 2, 0, 0, 0, 9, 1}},
    };
    // The cast prints the failing case's update code as a number.
    for (const auto& c : cases)
        EXPECT_EQ(makeUpdateRequest(c.header, c.data), c.bytes) << int(c.header.update);
}

} // namespace
} // namespace zarorv::Bootloader
