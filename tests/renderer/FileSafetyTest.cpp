// quillbrook-render never loses or corrupts a file: the real program, tried
// as a careless or hostile user would, one group of tests a class of fault.

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <QImage>

#include <gtest/gtest.h>

#include "output/ffmpeg/VideoFile.h"
#include "tests/renderer/Spawned.h"
#include "tests/support/RowName.h"

using namespace std::chrono_literals;

namespace {

using Names = std::vector<std::string>;

// A folder of the test's own, removed with everything in it.
class Folder {
public:
    // mkdtemp fills in the six X characters of name in place and creates the directory with access
    // for its owner only; if it fails, m_path is set empty.
    Folder()
    {
        std::string name = std::filesystem::temp_directory_path().string() + "/quillbrook-safety-XXXXXX";
        m_path = mkdtemp(name.data()) != nullptr ? name : std::string();
    }
    // Removal uses the error_code overload, so any failure is collected in ignored instead of
    // being thrown from the destructor.
    ~Folder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    // Copying is deleted so that two objects can never own, and remove, the same tree.
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    // Joins a child name onto the folder: folder / "out.png" gives <folder>/out.png as a
    // std::string, which the tests pass straight to the program and to POSIX calls.
    [[nodiscard]] std::string operator/(const std::string& name) const { return m_path + "/" + name; }
    [[nodiscard]] const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// A 68 KB file system of its own, which the outputs below do not fit. Only
// root may mount one.
class SmallDisk {
public:
    // m_folder is declared before m_mounted, so it is built first and its directory exists when
    // the initializer mounts on it. mount returns 0 only on success, so a run without the
    // privilege leaves m_mounted false and the tests skip. The options string sets the size and
    // may add further tmpfs flags, as "size=68k,ro" does below.
    explicit SmallDisk(const char* options = "size=68k")
        : m_mounted(mount("tmpfs", m_folder.Path().c_str(), "tmpfs", 0, options) == 0)
    {
    }
    // The body runs before m_folder is destroyed, so the tmpfs is unmounted first and remove_all
    // then deletes only the empty mount point.
    ~SmallDisk()
    {
        if (m_mounted) {
            umount(m_folder.Path().c_str());
        }
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    [[nodiscard]] bool Mounted() const { return m_mounted; }
    [[nodiscard]] std::string operator/(const std::string& name) const { return m_folder / name; }
    [[nodiscard]] const std::string& Path() const { return m_folder.Path(); }

private:
    Folder m_folder;
    bool m_mounted;
};

// Skips only when the option is exactly "--video" and this build has no video support. GTEST_SKIP
// returns from the enclosing function, so the macro has to sit in the test body itself, not in a
// helper.
#define SKIP_UNLESS_VIDEO(option)                                                                                      \
    if (std::string_view(option) == "--video" && !VideoFile::Available()) {                                            \
        GTEST_SKIP() << "built without video support";                                                                 \
    }

// disk is parenthesized so that any expression naming a SmallDisk can be passed.
#define SKIP_UNLESS_MOUNTED(disk)                                                                                      \
    if (!(disk).Mounted()) {                                                                                           \
        GTEST_SKIP() << "needs root, to mount a small tmpfs (as CI runs it)";                                          \
    }

// Every name in a folder, dot files (where temporaries would hide) included.
Names Entries(const std::string& folder)
{
    // A folder that cannot be opened gives an empty list. The names are sorted, so two listings
    // compare equal whatever order readdir returned them in.
    Names names;
    if (DIR* listing = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(listing)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") {
                names.push_back(name);
            }
        }
        closedir(listing);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string Bytes(const std::string& path)
{
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const std::string& path, const std::string& bytes)
{
    // The temporary stream is flushed and closed at the end of this statement, so the bytes are on
    // disk before the program under test starts.
    std::ofstream(path, std::ios::binary) << bytes;
}

Spawned::Result Render(std::vector<std::string> args)
{
    return Spawned::Run(std::move(args));
}

// `args` with the first "@" in each replaced by the folder's path.
std::vector<std::string> InFolder(std::vector<std::string> args, const Folder& folder)
{
    // Only the first "@" of each argument is replaced. For example, "@/a.png" becomes
    // "<folder>/a.png", and an argument without "@" passes through unchanged.
    for (std::string& arg : args) {
        if (const auto at = arg.find('@'); at != std::string::npos) {
            arg.replace(at, 1, folder.Path());
        }
    }
    return args;
}

// One line, naming the option and giving the system's reason.
void ExpectOneLine(const Spawned::Result& run, const std::string& option, const std::string& reason)
{
    // Standard error must hold exactly one newline, so a second line from a library or a warning
    // fails the check.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    // rfind from position 0 can only match at the start, so this is a starts-with test for the
    // program's name, the option and ": ".
    EXPECT_EQ(run.err.rfind("quillbrook-render: " + option + ": ", 0), 0U) << run.err;
    EXPECT_NE(run.err.find(reason), std::string::npos) << run.err;
    // These two searches reject a message that gives no real reason or that passes on text from
    // the PNG library instead of the system's reason.
    EXPECT_EQ(run.err.find("Unknown error"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("libpng"), std::string::npos) << run.err;
}

// Writes 4096-byte blocks until write returns 0 or -1, which on this small tmpfs means that no
// space is left for anything new.
void FillUp(const SmallDisk& disk)
{
    const int fd = open((disk / "filler").c_str(), O_WRONLY | O_CREAT, 0600);
    const std::string block(4096, 'x');
    while (write(fd, block.data(), block.size()) > 0) {
    }
    close(fd);
}

} // namespace

// Full disk: status 1 with the system's reason, and every file as it was.

namespace {

// One full-disk case. args end with the output option and the test appends the output's path on
// the disk. fullBeforehand fills the disk before the run, and output names the destination: by
// default the pre-written "out", so a failed replacement would show in its bytes.
struct DiskCase {
    const char* name;
    std::vector<std::string> args; // the output's name follows
    const char* option;
    bool fullBeforehand;
    // The video cases need a known extension and so use new names. The sequence case's "a/seq" has
    // no parent yet, so the run must create folders and must not leave them behind.
    const char* output = "out";
};

class FullDisk : public testing::TestWithParam<DiskCase> {};

} // namespace

TEST_P(FullDisk, FailsWithTheReasonAndLeavesEveryFileAsItWas)
{
    const DiskCase& c = GetParam();
    SKIP_UNLESS_VIDEO(c.option);
    SmallDisk disk;
    SKIP_UNLESS_MOUNTED(disk);
    // "out" is written before the disk is filled, so even a full-disk case has an old file whose
    // bytes must survive.
    Write(disk / "out", "what was there\n");
    if (c.fullBeforehand) {
        FillUp(disk);
    }
    // The listing is taken after FillUp, so the filler is part of what is expected, and any
    // temporary or folder the run leaves shows as a difference.
    const Names before = Entries(disk.Path());
    std::vector<std::string> args = c.args;
    args.push_back(disk / c.output);
    const Spawned::Result run = Render(args);
    EXPECT_TRUE(run.exited);
    EXPECT_EQ(run.status, 1);
    // "No space left on device" is the system's text for ENOSPC, so the line must carry the reason
    // from the failed write.
    ExpectOneLine(run, c.option, "No space left on device");
    EXPECT_EQ(Entries(disk.Path()), before);
    EXPECT_EQ(Bytes(disk / "out"), "what was there\n");
}

// DumpOnAFullDisk and VideoOnAFullDisk write only 3 frames and fail because the disk is already
// full. The other cases fail partway, once their output no longer fits in the 68 KB.
INSTANTIATE_TEST_SUITE_P(
    Outputs, FullDisk,
    testing::Values(DiskCase{"DumpLargerThanTheDisk", {"--seed", "1", "--frames", "400", "--dump"}, "--dump", false},
                    DiskCase{"PngLargerThanTheDisk", {"--seed", "1", "--frames", "100", "--png"}, "--png", false},
                    DiskCase{"DumpOnAFullDisk", {"--seed", "1", "--frames", "3", "--dump"}, "--dump", true},
                    DiskCase{"SequenceLargerThanTheDisk",
                             {"--seed", "1", "--frames", "100", "--png-sequence"},
                             "--png-sequence",
                             false,
                             "a/seq"},
                    DiskCase{"Y4mLargerThanTheDisk", {"--seed", "1", "--frames", "5", "--y4m"}, "--y4m", false},
                    // Even sides: an odd one would add a line about padding.
                    DiskCase{"VideoLargerThanTheDisk",
                             {"--seed", "1", "--frames", "100", "--size", "470x340", "--video"},
                             "--video",
                             false,
                             "out.mp4"},
                    DiskCase{"VideoOnAFullDisk",
                             {"--seed", "1", "--frames", "3", "--size", "64x64", "--video"},
                             "--video",
                             true,
                             "out.mkv"}),
    RowName());

// One descriptor, one output; and one failing output keeps every other from
// replacing anything.

TEST(OneDescriptorOneOutput, DumpToAClosedStandardOutputIsRefusedAtTheStart)
{
    Folder folder;
    Write(folder / "out.png", "old");
    // The PNG comes first, yet it must stay "old" with no temporary beside it. So the closed
    // standard output has to be found before any output is begun, and the status is 2, the same as
    // for bad arguments.
    const Spawned::Result run =
        Spawned::Run({"--frames", "2", "--png", folder / "out.png", "--dump", "-"}, Spawned::Output::Closed);
    EXPECT_EQ(run.status, 2);
    ExpectOneLine(run, "--dump", "standard output is not open");
    EXPECT_EQ(Entries(folder.Path()), Names{"out.png"});
    EXPECT_EQ(Bytes(folder / "out.png"), "old");
}

TEST(OneDescriptorOneOutput, AFailingOutputLeavesTheOthersUnreplaced)
{
    Folder folder;
    Write(folder / "out.png", "old");
    // Writes to /dev/full always fail with ENOSPC, so the dump fails while the PNG alone could
    // have succeeded. out.png still reading "old" shows that the PNG is not put in place when
    // another output fails.
    const Spawned::Result run = Render({"--frames", "2", "--png", folder / "out.png", "--dump", "/dev/full"});
    EXPECT_EQ(run.status, 1);
    ExpectOneLine(run, "--dump", "No space left on device");
    EXPECT_EQ(Entries(folder.Path()), Names{"out.png"});
    EXPECT_EQ(Bytes(folder / "out.png"), "old");
}

TEST(OneDescriptorOneOutput, Y4mToATerminalIsRefusedAtTheStart)
{
    // Builds a pseudo-terminal pair: the master is opened, granted and unlocked, and ptsname_r
    // gives the path of its other side. That side, opened as screen, becomes the run's standard
    // output, so "--y4m -" meets a real terminal.
    const int terminal = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(terminal, 0);
    ASSERT_EQ(grantpt(terminal), 0);
    ASSERT_EQ(unlockpt(terminal), 0);
    std::array<char, 64> name{};
    ASSERT_EQ(ptsname_r(terminal, name.data(), name.size()), 0);
    const int screen = open(name.data(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(screen, 0);
    const Spawned::Result run = Spawned::Run({"--frames", "2", "--y4m", "-"}, Spawned::Output::Given, screen);
    close(screen);
    // Both ends are closed only after the run has finished with the terminal.
    close(terminal);
    EXPECT_EQ(run.status, 2);
    ExpectOneLine(run, "--y4m", "is a terminal");
}

TEST(OneDescriptorOneOutput, VideoToAPipeIsRefusedAtTheStart)
{
    SKIP_UNLESS_VIDEO("--video");
    Folder folder;
    // The pipe's name ends in ".mp4", so the extension passes the parser and the refusal must come
    // from the pipe itself; its message mentions seeking.
    ASSERT_EQ(mkfifo((folder / "pipe.mp4").c_str(), 0600), 0);
    const Spawned::Result run = Render({"--frames", "2", "--video", folder / "pipe.mp4"});
    EXPECT_EQ(run.status, 2);
    ExpectOneLine(run, "--video", "seek");
    EXPECT_EQ(Entries(folder.Path()), Names{"pipe.mp4"});
}

// Standard output that is a file is written through, never replaced.

TEST(StandardOutputThatIsAFile, AppendsToTheLogItIsRedirectedTo)
{
    Folder folder;
    Write(folder / "log", "earlier line\n");
    // The descriptor is opened with O_APPEND and given as the run's standard output, so
    // /dev/stdout names that same open file. Truncating or replacing the path would lose "earlier
    // line".
    const int log = open((folder / "log").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    const Spawned::Result run =
        Spawned::Run({"--seed", "5", "--frames", "2", "--dump", "/dev/stdout"}, Spawned::Output::Given, log);
    close(log);
    const Spawned::Result alone = Render({"--seed", "5", "--frames", "2", "--dump", "-"});
    EXPECT_EQ(run.status, 0) << run.err;
    // The separate run to "-" gives the exact dump bytes, so the log must hold the earlier line
    // followed by those bytes and nothing else.
    EXPECT_EQ(Bytes(folder / "log"), "earlier line\n" + alone.out);
}

TEST(StandardOutputThatIsAFile, KeepsWhatComesBeforeAndAfterInTheSameFile)
{
    Folder folder;
    const int out = open((folder / "f").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // With sh -c, the word after the script becomes $0, so "$0" runs the program at
    // QUILLBROOK_RENDER_PATH. 5>&1 copies standard output to descriptor 5 for the second run,
    // whose /dev/fd/5 then names the same file.
    const std::string script = "echo header; \"$0\" --seed 5 --frames 2 --dump /dev/stdout; "
                               "\"$0\" --seed 6 --frames 1 --dump /dev/fd/5 5>&1; echo footer";
    const Spawned::Result run =
        Spawned::Run({"-c", script, QUILLBROOK_RENDER_PATH}, Spawned::Output::Given, out, "/bin/sh");
    close(out);
    const std::string five = Render({"--seed", "5", "--frames", "2", "--dump", "-"}).out;
    const std::string six = Render({"--seed", "6", "--frames", "1", "--dump", "-"}).out;
    EXPECT_EQ(run.status, 0) << run.err;
    // All four writers share the one open file f, so it must read the header, the seed 5 dump, the
    // seed 6 dump and the footer, each after the last. Any rewrite of f from its start would lose
    // what came before.
    EXPECT_EQ(Bytes(folder / "f"), "header\n" + five + six + "footer\n");
}

// Signals at every stage end the run promptly, by the signal, with every
// destination as it was and no temporaries left.

namespace {

// Whether a name beginning with `prefix` has appeared in `folder` and holds
// some bytes.
bool TemporaryBegun(const std::string& folder, const std::string& prefix)
{
    for (const std::string& name : Entries(folder)) {
        struct stat status {};
        if (name.rfind(prefix, 0) == 0 && stat((folder + "/" + name).c_str(), &status) == 0 &&
            (S_ISDIR(status.st_mode) ? Entries(folder + "/" + name).size() > 1 : status.st_size > 0)) {
            return true;
        }
    }
    return false;
}

} // namespace

namespace {

// Where the run writes: files in the test's folder, a named pipe "pipe" there
// that nothing reads, or a standard output that nothing reads.
enum class Into { Files, Fifo, StalledPipe };

// One signal case. settle is used only when begun is nullptr, and into decides where the run
// writes.
struct SignalCase {
    const char* name;
    int signal;
    const char* args;                   // split at spaces; "@" stands for the test's folder
    const char* old;                    // a destination there beforehand, or nullptr
    const char* begun;                  // the temporary that shows the stage has come, or nullptr
    std::chrono::milliseconds settle{}; // the wait without such a temporary
    Into into = Into::Files;
};

class Signals : public testing::TestWithParam<SignalCase> {};

} // namespace

TEST_P(Signals, EndTheRunByTheSignalLeavingEveryDestinationAsItWas)
{
    const SignalCase& c = GetParam();
    // The args text is split at whitespace into words, and InFolder later puts the folder's path
    // in place of the "@" in each word.
    std::istringstream words(c.args);
    const std::vector<std::string> args{std::istream_iterator<std::string>(words), {}};
    if (std::find(args.begin(), args.end(), "--video") != args.end()) {
        SKIP_UNLESS_VIDEO("--video");
    }
    Folder folder;
    if (c.old != nullptr) {
        Write(folder / c.old, "old");
    }
    if (c.into == Into::Fifo) {
        ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0);
    }
    // In the stalled case the read end is never read, so the pipe fills and the run blocks in a
    // write; the write end is given to the run as its standard output.
    std::array<int, 2> stalled{-1, -1};
    if (c.into == Into::StalledPipe) {
        ASSERT_EQ(pipe2(stalled.data(), O_CLOEXEC), 0);
    }
    // The listing is taken after the old file and any named pipe exist, so both belong to what is
    // expected afterwards.
    const Names before = Entries(folder.Path());
    Spawned render(InFolder(args, folder),
                   c.into == Into::StalledPipe ? Spawned::Output::Given : Spawned::Output::Captured, stalled[1]);
    // The signal must arrive at the chosen stage. Either a temporary with the case's prefix has
    // begun to fill, or, for a stage that leaves no temporary, such as waiting for a pipe's
    // reader, the settle time has passed.
    if (c.begun != nullptr) {
        ASSERT_TRUE(Spawned::WaitFor([&] { return TemporaryBegun(folder.Path(), c.begun); }));
    } else {
        std::this_thread::sleep_for(c.settle);
    }
    render.Signal(c.signal);
    // Waiting at most five seconds makes a run that ignores or delays the signal fail, instead of
    // hanging the suite.
    const Spawned::Result run = render.Wait(5s);
    // The pipe is closed only after the run has ended. Closing the read end earlier could end the
    // blocked write with a broken pipe instead of the signal under test.
    if (c.into == Into::StalledPipe) {
        close(stalled[0]);
        close(stalled[1]);
    }
    EXPECT_TRUE(run.EndedBy(c.signal)) << run.status << run.err;
    // An empty standard error means the run ended without printing anything on its way out.
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(Entries(folder.Path()), before);
    if (c.old != nullptr) {
        EXPECT_EQ(Bytes(folder / c.old), "old");
    }
}

// Ten million frames keep a run busy well past the signal. Each begun prefix is a dot and the
// destination's name, as ".big.png." for big.png. TerminateAmidTheFrames waits for the sequence's
// temporary and also checks that the old a.png survives.
INSTANTIATE_TEST_SUITE_P(
    Stages, Signals,
    testing::Values(
        SignalCase{"InterruptDuringTheFinalEncode", SIGINT, "--size 8192x8192 --frames 2 --png @/big.png", "big.png",
                   ".big.png."},
        SignalCase{"TerminateWhileWaitingForAPipesReader", SIGTERM, "--frames 3 --dump @/pipe", nullptr, nullptr, 300ms,
                   Into::Fifo},
        // A second: long enough to fill the pipe.
        SignalCase{"TerminateWhileWritingToAStalledPipe", SIGTERM, "--frames 10000000 --dump -", nullptr, nullptr, 1s,
                   Into::StalledPipe},
        SignalCase{"TerminateAmidTheFrames", SIGTERM,
                   "--frames 10000000 --size 32x24 --dump @/a.jsonl --png @/a.png --svg @/a.svg --png-sequence @/seq",
                   "a.png", ".seq."},
        SignalCase{"TerminateAmidTheVideo", SIGTERM, "--frames 10000000 --size 320x240 --video @/a.mp4", "a.mp4",
                   ".a.mp4."}),
    RowName());

// The same destination twice is refused before anything is written.

namespace {

struct TwiceCase {
    const char* name;
    std::vector<std::string> args; // "@" stands for the test's folder
    const char* option;            // the one refused
};

class SameDestinationTwice : public testing::TestWithParam<TwiceCase> {};

} // namespace

TEST_P(SameDestinationTwice, IsRefusedWithStatusTwo)
{
    // The fixture gives a file a, a relative symbolic link to it and an empty folder seq. A case
    // can then name one file by two paths, or name a file inside the sequence's folder.
    Folder folder;
    Write(folder / "a", "old");
    ASSERT_EQ(symlink("a", (folder / "link").c_str()), 0);
    ASSERT_EQ(mkdir((folder / "seq").c_str(), 0755), 0);
    std::vector<std::string> args{"--frames", "2"};
    const std::vector<std::string> given = InFolder(GetParam().args, folder);
    args.insert(args.end(), given.begin(), given.end());
    const Spawned::Result run = Render(args);
    EXPECT_EQ(run.status, 2);
    // The reason only has to contain an apostrophe, so the line must quote a name.
    ExpectOneLine(run, GetParam().option, "'");
    // After the refusal no file or temporary may appear, seq stays empty and a keeps its bytes,
    // because the check comes before any output is begun.
    EXPECT_EQ(Entries(folder.Path()), (Names{"a", "link", "seq"}));
    EXPECT_TRUE(Entries(folder / "seq").empty());
    EXPECT_EQ(Bytes(folder / "a"), "old");
}

// StandardOutputTwice reaches one descriptor as both /dev/stdout and "-". AFrameOfTheSequence's
// PNG takes the name of the sequence's second frame, counted from frame-000000.png as OldFrames
// shows.
INSTANTIATE_TEST_SUITE_P(
    Destinations, SameDestinationTwice,
    testing::Values(
        TwiceCase{"PngAndSvg", {"--png", "@/x", "--svg", "@/x"}, "--svg"},
        TwiceCase{"PngAndSequence", {"--png", "@/x", "--png-sequence", "@/x"}, "--png"},
        TwiceCase{"FileAndALinkToIt", {"--png", "@/a", "--svg", "@/link"}, "--svg"},
        TwiceCase{"StandardOutputTwice", {"--svg", "/dev/stdout", "--dump", "-"}, "--dump"},
        TwiceCase{"AFrameOfTheSequence", {"--png", "@/seq/frame-000001.png", "--png-sequence", "@/seq"}, "--png"}),
    RowName());

// Reasons in words, and the exit status --help gives for each.

namespace {

struct StatusCase {
    const char* name;
    std::vector<std::string> args; // "@" stands for the test's folder
    int status;
    const char* option;
    const char* reason;
};

class ExitStatus : public testing::TestWithParam<StatusCase> {};

} // namespace

TEST_P(ExitStatus, SaysWhyInOneLine)
{
    Folder folder;
    // plain lets a case use a file where a folder is needed, and it must be the only entry
    // afterwards.
    Write(folder / "plain", "");
    std::vector<std::string> args{"--frames", "2"};
    const std::vector<std::string> given = InFolder(GetParam().args, folder);
    args.insert(args.end(), given.begin(), given.end());
    const Spawned::Result run = Render(args);
    EXPECT_EQ(run.status, GetParam().status);
    ExpectOneLine(run, GetParam().option, GetParam().reason);
    EXPECT_EQ(Entries(folder.Path()), Names{"plain"});
}

INSTANTIATE_TEST_SUITE_P(
    Failures, ExitStatus,
    testing::Values(
        StatusCase{
            "MissingFolderIsAWriteFailure", {"--png", "@/missing/a.png"}, 1, "--png", "No such file or directory"},
        StatusCase{"FileAsFolderIsAWriteFailure", {"--dump", "@/plain/a.jsonl"}, 1, "--dump", "Not a directory"}),
    RowName());

TEST(ExitStatus, ReadOnlyFileSystemIsAWriteFailure)
{
    // A read-only mount refuses writes even to root, so this case still runs where the permission
    // test below is skipped.
    SmallDisk disk("size=68k,ro");
    SKIP_UNLESS_MOUNTED(disk);
    const Spawned::Result run = Render({"--frames", "2", "--png", disk / "a.png"});
    EXPECT_EQ(run.status, 1);
    ExpectOneLine(run, "--png", "Read-only file system");
}

TEST(ExitStatus, FolderWithoutWritePermissionIsAWriteFailure)
{
    if (geteuid() == 0) {
        GTEST_SKIP() << "root may write anywhere; the read-only file system stands in for this";
    }
    Folder folder;
    Write(folder / "a.png", "old");
    // Removes write permission from the folder while a.png itself stays writable. The mode is
    // restored right after the run so that the Folder destructor can remove the tree.
    chmod(folder.Path().c_str(), 0555);
    const Spawned::Result run = Render({"--frames", "2", "--png", folder / "a.png"});
    chmod(folder.Path().c_str(), 0755);
    EXPECT_EQ(run.status, 1);
    ExpectOneLine(run, "--png", "must be writable");
    EXPECT_EQ(Bytes(folder / "a.png"), "old");
}

// Names are bytes.

TEST(NamesAreBytes, FilesGetExactlyTheNamesGiven)
{
    Folder folder;
    // The two names hold the same two high bytes in opposite orders, and each must reach the disk
    // unchanged.
    const std::string first = "\xff\xfe.png";
    const std::string second = "\xfe\xff.png";
    EXPECT_EQ(Render({"--frames", "2", "--png", folder / first}).status, 0);
    EXPECT_EQ(Render({"--frames", "2", "--png", folder / second}).status, 0);
    // std::string compares chars as unsigned, so the name beginning with \xfe sorts ahead of the
    // one beginning with \xff.
    EXPECT_EQ(Entries(folder.Path()), (Names{second, first}));
}

// Old frames are not mixed with new ones.

namespace {

std::string SeedOf(const std::string& png)
{
    // Reads the "Seed" text entry of a PNG through QImage, which shows which run wrote a frame.
    return QImage(QString::fromStdString(png)).text("Seed").toStdString();
}

} // namespace

TEST(OldFrames, AreRefusedUnlessOverwriteClearsThem)
{
    Folder folder;
    // Frames are numbered from frame-000000.png, so 5 frames run up to frame-000004.png.
    ASSERT_EQ(Render({"--seed", "1", "--frames", "5", "--size", "8x8", "--png-sequence", folder / "s"}).status, 0);
    const Names five = Entries(folder / "s");
    ASSERT_EQ(five.size(), 5U);

    // Three new frames would leave old frames 3 and 4 beside them, so without --overwrite the run
    // is refused, and the message must mention that option.
    const Spawned::Result refused =
        Render({"--seed", "2", "--frames", "3", "--size", "8x8", "--png-sequence", folder / "s"});
    EXPECT_EQ(refused.status, 2);
    ExpectOneLine(refused, "--png-sequence", "--overwrite");
    EXPECT_EQ(Entries(folder / "s"), five);
    // Frame 4 still carries seed 1, so the refusal touched no frame.
    EXPECT_EQ(SeedOf(folder / "s/frame-000004.png"), "1");

    const Spawned::Result replaced =
        Render({"--seed", "2", "--frames", "3", "--size", "8x8", "--png-sequence", folder / "s", "--overwrite"});
    EXPECT_EQ(replaced.status, 0) << replaced.err;
    // With --overwrite, frames 3 and 4 of the first run are gone and only the three new frames
    // remain.
    EXPECT_EQ(Entries(folder / "s"), (Names{"frame-000000.png", "frame-000001.png", "frame-000002.png"}));
    EXPECT_EQ(SeedOf(folder / "s/frame-000000.png"), "2");
}

TEST(OldFrames, AFailedRunRemovesTheFoldersItMade)
{
    Folder folder;
    // None of new, new/a or new/a/seq exists beforehand. /dev/full makes the dump fail, and the
    // run must remove each folder it made, leaving the test's folder empty.
    const Spawned::Result run =
        Render({"--frames", "3", "--size", "8x8", "--png-sequence", folder / "new/a/seq", "--dump", "/dev/full"});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(Entries(folder.Path()).empty());
}

// Replacing a file keeps what the user set on it.

TEST(ReplacedFile, KeepsItsPermissionsAndOwnerAndALinkStaysALink)
{
    Folder folder;
    // 0444 makes a file read-only for everyone, and 02664 adds the set-group-ID bit; both modes
    // must survive the replacement.
    for (const auto& [name, mode] : {std::pair{"read-only.png", 0444}, {"setgid.png", 02664}}) {
        Write(folder / name, "old");
        ASSERT_EQ(chmod((folder / name).c_str(), static_cast<mode_t>(mode)), 0);
    }
    Write(folder / "target.png", "old");
    ASSERT_EQ(symlink("target.png", (folder / "link.png").c_str()), 0);
    const bool root = geteuid() == 0;
    if (root) {
        // Only root may hand a file to another owner, so the owner check below runs only then.
        ASSERT_EQ(chown((folder / "read-only.png").c_str(), 65534, 65534), 0);
    }

    for (const char* name : {"read-only.png", "setgid.png", "link.png"}) {
        const Spawned::Result run = Render({"--frames", "2", "--png", folder / name});
        EXPECT_EQ(run.status, 0) << name << ": " << run.err;
    }

    struct stat status {};
    ASSERT_EQ(stat((folder / "read-only.png").c_str(), &status), 0);
    // Masking with 07777 keeps the permission, set-ID and sticky bits and drops the file type.
    EXPECT_EQ(status.st_mode & 07777, 0444U);
    if (root) {
        EXPECT_EQ(status.st_uid, 65534U);
        EXPECT_EQ(status.st_gid, 65534U);
    }
    ASSERT_EQ(stat((folder / "setgid.png").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 02664U);
    // lstat does not follow links, so link.png must still be a symbolic link, with the new picture
    // in target.png.
    ASSERT_EQ(lstat((folder / "link.png").c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));
    for (const char* name : {"read-only.png", "setgid.png", "target.png"}) {
        // Bytes 1 to 3 of every PNG signature spell "PNG", so each file, the link's target
        // included, now holds a new picture instead of "old".
        EXPECT_EQ(Bytes(folder / name).substr(1, 3), "PNG") << name;
    }
}

// Only the work asked for: a dump or an SVG needs no pixels.

namespace {

struct WorkCase {
    const char* name;
    std::vector<std::string> args;
};

class OnlyTheWorkAskedFor : public testing::TestWithParam<WorkCase> {};

} // namespace

TEST_P(OnlyTheWorkAskedFor, TakesNoMemoryForAPictureItDoesNotWrite)
{
    Folder folder;
    // 16384x16384 is the largest size the parser accepts: 268,435,456 pixels.
    std::vector<std::string> args{"--seed", "3", "--frames", "50", "--size", "16384x16384"};
    for (const std::string& arg : GetParam().args) {
        // Only an argument that is exactly "@" becomes the output path <folder>/out.
        args.push_back(arg == "@" ? folder / "out" : arg);
    }
    // peakKilobytes is held under 300 * 1024, that is 307,200 KB.
    const Spawned::Result run = Render(args);
    EXPECT_EQ(run.status, 0) << run.err;
    // A picture of that size alone would take a gigabyte.
    EXPECT_LT(run.peakKilobytes, 300 * 1024);
}

// The dump and the SVG are the two outputs that need no pixels.
INSTANTIATE_TEST_SUITE_P(Outputs, OnlyTheWorkAskedFor,
                         testing::Values(WorkCase{"Dump", {"--dump", "@"}}, WorkCase{"Svg", {"--svg", "@"}}),
                         RowName());
