#include "linux/wayland/SurfaceFrames.h"

#include <vector>

#include <wayland-client.h>

#include "core/render/BandCover.h"
#include "linux/wayland/ShmPicture.h"

namespace {

// Damage of no more than a few rectangles, whose union over the frames a
// compositor keeps stays within wlroots' 20.
constexpr int kDamageBands = 8;

} // namespace

SurfaceFrames::~SurfaceFrames()
{
    const std::scoped_lock lock(m_lock);
    ForgetFrame();
}

void SurfaceFrames::SetSize(int width, int height, std::int32_t scale)
{
    const std::scoped_lock lock(m_lock);
    m_width = width;
    m_height = height;
    m_scale = scale;
}

void SurfaceFrames::SetShowing(bool showing)
{
    {
        const std::scoped_lock lock(m_lock);
        m_showing = showing;
        if (!showing) {
            ForgetFrame();
        }
    }
    m_answered.notify_all();
}

void SurfaceFrames::ForgetFrame()
{
    if (m_frame != nullptr) {
        wl_callback_destroy(m_frame);
        m_frame = nullptr;
    }
}

bool SurfaceFrames::Show(const BackBuffer& picture, std::span<const PixelRect> area, bool evenIfStopped) noexcept
{
    const std::scoped_lock lock(m_lock);
    if (!m_showing && !evenIfStopped) {
        return false;
    }
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-const-cast): the memory is ours; only its buffer is made
    auto* memory = dynamic_cast<ShmPicture*>(const_cast<PixelMemory*>(picture.Memory()));
    if (memory == nullptr || picture.Width() != m_width || picture.Height() != m_height) {
        return true; // outgrown, or not in shared memory: nothing to show
    }
    wl_buffer* buffer = memory->Buffer(picture.Width(), picture.Height(), picture.Stride());
    if (buffer == nullptr) {
        return true;
    }
    if (m_shownScale != m_scale) {
        wl_surface_set_buffer_scale(m_surface, m_scale);
        m_shownScale = m_scale;
    }
    wl_surface_attach(m_surface, buffer, 0, 0);
    for (const PixelRect& r : CoverInBands(area, picture.Height(), kDamageBands)) {
        wl_surface_damage_buffer(m_surface, r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    static const wl_callback_listener kFrameListener{&SurfaceFrames::OnFrameDone};
    ForgetFrame();
    m_frame = wl_surface_frame(m_surface);
    wl_callback_add_listener(m_frame, &kFrameListener, this);
    wl_surface_commit(m_surface);
    wl_display_flush(m_display);
    return true;
}

void SurfaceFrames::Unmap()
{
    {
        const std::scoped_lock lock(m_lock);
        wl_surface_attach(m_surface, nullptr, 0, 0);
        wl_surface_commit(m_surface);
        wl_display_flush(m_display);
        // An unmapped surface is not drawn, and asks for no frame.
        ForgetFrame();
    }
    m_answered.notify_all();
}

void SurfaceFrames::AwaitShown(const std::stop_token& stop) noexcept
{
    std::unique_lock lock(m_lock);
    m_answered.wait(lock, stop, [this] { return m_frame == nullptr; });
}

void SurfaceFrames::OnFrameDone(void* data, wl_callback* callback, std::uint32_t /*time*/)
{
    auto& self = *static_cast<SurfaceFrames*>(data);
    {
        const std::scoped_lock lock(self.m_lock);
        if (callback != self.m_frame) {
            return; // forgotten, and destroyed with it
        }
        self.m_frame = nullptr;
    }
    wl_callback_destroy(callback);
    self.m_answered.notify_all();
}
