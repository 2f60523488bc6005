/*
 * Looks up the main window by class name among the top-level widgets and calls its members by name
 * through Qt's meta-object system.
 */
#include "legacy/mainwindowcall.h"

#include <QApplication>
#include <QMetaObject>
#include <QWidget>

QWidget* findMainWindow()
{
    const QWidgetList tops = QApplication::topLevelWidgets();
    for (QWidget* w : tops) {
        if (w->inherits("MainWindow"))
            return w;
    }
    return nullptr;
}

bool invokeOnMainWindow(const char* member, QGenericArgument argument)
{
    QWidget* window = findMainWindow();
    if (!window)
        return false;
    // A direct call has finished when this returns, so the argument need not outlive it.
    return QMetaObject::invokeMethod(window, member, Qt::DirectConnection, argument);
}
