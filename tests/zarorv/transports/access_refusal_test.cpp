/*
 * Checks how refused device accesses are gathered while a search runs, and which system errors
 * count as a refusal. A scope object on the stack collects what is noted on its own thread during
 * its lifetime, without any reference being passed to the code that notes it. The last test asks a
 * real file system for the error codes that such a decision rests on.
 */
#include "tests/support/temp_folder.hpp"
#include "zarorv/transports/access_refusal.hpp"
#include "zarorv/transports/platform/node_access.hpp"

#include <cerrno>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace zarorv {
namespace {

using RefusalKind = AccessRefusal::Kind;
using RefusalList = std::vector<AccessRefusal>;

const AccessRefusal refusedPort{RefusalKind::DeviceNode, "/dev/ttyACM0"};
const AccessRefusal refusedAdapter{RefusalKind::EthernetAdapter, "eth0"};

TEST(AccessRefusalScope, CollectsEachRefusalOnceInTheOrderMet)
{
    const AccessRefusalScope scope;
    noteAccessRefused(refusedPort);
    noteAccessRefused(refusedAdapter);
    noteAccessRefused(refusedPort);
    EXPECT_EQ(scope.refusals(), (RefusalList{refusedPort, refusedAdapter}));
}

TEST(AccessRefusalScope, ARefusalNotedWhereNoSearchRunsGoesNowhere)
{
    // Noted before the scope exists, so it must not turn up in the scope opened later.
    noteAccessRefused(refusedPort);
    std::thread([] { noteAccessRefused(refusedAdapter); }).join();
    const AccessRefusalScope scope;
    // A scope is open now, but on another thread, so this note must not reach it.
    std::thread([] { noteAccessRefused(refusedAdapter); }).join();
    EXPECT_TRUE(scope.refusals().empty());
}

TEST(AccessRefusalScope, TheInnermostScopeCollectsUntilItEnds)
{
    const AccessRefusalScope outer;
    {
        const AccessRefusalScope inner;
        noteAccessRefused(refusedPort);
        EXPECT_EQ(inner.refusals(), RefusalList{refusedPort});
    }
    // The inner scope has ended, so notes reach the outer one again. What the inner one held is
    // not handed on.
    noteAccessRefused(refusedAdapter);
    EXPECT_EQ(outer.refusals(), RefusalList{refusedAdapter});
}

struct NodeErrorCase {
    const char* name;
    int error;
    bool refused;
};

// GoogleTest finds this by its name and prints the case's name instead of its raw bytes.
void PrintTo(const NodeErrorCase& c, std::ostream* out)
{
    *out << c.name;
}

class NodeRefusalTable : public ::testing::TestWithParam<NodeErrorCase> {};

TEST_P(NodeRefusalTable, OnlyAPermissionErrorIsARefusal)
{
    const AccessRefusalScope scope;
    noteNodeRefusal("/dev/hidraw3", GetParam().error);
    const RefusalList expected =
        GetParam().refused ? RefusalList{{RefusalKind::DeviceNode, "/dev/hidraw3"}} : RefusalList{};
    EXPECT_EQ(scope.refusals(), expected);
}

// Error 0 means access was granted. A missing or busy node is a failure too, but no matter of
// permission.
INSTANTIATE_TEST_SUITE_P(Errors, NodeRefusalTable,
                         ::testing::Values(NodeErrorCase{"Granted", 0, false}, NodeErrorCase{"Eacces", EACCES, true},
                                           NodeErrorCase{"Eperm", EPERM, true}, NodeErrorCase{"Enoent", ENOENT, false},
                                           NodeErrorCase{"Ebusy", EBUSY, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NodeAccess, AnswersAsTheKernelDoesForAReadableAndAMissingNode)
{
    const zar::test_support::temp_folder folder;
    const auto node = folder.path() / "ttyACM0";
    std::ofstream(node) << "";
    EXPECT_EQ(nodeAccessError(node.string()), 0);
    EXPECT_EQ(nodeAccessError((folder.path() / "ttyACM1").string()), ENOENT);
}

} // namespace
} // namespace zarorv
