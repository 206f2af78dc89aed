/*
 * Runs a thread that takes part in libwayland's shared reading of the display's socket and
 * dispatches the events of one queue. The thread also polls an eventfd, so the destructor can end
 * it by writing to that eventfd and then joining.
 */
#include "linux/wayland/QueueReader.h"

#include <array>
#include <cerrno>
#include <cstdint>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <wayland-client.h>

QueueReader::QueueReader(wl_display* display, wl_event_queue* queue)
    : m_display(display), m_queue(queue), m_wake(eventfd(0, EFD_CLOEXEC)), m_thread([this] { Run(); })
{
}

QueueReader::~QueueReader()
{
    const std::uint64_t one = 1;
    // Any write wakes the poll; the thread then cancels its read and returns, so the join does not
    // block.
    if (m_wake >= 0) {
        (void)!write(m_wake, &one, sizeof one);
    }
    m_thread.join();
    if (m_wake >= 0) {
        close(m_wake);
    }
}

void QueueReader::Run()
{
    if (m_wake < 0) {
        return; // never woken to end: nothing read either
    }
    for (;;) {
        // What another reader has read for this queue first; then read on
        // together with it, which libwayland arranges.
        while (wl_display_prepare_read_queue(m_display, m_queue) != 0) {
            if (wl_display_dispatch_queue_pending(m_display, m_queue) < 0) {
                return;
            }
        }
        // Requests sent from this side must reach the compositor before the wait, or an answer to
        // them might never come.
        wl_display_flush(m_display);
        std::array<pollfd, 2> ready{{{wl_display_get_fd(m_display), POLLIN, 0}, {m_wake, POLLIN, 0}}};
        if (poll(ready.data(), ready.size(), -1) < 0 && errno != EINTR) {
            wl_display_cancel_read(m_display);
            return;
        }
        if (ready[1].revents != 0) {
            wl_display_cancel_read(m_display);
            return;
        }
        if ((ready[0].revents & POLLIN) != 0) {
            if (wl_display_read_events(m_display) < 0) {
                return;
            }
        } else {
            // A prepared read must end in either reading or cancelling; cancelling here keeps
            // other readers from waiting on this one.
            wl_display_cancel_read(m_display);
            if (ready[0].revents != 0) {
                return; // the connection broke
            }
        }
        if (wl_display_dispatch_queue_pending(m_display, m_queue) < 0) {
            return;
        }
    }
}
