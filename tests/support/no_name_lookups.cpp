// Preloaded into every test (LD_PRELOAD, tests/CMakeLists.txt): a test that looks up a host name stops at once,
// naming it. Tests reach only 127.0.0.1 and the servers they start there; a name in a fixture would send a query
// to the machine's resolver, wait on it, and make the test depend on the network it runs on.
//
// The C library's lookups are replaced; numeric addresses pass through to it untouched.

#include <arpa/inet.h>
#include <dlfcn.h>
#include <netdb.h>

#include <cstdio>
#include <cstdlib>

namespace {

bool isNumericAddress(const char *name)
{
    unsigned char address[sizeof(in6_addr)];
    return inet_pton(AF_INET, name, address) == 1 || inet_pton(AF_INET6, name, address) == 1;
}

void refuseNameLookup(const char *name)
{
    std::fprintf(stderr, "no_name_lookups: a test looked up the host name \"%s\"; tests reach only 127.0.0.1 (use a loopback address)\n",
                 name);
    std::abort();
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
    if (node && !isNumericAddress(node))
        refuseNameLookup(node);
    static const auto real = next<int (*)(const char *, const char *, const struct addrinfo *, struct addrinfo **)>("getaddrinfo");
    return real(node, service, hints, res);
}

struct hostent *gethostbyname(const char *name)
{
    if (name && !isNumericAddress(name))
        refuseNameLookup(name);
    static const auto real = next<struct hostent *(*)(const char *)>("gethostbyname");
    return real(name);
}

struct hostent *gethostbyname2(const char *name, int af)
{
    if (name && !isNumericAddress(name))
        refuseNameLookup(name);
    static const auto real = next<struct hostent *(*)(const char *, int)>("gethostbyname2");
    return real(name, af);
}

int gethostbyname_r(const char *name, struct hostent *ret, char *buf, size_t buflen, struct hostent **result, int *h_errnop)
{
    if (name && !isNumericAddress(name))
        refuseNameLookup(name);
    static const auto real = next<int (*)(const char *, struct hostent *, char *, size_t, struct hostent **, int *)>("gethostbyname_r");
    return real(name, ret, buf, buflen, result, h_errnop);
}

int gethostbyname2_r(const char *name, int af, struct hostent *ret, char *buf, size_t buflen, struct hostent **result, int *h_errnop)
{
    if (name && !isNumericAddress(name))
        refuseNameLookup(name);
    static const auto real = next<int (*)(const char *, int, struct hostent *, char *, size_t, struct hostent **, int *)>("gethostbyname2_r");
    return real(name, af, ret, buf, buflen, result, h_errnop);
}

} // extern "C"
