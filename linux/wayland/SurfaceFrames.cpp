#include "linux/wayland/SurfaceFrames.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <utility>
#include <vector>

#include <wayland-client.h>

#include "core/render/BandCover.h"

namespace {

// Damage of no more than a few rectangles, whose union over the frames a
// compositor keeps stays within wlroots' 20.
constexpr int kDamageBands = 8;
// Enough for a compositor that reads one while it shows another.
constexpr std::size_t kMostStandIns = 2;
// The longest wait for the compositor to let go of the picture.
constexpr std::chrono::milliseconds kLongestHold{500};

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

void Damage(wl_surface* surface, ChangeMap& unshown, int height)
{
    for (const PixelRect& r : CoverInBands(unshown.TakeTouched(), height, kDamageBands)) {
        wl_surface_damage_buffer(surface, r.left, r.top, r.right - r.left, r.bottom - r.top);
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

void SurfaceFrames::SetScale()
{
    if (m_shownScale != m_scale) {
        wl_surface_set_buffer_scale(m_surface, m_scale);
        m_shownScale = m_scale;
    }
}

bool SurfaceFrames::Show(const BackBuffer& picture, std::span<const PixelRect> area) noexcept
{
    const std::scoped_lock lock(m_lock);
    // Shown or not, the stand-ins lack what changed.
    ForgetStandInsUnlike(picture);
    for (StandIn& standIn : m_standIns) {
        Mark(standIn.stale, area);
    }
    if (!m_showing) {
        return false;
    }
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-const-cast): the memory is ours; only its buffer is made
    auto* memory = dynamic_cast<ShmPicture*>(const_cast<PixelMemory*>(picture.Memory()));
    if (memory == nullptr || picture.Width() != m_width || picture.Height() != m_height) {
        return true; // outgrown, or not in shared memory: nothing to show
    }
    wl_buffer* buffer = BufferOf(*memory, picture);
    if (buffer == nullptr) {
        return true;
    }
    Mark(m_unshown, area);
    SetScale();
    wl_surface_attach(m_surface, buffer, 0, 0);
    Damage(m_surface, m_unshown, m_height);
    static const wl_callback_listener kFrameListener{&SurfaceFrames::OnFrameDone};
    ForgetFrame();
    m_frame = wl_surface_frame(m_surface);
    wl_callback_add_listener(m_frame, &kFrameListener, this);
    wl_surface_commit(m_surface);
    wl_display_flush(m_display);
    m_held = &picture;
    m_heldBuffer = buffer;
    return true;
}

void SurfaceFrames::ShowCopy(const BackBuffer& picture)
{
    const std::scoped_lock lock(m_lock);
    if (!picture.HasPixels() || picture.Width() != m_width || picture.Height() != m_height) {
        return;
    }
    ForgetStandInsUnlike(picture);
    StandIn* standIn = ReleasedStandIn(picture);
    if (standIn == nullptr) {
        return;
    }
    standIn->stale.MarkAll();
    PutUp(picture, *standIn);
    m_unshown.MarkAll(); // the surface may be new
    Damage(m_surface, m_unshown, m_height);
    wl_surface_commit(m_surface);
    wl_display_flush(m_display);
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
    if (m_held != nullptr && m_showing && !stop.stop_requested()) {
        // Still read where it lies: a copy takes its place on the surface,
        // and the compositor lets go of it. The copy shows the same, but a
        // commit without damage may keep the old buffer (wlroots does):
        // one pixel of it asks for the new one. A picture of a size the
        // surface no longer takes was taken off it, and stays off.
        const bool current = m_held->Width() == m_width && m_held->Height() == m_height;
        if (StandIn* standIn = current ? ReleasedStandIn(*m_held) : nullptr) {
            PutUp(*m_held, *standIn);
            wl_surface_damage_buffer(m_surface, 0, 0, 1, 1);
            wl_surface_commit(m_surface);
            wl_display_flush(m_display);
        }
        // A compositor that holds on to it all the same does not stop the
        // plant for good.
        m_answered.wait_for(lock, stop, kLongestHold, [this] { return m_held == nullptr || !m_showing; });
    }
    m_held = nullptr;
    m_heldBuffer = nullptr;
}

void SurfaceFrames::ForgetStandInsUnlike(const BackBuffer& picture)
{
    std::erase_if(m_standIns, [&picture](const StandIn& standIn) {
        return standIn.width != picture.Width() || standIn.height != picture.Height() ||
               standIn.stride != picture.Stride();
    });
}

SurfaceFrames::StandIn* SurfaceFrames::ReleasedStandIn(const BackBuffer& picture)
{
    const auto released = std::ranges::find(m_standIns, false, &StandIn::held);
    if (released != m_standIns.end()) {
        return &*released;
    }
    const auto words = static_cast<std::size_t>(picture.Stride()) * static_cast<std::size_t>(picture.Height());
    auto memory = m_standIns.size() < kMostStandIns ? ShmPicture::Make(m_shm, words) : nullptr;
    if (!memory) {
        return nullptr;
    }
    wl_buffer* buffer = BufferOf(*memory, picture);
    if (buffer == nullptr) {
        return nullptr;
    }
    // A new stand-in lacks all of the picture: its tiles start touched.
    return &m_standIns.emplace_back(StandIn{std::move(memory), buffer, picture.Width(), picture.Height(),
                                            picture.Stride(), false, ChangeMap(picture.Width(), picture.Height())});
}

wl_buffer* SurfaceFrames::BufferOf(ShmPicture& memory, const BackBuffer& picture)
{
    static const wl_buffer_listener kReleased{&SurfaceFrames::OnReleased};
    return memory.Buffer(picture.Width(), picture.Height(), picture.Stride(), kReleased, this);
}

void SurfaceFrames::PutUp(const BackBuffer& picture, StandIn& standIn)
{
    std::uint32_t* to = standIn.memory->Words();
    const std::uint32_t* from = picture.Bits();
    for (const PixelRect& r : standIn.stale.TakeTouched()) {
        const auto bytes = static_cast<std::size_t>(r.right - r.left) * sizeof(std::uint32_t);
        for (int y = r.top; y < r.bottom; ++y) {
            const std::ptrdiff_t at = (static_cast<std::ptrdiff_t>(y) * picture.Stride()) + r.left;
            std::memcpy(to + at, from + at, bytes);
        }
    }
    SetScale();
    wl_surface_attach(m_surface, standIn.buffer, 0, 0);
    standIn.held = true;
}

void SurfaceFrames::OnReleased(void* data, wl_buffer* buffer)
{
    auto& self = *static_cast<SurfaceFrames*>(data);
    {
        const std::scoped_lock lock(self.m_lock);
        // A buffer let go of already is among neither.
        if (buffer == self.m_heldBuffer) {
            self.m_held = nullptr;
            self.m_heldBuffer = nullptr;
        }
        for (StandIn& standIn : self.m_standIns) {
            if (standIn.buffer == buffer) {
                standIn.held = false;
            }
        }
    }
    self.m_answered.notify_all();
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
