/*
 * Checks FrameLog, which opens a path when constructed and, if that succeeds, writes each recorded
 * time as a line of whole microseconds since the steady clock's epoch. A named pipe and a
 * directory must leave it unopened, and refusing the pipe must not wait.
 */
#include <QtTest>

#include <sys/stat.h>

#include <chrono>

#include <QFile>
#include <QTemporaryDir>

#include "FrameLog.h"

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
        // Nothing ever opens the FIFO for reading, so the refusal must not depend on a reader
        // turning up.
        QVERIFY(timer.elapsed() < 1000);
    }

    void DirectoryIsRefused()
    {
        QTemporaryDir dir;
        const FrameLog log(QFile::encodeName(dir.path()).toStdString());
        QVERIFY(!log.IsOpen());
    }
};

QTEST_MAIN(FrameLogTest)
#include "FrameLogTest.moc"
