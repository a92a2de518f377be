// main() of a folder's test executable: runs the one test named by the first argument, with the remaining
// arguments, as that test's own executable would (CTest runs one entry per test: `<folder executable> tst_x`).
#include "test_registry.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace kinu::test {
namespace {
std::map<std::string, Entry> &registry()
{
    static std::map<std::string, Entry> tests;
    return tests;
}
} // namespace

bool registerTest(const char *name, Entry entry)
{
    if (!registry().emplace(name, entry).second) {
        std::fprintf(stderr, "test runner: two tests are named %s\n", name);
        std::abort();
    }
    return true;
}
} // namespace kinu::test

int main(int argc, char *argv[])
{
    const auto &tests = kinu::test::registry();
    const auto test = argc >= 2 ? tests.find(argv[1]) : tests.end();
    if (test == tests.end()) {
        std::fprintf(stderr, "usage: %s TEST [QtTest arguments]\n%s TEST is one of:\n", argv[0],
                     argc >= 2 ? "no such test; " : "");
        for (const auto &[name, entry] : tests)
            std::fprintf(stderr, "  %s\n", name.c_str());
        return 2;
    }
    // The test sees itself as its own program: argv[0] is its name (QCoreApplication::applicationName, the name
    // QtTest reports under), then its own arguments.
    std::vector<char *> arguments{argv[1]};
    arguments.insert(arguments.end(), argv + 2, argv + argc);
    arguments.push_back(nullptr);
    return test->second(int(arguments.size()) - 1, arguments.data());
}
