/*
 * Runs the quillbrook-render program through RenderRun and checks its command line from outside.
 * It covers malformed or conflicting arguments, the help and version text, byte-for-byte
 * repeatability of the PNG, SVG and dump outputs for one seed, and writing through an existing
 * named pipe. Each call to RenderRun::Of makes one run. The test then checks its exit code,
 * standard output and standard error, and uses Entries and FileBytes to compare what was left in a
 * QTemporaryDir.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <initializer_list>
#include <string>
#include <thread>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "tests/support/RowName.h"

#include "tests/renderer/RenderRun.h"

namespace {

// One bad-input row: args follow a good --png output, and option is the flag that the single error
// line must name right after the program's name.
struct BadInputCase {
    const char* name;
    // After "--png DIR/a.png", with DIR put in place of every "@".
    QStringList args;
    const char* option;
};

class BadInput : public testing::TestWithParam<BadInputCase> {};

} // namespace

// Exit status 2, one line on standard error naming the option, and no file
// left behind, although the good --png before it was already open.
TEST_P(BadInput, ExitsWithTwoAndOneLineNamingTheOptionAndLeavesNoFile)
{
    QTemporaryDir dir;
    const QString d = dir.path();
    // plain is an ordinary empty file, so a case can point a folder-only option at a file with
    // "@/plain"; it must also be the only entry left after the run.
    QFile plain(d + "/plain");
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    QStringList args{"--png", d + "/a.png"};
    for (const QString& arg : GetParam().args) {
        // arg is const, so each one is copied before replace puts the folder's path in place of
        // every "@"; for example "@/plain" becomes d + "/plain".
        args << QString(arg).replace('@', d);
    }
    const RenderRun run = RenderRun::Of(args);
    EXPECT_TRUE(run.normalExit);
    EXPECT_EQ(run.exitCode, 2) << args.join(' ').toStdString();
    EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
    // The line must begin with the program's name, ": ", the case's option and a colon.
    EXPECT_TRUE(run.err.startsWith(QByteArray("quillbrook-render: ") + GetParam().option + ":"))
        << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
    // Only "plain" may remain: neither a.png nor any temporary beside it may survive the refusal.
    EXPECT_EQ(Entries(d), QStringList{"plain"});
}

// SequenceInAFile points a folder output at the plain file, and Y4mOnTheSameFileAsPng gives --y4m
// the very path of the leading --png.
INSTANTIATE_TEST_SUITE_P(
    Arguments, BadInput,
    testing::Values(BadInputCase{"FramesInWords", {"--frames", "ten"}, "--frames"},
                    BadInputCase{"UnknownOption", {"--fps", "60"}, "--fps"},
                    BadInputCase{"SvgOnAFolder", {"--svg", "@"}, "--svg"},
                    BadInputCase{"SequenceInAFile", {"--dump", "-", "--png-sequence", "@/plain"}, "--png-sequence"},
                    BadInputCase{"FramesAndDuration", {"--frames", "5", "--duration", "1"}, "--duration"},
                    BadInputCase{"CrfOutOfRange", {"--video", "@/v.mp4", "--crf", "52"}, "--crf"},
                    BadInputCase{"UnknownVideoExtension", {"--video", "@/v.avi"}, "--video"},
                    BadInputCase{
                        "VideoLargerThanItsCodecHolds", {"--video", "@/v.webm", "--size", "16384x16384"}, "--video"},
                    BadInputCase{"Y4mOnTheSameFileAsPng", {"--y4m", "@/a.png"}, "--y4m"}),
    RowName());

TEST(CommandLine, HelpAndVersion)
{
    EXPECT_TRUE(RenderRun::Of({"--help"}).out.startsWith("Usage: quillbrook-render"));
    // Adjacent literals join, so the expected output is the name, a space, the build's
    // QUILLBROOK_VERSION and one newline, with nothing after it.
    EXPECT_EQ(RenderRun::Of({"--version"}).out, QByteArray("quillbrook-render " QUILLBROOK_VERSION "\n"));
}

TEST(CommandLine, SameSeedSameBytesAndAnotherSeedAnotherPlant)
{
    QTemporaryDir dir;
    // Each run writes a PNG, an SVG and a dump under one base name and returns that base, so runs
    // a, b and other differ only in seed and name.
    const auto render = [&dir](const QString& name, const QString& seed) {
        const QString base = dir.path() + "/" + name;
        const RenderRun run = RenderRun::Of({"--seed", seed, "--frames", "60", "--size", "240x180", "--png",
                                             base + ".png", "--svg", base + ".svg", "--dump", base + ".jsonl"});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        return base;
    };
    const QString a = render("a", "424242");
    const QString b = render("b", "424242");
    const QString other = render("other", "424243");
    for (const char* ext : {".png", ".svg", ".jsonl"}) {
        const QByteArray bytes = FileBytes(a + ext);
        // Checking for bytes first keeps two equally empty files from passing the equality below.
        EXPECT_FALSE(bytes.isEmpty()) << ext;
        EXPECT_EQ(bytes, FileBytes(b + ext)) << ext;
        EXPECT_NE(bytes, FileBytes(other + ext)) << ext;
    }
}

TEST(CommandLine, ExistingPipeIsWrittenThroughNotReplaced)
{
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    const QByteArray fifo = QFile::encodeName(dir.path() + "/pipe");
    // A second name for the pipe, which a faulty run cannot replace.
    const QByteArray sameFifo = QFile::encodeName(elsewhere.path() + "/pipe");
    ASSERT_EQ(mkfifo(fifo.constData(), 0600), 0);
    // The hard link is a second directory entry for the same FIFO, kept in another folder so that
    // it never shows in Entries(dir).
    ASSERT_EQ(link(fifo.constData(), sameFifo.constData()), 0);
    QByteArray received;
    // Opening a FIFO for reading blocks until a writer opens it, so the reader runs on its own
    // thread while Of waits for the run.
    std::thread reader([&] {
        QFile in(QString::fromUtf8(fifo));
        if (in.open(QIODevice::ReadOnly)) {
            received = in.readAll();
        }
    });
    const RenderRun run = RenderRun::Of({"--seed", "9", "--frames", "3", "--svg", QString::fromUtf8(fifo)});
    // Should the run never open the pipe, this lets the reader go.
    if (const int unblock = open(sameFifo.constData(), O_WRONLY | O_NONBLOCK); unblock >= 0) {
        // Closing this writer at once gives the reader end of file, so readAll returns and join
        // cannot hang; the open went through the second name so it reaches the pipe even if the
        // first name no longer does.
        close(unblock);
    }
    reader.join();

    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    struct stat info {};
    ASSERT_EQ(stat(fifo.constData(), &info), 0);
    // The path must still be a FIFO, not a regular file put in its place.
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_EQ(received.count("<line "), 1365);
    // No temporary may be left beside the pipe.
    EXPECT_EQ(Entries(dir.path()), QStringList{"pipe"});
}
