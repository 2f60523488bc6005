/*
 * Turns a key sequence into an X key code and modifier mask, grabs that pair on the root window
 * and emits activated() when the key is pressed. Each shortcut object keeps its own pair, while
 * one filter shared by the whole program maps pairs to shortcut objects and talks to the server.
 * Several objects may share a pair: the server grab is made for the first and given back with the
 * last. Everything here relies on Qt's X11 connection, so setShortcut checks for it before it
 * touches Xlib.
 */
#include "platform/qxtglobalshortcut.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QDebug>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QX11Info>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>

namespace {

// Written by the temporary error handler and read by grabOnServer. X errors arrive through a
// callback without user data, hence a global.
int g_grabErrors = 0;
int countGrabError(Display *, XErrorEvent *)
{
    ++g_grabErrors;
    return 0;
}

bool onX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb") && QX11Info::display();
}

// The modifiers that tell shortcuts apart. CapsLock and NumLock are left out, so their state
// doesn't matter when an event is looked up.
const unsigned kModMask = ShiftMask | ControlMask | Mod1Mask | Mod4Mask;

// The modifier bit that Num_Lock sets on this server (usually Mod2).
unsigned numLockMask(Display *dpy)
{
    unsigned mask = 0;
    const KeyCode numLock = XKeysymToKeycode(dpy, XK_Num_Lock);
    XModifierKeymap *map = XGetModifierMapping(dpy);
    if (!map)
        return Mod2Mask;
    // The map holds eight rows of max_keypermod key codes, one row per modifier; a hit in row 4
    // gives 1 << 4, which is Mod2Mask. Unused slots hold 0, so the loop is skipped when the
    // keyboard has no Num_Lock key, or they would match.
    for (int mod = 0; mod < 8 && numLock; ++mod) {
        for (int k = 0; k < map->max_keypermod; ++k) {
            if (map->modifiermap[mod * map->max_keypermod + k] == numLock)
                mask = 1u << mod;
        }
    }
    XFreeModifiermap(map);
    return mask ? mask : Mod2Mask;
}

KeySym keysymFor(int key)
{
    // Letters come first because the Latin-1 range below contains them too: Key_A (0x41) becomes
    // XK_a (0x61), the unshifted symbol.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return XK_a + (key - Qt::Key_A);
    if (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde)
        return KeySym(key);   // Latin-1 keys share their codes with keysyms
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        return XK_F1 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Escape: return XK_Escape;
    case Qt::Key_Tab: return XK_Tab;
    case Qt::Key_Backspace: return XK_BackSpace;
    case Qt::Key_Return: return XK_Return;
    case Qt::Key_Enter: return XK_KP_Enter;
    case Qt::Key_Insert: return XK_Insert;
    case Qt::Key_Delete: return XK_Delete;
    case Qt::Key_Pause: return XK_Pause;
    case Qt::Key_Print: return XK_Print;
    case Qt::Key_Home: return XK_Home;
    case Qt::Key_End: return XK_End;
    case Qt::Key_Left: return XK_Left;
    case Qt::Key_Up: return XK_Up;
    case Qt::Key_Right: return XK_Right;
    case Qt::Key_Down: return XK_Down;
    case Qt::Key_PageUp: return XK_Prior;
    case Qt::Key_PageDown: return XK_Next;
    default: return NoSymbol;
    }
}

// Translates Qt modifiers to X masks; Ctrl+Alt gives 4 | 8 = 12. Other Qt modifiers, such as the
// keypad flag, are dropped.
unsigned modsFor(Qt::KeyboardModifiers mods)
{
    unsigned x = 0;
    if (mods & Qt::ShiftModifier)
        x |= ShiftMask;
    if (mods & Qt::ControlModifier)
        x |= ControlMask;
    if (mods & Qt::AltModifier)
        x |= Mod1Mask;
    if (mods & Qt::MetaModifier)
        x |= Mod4Mask;
    return x;
}

// Packs the pair into one hash key, the key code in the upper 32 bits: code 38 with Control (4)
// gives (38 << 32) | 4.
quint64 keyOf(unsigned keycode, unsigned mods)
{
    return (quint64(keycode) << 32) | mods;
}

} // namespace

// Reads the grabbed keys from the X event stream; one for the whole program.
class QxtShortcutFilter : public QAbstractNativeEventFilter
{
public:
    // Created on first use and kept until the process ends. The application object must exist by
    // then, as the filter is installed on it.
    static QxtShortcutFilter *instance()
    {
        static QxtShortcutFilter *filter = nullptr;
        if (!filter) {
            filter = new QxtShortcutFilter;
            QCoreApplication::instance()->installNativeEventFilter(filter);
        }
        return filter;
    }

    bool grab(QxtGlobalShortcut *shortcut, unsigned keycode, unsigned mods)
    {
        const quint64 key = keyOf(keycode, mods);
        // The server is asked only for the first shortcut on a pair; later ones join the existing
        // grab.
        if (!m_shortcuts.contains(key) && !grabOnServer(keycode, mods))
            return false;
        m_shortcuts.insert(key, shortcut);
        return true;
    }

    void release(QxtGlobalShortcut *shortcut, unsigned keycode, unsigned mods)
    {
        const quint64 key = keyOf(keycode, mods);
        // Only this object's entry goes. The server grab must stay while another shortcut still
        // uses the pair.
        m_shortcuts.remove(key, shortcut);
        if (!m_shortcuts.contains(key))
            ungrabOnServer(keycode, mods);
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, long *) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        // The top bit only marks events sent by another client; it is masked off to get the plain
        // type.
        const uint8_t type = event->response_type & ~0x80;
        if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
            return false;
        // Press and release events share one layout, so this cast serves both.
        const auto *key = reinterpret_cast<const xcb_key_press_event_t *>(event);
        const QList<QxtGlobalShortcut *> hits =
            m_shortcuts.values(keyOf(key->detail, key->state & kModMask));
        if (hits.isEmpty())
            return false;
        if (type == XCB_KEY_PRESS) {
            for (QxtGlobalShortcut *s : hits) {
                // A disabled shortcut is skipped here, yet the event is still swallowed below,
                // because its grab stays in place.
                if (!s->isEnabled())
                    continue;
                // Emitted from the event loop: the receiver may open modal
                // boxes, which must not run inside the X event dispatch.
                QPointer<QxtGlobalShortcut> guard(s);
                QTimer::singleShot(0, s, [guard] {
                    // Checked again because the shortcut may have been deleted or disabled between
                    // the key press and this call.
                    if (guard && guard->isEnabled())
                        emit guard->activated();
                });
            }
        }
        // Releases are swallowed as well, so Qt never sees half of a key stroke.
        return true;
    }

private:
    // A grab matches the exact modifier state, so each lock combination needs its own. With
    // NumLock on Mod2 (16) and CapsLock (2) the extras are 0, 2, 16 and 18.
    QVector<unsigned> variants(Display *dpy) const
    {
        const unsigned num = numLockMask(dpy);
        return {0u, unsigned(LockMask), num, unsigned(LockMask) | num};
    }

    bool grabOnServer(unsigned keycode, unsigned mods)
    {
        Display *dpy = QX11Info::display();
        const Window root = DefaultRootWindow(dpy);
        // Flushes earlier requests first, so that their errors go to the old handler and aren't
        // counted as failed grabs.
        XSync(dpy, False);
        auto old = XSetErrorHandler(countGrabError);
        g_grabErrors = 0;
        const QVector<unsigned> extra = variants(dpy);
        for (unsigned v : extra)
            XGrabKey(dpy, int(keycode), mods | v, root, True, GrabModeAsync, GrabModeAsync);
        // Xlib sends requests without waiting for the outcome; only after this round trip have all
        // errors of the four grabs been counted.
        XSync(dpy, False);
        const bool failed = g_grabErrors > 0;
        if (failed) {
            // Another client holds the combination: give back what we got.
            for (unsigned v : extra)
                XUngrabKey(dpy, int(keycode), mods | v, root);
            // Errors of the ungrabs must arrive while the counting handler is still installed.
            XSync(dpy, False);
        }
        XSetErrorHandler(old);
        return !failed;
    }

    void ungrabOnServer(unsigned keycode, unsigned mods)
    {
        Display *dpy = QX11Info::display();
        const Window root = DefaultRootWindow(dpy);
        auto old = XSetErrorHandler(countGrabError);
        for (unsigned v : variants(dpy))
            XUngrabKey(dpy, int(keycode), mods | v, root);
        XSync(dpy, False);
        XSetErrorHandler(old);
    }

    // Holds plain pointers; the destructor of each shortcut takes its entry out through release(),
    // so none outlives its object.
    QMultiHash<quint64, QxtGlobalShortcut *> m_shortcuts;
};

QxtGlobalShortcut::QxtGlobalShortcut(QObject *parent) : QObject(parent) {}

QxtGlobalShortcut::QxtGlobalShortcut(const QKeySequence &shortcut, QObject *parent)
    : QObject(parent)
{
    setShortcut(shortcut);
}

QxtGlobalShortcut::~QxtGlobalShortcut()
{
    unsetShortcut();
}

bool QxtGlobalShortcut::setShortcut(const QKeySequence &shortcut)
{
    // Must come before the new grab: it needs the old key code and mask, which are overwritten at
    // the end.
    unsetShortcut();
    // Kept even when the grab fails below, so shortcut() may return a sequence while
    // isRegistered() is false.
    m_shortcut = shortcut;
    if (shortcut.isEmpty())
        return false;
    if (!onX11()) {
        qDebug() << "global shortcut needs X11:" << shortcut.toString();
        return false;
    }
    // Qt packs key and modifiers into one int: Ctrl+A is 0x04000041, split into key 0x41 and
    // modifier 0x04000000.
    const int combined = shortcut[0];
    const int key = combined & ~int(Qt::KeyboardModifierMask);
    const auto mods = Qt::KeyboardModifiers(combined & int(Qt::KeyboardModifierMask));
    const KeySym sym = keysymFor(key);
    if (sym == NoSymbol)
        return false;
    Display *dpy = QX11Info::display();
    const unsigned keycode = XKeysymToKeycode(dpy, sym);
    if (!keycode)
        return false;
    const unsigned xmods = modsFor(mods);
    if (!QxtShortcutFilter::instance()->grab(this, keycode, xmods)) {
        qDebug() << "global shortcut is taken:" << shortcut.toString();
        return false;
    }
    // Set only after a successful grab. A non-zero key code is what marks the object as registered
    // and makes unsetShortcut release it.
    m_keycode = keycode;
    m_mods = xmods;
    return true;
}

void QxtGlobalShortcut::unsetShortcut()
{
    // The key code is tested first, so an object that never got a grab doesn't create the filter
    // just to be destroyed.
    if (m_keycode && onX11())
        QxtShortcutFilter::instance()->release(this, m_keycode, m_mods);
    m_keycode = 0;
    m_mods = 0;
    m_shortcut = QKeySequence();
}

void QxtGlobalShortcut::setEnabled(bool enabled)
{
    m_enabled = enabled;
}
