#include "linux/wayland/SurfaceFrames.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <vector>

#include <wayland-client.h>

#include "core/render/BandCover.h"

namespace {

// Damage of no more than a few rectangles, whose union over the frames a
// compositor keeps stays within wlroots' 20.
constexpr int kDamageBands = 8;
// Enough for a compositor that holds one buffer while it reads another.
constexpr std::size_t kMostBuffers = 3;

// Marks the tiles `area` lies in: the frames' areas, tile for tile, add up
// to no more than the tiles they touch, however much they overlap.
void Mark(ChangeMap& tiles, std::span<const PixelRect> area)
{
    const ChangeMap::PixelMarker marker = tiles.Marker();
    for (const PixelRect& r : area) {
        for (int y = r.top - (r.top % ChangeMap::kTileHeight); y < r.bottom; y += ChangeMap::kTileHeight) {
            for (int x = r.left - (r.left % ChangeMap::kTileWidth); x < r.right; x += ChangeMap::kTileWidth) {
                marker.Mark(x, y);
            }
        }
    }
}

} // namespace

SurfaceFrames::~SurfaceFrames()
{
    const std::scoped_lock lock(m_lock);
    ForgetFrame();
}

void SurfaceFrames::SetSize(int width, int height, std::int32_t scale)
{
    const std::scoped_lock lock(m_lock);
    if (width != m_width || height != m_height) {
        m_unshown = ChangeMap(width, height); // all of it
    }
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
    if (!picture.HasPixels() || picture.Width() != m_width || picture.Height() != m_height) {
        return true; // outgrown: nothing to show
    }
    // Buffers of an earlier size go; the compositor keeps what it shows.
    std::erase_if(m_buffers, [this](const Shared& shared) {
        return shared.buffer->Width() != m_width || shared.buffer->Height() != m_height;
    });
    for (Shared& shared : m_buffers) {
        Mark(shared.stale, area);
    }
    Mark(m_unshown, area);
    Shared* shared = ReleasedBuffer();
    if (shared == nullptr) {
        return true; // shown with a later frame
    }
    CopyStale(picture, *shared);
    shared->held = true;
    if (m_shownScale != m_scale) {
        wl_surface_set_buffer_scale(m_surface, m_scale);
        m_shownScale = m_scale;
    }
    wl_surface_attach(m_surface, shared->buffer->Buffer(), 0, 0);
    for (const PixelRect& r : CoverInBands(m_unshown.TakeTouched(), m_height, kDamageBands)) {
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

SurfaceFrames::Shared* SurfaceFrames::ReleasedBuffer()
{
    auto released = std::ranges::find(m_buffers, false, &Shared::held);
    if (released == m_buffers.end()) {
        if (m_buffers.size() == kMostBuffers) {
            return nullptr;
        }
        auto buffer = ShmBuffer::Make(m_shm, m_width, m_height);
        if (!buffer) {
            return nullptr;
        }
        static const wl_buffer_listener kBufferListener{&SurfaceFrames::OnReleased};
        wl_buffer_add_listener(buffer->Buffer(), &kBufferListener, this);
        m_buffers.push_back({std::move(buffer), false, ChangeMap(m_width, m_height)}); // stale all over
        released = std::prev(m_buffers.end());
    }
    // The one to be shown now is the one shown last.
    std::rotate(m_buffers.begin(), released, std::next(released));
    return &m_buffers.front();
}

void SurfaceFrames::CopyStale(const BackBuffer& picture, Shared& shared)
{
    for (const PixelRect& r : shared.stale.TakeTouched()) {
        const auto words = static_cast<std::size_t>(r.right - r.left) * sizeof(std::uint32_t);
        for (int y = r.top; y < r.bottom; ++y) {
            std::memcpy(shared.buffer->Row(y) + r.left,
                        picture.Bits() + (static_cast<std::ptrdiff_t>(y) * picture.Stride()) + r.left, words);
        }
    }
}

void SurfaceFrames::Unmap()
{
    {
        const std::scoped_lock lock(m_lock);
        wl_surface_attach(m_surface, nullptr, 0, 0);
        wl_surface_commit(m_surface);
        wl_display_flush(m_display);
        // Shown again, the surface shows all of its picture anew.
        m_unshown.MarkAll();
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

void SurfaceFrames::OnReleased(void* data, wl_buffer* buffer)
{
    auto& self = *static_cast<SurfaceFrames*>(data);
    const std::scoped_lock lock(self.m_lock);
    // A buffer already let go of is no longer among them.
    const auto released =
        std::ranges::find(self.m_buffers, buffer, [](const Shared& shared) { return shared.buffer->Buffer(); });
    if (released != self.m_buffers.end()) {
        released->held = false;
    }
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
