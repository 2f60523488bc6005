#pragma once

#include <QKeySequence>
#include <QObject>

// A system-wide hot key. On X11 the key is grabbed on the root window (also
// with NumLock and CapsLock on, which would otherwise hide it) and read back
// by a native event filter on the application; elsewhere it never fires.
class QxtGlobalShortcut : public QObject
{
    Q_OBJECT
public:
    explicit QxtGlobalShortcut(QObject *parent = nullptr);
    explicit QxtGlobalShortcut(const QKeySequence &shortcut, QObject *parent = nullptr);
    ~QxtGlobalShortcut() override;

    QKeySequence shortcut() const { return m_shortcut; }
    // Grabs the first key of the sequence (the previous one is released).
    // False when the key cannot be grabbed: no X11, a key with no key code,
    // or another client holds the combination.
    bool setShortcut(const QKeySequence &shortcut);
    // Releases the grab; the shortcut becomes empty.
    void unsetShortcut();

    bool isEnabled() const { return m_enabled; }
    // A disabled shortcut keeps its grab but does not emit activated().
    void setEnabled(bool enabled = true);
    void setDisabled(bool disabled = true) { setEnabled(!disabled); }

    // Whether the key is grabbed by this object now.
    bool isRegistered() const { return m_keycode != 0; }

signals:
    void activated();

private:
    friend class QxtShortcutFilter;

    QKeySequence m_shortcut;
    bool m_enabled = true;
    unsigned m_keycode = 0;
    unsigned m_mods = 0;
};
