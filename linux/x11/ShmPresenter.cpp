/*
 * Draws pictures into X11 windows from shared memory over its own xcb connection. Open accepts
 * only a local display with MIT-SHM 1.2 or later that stores pixels as 0xXXRRGGBB words. Allocator
 * hands out file-backed pictures, which are attached at their first put and detached by the next
 * Send after they are freed. Show asks for a completion event that AwaitShown waits for, while
 * PutNow and Fill wait with a round trip. After a refused request or a broken connection, Show,
 * PutNow and Fill return false.
 */
#include "linux/x11/ShmPresenter.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <utility>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <xcb/shm.h>

#include "linux/shm/MappedFile.h"

namespace {

// The one depth handled; it is also the depth given with every put.
constexpr std::uint8_t kDepth = 24;
// How long a wait for the server sleeps before it looks at the stop request
// and at what other threads may have read off the connection meanwhile.
constexpr int kWaitSliceMs = 10;

// Why the server's pixel layout is not ours (0xXXRRGGBB words in memory),
// or empty when it is.
std::string LayoutMismatch(const xcb_setup_t* setup, const xcb_screen_t* screen)
{
    // The server reads shared pixels as they lie in memory, so it must take the low byte of each
    // word first.
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) {
        return "the X server stores pixels most significant byte first";
    }
    if (screen->root_depth != kDepth) {
        return "the screen's depth is " + std::to_string(screen->root_depth) + ", not 24";
    }
    // 24-bit colour must also take 32 bits a pixel, so that one word is one pixel and a stride in
    // words is a width in pixels.
    bool thirtyTwoBits = false;
    for (auto format = xcb_setup_pixmap_formats_iterator(setup); format.rem != 0; xcb_format_next(&format)) {
        thirtyTwoBits |= format.data->depth == kDepth && format.data->bits_per_pixel == 32;
    }
    if (!thirtyTwoBits) {
        return "the X server does not keep 24-bit colour in 32-bit pixels";
    }
    // The root visual's masks decide: red in the high byte, then green, then blue in the low byte.
    for (auto depth = xcb_screen_allowed_depths_iterator(screen); depth.rem != 0; xcb_depth_next(&depth)) {
        for (auto visual = xcb_depth_visuals_iterator(depth.data); visual.rem != 0; xcb_visualtype_next(&visual)) {
            if (visual.data->visual_id == screen->root_visual) {
                const bool ours = visual.data->red_mask == 0xFF0000U && visual.data->green_mask == 0xFF00U &&
                                  visual.data->blue_mask == 0xFFU;
                return ours ? std::string() : "the screen's colours are not 8-bit red, green and blue in that order";
            }
        }
    }
    return "the screen's visual is not listed";
}

bool IsLocal(xcb_connection_t* connection)
{
    // Shared memory works only where the server maps the same files, so a TCP connection is turned
    // away even when it comes from this machine.
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    return getsockname(xcb_get_file_descriptor(connection), reinterpret_cast<sockaddr*>(&address), &length) == 0 &&
           address.ss_family == AF_UNIX;
}

// Whether the server takes a segment: one page, attached and detached.
bool AcceptsSegments(xcb_connection_t* connection)
{
    MappedFile probe = MappedFile::Make(4096);
    if (!probe.IsMade()) {
        return false;
    }
    const xcb_shm_seg_t segment = xcb_generate_id(connection);
    // The request takes the descriptor and closes it once sent.
    xcb_generic_error_t* error =
        xcb_request_check(connection, xcb_shm_attach_fd_checked(connection, segment, probe.fd, 1));
    // -1 marks the descriptor as handed over to the request.
    probe.fd = -1;
    probe.Release();
    // The checked request waits for its reply, so a refusal shows up here rather than later as an
    // event.
    if (error != nullptr) {
        std::free(error);
        return false;
    }
    xcb_shm_detach(connection, segment);
    return true;
}

// Returns the first reason the display cannot be used, or empty when every check passes; the probe
// segment comes last, as it costs a file and a round trip.
std::string Checked(xcb_connection_t* connection, int screenNumber)
{
    if (xcb_connection_has_error(connection) != 0) {
        return "cannot connect to the X display";
    }
    if (!IsLocal(connection)) {
        return "the X display is not on this machine";
    }
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_shm_id);
    if (extension == nullptr || extension->present == 0) {
        return "the X server has no MIT-SHM";
    }
    xcb_shm_query_version_reply_t* version =
        xcb_shm_query_version_reply(connection, xcb_shm_query_version(connection), nullptr);
    // Passing file descriptors needs version 1.2: for example, 1.1 fails, while 1.2 and 2.0 pass.
    const bool takesFiles = version != nullptr && (version->major_version > 1 ||
                                                   (version->major_version == 1 && version->minor_version >= 2));
    std::free(version);
    if (!takesFiles) {
        return "the X server's MIT-SHM is older than 1.2";
    }
    const xcb_setup_t* setup = xcb_get_setup(connection);
    auto screen = xcb_setup_roots_iterator(setup);
    // screenNumber comes from the display name, for example 1 for ":0.1"; skipping that many roots
    // reaches that screen or runs off the end of the list.
    for (int skip = 0; skip < screenNumber && screen.rem != 0; ++skip) {
        xcb_screen_next(&screen);
    }
    if (screen.rem == 0) {
        return "the X display has no such screen";
    }
    if (std::string mismatch = LayoutMismatch(setup, screen.data); !mismatch.empty()) {
        return mismatch;
    }
    if (!AcceptsSegments(connection)) {
        return "the X server refused a shared memory segment";
    }
    return {};
}

} // namespace

// A picture's memory. Attached to the server at its first put (under the
// presenter's lock, which then guards `segment`); freed on whichever thread
// frees the picture, after the last put from it was sent.
class ShmPresenter::SharedPixels final : public PixelMemory {
public:
    SharedPixels(ShmPresenter& owner, const MappedFile& file) : m_owner(owner), m_file(file) {}
    ~SharedPixels() override
    {
        // The segment, if it was attached, stays with the server until Retire's queue is detached
        // by a later Send.
        m_file.Release();
        if (m_segment != 0) {
            m_owner.Retire(m_segment);
        }
    }
    SharedPixels(const SharedPixels&) = delete;
    SharedPixels& operator=(const SharedPixels&) = delete;

    [[nodiscard]] std::uint32_t* Words() override { return static_cast<std::uint32_t*>(m_file.address); }

    // The segment to put from, attached on first use; 0 when it cannot be.
    [[nodiscard]] xcb_shm_seg_t Segment(xcb_connection_t* connection) const
    {
        // Attached only once: after that, fd is -1 and later calls just return the id. A file with
        // no descriptor yields 0.
        if (m_segment == 0 && m_file.fd >= 0) {
            m_segment = xcb_generate_id(connection);
            // Read only for the server; the request closes the descriptor.
            xcb_shm_attach_fd(connection, m_segment, m_file.fd, 1);
            m_file.fd = -1;
        }
        return m_segment;
    }

private:
    ShmPresenter& m_owner;
    // A put attaches it through a const picture.
    mutable MappedFile m_file;
    mutable xcb_shm_seg_t m_segment = 0;
};

std::unique_ptr<ShmPresenter> ShmPresenter::Open(const char* display, std::string& reason)
{
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(display, &screenNumber);
    reason = Checked(connection, screenNumber);
    if (!reason.empty()) {
        xcb_disconnect(connection);
        return nullptr;
    }
    // The extension's events are numbered from its first event; Drain compares each event's type
    // with this sum.
    const std::uint8_t completion = xcb_get_extension_data(connection, &xcb_shm_id)->first_event + XCB_SHM_COMPLETION;
    return std::unique_ptr<ShmPresenter>(new ShmPresenter(connection, completion));
}

ShmPresenter::ShmPresenter(xcb_connection_t* connection, std::uint8_t completionEvent)
    : m_connection(connection), m_completionEvent(completionEvent)
{
}

ShmPresenter::~ShmPresenter()
{
    // Ending the connection frees the segments and the context.
    xcb_disconnect(m_connection);
}

PixelAllocator ShmPresenter::Allocator()
{
    return [this](std::size_t words) { return Allocate(words); };
}

std::unique_ptr<PixelMemory> ShmPresenter::Allocate(std::size_t words)
{
    // Keeps the byte count below from overflowing: words times 4 must fit in a size_t.
    if (words > std::numeric_limits<std::size_t>::max() / sizeof(std::uint32_t)) {
        return nullptr;
    }
    MappedFile file = MappedFile::Make(words * sizeof(std::uint32_t));
    if (!file.IsMade()) {
        // Heap pictures carry no segment, so Send returns false for them.
        return HeapPixels(words);
    }
    return std::make_unique<SharedPixels>(*this, file);
}

void ShmPresenter::Retire(std::uint32_t segment)
{
    const std::scoped_lock lock(m_retiredLock);
    // This can run on any thread, so the id is only queued here; the detach request goes out from
    // Send, under m_lock.
    m_retired.push_back(segment);
}

xcb_gcontext_t ShmPresenter::ContextFor(xcb_window_t window)
{
    if (window != m_gcWindow) {
        // Any window of the same screen and depth can be drawn on with it:
        // made anew only when the window itself is new.
        if (m_gc != 0) {
            xcb_free_gc(m_connection, m_gc);
        }
        m_gc = xcb_generate_id(m_connection);
        const std::uint32_t noExposures = 0;
        xcb_create_gc(m_connection, m_gc, window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
        m_gcWindow = window;
    }
    return m_gc;
}

void ShmPresenter::DetachRetired()
{
    const std::scoped_lock lock(m_retiredLock);
    for (const std::uint32_t segment : m_retired) {
        xcb_shm_detach(m_connection, segment);
    }
    m_retired.clear();
}

bool ShmPresenter::Send(xcb_window_t window, const BackBuffer& picture, std::span<const PixelRect> area, bool answer)
{
    // Only pictures from this presenter's allocator carry a segment.
    const auto* shared = dynamic_cast<const SharedPixels*>(picture.Memory());
    // Put requests carry 16-bit sizes, so a stride or height over 65535 cannot be described.
    constexpr int kLargest = std::numeric_limits<std::uint16_t>::max();
    if (!m_working || shared == nullptr || picture.Stride() > kLargest || picture.Height() > kLargest) {
        return false;
    }
    // Segments of freed pictures are detached first, in the same request stream as the puts that
    // used them, so each detach follows those puts.
    DetachRetired();
    const xcb_shm_seg_t segment = shared->Segment(m_connection);
    if (segment == 0) {
        return false;
    }
    const PixelRect bounds{0, 0, picture.Width(), picture.Height()};
    // Each rectangle must lie inside the picture, so cutting it to the bounds must leave it
    // unchanged. For example, in a 640x480 picture, {600,0,700,10} cuts to {600,0,640,10} and
    // fails.
    if (!std::all_of(area.begin(), area.end(), [&bounds](const PixelRect& r) { return r.CutTo(bounds) == r; })) {
        return false; // the server would refuse it
    }
    const auto stride = static_cast<std::uint16_t>(picture.Stride());
    const auto height = static_cast<std::uint16_t>(picture.Height());
    const xcb_gcontext_t gc = ContextFor(window);
    for (std::size_t i = 0; i < area.size(); ++i) {
        const PixelRect& r = area[i];
        // Only the last one is answered: the server works through them in
        // order.
        const std::uint8_t sendEvent = answer && i + 1 == area.size() ? 1 : 0;
        // Source and destination offsets are equal, so each rectangle lands where it lies in the
        // picture; the stride stands as the full image width in pixels.
        xcb_shm_put_image(m_connection, window, gc, stride, height, static_cast<std::uint16_t>(r.left),
                          static_cast<std::uint16_t>(r.top), static_cast<std::uint16_t>(r.right - r.left),
                          static_cast<std::uint16_t>(r.bottom - r.top), static_cast<std::int16_t>(r.left),
                          static_cast<std::int16_t>(r.top), kDepth, XCB_IMAGE_FORMAT_Z_PIXMAP, sendEvent, segment, 0);
    }
    // The puts go out now; Send does not wait for them.
    xcb_flush(m_connection);
    return true;
}

bool ShmPresenter::Show(xcb_window_t window, const BackBuffer& picture, std::span<const PixelRect> area)
{
    const std::scoped_lock lock(m_lock);
    // An empty area would send no put and so bring no completion, leaving AwaitShown waiting on
    // nothing.
    if (area.empty() || !Send(window, picture, area, true)) {
        return false;
    }
    // Cleared by Drain when the last put's completion arrives, or by Fail.
    m_showPending = true;
    return true;
}

void ShmPresenter::AwaitShown(const std::stop_token& stop)
{
    while (true) {
        {
            const std::scoped_lock lock(m_lock);
            Drain();
            if (!m_showPending) {
                return;
            }
        }
        // Stop is checked between slices, so a stop is noticed within about kWaitSliceMs.
        if (stop.stop_requested()) {
            return;
        }
        // Another thread may take the answer off the connection while this
        // one sleeps: hence a bounded sleep, then a look again.
        pollfd readable{xcb_get_file_descriptor(m_connection), POLLIN, 0};
        poll(&readable, 1, kWaitSliceMs);
    }
}

bool ShmPresenter::PutNow(xcb_window_t window, const BackBuffer& picture, std::span<const PixelRect> area)
{
    {
        const std::scoped_lock lock(m_lock);
        if (!Send(window, picture, area, false)) {
            return false;
        }
    }
    // The round trip waits outside the lock, so Show and Fill on other threads are not held up by
    // it.
    return AwaitHandled();
}

bool ShmPresenter::Fill(xcb_window_t window, std::uint32_t color, std::span<const PixelRect> area)
{
    {
        const std::scoped_lock lock(m_lock);
        if (!m_working) {
            return false;
        }
        std::vector<xcb_rectangle_t> rectangles;
        rectangles.reserve(area.size());
        for (const PixelRect& r : area) {
            rectangles.push_back({static_cast<std::int16_t>(r.left), static_cast<std::int16_t>(r.top),
                                  static_cast<std::uint16_t>(r.right - r.left),
                                  static_cast<std::uint16_t>(r.bottom - r.top)});
        }
        const xcb_gcontext_t gc = ContextFor(window);
        // The colour goes on the shared context each time, because puts and other windows use the
        // same context.
        xcb_change_gc(m_connection, gc, XCB_GC_FOREGROUND, &color);
        xcb_poly_fill_rectangle(m_connection, window, gc, static_cast<std::uint32_t>(rectangles.size()),
                                rectangles.data());
    }
    return AwaitHandled();
}

bool ShmPresenter::AwaitHandled()
{
    // The server answers requests in order: once this is answered, every
    // request sent before it has been handled.
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    const std::scoped_lock lock(m_lock);
    // Errors for the earlier unchecked requests now sit in the event queue, so Drain turns any of
    // them into Fail before m_working is read.
    Drain();
    return m_working;
}

void ShmPresenter::Drain()
{
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
        // The top bit only marks events sent with SendEvent. With it masked off, 0 is an error and
        // other values are event codes.
        const std::uint8_t type = event->response_type & 0x7FU;
        if (type == m_completionEvent) {
            m_showPending = false;
        } else if (type == 0) {
            const auto* error = reinterpret_cast<const xcb_generic_error_t*>(event);
            Fail("the X server refused a request (error " + std::to_string(error->error_code) + ", request " +
                 std::to_string(error->major_code) + "." + std::to_string(error->minor_code) + ")");
        }
        std::free(event);
    }
    // A broken connection brings no more events, so it is checked apart from them.
    if (xcb_connection_has_error(m_connection) != 0) {
        Fail("the connection to the X display broke");
    }
}

void ShmPresenter::Fail(const std::string& why)
{
    // The message is written only on the first failure; later failures only clear the pending
    // show.
    if (m_working) {
        m_working = false;
        std::cerr << "quillbrook: " << why << "; showing the picture through Qt from now on\n";
    }
    // A show that will never be answered must not keep AwaitShown waiting.
    m_showPending = false;
}
