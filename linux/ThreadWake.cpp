/*
 * Carries wake-ups across threads through an eventfd. Wake adds to the eventfd's counter from any
 * thread, and a QSocketNotifier made on the constructing thread sees the descriptor become
 * readable and runs the callback there.
 */
#include "linux/ThreadWake.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <iostream>
#include <string>
#include <system_error>
#include <utility>

#include <QSocketNotifier>

ThreadWake::ThreadWake(std::function<void()> woken)
    : m_woken(std::move(woken)), m_fd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{
    // With no descriptor no notifier is made, so the callback never runs and Wake returns at once.
    if (m_fd < 0) {
        std::cerr << "quillbrook: the window's thread cannot be woken (" << std::generic_category().message(errno)
                  << "); it looks for frames every period instead\n";
        return;
    }
    m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { OnReadable(); });
}

ThreadWake::~ThreadWake()
{
    // The notifier goes first, before the descriptor it watches is closed.
    m_notifier.reset();
    if (m_fd >= 0) {
        close(m_fd);
    }
}

void ThreadWake::Wake() const
{
    if (m_fd < 0) {
        return;
    }
    const std::uint64_t one = 1;
    // Fails only when the counter is full, and then a wake-up is pending anyway.
    [[maybe_unused]] const auto written = write(m_fd, &one, sizeof one);
}

void ThreadWake::OnReadable() const
{
    std::uint64_t count = 0;
    // One read takes the whole counter back to zero, so several Wakes before it give one callback.
    if (read(m_fd, &count, sizeof count) == sizeof count) {
        m_woken();
    }
}
