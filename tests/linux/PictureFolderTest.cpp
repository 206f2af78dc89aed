/*
 * Tests PictureFolder::Path, which reads XDG_PICTURES_DIR from user-dirs.dirs under
 * XDG_CONFIG_HOME and otherwise gives $HOME/Pictures. Also tests PictureFolder::Make, which makes
 * a folder and returns an empty string on success or a sentence saying why it could not. The Path
 * test points HOME and XDG_CONFIG_HOME at a temporary folder and writes a one-line user-dirs.dirs
 * there.
 */
#include <string>

#include <QtTest>

#include <QTemporaryDir>

#include "linux/window/PictureFolder.h"
#include "tests/linux/QtTestMain.h"

// The pictures folder by the user-dirs rule, and why it cannot be had.
class PictureFolderTest : public QObject {
    Q_OBJECT

private slots:
    void OnlyAnAbsoluteFolderCounts_data()
    {
        QTest::addColumn<QByteArray>("line"); // of user-dirs.dirs; empty: none
        QTest::addColumn<QString>("folder");  // '~' for the home folder
        // $HOME is expanded and an absolute path is taken as it is. Empty, relative and tilde
        // values fall back to ~/Pictures, as does a file holding only a newline.
        QTest::newRow("no line") << QByteArray() << "~/Pictures";
        QTest::newRow("under $HOME") << QByteArray("XDG_PICTURES_DIR=\"$HOME/Bilder\"") << "~/Bilder";
        QTest::newRow("absolute") << QByteArray("XDG_PICTURES_DIR=\"/srv/pictures\"") << "/srv/pictures";
        QTest::newRow("empty") << QByteArray("XDG_PICTURES_DIR=\"\"") << "~/Pictures";
        QTest::newRow("relative") << QByteArray("XDG_PICTURES_DIR=\"pics\"") << "~/Pictures";
        QTest::newRow("a tilde") << QByteArray("XDG_PICTURES_DIR=\"~/T\"") << "~/Pictures";
    }

    void OnlyAnAbsoluteFolderCounts()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, folder);
        QTemporaryDir home;
        const QByteArray oldHome = qgetenv("HOME");
        // Both variables are changed before Path reads them; afterwards HOME is put back and
        // XDG_CONFIG_HOME is unset rather than restored.
        qputenv("HOME", QFile::encodeName(home.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + "/.config"));
        QVERIFY(QDir(home.path()).mkpath(QStringLiteral(".config")));
        QFile dirs(home.path() + "/.config/user-dirs.dirs");
        QVERIFY(dirs.open(QIODevice::WriteOnly));
        dirs.write(line + "\n");
        dirs.close();

        const QString path = PictureFolder::Path();

        qputenv("HOME", oldHome);
        qunsetenv("XDG_CONFIG_HOME");
        // '~' in the expected value stands for the temporary home.
        QCOMPARE(path, QString(folder).replace(QLatin1Char('~'), home.path()));
    }

    void AFolderThatCannotBeHadSaysWhy()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("file")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // Make also creates the missing parent "a".
        QCOMPARE(PictureFolder::Make(dir.filePath(QStringLiteral("a/b"))), std::string());
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("a/b"))).isDir());
        QCOMPARE(PictureFolder::Make(file.fileName()), "'" + file.fileName().toStdString() + "' is not a folder");
        // A path below a regular file fails, and the message carries the system's error text.
        QCOMPARE(PictureFolder::Make(file.fileName() + "/Pictures"),
                 "the folder '" + file.fileName().toStdString() + "/Pictures' cannot be made: Not a directory");
    }
};

QUILLBROOK_QT_TEST(PictureFolderTest)
#include "PictureFolderTest.moc"
