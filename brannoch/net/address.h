// Where a network duel meets: the host's listening address and port, the address the
// guest joins, and the sockets for both. IPv4 and IPv6 alike; an IPv6 address is
// written in brackets when a port follows it ("[::1]:47630").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::uint16_t defaultPort = 47630;

struct Endpoint {
    std::string host; // a name or an address; empty: every address of this machine
    std::uint16_t port = defaultPort;
};

// --host's value: PORT, ADDRESS:PORT or [IPV6]:PORT (port 0: any free port).
std::optional<Endpoint> parseListenEndpoint(std::string_view text);
// --join's value: HOST or HOST:PORT, HOST a name, an IPv4 address or [IPV6].
std::optional<Endpoint> parseJoinEndpoint(std::string_view text);

// How the endpoint is written for a person: "name:port", "[::1]:port".
std::string describe(const Endpoint& endpoint);

// Sockets listening on the endpoint, non-blocking: every address is one socket for IPv6
// and IPv4 where the machine allows, else one for each. The port actually taken is put
// in port. Empty, with the reason in error, when nothing could listen.
std::vector<int> listenOn(const Endpoint& endpoint, std::uint16_t& port, std::string& error);

// A socket connected to the endpoint, non-blocking, or -1 with the reason in error.
// Tries each address the name has, each for at most timeoutMs.
int connectTo(const Endpoint& endpoint, int timeoutMs, std::string& error);

// A connection waiting at a listening socket, taken, non-blocking; -1 when none waits.
int acceptFrom(int listener);

// The address of the other end of a connected socket, for a person.
std::string peerAddress(int fd);
