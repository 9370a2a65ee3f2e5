// Addresses and sockets of a network duel.
#include "net/address.h"

#include <cerrno>
#include <cstring>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Accepts one to five decimal digits and nothing else, so "65536" and "99999" pass the length
// check but fail the range check. "0" is accepted here and left to the callers to allow or refuse.
std::optional<std::uint16_t> parsePort(std::string_view text)
{
    if (text.empty() || text.size() > 5) {
        return std::nullopt;
    }
    unsigned value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        // With at most five digits the value stays under 100000, so it cannot overflow unsigned
        // before the range check.
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value > 65535) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(value);
}

bool isIpv6(const std::string& text)
{
    in6_addr address{};
    // inet_pton returns 1 only for a complete, valid address of that family; 0 and -1 both count
    // as no.
    return inet_pton(AF_INET6, text.c_str(), &address) == 1;
}

bool isIpv4(const std::string& text)
{
    in_addr address{};
    return inet_pton(AF_INET, text.c_str(), &address) == 1;
}

// A host name as a resolver takes it: letters, digits, dots, dashes and underscores.
bool isHostName(std::string_view text)
{
    // 253 characters is the longest host name DNS allows; an empty name is refused.
    if (text.empty() || text.size() > 253) {
        return false;
    }
    for (const char c : text) {
        const bool fits = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
        if (!fits) {
            return false;
        }
    }
    return true;
}

// HOST, HOST:PORT, [IPV6] or [IPV6]:PORT; the port, when missing, stays as given.
std::optional<Endpoint> splitHostAndPort(std::string_view text, std::uint16_t port)
{
    Endpoint endpoint;
    endpoint.port = port;
    std::string_view rest;
    if (text.starts_with("[")) {
        // The host is what lies between the brackets: "[::1]:80" gives host "::1" and rest ":80".
        // Anything after "]" must be a colon and a port.
        const std::size_t close = text.find(']');
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        endpoint.host = std::string(text.substr(1, close - 1));
        if (!isIpv6(endpoint.host)) {
            return std::nullopt;
        }
        rest = text.substr(close + 1);
    } else {
        // Without brackets the first colon ends the host, so an unbracketed IPv6 address such as
        // "::1" yields an empty host and is refused below.
        const std::size_t colon = text.find(':');
        endpoint.host = std::string(text.substr(0, colon));
        if (colon != std::string_view::npos) {
            // rest keeps the colon, so "host:" reaches parsePort with nothing after the colon and
            // is refused.
            rest = text.substr(colon);
        }
        // An IPv4 address or a name. Names are only checked for their characters here; connectTo
        // resolves them later.
        if (!isIpv4(endpoint.host) && !isHostName(endpoint.host)) {
            return std::nullopt;
        }
    }
    if (!rest.empty()) {
        if (!rest.starts_with(":")) {
            return std::nullopt;
        }
        const std::optional<std::uint16_t> given = parsePort(rest.substr(1));
        if (!given) {
            return std::nullopt;
        }
        endpoint.port = *given;
    }
    return endpoint;
}

// Answers are small and each is waited for: none may wait for the one before it to be
// acknowledged.
void sendAtOnce(int fd)
{
    const int yes = 1;
    // TCP_NODELAY turns off Nagle's algorithm, so a small write goes out without waiting for
    // earlier data to be acknowledged.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
}

} // namespace

std::optional<Endpoint> parseListenEndpoint(std::string_view text)
{
    // A bare port stands for every address of this machine, shown by the empty host; "0" asks for
    // any free port.
    if (const std::optional<std::uint16_t> port = parsePort(text)) {
        return Endpoint{"", *port};
    }
    // An address to listen on is an address of this machine, with its port.
    const bool bracketed = text.starts_with("[");
    if ((bracketed ? text.find("]:") : text.find(':')) == std::string_view::npos) {
        return std::nullopt;
    }
    std::optional<Endpoint> endpoint = splitHostAndPort(text, defaultPort);
    // Only numeric addresses may be listened on. A name that splitHostAndPort accepted is refused
    // here, which matches AI_NUMERICHOST in listenOn.
    if (!endpoint || (!isIpv4(endpoint->host) && !isIpv6(endpoint->host))) {
        return std::nullopt;
    }
    return endpoint;
}

std::optional<Endpoint> parseJoinEndpoint(std::string_view text)
{
    std::optional<Endpoint> endpoint = splitHostAndPort(text, defaultPort);
    // Port 0 cannot be joined, so "host:0" is refused, while a missing port falls back to
    // defaultPort.
    if (!endpoint || endpoint->port == 0) {
        return std::nullopt;
    }
    return endpoint;
}

std::string describe(const Endpoint& endpoint)
{
    // Only IPv6 addresses contain a colon, so they alone get brackets: host "::1" with port 47630
    // gives "[::1]:47630".
    const std::string host =
        endpoint.host.find(':') != std::string::npos ? "[" + endpoint.host + "]" : endpoint.host;
    return host + ":" + std::to_string(endpoint.port);
}

std::vector<int> listenOn(const Endpoint& endpoint, std::uint16_t& port, std::string& error)
{
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    // AI_PASSIVE with a null host gives the wildcard addresses. AI_NUMERICHOST keeps getaddrinfo
    // from resolving names, and AI_NUMERICSERV does the same for the port.
    hints.ai_flags = AI_PASSIVE | AI_NUMERICHOST | AI_NUMERICSERV;
    hints.ai_family = AF_UNSPEC;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(endpoint.port);
    const int status = getaddrinfo(endpoint.host.empty() ? nullptr : endpoint.host.c_str(),
                                   service.c_str(), &hints, &found);
    if (status != 0) {
        error = gai_strerror(status);
        return {};
    }
    // Every address: IPv6 first, which takes IPv4 too where the machine allows.
    std::vector<const addrinfo*> candidates;
    for (const addrinfo* at = found; at != nullptr; at = at->ai_next) {
        if (at->ai_family == AF_INET6) {
            // Each IPv6 result is put at the front, so every IPv6 address is tried before any IPv4
            // one.
            candidates.insert(candidates.begin(), at);
        } else if (at->ai_family == AF_INET) {
            candidates.push_back(at);
        }
    }
    std::vector<int> sockets;
    bool dualStack = false;
    for (const addrinfo* at : candidates) {
        // A wildcard IPv6 socket that is already listening takes IPv4 connections too, and binding
        // IPv4 to the same port would clash with it.
        if (at->ai_family == AF_INET && dualStack) {
            continue;
        }
        const int fd = socket(at->ai_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0) {
            // error keeps the reason for the last failure, even when another address later
            // succeeds; the empty vector is what signals total failure.
            error = std::strerror(errno);
            continue;
        }
        const int yes = 1;
        // SO_REUSEADDR lets the port be bound again soon after an earlier duel closed it.
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (at->ai_family == AF_INET6) {
            // On the wildcard address the IPv6 socket is set to take IPv4 as well; for a given
            // IPv6 address it takes IPv6 only.
            const int v6Only = endpoint.host.empty() ? 0 : 1;
            setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &v6Only, sizeof v6Only);
        }
        sockaddr_storage address{};
        // The address is copied so its port can be rewritten without touching getaddrinfo's list.
        std::memcpy(&address, at->ai_addr, at->ai_addrlen);
        // With any free port asked for, the second socket takes the port the first got.
        if (endpoint.port == 0 && port != 0) {
            if (address.ss_family == AF_INET) {
                reinterpret_cast<sockaddr_in&>(address).sin_port = htons(port);
            } else {
                reinterpret_cast<sockaddr_in6&>(address).sin6_port = htons(port);
            }
        }
        // A backlog of 8: connections wait here until acceptFrom takes them.
        if (bind(fd, reinterpret_cast<sockaddr*>(&address), at->ai_addrlen) != 0 ||
            listen(fd, 8) != 0) {
            error = std::strerror(errno);
            close(fd);
            continue;
        }
        sockaddr_storage bound{};
        socklen_t length = sizeof bound;
        getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length);
        // port receives the port actually bound. It differs from the one asked for only when port
        // 0 was asked.
        port = ntohs(bound.ss_family == AF_INET ? reinterpret_cast<sockaddr_in&>(bound).sin_port
                                                : reinterpret_cast<sockaddr_in6&>(bound).sin6_port);
        // Only the wildcard IPv6 socket counts as dual-stack, matching the IPV6_V6ONLY choice
        // above.
        dualStack = dualStack || (at->ai_family == AF_INET6 && endpoint.host.empty());
        sockets.push_back(fd);
    }
    freeaddrinfo(found);
    return sockets;
}

int connectTo(const Endpoint& endpoint, int timeoutMs, std::string& error)
{
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_family = AF_UNSPEC;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(endpoint.port);
    // Unlike listenOn, names are resolved here, and the addresses they give are tried in the
    // resolver's order until one connects.
    const int status = getaddrinfo(endpoint.host.c_str(), service.c_str(), &hints, &found);
    if (status != 0) {
        error = std::string("cannot find ") + endpoint.host + ": " + gai_strerror(status);
        return -1;
    }
    int connected = -1;
    for (const addrinfo* at = found; at != nullptr && connected < 0; at = at->ai_next) {
        const int fd = socket(at->ai_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0) {
            error = std::strerror(errno);
            continue;
        }
        // On a non-blocking socket connect normally returns EINPROGRESS. Any other error moves on
        // to the next address.
        if (connect(fd, at->ai_addr, at->ai_addrlen) != 0 && errno != EINPROGRESS) {
            error = std::strerror(errno);
            close(fd);
            continue;
        }
        pollfd waiting{fd, POLLOUT, 0};
        int ready = 0;
        // The socket becomes writable when the attempt ends, whether it succeeded or failed. poll
        // is repeated when a signal interrupts it.
        while ((ready = poll(&waiting, 1, timeoutMs)) < 0 && errno == EINTR) {
        }
        int failure = 0;
        socklen_t length = sizeof failure;
        if (ready == 1) {
            // SO_ERROR holds the outcome of the attempt: 0 when connected, otherwise the errno of
            // the failure, such as ECONNREFUSED.
            getsockopt(fd, SOL_SOCKET, SO_ERROR, &failure, &length);
        }
        if (ready != 1 || failure != 0) {
            // A ready of 0 means the timeout passed with no outcome.
            error = ready == 1 ? std::strerror(failure) : "no answer in time";
            close(fd);
            continue;
        }
        connected = fd;
    }
    freeaddrinfo(found);
    if (connected >= 0) {
        // Only the socket handed back gets TCP_NODELAY; the failed ones were closed.
        sendAtOnce(connected);
    }
    return connected;
}

int acceptFrom(int listener)
{
    // The listener is non-blocking, so with no connection waiting accept4 fails with EAGAIN and -1
    // is returned. The accepted socket is made non-blocking itself.
    const int fd = accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd >= 0) {
        sendAtOnce(fd);
    }
    return fd;
}

std::string peerAddress(int fd)
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    // Fails when the socket is no longer connected, for instance after the other end has gone.
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return "an unknown address";
    }
    // INET6_ADDRSTRLEN is also large enough for an IPv4 address in text.
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in&>(address).sin_addr, text, sizeof text);
        return text;
    }
    inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6&>(address).sin6_addr, text, sizeof text);
    return text;
}
