/*
 * Checks how openCapture reports a failed activation. A replacement for the activation step
 * returns a chosen libpcap result, and the test looks at whether a capture came back and whether
 * the failure counts as a refusal.
 */
#include "zarorv/transports/pcap_capture.hpp"

#include <chrono>
#include <gtest/gtest.h>
#include <string>

namespace zarorv {
namespace {

using namespace std::chrono_literals;

struct ActivationCase {
    const char* name;
    // What the replaced activation returns, one of libpcap's error codes.
    int result;
    bool refused;
};

void PrintTo(const ActivationCase& c, std::ostream* out)
{
    *out << c.name;
}

class PcapActivationTable : public ::testing::TestWithParam<ActivationCase> {
protected:
    // The replacement holds a reference to a local of the test body, so it must not stay installed
    // after the test.
    ~PcapActivationTable() override { setPcapActivate(nullptr); }
};

// Needs no privilege: the capture is only prepared, and the activation answers as the test says.
TEST_P(PcapActivationTable, OnlyAPermissionDeniedActivationIsARefusal)
{
    std::string asked;
    setPcapActivate([&](pcap_t*, const std::string& adapterName) {
        asked = adapterName;
        return GetParam().result;
    });
    const auto opening = openCapture("lo", 1518, 1ms);
    EXPECT_EQ(asked, "lo");
    // No failure yields a capture; the refused flag alone tells a missing permission from the
    // other errors.
    EXPECT_FALSE(opening.capture);
    EXPECT_EQ(opening.refused, GetParam().refused);
}

// The case names become part of the test names, so they are made of letters only.
INSTANTIATE_TEST_SUITE_P(Results, PcapActivationTable,
                         ::testing::Values(ActivationCase{"PermissionDenied", PCAP_ERROR_PERM_DENIED, true},
                                           ActivationCase{"NoSuchDevice", PCAP_ERROR_NO_SUCH_DEVICE, false},
                                           ActivationCase{"OtherError", PCAP_ERROR, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zarorv
