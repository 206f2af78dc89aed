/*
 * Lets callers follow X11 windows through Qt's own connection: the reactions kept per window in
 * m_watched are called as Qt passes configure, map, unmap, visibility and destroy events through
 * the native event filter. Watch stores the reactions and selects the matching events on the
 * window; a destroy event drops the entry before its reaction runs. The static helpers answer
 * one-off questions with a blocking round trip each, and off X11 they give empty or default
 * answers.
 */
#include "linux/x11/X11WindowWatch.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <utility>

#include <QGuiApplication>

#include "linux/x11/XcbReply.h"

namespace {

// Null when Qt is not on the X11 platform; IsAvailable and every other member go by this.
xcb_connection_t* Connection()
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

} // namespace

// Installed only on X11 and removed under the same test, so installing and removing stay paired.
X11WindowWatch::X11WindowWatch()
{
    if (IsAvailable()) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
}

X11WindowWatch::~X11WindowWatch()
{
    if (IsAvailable()) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
}

bool X11WindowWatch::IsAvailable()
{
    return Connection() != nullptr;
}

quint32 X11WindowWatch::RootWindow()
{
    xcb_connection_t* connection = Connection();
    // 0 off X11; otherwise the root of the first screen in the setup.
    return connection != nullptr ? xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root : 0;
}

QSize X11WindowWatch::SizeOf(quint32 window)
{
    xcb_connection_t* connection = Connection();
    if (connection == nullptr) {
        return {};
    }
    const auto geometry = Answer(connection, xcb_get_geometry(connection, window), &xcb_get_geometry_reply);
    // An empty QSize when the window does not exist or the query brings no reply.
    return geometry ? QSize(geometry->width, geometry->height) : QSize();
}

bool X11WindowWatch::TakesInputOnly(quint32 window)
{
    xcb_connection_t* connection = Connection();
    if (connection == nullptr) {
        return false;
    }
    const auto attributes =
        Answer(connection, xcb_get_window_attributes(connection, window), &xcb_get_window_attributes_reply);
    // False for windows that are gone as well as for input-output ones.
    return attributes && attributes->_class == XCB_WINDOW_CLASS_INPUT_ONLY;
}

bool X11WindowWatch::WindowManagerRuns()
{
    xcb_connection_t* connection = Connection();
    if (connection == nullptr) {
        // Off X11 the answer is true.
        return true;
    }
    static constexpr char kName[] = "_NET_SUPPORTING_WM_CHECK";
    // Only looks the atom up: with only_if_exists set, NONE means no client ever named it, so no
    // manager can have set the check.
    const auto atom =
        Answer(connection, xcb_intern_atom(connection, 1, sizeof kName - 1, kName), &xcb_intern_atom_reply);
    if (!atom || atom->atom == XCB_ATOM_NONE) {
        return false;
    }
    // Asks for one 32-bit unit; to count, the value must be exactly one window id of four bytes.
    const auto check =
        Answer(connection, xcb_get_property(connection, 0, RootWindow(), atom->atom, XCB_ATOM_WINDOW, 0, 1),
               &xcb_get_property_reply);
    if (!check || xcb_get_property_value_length(check.get()) != sizeof(xcb_window_t)) {
        return false;
    }
    // A manager that has gone leaves the property behind, naming a window
    // that is gone too.
    const xcb_window_t window = *static_cast<const xcb_window_t*>(xcb_get_property_value(check.get()));
    // A geometry reply comes only for a window that still exists.
    return Answer(connection, xcb_get_geometry(connection, window), &xcb_get_geometry_reply) != nullptr;
}

void X11WindowWatch::Watch(quint32 window, Reactions reactions)
{
    xcb_connection_t* connection = Connection();
    if (connection == nullptr) {
        return;
    }
    // A second Watch of the same window replaces its earlier reactions.
    m_watched[window] = std::move(reactions);
    // Structure events on top of whatever this program already asked of the
    // window: the mask is this connection's own, and replaces it.
    const auto attributes =
        Answer(connection, xcb_get_window_attributes(connection, window), &xcb_get_window_attributes_reply);
    // Visibility events are asked for only when there is a seen reaction to receive them.
    const std::uint32_t mask = (attributes ? attributes->your_event_mask : 0U) | XCB_EVENT_MASK_STRUCTURE_NOTIFY |
                               (m_watched[window].seen ? std::uint32_t{XCB_EVENT_MASK_VISIBILITY_CHANGE} : 0U);
    xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &mask);
    // Sends the new mask now rather than whenever Qt next flushes.
    xcb_flush(connection);
}

bool X11WindowWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/)
{
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // Clearing the top bit also takes in events that other clients sent.
    switch (event->response_type & 0x7F) {
    case XCB_CONFIGURE_NOTIFY: {
        const auto* configure = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
        const auto watched = m_watched.find(configure->window);
        // Each reaction is optional: an empty one is skipped, as in the map and visibility cases.
        if (watched != m_watched.end() && watched->second.resized) {
            watched->second.resized(QSize(configure->width, configure->height));
        }
        break;
    }
    case XCB_MAP_NOTIFY:
    case XCB_UNMAP_NOTIFY: {
        // Both events carry the window at the same place.
        const bool mapped = (event->response_type & 0x7F) == XCB_MAP_NOTIFY;
        const xcb_window_t window = reinterpret_cast<const xcb_map_notify_event_t*>(event)->window;
        const auto watched = m_watched.find(window);
        if (watched != m_watched.end() && watched->second.mapped) {
            watched->second.mapped(mapped);
        }
        break;
    }
    case XCB_VISIBILITY_NOTIFY: {
        const auto* visibility = reinterpret_cast<const xcb_visibility_notify_event_t*>(event);
        const auto watched = m_watched.find(visibility->window);
        if (watched != m_watched.end() && watched->second.seen) {
            // Partly obscured still counts as seen; only a fully obscured window gives false.
            watched->second.seen(visibility->state != XCB_VISIBILITY_FULLY_OBSCURED);
        }
        break;
    }
    case XCB_DESTROY_NOTIFY: {
        const auto* destroy = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
        const auto watched = m_watched.find(destroy->window);
        if (watched != m_watched.end()) {
            // Copied first because erasing the entry destroys the stored reaction; the entry is
            // already gone when it runs, so the reaction may watch the same id again.
            const auto destroyed = watched->second.destroyed;
            m_watched.erase(watched);
            destroyed();
        }
        break;
    }
    default:
        break;
    }
    return false;
}
