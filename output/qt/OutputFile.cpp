/*
 * Writes one output through a raw descriptor and keeps the first system error. Opening picks one
 * of four modes: a descriptor handed in (never closed here), a path opened in place, a hidden new
 * file beside the target, or a file that must not exist yet. Data goes through writeData, which
 * loops over write until all of it is taken, an error is kept, or an interruption is pending.
 * Finish gives a replacement its owner and permissions, optionally syncs, and closes. Commit then
 * renames the new file over the target or onto the first free numbered name, and the destructor
 * unlinks a replacement that was never committed.
 */
#include "output/qt/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "output/files/Interruption.h"

namespace {

// Retries a call cut short by a signal, unless the signal asked the run to
// end: then it fails with EINTR.
template <class Call> auto Retrying(Call call)
{
    // The call is repeated only while it fails with EINTR and no interruption is pending. A result
    // of zero or more, any other errno, or a pending interruption returns the result as it is, so
    // in the last case the caller sees -1 with errno EINTR.
    while (true) {
        const auto result = call();
        if (result >= 0 || errno != EINTR || Interruption::Pending() != 0) {
            return result;
        }
    }
}

mode_t CurrentUmask()
{
    // The mask can only be read by setting it, so it is set to 0 and the value returned is put
    // straight back.
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

// Why a file could not be made beside `target` or put in its place.
std::string DirectoryReason(int error, const std::string& target)
{
    std::string reason = Reason(error);
    // Only permission refusals and read-only file systems get the note about the directory,
    // because both the new file and the rename need the directory to be writable, not just the
    // target.
    if (error == EACCES || error == EPERM || error == EROFS) {
        reason +=
            " (the file is replaced through a new one beside it, so '" + DirectoryOf(target) + "' must be writable)";
    }
    return reason;
}

// How many names a new file tries before it gives up.
constexpr int kNewNameAttempts = 1000;

// Renames `from` to `to` unless `to` exists (EEXIST); a file system that
// cannot say so in one step gets a hard link and the old name removed.
int PlaceWithoutReplacing(const std::string& from, const std::string& to)
{
    // RENAME_NOREPLACE makes the check and the rename one step, failing with EEXIST when `to`
    // exists.
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    // EINVAL or ENOSYS mean the flag is not supported; any other error, EEXIST included, goes back
    // to Commit with errno as set.
    if (errno != EINVAL && errno != ENOSYS) {
        return -1;
    }
    // link also fails with EEXIST when `to` exists, so the fallback never replaces a file either;
    // the temporary name is dropped only after the link succeeds.
    if (link(from.c_str(), to.c_str()) != 0) {
        return -1;
    }
    unlink(from.c_str());
    return 0;
}

} // namespace

OutputFile::OutputFile(Mode mode, int descriptor) : m_mode(mode), m_fd(descriptor)
{
    // With Unbuffered, each QIODevice write reaches writeData at once, where its error is kept;
    // the base device must be open before Qt passes any write through.
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

std::unique_ptr<OutputFile> OutputFile::Open(const Destination& destination, std::string& error)
{
    switch (destination.kind) {
    case Destination::Kind::Descriptor:
        return std::unique_ptr<OutputFile>(new OutputFile(Mode::Descriptor, destination.descriptor));
    case Destination::Kind::InPlace: {
        // A pipe waits here for its reader; a signal ends the wait.
        const int fd = Retrying([&] { return ::open(destination.path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY); });
        // errno still holds open's error here, since Retrying returns as soon as the error is not
        // EINTR or an interruption is pending.
        if (fd < 0) {
            error = Reason(errno);
            return nullptr;
        }
        return std::unique_ptr<OutputFile>(new OutputFile(Mode::InPlace, fd));
    }
    case Destination::Kind::File:
        break;
    }

    // The new file is hidden by a leading dot and sits in the target's own directory, so the later
    // rename stays within one directory; mkostemp replaces the six Xs in place.
    std::string temporary = DirectoryOf(destination.path) + "/." + NameOf(destination.path) + ".XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        // ENOENT means the directory itself is missing, where a note about writability would
        // mislead.
        error = errno == ENOENT ? Reason(errno) : DirectoryReason(errno, destination.path);
        return nullptr;
    }
    std::unique_ptr<OutputFile> file(new OutputFile(Mode::Replace, fd));
    file->m_temporary = std::move(temporary);
    file->m_target = destination.path;
    struct stat old {};
    // An existing target lends its mode bits (07777 keeps set-id and sticky), owner and group for
    // Finish to apply. Without one, the new file gets 0666 under the current umask, the mode a
    // plain open would have given.
    if (stat(destination.path.c_str(), &old) == 0) {
        file->m_permissions = old.st_mode & 07777;
        file->m_owner = old.st_uid;
        file->m_group = old.st_gid;
        file->m_keepOwner = true;
    } else {
        file->m_permissions = 0666 & ~CurrentUmask();
    }
    return file;
}

std::unique_ptr<OutputFile> OutputFile::OpenNew(const std::string& path, std::string& error)
{
    Destination destination;
    destination.path = path;
    std::unique_ptr<OutputFile> file = Open(destination, error);
    if (file) {
        // A new file inherits nothing from whatever is at `path`, so mode and owner are reset, and
        // clearing m_replaces sends Commit down the numbered-name path.
        file->m_permissions = 0666 & ~CurrentUmask();
        file->m_keepOwner = false;
        file->m_replaces = false;
    }
    return file;
}

std::unique_ptr<OutputFile> OutputFile::Create(const std::string& path, std::string& error)
{
    // O_EXCL fails with EEXIST when anything is at `path`; no temporary file is involved, so
    // writes land in the final file directly.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
        error = Reason(errno);
        return nullptr;
    }
    return std::unique_ptr<OutputFile>(new OutputFile(Mode::Direct, fd));
}

OutputFile::~OutputFile()
{
    // A descriptor handed in belongs to the caller and stays open; Finish sets m_fd to -1 after
    // closing, so nothing is closed twice.
    if (m_fd >= 0 && m_mode != Mode::Descriptor) {
        ::close(m_fd);
    }
    // Removing an uncommitted replacement leaves the target exactly as it was.
    if (m_mode == Mode::Replace && !m_committed) {
        unlink(m_temporary.c_str());
    }
}

std::string OutputFile::Failure() const
{
    return m_error == 0 ? std::string() : Reason(m_error);
}

qint64 OutputFile::readData(char* /*data*/, qint64 /*size*/)
{
    // The device is opened write-only, so every read is refused.
    return -1;
}

qint64 OutputFile::writeData(const char* data, qint64 size)
{
    // Once an error is kept, later calls skip write entirely; a short write advances `done` and
    // the rest is tried again.
    for (qint64 done = 0; done < size && m_error == 0;) {
        if (Interruption::Pending() != 0) {
            m_error = EINTR;
            break;
        }
        const ssize_t written = ::write(m_fd, data + done, static_cast<std::size_t>(size - done));
        if (written >= 0) {
            done += written;
        } else if (errno != EINTR) {
            m_error = errno;
        }
    }
    // It returns the whole size or nothing, so a partial write still reports failure to QIODevice.
    return m_error == 0 ? size : -1;
}

bool OutputFile::Finish(bool sync, std::string& error)
{
    // A write that failed earlier fails the finish too, before anything is synced or closed.
    if (m_error != 0) {
        error = Failure();
        return false;
    }
    if (m_mode == Mode::Descriptor || m_fd < 0) {
        return true;
    }
    int failure = 0;
    if (m_mode == Mode::Replace) {
        if (m_keepOwner && fchown(m_fd, m_owner, m_group) != 0) {
            // Only root may give a file away; the group may still be ours.
            (void)fchown(m_fd, static_cast<uid_t>(-1), m_group);
        }
        // After the owner: a change of owner clears the set-id bits.
        if (fchmod(m_fd, m_permissions) != 0) {
            failure = errno;
        }
    }
    // EINVAL from fsync means this descriptor cannot be synced, which is not counted as a failure.
    if (failure == 0 && sync && Retrying([&] { return fsync(m_fd); }) != 0 && errno != EINVAL) {
        failure = errno;
    }
    // Some file systems report a failed write only here.
    if (::close(m_fd) != 0 && failure == 0 && errno != EINTR) {
        failure = errno;
    }
    // The descriptor is gone whatever close returned, so the destructor must not close it again.
    m_fd = -1;
    if (failure != 0) {
        m_error = failure;
        error = Reason(failure);
        return false;
    }
    return true;
}

bool OutputFile::Commit(std::string& error)
{
    if (m_mode != Mode::Replace) {
        return true;
    }
    // rename replaces atomically: the target is always either the old file or the complete new
    // one.
    if (m_replaces) {
        if (rename(m_temporary.c_str(), m_target.c_str()) != 0) {
            error = DirectoryReason(errno, m_target);
            return false;
        }
        m_committed = true;
        return true;
    }
    const std::string path = m_target;
    const std::size_t dot = path.rfind('.');
    // A dot counts as an extension only after the first character of the last name, so '.hidden'
    // and 'dir.d/file' have none. For 'a.png' the names tried are 'a.png', 'a-2.png', 'a-3.png';
    // for 'notes' they are 'notes', then 'notes-2' and on.
    const bool extension = dot != std::string::npos && dot > path.rfind('/') + 1;
    for (int attempt = 1; attempt <= kNewNameAttempts; ++attempt) {
        m_target = attempt == 1 ? path
                                : path.substr(0, extension ? dot : path.size()) + "-" + std::to_string(attempt) +
                                      (extension ? path.substr(dot) : "");
        // m_target keeps each name tried, so after success Target reports the one taken.
        if (PlaceWithoutReplacing(m_temporary, m_target) == 0) {
            m_committed = true;
            return true;
        }
        // Only a taken name moves on to the next attempt; any other error stops at once.
        if (errno != EEXIST) {
            error = DirectoryReason(errno, m_target);
            return false;
        }
    }
    error = "'" + path + "' and the names after it are all taken";
    return false;
}
