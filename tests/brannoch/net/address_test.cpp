// Where a network duel meets: the values --host and --join take.
#include <gtest/gtest.h>

#include <string>

#include "net/address.h"

namespace {

// One row of a table shared by both parsers: name labels the case, text is the input and accepted
// says whether parsing must succeed. host and port are compared only when the row is accepted, and
// rows that leave them out expect an empty host and defaultPort.
struct Given {
    const char* name;
    const char* text;
    bool accepted;
    const char* host = "";
    std::uint16_t port = defaultPort;
};

// Google Test finds this overload by argument lookup and prints a failing parameter with it, so a
// failure shows the row's name instead of its raw fields.
void PrintTo(const Given& value, std::ostream* out)
{
    *out << value.name;
}

class ListenEndpoint : public ::testing::TestWithParam<Given> {};

TEST_P(ListenEndpoint, IsAPortOrAnAddressOfThisMachineWithItsPort)
{
    const std::optional<Endpoint> endpoint = parseListenEndpoint(GetParam().text);
    // ASSERT rather than EXPECT, so a refused input ends the case before the fields of an empty
    // optional are compared.
    ASSERT_EQ(endpoint.has_value(), GetParam().accepted);
    if (endpoint) {
        EXPECT_EQ(endpoint->host, GetParam().host);
        EXPECT_EQ(endpoint->port, GetParam().port);
    }
}

// A bare number is a port with an empty host, from 0 to 65535; 65536 is refused. An address must
// come with its port, a name is refused and IPv6 needs brackets, which are dropped from host. The
// lambda names each case after its row, so row names must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(
    Values, ListenEndpoint,
    ::testing::Values(Given{"Port", "5000", true, "", 5000}, Given{"AnyFreePort", "0", true, "", 0},
                      Given{"HighestPort", "65535", true, "", 65535},
                      Given{"PastTheHighestPort", "65536", false},
                      Given{"Ipv4WithPort", "127.0.0.1:5000", true, "127.0.0.1", 5000},
                      Given{"Ipv6WithPort", "[::1]:5000", true, "::1", 5000},
                      Given{"Ipv4WithoutPort", "127.0.0.1", false},
                      Given{"Ipv6WithoutPort", "[::1]", false},
                      Given{"NameIsNoAddressToListenOn", "localhost:5000", false},
                      Given{"Ipv6WithoutBrackets", "::1:5000", false},
                      Given{"SignedPort", "+5000", false}, Given{"Empty", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

class JoinEndpoint : public ::testing::TestWithParam<Given> {};

TEST_P(JoinEndpoint, IsAHostWithOrWithoutItsPort)
{
    const std::optional<Endpoint> endpoint = parseJoinEndpoint(GetParam().text);
    ASSERT_EQ(endpoint.has_value(), GetParam().accepted);
    if (endpoint) {
        EXPECT_EQ(endpoint->host, GetParam().host);
        EXPECT_EQ(endpoint->port, GetParam().port);
        // Reparses the shown form to check that describe writes something parseJoinEndpoint
        // accepts. For [::1] the host is ::1, and ::1 alone is refused, so the shown form must
        // keep the brackets.
        const std::string shown = describe(*endpoint);
        EXPECT_EQ(parseJoinEndpoint(shown)->host, endpoint->host) << shown;
    }
}

// Rows without a port expect defaultPort. Port 0, which listening accepts as any free port, is
// refused when joining.
INSTANTIATE_TEST_SUITE_P(
    Values, JoinEndpoint,
    ::testing::Values(Given{"Name", "example.org", true, "example.org"},
                      Given{"NameWithPort", "duel-host:6000", true, "duel-host", 6000},
                      Given{"Ipv4", "127.0.0.1", true, "127.0.0.1"},
                      Given{"Ipv6InBrackets", "[::1]:6000", true, "::1", 6000},
                      Given{"Ipv6WithoutPort", "[::1]", true, "::1"},
                      Given{"PortZeroIsNoHost", "127.0.0.1:0", false},
                      Given{"Ipv6WithoutBrackets", "::1", false},
                      Given{"NameWithSlash", "a/b", false},
                      Given{"EmptyPort", "example.org:", false}, Given{"NothingAtAll", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
