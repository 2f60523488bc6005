#include "legacy/mainwindowcall.h"

#include "app/uiutils.h"

#include <QMetaObject>
#include <QWidget>

bool invokeOnMainWindow(const char* member, QGenericArgument argument)
{
    QWidget* window = programWindow();
    if (!window)
        return false;
    return QMetaObject::invokeMethod(window, member, Qt::DirectConnection, argument);
}
