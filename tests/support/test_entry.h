// Included before everything else in each test source of a folder's test executable (kinu_add_test,
// tests/CMakeLists.txt). The source keeps its QTEST_MAIN / QTEST_GUILESS_MAIN / QTEST_APPLESS_MAIN; here they no
// longer define main() but the test's entry point, registered under the test's name (KINU_TEST_NAME) for the
// folder's runner (test_runner.cpp). The entry does what Qt's main() does, so each test still makes the application
// it asked for, with its own arguments, in a process of its own.
#pragma once

#include <QtTest>

#include "test_registry.h"

#ifndef KINU_TEST_NAME
#error "KINU_TEST_NAME is set by kinu_add_test for each test source"
#endif

#define KINU_TEST_ENTRY(TestObject, ...)                                                                               \
    namespace {                                                                                                       \
    int kinuTestEntry(int argc, char *argv[])                                                                         \
    {                                                                                                                 \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                                           \
        __VA_ARGS__                                                                                                   \
        TestObject tc;                                                                                                \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                    \
        return QTest::qExec(&tc, argc, argv);                                                                         \
    }                                                                                                                 \
    [[maybe_unused]] const bool kinuTestRegistered = kinu::test::registerTest(KINU_TEST_NAME, &kinuTestEntry);       \
    }

#undef QTEST_MAIN
#undef QTEST_GUILESS_MAIN
#undef QTEST_APPLESS_MAIN
#define QTEST_MAIN(TestObject) KINU_TEST_ENTRY(TestObject, QTEST_MAIN_SETUP())
#define QTEST_GUILESS_MAIN(TestObject) KINU_TEST_ENTRY(TestObject, QTEST_QAPP_SETUP(QCoreApplication))
#define QTEST_APPLESS_MAIN(TestObject) KINU_TEST_ENTRY(TestObject)
