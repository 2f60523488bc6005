#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// Builds the main window; start-up owns it until the event loop returns.
using MainWindowFactory = std::function<QWidget *()>;

// Applies the command line (program path first) to the session flags and
// the service host override; returns the argument line to log, empty when
// there is nothing beyond the program path.
QString applyCommandLine(const QStringList &arguments);

// The locale name whose translation is loaded for a system locale name.
QString translationLocaleName(const QString &systemLocaleName);

// The whole program: single instance, style, log, command line, hand-off to
// a running instance or the main window and its event loop. `startEarly`
// runs once the run is known to be the one that shows a window, before the
// rest of the preparation, for work the window will wait on.
int brovixMain(int argc, char **argv, const MainWindowFactory &makeMainWindow,
               const std::function<void()> &startEarly = {});
