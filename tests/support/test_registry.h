// The tests of a folder's test executable, by name (test_entry.h registers them, test_runner.cpp runs one).
#pragma once

namespace kinu::test {
using Entry = int (*)(int argc, char *argv[]);
// Returns true, so that a registration can initialise a constant.
bool registerTest(const char *name, Entry entry);
} // namespace kinu::test
