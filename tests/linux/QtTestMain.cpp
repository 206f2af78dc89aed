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
    static std::map<std::string, TestCase> cases;
    return cases;
}

} // namespace

bool QtTestMain::Register(const char* name, Make make, Prepare prepare)
{
    Cases().emplace(name, TestCase{std::move(make), std::move(prepare)});
    return true;
}

// quillbrook-linux-tests [CLASS [QTest's options]]: the one class named, or
// every class in turn.
int main(int argc, char** argv)
{
    std::vector<const TestCase*> chosen;
    std::vector<char*> arguments{argv[0]};
    if (argc > 1 && argv[1][0] != '-') {
        const auto found = Cases().find(argv[1]);
        if (found == Cases().end()) {
            std::fprintf(stderr, "no test class %s\n", argv[1]);
            return 2;
        }
        chosen.push_back(&found->second);
        arguments.insert(arguments.end(), argv + 2, argv + argc);
    } else {
        for (const auto& [name, test] : Cases()) {
            chosen.push_back(&test);
        }
        arguments.insert(arguments.end(), argv + 1, argv + argc);
    }
    std::vector<std::shared_ptr<void>> prepared;
    for (const TestCase* test : chosen) {
        if (test->prepare) {
            prepared.push_back(test->prepare());
        }
    }
    int count = static_cast<int>(arguments.size());
    QApplication app(count, arguments.data());
    QApplication::setAttribute(Qt::AA_Use96Dpi, true);
    int failed = 0;
    for (const TestCase* test : chosen) {
        const std::unique_ptr<QObject> object = test->make();
        failed += QTest::qExec(object.get(), count, arguments.data());
    }
    return failed == 0 ? 0 : 1;
}
