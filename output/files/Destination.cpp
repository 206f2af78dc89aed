/*
 * Works out, before anything is opened, what an output path names: an open descriptor, a pipe or
 * device to write in place, or a regular file reached through its links. It also records an
 * identity that tells two outputs apart. Resolve checks the descriptor names first, then follows
 * links at the end of the path and stats the result. StandardDescriptors::Secure has to run before
 * any file is opened, so that WasOpen knows which of descriptors 0 to 2 the program found open.
 */
#include "output/files/Destination.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <system_error>

namespace {

// Filled in by Secure; until it runs, all three count as open.
std::array<bool, 3> g_standardOpen{true, true, true};

// The descriptor a name stands for, if it names one.
std::optional<int> NamedDescriptor(std::string_view path, bool dashIsStandardOutput)
{
    if (dashIsStandardOutput && path == "-") {
        return 1;
    }
    if (path == "/dev/stdin") {
        return 0;
    }
    if (path == "/dev/stdout") {
        return 1;
    }
    if (path == "/dev/stderr") {
        return 2;
    }
    // Only a full run of digits after the prefix counts: "/dev/fd/3" gives 3, while "/dev/fd/3x"
    // and "/dev/fd/" fall through and are treated as ordinary paths.
    for (const std::string_view prefix : {"/dev/fd/", "/proc/self/fd/"}) {
        if (path.starts_with(prefix)) {
            const std::string_view number = path.substr(prefix.size());
            int descriptor = -1;
            const auto [end, failure] = std::from_chars(number.data(), number.data() + number.size(), descriptor);
            if (failure == std::errc{} && end == number.data() + number.size() && !number.empty()) {
                return descriptor;
            }
        }
    }
    return std::nullopt;
}

// The path with every link at its end followed; links above it are left to
// the system, which follows them anyway.
std::optional<std::string> FollowLinks(std::string path, int& error)
{
    // At most 40 links are followed before giving up with ELOOP.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat status {};
        // A path that does not exist, or cannot be examined, is returned as it stands, and Resolve
        // then treats it as a new file.
        if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            return path;
        }
        std::array<char, PATH_MAX> target{};
        const ssize_t length = readlink(path.c_str(), target.data(), target.size());
        // A target that fills the whole buffer may have been cut short, so it counts as too long.
        if (length < 0 || static_cast<std::size_t>(length) >= target.size()) {
            error = length < 0 ? errno : ENAMETOOLONG;
            return std::nullopt;
        }
        std::string next(target.data(), static_cast<std::size_t>(length));
        // A relative target is read from the link's own folder: a link "out/a" pointing to "b"
        // becomes "out/b".
        if (!next.starts_with('/')) {
            next.insert(0, DirectoryOf(path) + "/");
        }
        path = std::move(next);
    }
    error = ELOOP;
    return std::nullopt;
}

bool OpenForWriting(int descriptor)
{
    // A standard descriptor that Secure found closed now holds /dev/null, so it is refused rather
    // than written into.
    if (descriptor <= 2 && !StandardDescriptors::WasOpen(descriptor)) {
        return false;
    }
    const int flags = fcntl(descriptor, F_GETFL);
    // Both write-only and read-write descriptors pass.
    return flags != -1 && (flags & O_ACCMODE) != O_RDONLY;
}

} // namespace

std::string AbsolutePath(const std::string& path)
{
    // Only the folder is resolved, since the file itself may not exist yet. When even the folder
    // is missing, a relative path is joined to the working directory as written.
    const std::unique_ptr<char, decltype(&std::free)> directory(realpath(DirectoryOf(path).c_str(), nullptr),
                                                                &std::free);
    if (directory) {
        return std::string(directory.get()) + "/" + NameOf(path);
    }
    if (path.starts_with('/')) {
        return path;
    }
    const std::unique_ptr<char, decltype(&std::free)> here(getcwd(nullptr, 0), &std::free);
    return here ? std::string(here.get()) + "/" + path : path;
}

bool Destination::SameAs(const Destination& other) const
{
    // Inodes are compared only when both sides have one; otherwise the absolute paths decide, and
    // an empty one, as a descriptor has, never matches.
    if (inode && other.inode) {
        return *inode == *other.inode;
    }
    return !absolute.empty() && absolute == other.absolute;
}

std::optional<Destination> Destination::Resolve(const std::string& path, bool dashIsStandardOutput, std::string& error)
{
    Destination destination;
    if (const auto descriptor = NamedDescriptor(path, dashIsStandardOutput)) {
        if (!OpenForWriting(*descriptor)) {
            error = path == "-" ? "standard output is not open for writing"
                                : "'" + path + "' names descriptor " + std::to_string(*descriptor) +
                                      ", which is not open for writing";
            return std::nullopt;
        }
        struct stat status {};
        // fstat's result is not checked, since OpenForWriting has just found the descriptor open.
        fstat(*descriptor, &status);
        destination.kind = Kind::Descriptor;
        destination.descriptor = *descriptor;
        destination.path = path;
        destination.inode = std::pair{status.st_dev, status.st_ino};
        return destination;
    }

    int failure = 0;
    const auto followed = FollowLinks(path, failure);
    if (!followed) {
        error = "cannot write '" + path + "': " + Reason(failure);
        return std::nullopt;
    }
    destination.path = *followed;
    destination.absolute = AbsolutePath(*followed);
    struct stat status {};
    if (stat(followed->c_str(), &status) == 0) {
        if (S_ISDIR(status.st_mode)) {
            error = "'" + path + "' is a directory";
            return std::nullopt;
        }
        // Anything else that exists, such as a FIFO or a device, is written in place. A path that
        // does not stat keeps Kind::File and has no inode.
        destination.kind = S_ISREG(status.st_mode) ? Kind::File : Kind::InPlace;
        destination.inode = std::pair{status.st_dev, status.st_ino};
    }
    return destination;
}

void StandardDescriptors::Secure()
{
    for (int descriptor = 0; descriptor <= 2; ++descriptor) {
        // F_GETFD fails on a closed descriptor, which is then filled.
        if (fcntl(descriptor, F_GETFD) != -1) {
            continue;
        }
        g_standardOpen[static_cast<std::size_t>(descriptor)] = false;
        // The lowest free number is this one, which /dev/null now holds.
        open("/dev/null", O_RDWR);
    }
}

bool StandardDescriptors::WasOpen(int descriptor)
{
    // `at` throws for a number outside 0 to 2; OpenForWriting asks only for those.
    return g_standardOpen.at(static_cast<std::size_t>(descriptor));
}

std::string Reason(int error)
{
    return std::generic_category().message(error);
}

std::string DirectoryOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    // A name directly under the root gives "/", not an empty folder.
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
