#pragma once

#include <thread>

struct wl_display;
struct wl_event_queue;

// Reads a connection that another thread (Qt's) reads too, and dispatches
// the events of one queue of it on a thread of its own, until destroyed.
class QueueReader {
public:
    QueueReader(wl_display* display, wl_event_queue* queue);
    ~QueueReader();
    QueueReader(const QueueReader&) = delete;
    QueueReader& operator=(const QueueReader&) = delete;

private:
    void Run();

    wl_display* m_display;
    wl_event_queue* m_queue;
    int m_wake; // an eventfd; written to end the thread
    std::thread m_thread;
};
