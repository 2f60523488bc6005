#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

// The top-level windows of the X11 desktop, as the window manager stacks
// them. Every function answers with nothing (an empty list or rectangle)
// when the program does not run on X11.
namespace X11Windows {

struct WindowInfo
{
    quintptr id = 0;       // the client window
    QRect frame;           // outer frame rectangle in root coordinates
    QString title;         // _NET_WM_NAME, else WM_NAME
};

// True when the program talks to an X server.
bool isAvailable();

// Mapped top-level windows, frontmost first: the window manager's
// _NET_CLIENT_LIST_STACKING when it publishes one, otherwise the root's
// children in stacking order (override-redirect and input-only windows left
// out). The window `exclude` (and its frame) is skipped.
QList<WindowInfo> stackedWindows(quintptr exclude = 0);

// The outer frame rectangle of the frontmost mapped window that contains
// the point (root coordinates), skipping `exclude`; empty when none does.
QRect windowRectAt(const QPoint &rootPos, quintptr exclude = 0);

} // namespace X11Windows
