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
#include "linux/wayland/ShmPicture.h"

struct wl_buffer;
struct wl_callback;
struct wl_display;
struct wl_shm;
struct wl_surface;

// The animator's frames on a wl_surface whose buffer is the picture itself,
// in shared memory (ShmPicture): each frame is attached, its changed
// rectangles are the damage, and the next frame is drawn only once the
// compositor has asked for it (the frame callback) and no longer holds the
// picture. A compositor that uploads at commit lets go of it at once. One
// that reads the buffer where it lies (pixman's) holds it until another is
// attached: then a second buffer, brought up to date by copying only the
// tiles changed since it was last shown, is put up in its place, so that
// nothing is ever drawn into what the compositor may still read. A surface
// the compositor does not show asks for nothing, and the worker waits at no
// cost. Frame callbacks and releases must be dispatched on another thread
// than the worker's.
class SurfaceFrames {
public:
    // Showing from the start, or only once told to. Second buffers come
    // from `shm`, on the queue its events are read from.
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

    // The worker: shows `area` of the picture, just drawn; false when not
    // showing.
    [[nodiscard]] bool Show(const BackBuffer& picture, std::span<const PixelRect> area) noexcept;
    // Another thread, while the worker leaves the picture as it is: shows a
    // copy of all of it, showing or not, so that the worker may go on
    // drawing into the picture itself.
    void ShowCopy(const BackBuffer& picture);
    // Takes the picture off the screen until the next frame is shown.
    void Unmap();
    // The worker: returns once the compositor has asked for the next frame
    // and no longer holds the picture, or when `stop` is requested or
    // showing stops.
    void AwaitShown(const std::stop_token& stop) noexcept;

private:
    // A buffer put up in the picture's place, whether the compositor holds
    // it, and what it lacks of the picture.
    struct StandIn {
        std::unique_ptr<ShmPicture> memory;
        wl_buffer* buffer = nullptr;
        int width = 0; // the picture's layout
        int height = 0;
        int stride = 0;
        bool held = false;
        ChangeMap stale; // touched: changed since it was last put up
    };

    static void OnFrameDone(void* data, wl_callback* callback, std::uint32_t time);
    static void OnReleased(void* data, wl_buffer* buffer);
    // Under m_lock, as the rest below.
    void ForgetFrame();
    void SetScale();
    // Stand-ins of another layout than the picture's go; the compositor
    // keeps what it shows.
    void ForgetStandInsUnlike(const BackBuffer& picture);
    // A released stand-in, made while there are fewer than two; null when
    // there is none to be had.
    [[nodiscard]] StandIn* ReleasedStandIn(const BackBuffer& picture);
    // The buffer of `picture`'s layout over `memory`, its releases told here.
    [[nodiscard]] wl_buffer* BufferOf(ShmPicture& memory, const BackBuffer& picture);
    // Puts `standIn`, brought up to date with `picture`, on the surface.
    void PutUp(const BackBuffer& picture, StandIn& standIn);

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
    // The worker's picture as it last attached it, while the compositor
    // holds it.
    const BackBuffer* m_held = nullptr;
    wl_buffer* m_heldBuffer = nullptr;
    std::vector<StandIn> m_standIns;
    ChangeMap m_unshown{0, 0}; // touched: changed since the last commit
};
