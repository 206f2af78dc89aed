/*
 * Talks to the window manager over the X connection Qt itself uses, so its requests and events
 * share Qt's queue. MarkAsDesktop writes the hints that make a window a desktop background.
 * ActiveWindowWatch selects property and structure events on the root and on the active window,
 * and re-reads that window's place and state whenever Qt's event loop hands it a relevant event.
 * Every query waits for its reply, and atoms are looked up by name each time they are needed. Off
 * X11, MarkAsDesktop and the watch's constructor return without sending anything.
 */
#include "linux/x11/X11Desktop.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QGuiApplication>

#include "linux/x11/XcbReply.h"

namespace {

// Qt's own connection, or null when the application does not run on the X11 platform;
// MarkAsDesktop, the watch's constructor and its destructor check this first.
xcb_connection_t* Connection()
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

// The root window of the first screen listed in the connection's setup.
xcb_window_t Root(xcb_connection_t* connection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

// Interns the name, creating the atom when the server has none yet; XCB_ATOM_NONE when no reply
// comes. Each call is a round trip to the server.
xcb_atom_t Atom(xcb_connection_t* connection, std::string_view name)
{
    const auto reply =
        Answer(connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data()),
               &xcb_intern_atom_reply);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The 32-bit values of a property, none when the window or the property is
// not there.
std::vector<std::uint32_t> Values(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                                  xcb_atom_t type)
{
    // Reads up to 1024 32-bit units from the start without deleting the property; a property of
    // another type comes back with no value and format 0, so it also yields nothing.
    const auto reply =
        Answer(connection, xcb_get_property(connection, 0, window, property, type, 0, 1024), &xcb_get_property_reply);
    if (!reply || reply->format != 32) {
        return {};
    }
    // The value length is in bytes: an 8-byte value gives two entries.
    const std::span values(static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get())),
                           static_cast<std::size_t>(xcb_get_property_value_length(reply.get())) / 4);
    return {values.begin(), values.end()};
}

} // namespace

void X11Desktop::MarkAsDesktop(quint32 window)
{
    xcb_connection_t* connection = Connection();
    if (connection == nullptr) {
        return;
    }
    const xcb_atom_t type = Atom(connection, "_NET_WM_WINDOW_TYPE_DESKTOP");
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, Atom(connection, "_NET_WM_WINDOW_TYPE"),
                        XCB_ATOM_ATOM, 32, 1, &type);
    // Qt adds its own states to these as it shows the window.
    const std::uint32_t states[] = {Atom(connection, "_NET_WM_STATE_BELOW"), Atom(connection, "_NET_WM_STATE_STICKY"),
                                    Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                                    Atom(connection, "_NET_WM_STATE_SKIP_PAGER")};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, Atom(connection, "_NET_WM_STATE"), XCB_ATOM_ATOM, 32,
                        std::size(states), states);
    // On every virtual desktop.
    const std::uint32_t everyDesktop = 0xFFFFFFFF;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, Atom(connection, "_NET_WM_DESKTOP"),
                        XCB_ATOM_CARDINAL, 32, 1, &everyDesktop);
    // The changes are only queued until flushed; nothing here waits for the server to answer them.
    xcb_flush(connection);
}

ActiveWindowWatch::ActiveWindowWatch(std::function<void(const std::optional<Active>&)> changed)
    : m_changed(std::move(changed))
{
    xcb_connection_t* connection = Connection();
    if (connection == nullptr) {
        return;
    }
    m_activeAtom = Atom(connection, "_NET_ACTIVE_WINDOW");
    m_stateAtom = Atom(connection, "_NET_WM_STATE");
    // From here on Qt passes every native event to nativeEventFilter; the destructor removes the
    // filter under the same connection test.
    QCoreApplication::instance()->installNativeEventFilter(this);
    // The root window's properties, on top of what this connection asks of it.
    const xcb_window_t root = Root(connection);
    const auto attributes =
        Answer(connection, xcb_get_window_attributes(connection, root), &xcb_get_window_attributes_reply);
    const std::uint32_t mask = (attributes ? attributes->your_event_mask : 0U) | XCB_EVENT_MASK_PROPERTY_CHANGE;
    // This replaces the connection's whole mask on the root, which is why the current mask is read
    // first and kept.
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    // Reports the starting state once, before any event arrives.
    Follow();
}

ActiveWindowWatch::~ActiveWindowWatch()
{
    if (Connection() != nullptr) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
}

bool ActiveWindowWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/)
{
    // Only xcb events are looked at; returning false everywhere lets Qt go on handling each event
    // as usual.
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // Matches only the window being followed; with none (0) nothing matches.
    const auto followed = [this](xcb_window_t window) { return m_active != 0 && window == m_active; };
    // Clearing the top bit also takes in events that another client sent.
    switch (event->response_type & 0x7F) {
    case XCB_PROPERTY_NOTIFY: {
        const auto* property = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        // A change of _NET_ACTIVE_WINDOW on any window whose property events reach here, or a
        // state change of the followed window, brings a fresh report.
        if (property->atom == m_activeAtom || (followed(property->window) && property->atom == m_stateAtom)) {
            Follow();
        }
        break;
    }
    // Moves and resizes of the followed window, selected in Follow.
    case XCB_CONFIGURE_NOTIFY:
        if (followed(reinterpret_cast<const xcb_configure_notify_event_t*>(event)->window)) {
            Follow();
        }
        break;
    // Once the followed window is destroyed, Follow finds whatever is active next, or reports
    // none.
    case XCB_DESTROY_NOTIFY:
        if (followed(reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window)) {
            Follow();
        }
        break;
    default:
        break;
    }
    return false;
}

void ActiveWindowWatch::Follow()
{
    xcb_connection_t* connection = Connection();
    const xcb_window_t root = Root(connection);
    const std::vector<std::uint32_t> active = Values(connection, root, m_activeAtom, XCB_ATOM_WINDOW);
    // A missing or empty property counts as no active window.
    const xcb_window_t window = active.empty() ? 0 : active.front();
    // Events are selected only when a new, nonzero window becomes active; the window followed
    // before keeps the mask it was given.
    if (window != m_active && window != 0) {
        // Its state and its moves, on top of what this connection asks of it
        // (it may be one of this program's own windows).
        const auto attributes =
            Answer(connection, xcb_get_window_attributes(connection, window), &xcb_get_window_attributes_reply);
        const std::uint32_t mask = (attributes ? attributes->your_event_mask : 0U) | XCB_EVENT_MASK_PROPERTY_CHANGE |
                                   XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &mask);
    }
    m_active = window;
    // Both queries are sent even for window 0; they then bring no reply, and the test below
    // reports none.
    const auto geometry = Answer(connection, xcb_get_geometry(connection, window), &xcb_get_geometry_reply);
    const auto place =
        Answer(connection, xcb_translate_coordinates(connection, window, root, 0, 0), &xcb_translate_coordinates_reply);
    if (window == 0 || !geometry || !place) {
        m_changed(std::nullopt); // none, or gone meanwhile
        return;
    }
    Active found;
    // Translating the window's origin gives its place on the root: at (100, 50) with an 800 by 600
    // geometry the frame runs to (900, 650).
    found.frame = {place->dst_x, place->dst_y, place->dst_x + geometry->width, place->dst_y + geometry->height};
    const std::vector<std::uint32_t> states = Values(connection, window, m_stateAtom, XCB_ATOM_ATOM);
    const auto has = [&states](xcb_atom_t state) { return std::ranges::find(states, state) != states.end(); };
    found.fullScreen = has(Atom(connection, "_NET_WM_STATE_FULLSCREEN"));
    // Maximised only when both directions are; a window maximised vertically alone does not count.
    found.maximised =
        has(Atom(connection, "_NET_WM_STATE_MAXIMIZED_VERT")) && has(Atom(connection, "_NET_WM_STATE_MAXIMIZED_HORZ"));
    m_changed(found);
}
