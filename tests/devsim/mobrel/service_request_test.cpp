/*
 * Runs the parser over a table of request texts, each paired with the request it has to give, or
 * with nothing where the text is refused. A text is a number, a verb and the verb's arguments,
 * parted by single spaces.
 */
#include "devsim/mobrel/service_request.hpp"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace zar::devsim {
namespace {

struct RequestCase {
    std::string text;
    std::optional<service_request> request;
};

// GoogleTest finds this by its name and the type of its argument, and so shows a failing row by
// its text alone.
void PrintTo(const RequestCase& row, std::ostream* out)
{
    *out << ::testing::PrintToString(row.text);
}

class ParseRequestTest : public ::testing::TestWithParam<RequestCase> {};

TEST_P(ParseRequestTest, ReadsTheClientsRequests)
{
    EXPECT_EQ(parse_request(GetParam().text), GetParam().request);
}

// The leading number is required, and a doubled or trailing space is not skipped. Port 70000 is
// refused because a port ends at 65535.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseRequestTest,
    ::testing::Values(RequestCase{"2 version", service_request{request_kind::version}},
                      RequestCase{"2 find", service_request{request_kind::find}},
                      RequestCase{"3 open", service_request{request_kind::open}},
                      RequestCase{"2 close 127.0.0.1 40000", service_request{"127.0.0.1", 40000}},
                      RequestCase{"2 lock com 1000", service_request{request_kind::lock_com, 1000}},
                      RequestCase{"2 load com", service_request{request_kind::load_com}},
                      RequestCase{"2 store com 3", service_request{request_kind::store_com, 3}},
                      RequestCase{"2 unlock com", service_request{request_kind::unlock_com}},
                      RequestCase{"version", std::nullopt}, RequestCase{"x version", std::nullopt},
                      RequestCase{"2 version ", std::nullopt}, RequestCase{"2  find", std::nullopt},
                      RequestCase{"2 close 127.0.0.1 70000", std::nullopt}, RequestCase{"2 lock com", std::nullopt},
                      RequestCase{"2 store com x", std::nullopt}, RequestCase{"2 load bus", std::nullopt},
                      RequestCase{"", std::nullopt}));

} // namespace
} // namespace zar::devsim
