#include "linux/QuitOnSignals.h"

#include <unistd.h>

#include <atomic>
#include <csignal>
#include <functional>
#include <initializer_list>

#include <QCoreApplication>

namespace {

std::atomic<const ThreadWake*> g_wake{nullptr};

extern "C" void OnQuitSignal(int /*signal*/)
{
    // A write to an eventfd: safe in a signal handler.
    if (const ThreadWake* wake = g_wake.load()) {
        wake->Wake();
        return;
    }
    // Before the windows are made (the window system may not even have
    // answered yet) nothing needs ending in order.
    _exit(0);
}

} // namespace

static_assert(std::atomic<const ThreadWake*>::is_always_lock_free, "read in a signal handler");

void QuitOnSignals::CatchFromTheStart()
{
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        sigaction(signal, &action, nullptr);
    }
}

QuitOnSignals::QuitOnSignals() : m_wake([] { QCoreApplication::exit(0); })
{
    // Without a wake-up the signals go on ending the program at once.
    if (m_wake.IsWorking()) {
        g_wake = &m_wake;
    }
}

QuitOnSignals::~QuitOnSignals()
{
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        std::signal(signal, SIG_DFL);
    }
    g_wake = nullptr;
}
