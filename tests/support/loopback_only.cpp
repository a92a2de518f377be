// Preloaded into every test (LD_PRELOAD, tests/CMakeLists.txt): a test reaches only loopback. The first lookup of
// a host name, or the first connection or datagram to an address beyond loopback, stops the process and names the
// host. Tests reach only 127.0.0.1 and the servers they start there: a name in a fixture would send a query to the
// machine's resolver, wait on it, and make the test depend on the network it runs on.
//
// The C library's lookups and socket calls are wrapped; numeric addresses pass to the lookups untouched, and local
// sockets (Unix, netlink) are none of this guard's business.

#include <arpa/inet.h>
#include <dlfcn.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool isNumericAddress(const char *name)
{
    unsigned char address[sizeof(in6_addr)];
    return inet_pton(AF_INET, name, address) == 1 || inet_pton(AF_INET6, name, address) == 1;
}

[[noreturn]] void refuse(const char *what, const char *name)
{
    std::fprintf(stderr, "loopback_only: a test %s \"%s\"; tests reach only 127.0.0.1 (use a loopback address)\n", what, name);
    std::abort();
}

void checkName(const char *name)
{
    if (name && !isNumericAddress(name))
        refuse("looked up the host name", name);
}

bool isLoopbackV4(const in_addr &address)
{
    const uint32_t host = ntohl(address.s_addr);
    return (host >> 24) == 127 || host == INADDR_ANY; // 0.0.0.0 is this host
}

// An internet address beyond loopback stops the process; any other kind of address is left alone.
void checkPeer(const struct sockaddr *peer, socklen_t length)
{
    if (!peer)
        return;
    char text[INET6_ADDRSTRLEN] = {};
    if (peer->sa_family == AF_INET && length >= socklen_t(sizeof(sockaddr_in))) {
        const auto *v4 = reinterpret_cast<const sockaddr_in *>(peer);
        if (!isLoopbackV4(v4->sin_addr))
            refuse("sent to the address", inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text));
    } else if (peer->sa_family == AF_INET6 && length >= socklen_t(sizeof(sockaddr_in6))) {
        const auto *v6 = reinterpret_cast<const sockaddr_in6 *>(peer);
        in_addr mapped;
        std::memcpy(&mapped, &v6->sin6_addr.s6_addr[12], sizeof mapped);
        const bool loopback = IN6_IS_ADDR_LOOPBACK(&v6->sin6_addr) || IN6_IS_ADDR_UNSPECIFIED(&v6->sin6_addr)
                              || (IN6_IS_ADDR_V4MAPPED(&v6->sin6_addr) && isLoopbackV4(mapped));
        if (!loopback)
            refuse("sent to the address", inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text));
    }
}

template <typename F>
F next(const char *symbol)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, symbol));
}

} // namespace

extern "C" {

int getaddrinfo(const char *node, const char *service, const struct addrinfo *hints, struct addrinfo **res)
{
    checkName(node);
    static const auto real = next<int (*)(const char *, const char *, const struct addrinfo *, struct addrinfo **)>("getaddrinfo");
    return real(node, service, hints, res);
}

struct hostent *gethostbyname(const char *name)
{
    checkName(name);
    static const auto real = next<struct hostent *(*)(const char *)>("gethostbyname");
    return real(name);
}

struct hostent *gethostbyname2(const char *name, int af)
{
    checkName(name);
    static const auto real = next<struct hostent *(*)(const char *, int)>("gethostbyname2");
    return real(name, af);
}

int gethostbyname_r(const char *name, struct hostent *ret, char *buf, size_t buflen, struct hostent **result, int *h_errnop)
{
    checkName(name);
    static const auto real = next<int (*)(const char *, struct hostent *, char *, size_t, struct hostent **, int *)>("gethostbyname_r");
    return real(name, ret, buf, buflen, result, h_errnop);
}

int gethostbyname2_r(const char *name, int af, struct hostent *ret, char *buf, size_t buflen, struct hostent **result, int *h_errnop)
{
    checkName(name);
    static const auto real = next<int (*)(const char *, int, struct hostent *, char *, size_t, struct hostent **, int *)>("gethostbyname2_r");
    return real(name, af, ret, buf, buflen, result, h_errnop);
}

int connect(int socket, const struct sockaddr *address, socklen_t length)
{
    checkPeer(address, length);
    static const auto real = next<int (*)(int, const struct sockaddr *, socklen_t)>("connect");
    return real(socket, address, length);
}

ssize_t sendto(int socket, const void *buffer, size_t size, int flags, const struct sockaddr *address, socklen_t length)
{
    checkPeer(address, length);
    static const auto real = next<ssize_t (*)(int, const void *, size_t, int, const struct sockaddr *, socklen_t)>("sendto");
    return real(socket, buffer, size, flags, address, length);
}

ssize_t sendmsg(int socket, const struct msghdr *message, int flags)
{
    if (message)
        checkPeer(static_cast<const struct sockaddr *>(message->msg_name), message->msg_namelen);
    static const auto real = next<ssize_t (*)(int, const struct msghdr *, int)>("sendmsg");
    return real(socket, message, flags);
}

} // extern "C"
