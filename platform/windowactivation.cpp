/*
 * Gets a widget in front of the user in two stages: bringToFront first does it through Qt, then
 * requestActiveWindow repeats the wish in X11 terms. The X11 stage looks up _NET_ACTIVE_WINDOW,
 * searches the root window's _NET_SUPPORTED list for it, and then either sends the window manager
 * a client message or sets the input focus directly. Off X11 the second stage does nothing.
 */
#include "platform/windowactivation.h"

#include <QGuiApplication>
#include <QWidget>
#include <QX11Info>

#include <xcb/xcb.h>

#include <cstring>

namespace {
// The 0 for only_if_exists makes the server create a missing atom, so XCB_ATOM_NONE here means the
// round trip failed. The caller owns an xcb reply, hence the free once the atom is copied out.
xcb_atom_t internAtom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_cookie_t cookie = xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(c, cookie, nullptr);
    if (!reply)
        return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    free(reply);
    return atom;
}

// Whether a window manager that honours _NET_ACTIVE_WINDOW is running.
bool wmSupportsActiveWindow(xcb_connection_t *c, xcb_window_t root, xcb_atom_t active)
{
    const xcb_atom_t supported = internAtom(c, "_NET_SUPPORTED");
    if (supported == XCB_ATOM_NONE)
        return false;
    xcb_get_property_cookie_t cookie = xcb_get_property(c, 0, root, supported, XCB_ATOM_ATOM, 0, 4096);
    xcb_get_property_reply_t *reply = xcb_get_property_reply(c, cookie, nullptr);
    if (!reply)
        return false;
    bool found = false;
    // The length is in bytes: 240 bytes are 60 atoms. A missing property has length 0, so the loop
    // finds nothing.
    const int n = xcb_get_property_value_length(reply) / int(sizeof(xcb_atom_t));
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
    for (int i = 0; i < n && !found; ++i)
        found = atoms[i] == active;
    free(reply);
    return found;
}

void requestActiveWindow(QWidget *window)
{
    if (!QX11Info::isPlatformX11())
        return;
    xcb_connection_t *c = QX11Info::connection();
    if (!c)
        return;
    const xcb_atom_t active = internAtom(c, "_NET_ACTIVE_WINDOW");
    if (active == XCB_ATOM_NONE)
        return;
    const xcb_window_t root = xcb_window_t(QX11Info::appRootWindow());
    const xcb_window_t target = xcb_window_t(window->winId());
    if (!wmSupportsActiveWindow(c, root, active)) {
        // No window manager to ask: take the focus ourselves. The time of
        // our last event may be older than another program's focus change,
        // so the request carries the current time.
        xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, target, XCB_CURRENT_TIME);
        xcb_flush(c);
        return;
    }
    xcb_client_message_event_t ev;
    std::memset(&ev, 0, sizeof ev);
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = target;
    ev.type = active;
    ev.data.data32[0] = 2;  // source: a pager, so focus-stealing rules let it through
    ev.data.data32[1] = QX11Info::appUserTime();
    ev.data.data32[2] = 0;
    // The event goes to the root with these masks because that is where a window manager listens;
    // the window meant is named in ev.window.
    xcb_send_event(c, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&ev));
    xcb_flush(c);
}
} // namespace

namespace WindowActivation {

void bringToFront(QWidget *window)
{
    if (!window)
        return;
    // Only the minimised bit is cleared, so a maximised or full-screen window comes back as it
    // was.
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
    requestActiveWindow(window);
}

} // namespace WindowActivation
