/*
 * Tests FrameLog, which writes one line per Record call: the time point in microseconds and a
 * newline. IsOpen tells whether the log is still writing, and an optional stream given at
 * construction receives its error messages. The cases are a regular file, a FIFO with no reader, a
 * file that stops growing under RLIMIT_FSIZE, and a directory.
 */
#include <QtTest>

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <initializer_list>
#include <sstream>
#include <string>

#include <chrono>

#include <QFile>
#include <QTemporaryDir>

#include "linux/view/FrameLog.h"
#include "tests/linux/QtTestMain.h"

class FrameLogTest : public QObject {
    Q_OBJECT

private slots:
    void RegularFileGetsOneLineAFrame()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("frames.log"));
        {
            FrameLog log(QFile::encodeName(path).toStdString());
            QVERIFY(log.IsOpen());
            for (const long long micros : {1000000LL, 1020000LL, 1040123LL}) {
                log.Record(std::chrono::steady_clock::time_point(std::chrono::microseconds(micros)));
            }
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("1000000\n1020000\n1040123\n"));
    }

    // Nobody reads the pipe: opening it must neither wait nor keep it.
    void PipeIsRefusedAtOnce()
    {
        QTemporaryDir dir;
        const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("fifo")));
        QCOMPARE(mkfifo(path.constData(), 0600), 0);
        QElapsedTimer timer;
        timer.start();
        const FrameLog log(path.toStdString());
        QVERIFY(!log.IsOpen());
        // Within a second, so opening did not block waiting for a reader.
        QVERIFY(timer.elapsed() < 1000);
    }

    // A file that can grow no more (here: a limit of 100 bytes, as a full
    // disk) keeps its whole lines, and the log says once that it stopped.
    void FileThatCannotGrowEndsWithAWholeLineAndSaysSo()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("frames.log"));
        std::ostringstream errors;
        rlimit old{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
        // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
        // test process.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        {
            FrameLog log(QFile::encodeName(path).toStdString(), errors);
            // The limit is set only after the log is open, so opening succeeds and only the writes
            // hit it.
            const rlimit small{100, old.rlim_max};
            QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
            for (int frame = 0; frame < 20; ++frame) {
                log.Record(std::chrono::steady_clock::time_point(std::chrono::microseconds(1000000 + frame)));
            }
            // The limit is restored before any check can return early.
            QCOMPARE(setrlimit(RLIMIT_FSIZE, &old), 0);
            QVERIFY(!log.IsOpen());
        }
        std::signal(SIGXFSZ, oldHandler);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Each time from 1000000 up is seven digits plus a newline, 8 bytes. Twelve lines make 96
        // bytes, and a thirteenth would pass 100.
        QCOMPARE(file.readAll().size(), 96); // twelve lines of eight bytes
        const std::string said = errors.str();
        // Exactly one line of errors, however many Record calls failed after the first.
        QCOMPARE(std::count(said.begin(), said.end(), '\n'), 1);
        QVERIFY2(said.find("no more frames logged") != std::string::npos, said.c_str());
    }

    void DirectoryIsRefused()
    {
        QTemporaryDir dir;
        const FrameLog log(QFile::encodeName(dir.path()).toStdString());
        QVERIFY(!log.IsOpen());
    }
};

QUILLBROOK_QT_TEST(FrameLogTest)
#include "FrameLogTest.moc"
