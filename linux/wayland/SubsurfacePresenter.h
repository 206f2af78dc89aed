#pragma once

#include <functional>
#include <memory>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

#include "linux/view/DirectPresenter.h"
#include "linux/wayland/QueueReader.h"
#include "linux/wayland/ShmPicture.h"
#include "linux/wayland/SurfaceFrames.h"

struct wl_compositor;
struct wl_display;
struct wl_event_queue;
struct wl_registry;
struct wl_shm;
struct wl_subcompositor;
struct wl_subsurface;
struct wl_surface;

// The direct way on Wayland: the picture is a subsurface of the window's
// own surface, laid over the view inside its edge, whose buffer is the
// animator's picture in memory the compositor shares (SurfaceFrames). Qt
// keeps painting the picture beneath it on Qt's own occasions (a resize, an
// exposure), so what shows while the subsurface has no picture of the view's
// size yet is the right one. The objects of this way live on a queue of
// their own on Qt's connection, read by a thread of their own.
class SubsurfacePresenter final : public DirectPresenter {
public:
    // Null, with `reason` set, where the compositor lacks what this needs.
    // Where the window's scale turns out not to be the surface's (Qt's own
    // scaling), the view paints through Qt, saying so when `sayWhyNot`.
    [[nodiscard]] static std::unique_ptr<SubsurfacePresenter> Open(bool sayWhyNot, std::string& reason);

    ~SubsurfacePresenter() override;
    SubsurfacePresenter(const SubsurfacePresenter&) = delete;
    SubsurfacePresenter& operator=(const SubsurfacePresenter&) = delete;

    [[nodiscard]] PixelAllocator Allocator() override { return ShmPicture::Allocator(m_shm); }
    void Start(QWidget& view, const PlantAnimator& animator, std::function<void(const QRegion&)> exposed) override;
    [[nodiscard]] bool IsShowing() const override { return false; }
    void Resize(const QRect& contents, QSize pictureSize) override;

    [[nodiscard]] bool ShowHandedOver(std::vector<PixelRect>& area) override;
    // The compositor keeps what the subsurface shows: nothing to do.
    void ShowExposed(std::span<const PixelRect> /*area*/) override {}
    // The window is hidden, and Qt destroys its surface: the subsurface on it
    // goes too, and is made anew on the surface Qt makes when it shows the
    // window again.
    void StopWorkerShows() override;

    [[nodiscard]] bool ShowFromWorker(const BackBuffer& picture, std::span<const PixelRect> area) noexcept override
    {
        return m_frames.Show(picture, area);
    }
    void AwaitShown(const std::stop_token& stop) noexcept override { m_frames.AwaitShown(stop); }

private:
    struct Globals;
    SubsurfacePresenter(bool sayWhyNot, wl_display* display, wl_event_queue* queue, const Globals& globals);

    // The subsurface on the window's surface as Qt has it now, made anew
    // when Qt made the window's surface anew; false when there is none.
    [[nodiscard]] bool Attach();
    // Where the view's inside lies on the window's surface.
    void Place();

    bool m_sayWhyNot;
    wl_display* m_display;
    wl_event_queue* m_queue;
    wl_registry* m_registry;
    wl_compositor* m_compositor;
    wl_subcompositor* m_subcompositor;
    wl_shm* m_shm;
    wl_surface* m_surface;
    SurfaceFrames m_frames;
    wl_subsurface* m_subsurface = nullptr;
    wl_surface* m_parent = nullptr; // the window's surface the subsurface is on
    bool m_gaveUp = false;          // Qt paints, for good

    QWidget* m_view = nullptr;
    const PlantAnimator* m_animator = nullptr;
    QRect m_contents;
    QSize m_pictureSize;

    // Last: its thread dispatches the events of the objects above.
    std::unique_ptr<QueueReader> m_reader;
};
