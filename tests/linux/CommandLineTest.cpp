/*
 * Checks that CommandLine::Parse, given the program name, the arguments, the XSCREENSAVER_WINDOW
 * value and whether frames are measured, returns a Run result carrying the expected WindowOptions.
 * It also checks that a malformed screensaver window value is refused with its message. Describe
 * flattens every option into one line, so each row compares whole and a failure prints all fields.
 * Rows come from the _data slot through QFETCH.
 */
#include <optional>
#include <string>

#include <QtTest>

#include "linux/CommandLine.h"
#include "tests/linux/QtTestMain.h"

namespace {

// The options as one line, to compare whole.
QString Describe(const WindowOptions& o)
{
    // An unset seed prints as "clock" and an unset window as "none". Flags and the presentation
    // enum print as integers, and tracking prints 1 only when it is On. Each chained arg fills the
    // lowest-numbered placeholder still left, so %10 is filled last.
    return QStringLiteral("seed=%1 slider=%2 fullscreen=%3 screen=%4 all=%5 window=%6 root=%7 present=%8 log=%9 "
                          "tracking=%10")
        .arg(o.seed ? QString::number(*o.seed) : QStringLiteral("clock"))
        .arg(o.slider)
        .arg(int(o.fullScreen))
        .arg(o.screen)
        .arg(int(o.allScreens))
        .arg(o.window ? QString::number(*o.window) : QStringLiteral("none"))
        .arg(int(o.root))
        .arg(int(o.view.presentation))
        .arg(QString::fromStdString(o.view.frameLog))
        .arg(int(o.view.tracking == BackBuffer::Tracking::On));
}

} // namespace

// What the shared reader reads lands in the window's options; the reader's
// own rules (spellings, ranges, refusals) are tested with it.
class CommandLineTest : public QObject {
    Q_OBJECT

private slots:
    void OptionsReachTheWindow_data()
    {
        QTest::addColumn<QStringList>("args");
        // A null QByteArray stands for the variable being unset and is passed on as nullptr. An
        // empty but non-null one would pass "" instead.
        QTest::addColumn<QByteArray>("screensaverWindow"); // null: unset
        QTest::addColumn<bool>("measuring");
        QTest::addColumn<QString>("expected");
        const QByteArray unset;
        // With no arguments the options take their defaults: seed from the clock, slider 150,
        // tracking on.
        QTest::newRow("nothing") << QStringList{} << unset << false
                                 << "seed=clock slider=150 fullscreen=0 screen= all=0 window=none root=0 present=0 "
                                    "log= tracking=1";
        // Both "--seed=-7" and "--slider 0" as two words are accepted, and "--present direct"
        // reads as presentation 2.
        QTest::newRow("every window option")
            << QStringList{"--seed=-7", "--slider",  "0",      "--fullscreen", "--screen",
                           "HDMI-1",    "--present", "direct", "--frame-log",  "f.log"}
            << unset << false
            << "seed=-7 slider=0 fullscreen=1 screen=HDMI-1 all=0 window=none root=0 present=2 log=f.log tracking=1";
        QTest::newRow("every monitor") << QStringList{"--all-screens"} << unset << false
                                       << "seed=clock slider=150 fullscreen=0 screen= all=1 window=none root=0 "
                                          "present=0 log= tracking=1";
        // The hack-style single-dash options are all accepted. Of them only -root and -present=qt
        // change anything here (root=1, present=1); a bare -window sets no window id.
        QTest::newRow("root and what other hacks are given")
            << QStringList{"-root", "-window", "-fps", "--no-fps", "-mono", "-visual", "default", "-present=qt"}
            << unset << false
            << "seed=clock slider=150 fullscreen=0 screen= all=0 window=none root=1 present=1 log= tracking=1";
        // Hexadecimal is read: 0x1A is 26.
        QTest::newRow("hexadecimal window") << QStringList{"-window-id", "0x1A"} << unset << false
                                            << "seed=clock slider=150 fullscreen=0 screen= all=0 window=26 root=0 "
                                               "present=0 log= tracking=1";
        // The variable's 0x10, which is 16, replaces the id given on the command line.
        QTest::newRow("screensaver window wins over the window id")
            << QStringList{"-window-id", "4294967295"} << QByteArray("0x10") << false
            << "seed=clock slider=150 fullscreen=0 screen= all=0 window=16 root=0 present=0 log= tracking=1";
        // With --unoptimised and measuring on, tracking ends up off.
        QTest::newRow("unoptimised, measuring") << QStringList{"--unoptimised"} << unset << true
                                                << "seed=clock slider=150 fullscreen=0 screen= all=0 window=none "
                                                   "root=0 present=0 log= tracking=0";
    }

    void OptionsReachTheWindow()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, screensaverWindow);
        QFETCH(bool, measuring);
        QFETCH(QString, expected);
        const CommandLine::Result result =
            CommandLine::Parse(QStringList{"quillbrook"} + args,
                               screensaverWindow.isNull() ? nullptr : screensaverWindow.constData(), measuring);
        // On failure the parser's message is shown.
        QVERIFY2(result.action == CommandAction::Run, result.message.c_str());
        QCOMPARE(Describe(result.options), expected);
    }

    void BadScreensaverWindowIsRefused()
    {
        // measuring is left to its default. A value that is neither 0x... nor decimal is refused
        // even alongside -root.
        const CommandLine::Result result = CommandLine::Parse({"quillbrook", "-root"}, "nope");
        QCOMPARE(result.action, CommandAction::Refuse);
        QCOMPARE(result.message, std::string("XSCREENSAVER_WINDOW: expects an X11 window id, 0x... or decimal, got "
                                             "'nope'"));
    }
};

QUILLBROOK_QT_TEST(CommandLineTest)
#include "CommandLineTest.moc"
