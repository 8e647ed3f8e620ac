#pragma once

#include <QObject>
#include <functional>
#include <memory>

namespace zar::test_support {

using qtest_factory = std::function<std::unique_ptr<QObject>()>;

// Makes a test class runnable by its name; returns true so it can initialise a static.
bool register_qtest(const char* name, qtest_factory factory);

} // namespace zar::test_support

// Registers a test class under its own name, which is also its file's name.
#define ZAR_QTEST(test_class)                                                                                          \
    namespace {                                                                                                        \
    const bool test_class##_registered =                                                                               \
        zar::test_support::register_qtest(#test_class, [] { return std::unique_ptr<QObject>(new test_class); });       \
    }
