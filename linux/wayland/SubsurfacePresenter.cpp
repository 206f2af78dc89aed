#include "linux/wayland/SubsurfacePresenter.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iostream>

#include <QWidget>
#include <QWindow>
#include <wayland-client.h>

#include "core/animator/PlantAnimator.h"
#include "linux/wayland/QtWaylandHandles.h"

struct SubsurfacePresenter::Globals {
    wl_registry* registry = nullptr;
    wl_compositor* compositor = nullptr;
    wl_subcompositor* subcompositor = nullptr;
    wl_shm* shm = nullptr;

    static void OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                         std::uint32_t version)
    {
        auto& globals = *static_cast<Globals*>(data);
        // Version 4 of the compositor's surfaces takes damage in buffer pixels.
        if (std::strcmp(interface, wl_compositor_interface.name) == 0 && version >= 4) {
            globals.compositor =
                static_cast<wl_compositor*>(wl_registry_bind(registry, name, &wl_compositor_interface, 4));
        } else if (std::strcmp(interface, wl_subcompositor_interface.name) == 0) {
            globals.subcompositor =
                static_cast<wl_subcompositor*>(wl_registry_bind(registry, name, &wl_subcompositor_interface, 1));
        } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
            globals.shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
        }
    }
    static void OnGlobalRemoved(void* /*data*/, wl_registry* /*registry*/, std::uint32_t /*name*/) {}

    void Destroy() const
    {
        if (shm != nullptr) {
            wl_shm_destroy(shm);
        }
        if (subcompositor != nullptr) {
            wl_subcompositor_destroy(subcompositor);
        }
        if (compositor != nullptr) {
            wl_compositor_destroy(compositor);
        }
        wl_registry_destroy(registry);
    }
};

std::unique_ptr<SubsurfacePresenter> SubsurfacePresenter::Open(bool sayWhyNot, std::string& reason)
{
    wl_display* display = QtWaylandHandles::Display();
    if (display == nullptr) {
        reason = "Qt gives no Wayland connection";
        return nullptr;
    }
    // The globals bound on a queue of this presenter's own, away from Qt's.
    wl_event_queue* queue = wl_display_create_queue(display);
    auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue);
    Globals globals;
    globals.registry = wl_display_get_registry(wrapper);
    wl_proxy_wrapper_destroy(wrapper);
    static const wl_registry_listener kListener{&Globals::OnGlobal, &Globals::OnGlobalRemoved};
    wl_registry_add_listener(globals.registry, &kListener, &globals);
    if (wl_display_roundtrip_queue(display, queue) < 0) {
        reason = "the connection broke";
    } else if (globals.compositor == nullptr) {
        reason = "the compositor is too old";
    } else if (globals.subcompositor == nullptr) {
        reason = "the compositor offers no subsurfaces";
    } else if (globals.shm == nullptr) {
        reason = "the compositor offers no shared memory";
    } else {
        return std::unique_ptr<SubsurfacePresenter>(new SubsurfacePresenter(sayWhyNot, display, queue, globals));
    }
    globals.Destroy();
    wl_event_queue_destroy(queue);
    return nullptr;
}

SubsurfacePresenter::SubsurfacePresenter(bool sayWhyNot, wl_display* display, wl_event_queue* queue,
                                         const Globals& globals)
    : m_sayWhyNot(sayWhyNot), m_display(display), m_queue(queue), m_registry(globals.registry),
      m_compositor(globals.compositor), m_subcompositor(globals.subcompositor), m_shm(globals.shm),
      m_surface(wl_compositor_create_surface(m_compositor)), m_frames(display, m_shm, m_surface, false),
      m_reader(std::make_unique<QueueReader>(display, queue))
{
    // Pointer and touch go through to the window's surface beneath.
    wl_region* nothing = wl_compositor_create_region(m_compositor);
    wl_surface_set_input_region(m_surface, nothing);
    wl_region_destroy(nothing);
}

SubsurfacePresenter::~SubsurfacePresenter()
{
    m_reader.reset();
    StopWorkerShows();
    wl_surface_destroy(m_surface);
    Globals{m_registry, m_compositor, m_subcompositor, m_shm}.Destroy();
    wl_display_flush(m_display);
    wl_event_queue_destroy(m_queue);
}

void SubsurfacePresenter::Start(QWidget& view, const PlantAnimator& animator,
                                std::function<void(const QRegion&)> /*exposed*/)
{
    m_view = &view;
    m_animator = &animator;
}

void SubsurfacePresenter::Resize(const QRect& contents, QSize pictureSize)
{
    m_contents = contents;
    if (pictureSize != m_pictureSize) {
        // The picture of the old size would lie over what is no longer the
        // view; Qt's picture beneath shows until the new one comes.
        m_frames.Unmap();
    }
    m_pictureSize = pictureSize;
    // The scale the picture was sized by, which the surface's own may have
    // left already: the view's, until it follows.
    const double scale = m_view != nullptr ? m_view->devicePixelRatioF() : 1.0;
    m_frames.SetSize(pictureSize.width(), pictureSize.height(), static_cast<std::int32_t>(scale));
    if (m_subsurface != nullptr) {
        Place();
    }
}

bool SubsurfacePresenter::Attach()
{
    QWindow* window = m_view->window()->windowHandle();
    wl_surface* parent = window != nullptr ? QtWaylandHandles::Surface(*window) : nullptr;
    if (parent == nullptr) {
        return false;
    }
    // Only a whole scale that is the surface's own: where Qt scales the
    // window itself, the view's device pixels are not the surface's.
    const double scale = QtWaylandHandles::SurfaceScale(*window);
    if (scale != m_view->devicePixelRatioF() || scale != std::floor(scale)) {
        if (m_sayWhyNot) {
            std::cerr << "quillbrook: the window is scaled by Qt (" << m_view->devicePixelRatioF()
                      << " device pixels to a pixel, the display's surface " << scale
                      << "); showing the picture through Qt\n";
        }
        m_gaveUp = true;
        return false;
    }
    if (parent != m_parent) {
        // Qt made the window's surface anew: the subsurface on the old one
        // went with it.
        StopWorkerShows();
        m_subsurface = wl_subcompositor_get_subsurface(m_subcompositor, m_surface, parent);
        wl_subsurface_set_desync(m_subsurface);
        m_parent = parent;
        Place();
        // The subsurface joins the window, where it is placed, with the
        // window surface's next commit: Qt's, after this paint.
        m_view->update(m_contents);
    }
    return true;
}

void SubsurfacePresenter::StopWorkerShows()
{
    m_frames.SetShowing(false);
    if (m_subsurface != nullptr) {
        wl_subsurface_destroy(m_subsurface);
        m_subsurface = nullptr;
    }
    m_parent = nullptr;
}

void SubsurfacePresenter::Place()
{
    const QPoint origin = m_view->mapTo(m_view->window(), m_contents.topLeft());
    // The window's surface begins where Qt's own decoration does.
    const QMargins decoration = m_view->window()->windowHandle()->frameMargins();
    wl_subsurface_set_position(m_subsurface, origin.x() + decoration.left(), origin.y() + decoration.top());
}

bool SubsurfacePresenter::ShowHandedOver(std::vector<PixelRect>& area)
{
    if (m_gaveUp || !Attach()) {
        return false;
    }
    bool stale = false;
    m_animator->ReadPicture([&](const BackBuffer* buffer) {
        // A picture the view has outgrown: the one of its new size, on its
        // way, covers everything.
        stale = !PlantAnimator::IsPictureOf(buffer, m_pictureSize.width(), m_pictureSize.height());
        if (!stale) {
            // All of it: the subsurface may be new, or shown again.
            m_frames.ShowCopy(*buffer);
        }
    });
    area.clear();
    if (!stale) {
        // From now on the worker shows its frames itself.
        m_frames.SetShowing(true);
    }
    return true;
}
