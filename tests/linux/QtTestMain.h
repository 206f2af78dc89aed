#pragma once

#include <functional>
#include <memory>

#include <QObject>

// The Qt window's test classes share one executable, which runs the one
// named. Each registers itself with QUILLBROOK_QT_TEST; `prepare`, where
// given, runs before the application exists and what it gives lives until
// the end.
namespace QtTestMain {

using Make = std::function<std::unique_ptr<QObject>()>;
using Prepare = std::function<std::shared_ptr<void>()>;

bool Register(const char* name, Make make, Prepare prepare = {});

} // namespace QtTestMain

#define QUILLBROOK_QT_TEST(TestClass, ...)                                                                             \
    namespace {                                                                                                        \
    const bool kRegistered##TestClass =                                                                                \
        QtTestMain::Register(#TestClass, [] { return std::make_unique<TestClass>(); } __VA_OPT__(, ) __VA_ARGS__);     \
    }
