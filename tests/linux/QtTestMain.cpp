/*
 * Runs one registered Qt test class per process, chosen by name. Register fills the map during
 * static initialisation. main runs the class's prepare step before QApplication exists, then makes
 * the test object and passes QTest the remaining options.
 */
#include "tests/linux/QtTestMain.h"

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QTest>

namespace {

struct TestCase {
    QtTestMain::Make make;
    QtTestMain::Prepare prepare;
};

std::map<std::string, TestCase>& Cases()
{
    // A function-local static, so registrations from other files' static initialisers find it
    // already built.
    static std::map<std::string, TestCase> cases;
    return cases;
}

} // namespace

bool QtTestMain::Register(const char* name, Make make, Prepare prepare)
{
    Cases().emplace(name, TestCase{std::move(make), std::move(prepare)});
    return true;
}

// quillbrook-linux-tests CLASS [QTest's options]: one class, in a process of
// its own, as ctest runs them.
int main(int argc, char** argv)
{
    const auto test = argc > 1 ? Cases().find(argv[1]) : Cases().end();
    if (test == Cases().end()) {
        std::fprintf(stderr, "name a test class\n");
        return 2;
    }
    const std::shared_ptr<void> prepared = test->second.prepare ? test->second.prepare() : nullptr;
    std::vector<char*> arguments{argv[0]};
    // Drops the class name, so QTest sees argv[0] followed by its own options only.
    arguments.insert(arguments.end(), argv + 2, argv + argc);
    int count = static_cast<int>(arguments.size());
    QApplication app(count, arguments.data());
    QApplication::setAttribute(Qt::AA_Use96Dpi, true);
    const std::unique_ptr<QObject> object = test->second.make();
    return QTest::qExec(object.get(), count, arguments.data());
}
