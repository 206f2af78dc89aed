#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <stop_token>
#include <vector>

#include "core/render/BackBuffer.h"
#include "core/render/ChangeMap.h"
#include "core/render/PixelRect.h"
#include "linux/wayland/ShmBuffer.h"

struct wl_buffer;
struct wl_callback;
struct wl_display;
struct wl_shm;
struct wl_surface;

// The animator's frames on a wl_surface. Each frame goes into a buffer in
// shared memory (ShmBuffer) that the compositor has released, brought up to
// date by copying only what changed since that buffer was last shown; it is
// attached with the frame's changed rectangles as the damage, and the next
// frame is drawn once the compositor has asked for it (the frame callback).
// A compositor that uploads at commit releases at once, and one buffer
// serves; one that reads the buffer where it lies (pixman's) holds it until
// the next is attached, and the frames take turns in two. So nothing is
// ever written into what the compositor may still read. A surface the
// compositor does not show asks for nothing, and the worker waits at no
// cost. Frame callbacks and releases must be dispatched on another thread
// than the worker's.
class SurfaceFrames {
public:
    // Showing from the start, or only once told to. The buffers come from
    // `shm`, on the queue its events are read from.
    SurfaceFrames(wl_display* display, wl_shm* shm, wl_surface* surface, bool showing = true)
        : m_display(display), m_shm(shm), m_surface(surface), m_showing(showing)
    {
    }
    ~SurfaceFrames();
    SurfaceFrames(const SurfaceFrames&) = delete;
    SurfaceFrames& operator=(const SurfaceFrames&) = delete;

    // Any thread: the picture the surface takes, in device pixels, and the
    // surface's scale. A picture of another size is not shown.
    void SetSize(int width, int height, std::int32_t scale);
    // Any thread: whether the worker shows its frames (it hands them over
    // while not). Stopping also forgets a frame callback that may never
    // come, as that of a surface taken off the screen.
    void SetShowing(bool showing);

    // Shows `area` of the picture; false when not showing. Also from the
    // thread that shows what the worker handed over, before SetShowing.
    [[nodiscard]] bool Show(const BackBuffer& picture, std::span<const PixelRect> area,
                            bool evenIfStopped = false) noexcept;
    // Takes the picture off the screen until the next frame is shown.
    void Unmap();
    // Returns once the compositor has asked for the next frame, or when
    // `stop` is requested or showing stops.
    void AwaitShown(const std::stop_token& stop) noexcept;

private:
    // A buffer, whether the compositor holds it, and what it lacks of the
    // picture.
    struct Shared {
        std::unique_ptr<ShmBuffer> buffer;
        bool held = false;
        ChangeMap stale; // touched: changed since it was last shown
    };

    static void OnFrameDone(void* data, wl_callback* callback, std::uint32_t time);
    static void OnReleased(void* data, wl_buffer* buffer);
    // Under m_lock, as the rest below.
    void ForgetFrame();
    // A released buffer, the one shown last first; made while there are
    // fewer than a few. Null while all are held.
    [[nodiscard]] Shared* ReleasedBuffer();
    static void CopyStale(const BackBuffer& picture, Shared& shared);

    wl_display* m_display;
    wl_shm* m_shm;
    wl_surface* m_surface;
    std::mutex m_lock;
    std::condition_variable_any m_answered;
    int m_width = 0; // the picture the surface takes now
    int m_height = 0;
    std::int32_t m_scale = 1;
    std::int32_t m_shownScale = 0; // the scale last committed
    bool m_showing;
    wl_callback* m_frame = nullptr; // asked for, not yet come
    std::vector<Shared> m_buffers;  // the one shown last first
    ChangeMap m_unshown{0, 0};      // touched: changed since the last commit
};
