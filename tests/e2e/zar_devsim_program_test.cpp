#include "tests/e2e/devsim_process.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <string>
#include <vector>

namespace zar::e2e {
namespace {

class StopSignal : public ::testing::TestWithParam<int> {};

TEST_P(StopSignal, EndsTheProgramCleanly)
{
    devsim_process devsim({"--device", "toven2:X60001"});
    EXPECT_NE(devsim.port(), 0);
    EXPECT_EQ(devsim.end(GetParam()), 0);
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignal, ::testing::Values(SIGINT, SIGTERM));

struct run_case {
    std::vector<std::string> arguments;
    int code;
};

void PrintTo(const run_case& row, std::ostream* out)
{
    *out << ::testing::PrintToString(row.arguments);
}

class ProgramArguments : public ::testing::TestWithParam<run_case> {};

TEST_P(ProgramArguments, EndWithTheirExitCode)
{
    EXPECT_EQ(devsim_process::run(GetParam().arguments), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProgramArguments,
                         ::testing::Values(run_case{{"--help"}, 0}, run_case{{}, 2},
                                           run_case{{"--device", "toven9:X60001"}, 2},
                                           run_case{{"--device", "toven2:X6000"}, 2},
                                           run_case{{"--device", "toven2:X60001", "--port", "x"}, 2}));

TEST(ZarDevsimProgram, ATakenPortEndsItWithAnError)
{
    devsim_process first({"--device", "toven2:X60001"});
    EXPECT_EQ(devsim_process::run({"--device", "toven2:X60001", "--port", std::to_string(first.port())}), 1);
}

} // namespace
} // namespace zar::e2e
