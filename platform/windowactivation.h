#pragma once

class QWidget;

namespace WindowActivation {

// Restores the window from minimised, shows, raises and activates it; on
// X11 it also asks the window manager with _NET_ACTIVE_WINDOW.
void bringToFront(QWidget *window);

} // namespace WindowActivation
