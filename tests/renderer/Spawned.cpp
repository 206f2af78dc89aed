/*
 * Starts a child with fork and execv, giving its stdout to a pipe, to nothing, or to a descriptor
 * the test supplies, while stderr always goes to a pipe; the parent keeps both read ends. Wait
 * polls the pipes into strings while checking with wait4 whether the child has ended, and returns
 * once the child is reaped and both pipes are drained, or once the time limit passes. The
 * destructor kills and reaps any child Wait never reaped, then closes the read ends. Signal may be
 * called between construction and Wait to act on the running child.
 */
#include "tests/renderer/Spawned.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <initializer_list>
#include <thread>

Spawned::Spawned(std::vector<std::string> args, Output output, int givenOutput, const std::string& program)
{
    // `path` and `args` are owned here and outlive `argv`, whose pointers refer into them.
    std::string path = program.empty() ? std::string(QUILLBROOK_RENDER_PATH) : program;
    std::vector<char*> argv{path.data()};
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    // execv needs the array to end in a null pointer.
    argv.push_back(nullptr);
    std::array<int, 2> out{-1, -1};
    std::array<int, 2> err{-1, -1};
    // Close-on-exec keeps the pipe ends out of the new program, except for those dup2 copies onto
    // stdout and stderr, because dup2 clears the flag on the copy. On failure no child is started
    // and m_pid stays -1.
    if (pipe2(out.data(), O_CLOEXEC) != 0 || pipe2(err.data(), O_CLOEXEC) != 0) {
        return;
    }
    m_pid = fork();
    if (m_pid == 0) {
        switch (output) {
        case Output::Captured:
            dup2(out[1], STDOUT_FILENO);
            break;
        case Output::Closed:
            // With stdout closed, the program's writes to it fail instead of going anywhere.
            close(STDOUT_FILENO);
            break;
        case Output::Given:
            dup2(givenOutput, STDOUT_FILENO);
            break;
        }
        dup2(err[1], STDERR_FILENO);
        // execv returns only on failure; _exit then ends the forked copy without running the test
        // process's destructors or exit handlers.
        execv(path.c_str(), argv.data());
        _exit(127);
    }
    // The parent must drop the write ends, or reads would never see end-of-file; in the Closed and
    // Given modes the out pipe then reads as finished at once.
    close(out[1]);
    close(err[1]);
    m_out = out[0];
    m_err = err[0];
}

Spawned::~Spawned()
{
    // Kills the child first so the destructor never blocks on a long run, then reaps it so it does
    // not stay a zombie.
    if (m_pid > 0 && !m_reaped) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    for (const int fd : {m_out, m_err}) {
        if (fd >= 0) {
            close(fd);
        }
    }
}

void Spawned::Signal(int signal) const
{
    kill(m_pid, signal);
}

Spawned::Result Spawned::Wait(std::chrono::milliseconds limit)
{
    Result result;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::array<pollfd, 2> streams{pollfd{m_out, POLLIN, 0}, pollfd{m_err, POLLIN, 0}};
    std::array<std::string*, 2> into{&result.out, &result.err};
    int status = 0;
    rusage usage{};
    while (true) {
        // The 10 ms timeout makes sure wait4 and the deadline are checked even while the child
        // writes nothing.
        poll(streams.data(), streams.size(), 10);
        for (std::size_t i = 0; i < streams.size(); ++i) {
            std::array<char, 65536> chunk{};
            // POLLHUP is included because a closed pipe may report only a hangup, on which read
            // returns 0; a negative fd is skipped here and ignored by poll.
            if (streams[i].fd >= 0 && (streams[i].revents & (POLLIN | POLLHUP)) != 0) {
                const ssize_t read = ::read(streams[i].fd, chunk.data(), chunk.size());
                if (read > 0) {
                    into[i]->append(chunk.data(), static_cast<std::size_t>(read));
                } else {
                    streams[i].fd = -1; // read to the end
                }
            }
        }
        if (!m_reaped && wait4(m_pid, &status, WNOHANG, &usage) == m_pid) {
            m_reaped = true;
        }
        // Ending only when both pipes are drained keeps output written just before exit from being
        // lost.
        if (m_reaped && streams[0].fd < 0 && streams[1].fd < 0) {
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            // Here `exited` stays false and `status` -1, and the child keeps running until the
            // destructor kills it.
            return result; // neither exited nor signalled: still running
        }
    }
    result.exited = WIFEXITED(status);
    result.status = result.exited ? WEXITSTATUS(status) : WTERMSIG(status);
    // On Linux ru_maxrss is in kilobytes.
    result.peakKilobytes = usage.ru_maxrss;
    return result;
}

bool Spawned::WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The condition is tested before the deadline, so one that already holds returns true even
    // with a zero limit; otherwise it is retried every 10 ms.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}
