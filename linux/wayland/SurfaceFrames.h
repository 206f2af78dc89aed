#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <span>
#include <stop_token>

#include "core/render/BackBuffer.h"
#include "core/render/PixelRect.h"

struct wl_callback;
struct wl_display;
struct wl_surface;

// The animator's frames on a wl_surface whose buffer is the picture itself,
// in shared memory (ShmPicture): each frame is attached, its changed
// rectangles are the damage, and the next frame is drawn only once the
// compositor has asked for it (the frame callback): it has then drawn its
// outputs with the last frame, and reads it again only at a later refresh.
// The buffer itself is never released while it is attached by a compositor
// that reads it where it lies (pixman's does), so the frame callback is the
// one hand-over. A surface the compositor does not show asks for nothing,
// and the worker waits at no cost. Frame callbacks must be dispatched on
// another thread than the worker's.
class SurfaceFrames {
public:
    // Showing from the start, or only once told to.
    SurfaceFrames(wl_display* display, wl_surface* surface, bool showing = true)
        : m_display(display), m_surface(surface), m_showing(showing)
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
    static void OnFrameDone(void* data, wl_callback* callback, std::uint32_t time);
    // Under m_lock.
    void ForgetFrame();

    wl_display* m_display;
    wl_surface* m_surface;
    std::mutex m_lock;
    std::condition_variable_any m_answered;
    int m_width = 0; // the picture the surface takes now
    int m_height = 0;
    std::int32_t m_scale = 1;
    std::int32_t m_shownScale = 0; // the scale last committed
    bool m_showing;
    wl_callback* m_frame = nullptr; // asked for, not yet come
};
