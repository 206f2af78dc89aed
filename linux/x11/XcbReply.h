#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

template <class Reply> using XcbReply = std::unique_ptr<Reply, decltype(&std::free)>;

// The reply to a request, or null. An error (a window that went away
// meanwhile) is taken here and dropped, instead of waiting in the event
// queue, where Qt would report it as a fault.
template <class Reply, class Cookie>
XcbReply<Reply> Answer(xcb_connection_t* connection, Cookie cookie,
                       Reply* (*get)(xcb_connection_t*, Cookie, xcb_generic_error_t**))
{
    xcb_generic_error_t* error = nullptr;
    XcbReply<Reply> reply(get(connection, cookie, &error), &std::free);
    std::free(error);
    return reply;
}
