/*
 * Lists the desktop's windows from front to back and finds the one under a point. stackedWindows
 * takes the window manager's client list, or the root's children when there is none, walks it from
 * the top, finds each client's outer frame and keeps those that are viewable. windowRectAt takes
 * the first rectangle of that list that contains the point. Windows belong to other programs and
 * can disappear at any moment, so the queries run under an ErrorTrap and a failed one merely drops
 * that window.
 */
#include "platform/x11windows.h"

#include <QGuiApplication>
#include <QX11Info>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// Windows may vanish between listing and asking; such errors must not end
// the program, so they are only counted while we ask.
int g_errors = 0;
// Xlib's default handler ends the process on a protocol error; returning from this one lets the
// failed call report its failure to its caller instead. Xlib ignores the return value.
int countError(Display *, XErrorEvent *)
{
    ++g_errors;
    return 0;
}

// Installs countError for its own lifetime and then puts the previous handler back. The handler is
// process-wide, so while a trap lives it also receives errors from other Xlib requests of this
// program.
class ErrorTrap
{
public:
    ErrorTrap() : m_old(XSetErrorHandler(countError)) { g_errors = 0; }
    ~ErrorTrap() { XSetErrorHandler(m_old); }

private:
    int (*m_old)(Display *, XErrorEvent *);
};

Display *display()
{
    if (!X11Windows::isAvailable())
        return nullptr;
    return QX11Info::display();
}

// Prefers the UTF-8 _NET_WM_NAME and falls back to WM_NAME when that is missing or empty; the
// result may be empty. The length of 4096 counts 32-bit units, so up to 16384 bytes of title are
// read.
QString windowTitle(Display *dpy, Window w)
{
    const Atom netName = XInternAtom(dpy, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(dpy, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    QString title;
    if (XGetWindowProperty(dpy, w, netName, 0, 4096, False, utf8, &type, &format,
                           &count, &after, &data) == Success && data) {
        // The call also returns Success when the property is absent or has another type, so type
        // and format must be checked before the bytes are used.
        if (type == utf8 && format == 8)
            title = QString::fromUtf8(reinterpret_cast<const char *>(data), int(count));
        XFree(data);
    }
    if (title.isEmpty()) {
        char *name = nullptr;
        if (XFetchName(dpy, w, &name) && name) {
            title = QString::fromLocal8Bit(name);
            XFree(name);
        }
    }
    return title;
}

// The ancestor of a client window that is a child of the root: the window
// manager's frame, or the client itself when it is not reparented.
Window frameOf(Display *dpy, Window w, Window root)
{
    // Climbs one parent per round: for root > F > C, the first round moves from C to F and the
    // second sees the root as parent and returns F. None means that a window vanished on the way
    // or the limit of 64 levels was reached.
    for (int depth = 0; depth < 64; ++depth) {
        Window r = None, parent = None, *children = nullptr;
        unsigned n = 0;
        if (!XQueryTree(dpy, w, &r, &parent, &children, &n))
            return None;
        if (children)
            XFree(children);
        if (parent == root || parent == None)
            return w;
        w = parent;
    }
    return None;
}

// False for windows that are gone, unmapped or input-only. The position is relative to the parent,
// so it is in root coordinates only for a direct child of the root, which is what frameOf
// delivers. X leaves the border out of the size: a width of 800 with a border of 1 gives 802.
bool frameRect(Display *dpy, Window frame, QRect *rect, bool *overrideRedirect = nullptr)
{
    XWindowAttributes attr;
    if (!XGetWindowAttributes(dpy, frame, &attr))
        return false;
    if (attr.map_state != IsViewable || attr.c_class == InputOnly)
        return false;
    if (overrideRedirect)
        *overrideRedirect = attr.override_redirect;
    *rect = QRect(attr.x, attr.y, attr.width + 2 * attr.border_width,
                  attr.height + 2 * attr.border_width);
    return true;
}

// The window manager's client list, bottom to top; false when it keeps none.
bool clientStacking(Display *dpy, Window root, QVector<Window> *out)
{
    // True asks only for an existing atom; None means nobody on this server has ever used the
    // name, so there is no list to read.
    const Atom stacking = XInternAtom(dpy, "_NET_CLIENT_LIST_STACKING", True);
    if (stacking == None)
        return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(dpy, root, stacking, 0, 1 << 16, False, XA_WINDOW, &type,
                           &format, &count, &after, &data) != Success)
        return false;
    // Stays false when the property is absent or of another type, which sends stackedWindows to
    // the root's children. A valid but empty list counts as success.
    bool ok = false;
    if (data) {
        if (type == XA_WINDOW && format == 32) {
            // Format 32 items arrive as longs whatever the word size.
            const unsigned long *ids = reinterpret_cast<const unsigned long *>(data);
            for (unsigned long i = 0; i < count; ++i)
                out->append(Window(ids[i]));
            ok = true;
        }
        XFree(data);
    }
    return ok;
}

} // namespace

namespace X11Windows {

bool isAvailable()
{
    return QGuiApplication::platformName() == QLatin1String("xcb") && QX11Info::isPlatformX11()
           && QX11Info::display();
}

QList<WindowInfo> stackedWindows(quintptr exclude)
{
    QList<WindowInfo> result;
    Display *dpy = display();
    if (!dpy)
        return result;
    // Must stand before the first query on a foreign window, and lives until the function returns.
    ErrorTrap trap;
    const Window root = DefaultRootWindow(dpy);
    XSync(dpy, False);

    QVector<Window> clients;
    const bool managed = clientStacking(dpy, root, &clients);
    if (!managed) {
        Window r = None, parent = None, *children = nullptr;
        unsigned n = 0;
        if (XQueryTree(dpy, root, &r, &parent, &children, &n)) {
            for (unsigned i = 0; i < n; ++i)
                clients.append(children[i]);
            if (children)
                XFree(children);
        }
    }

    const Window excluded = Window(exclude);
    // In the fallback the list holds frames rather than clients, so the excluded window is
    // recognised there only by its frame.
    const Window excludedFrame = excluded ? frameOf(dpy, excluded, root) : Window(None);
    // Both sources run bottom to top; walking backwards puts the frontmost window first, which
    // windowRectAt relies on.
    for (int i = clients.size() - 1; i >= 0; --i) {
        const Window client = clients.at(i);
        if (client == None || (excluded && client == excluded))
            continue;
        // Without a managed list the entries are already children of the root, so no climb is
        // needed.
        const Window frame = managed ? frameOf(dpy, client, root) : client;
        if (frame == None || (excludedFrame && frame == excludedFrame))
            continue;
        QRect rect;
        bool overrideRedirect = false;
        if (!frameRect(dpy, frame, &rect, &overrideRedirect))
            continue;
        // Without a window manager's list, menus and tool tips are no windows.
        if (!managed && overrideRedirect)
            continue;
        WindowInfo info;
        info.id = client;
        info.frame = rect;
        info.title = windowTitle(dpy, client);
        result.append(info);
    }
    return result;
}

QRect windowRectAt(const QPoint &rootPos, quintptr exclude)
{
    const QList<WindowInfo> windows = stackedWindows(exclude);
    for (const WindowInfo &w : windows) {
        if (w.frame.contains(rootPos))
            return w.frame;
    }
    return QRect();
}

} // namespace X11Windows
