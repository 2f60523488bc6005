#pragma once

#include <QGenericArgument>

class QWidget;

// The pages and bars of this folder reach the main window only by slot name,
// so that they never depend on its header.
QWidget* findMainWindow();
// Calls the named slot or invokable of the main window at once; false when
// there is no main window or it has no such member.
bool invokeOnMainWindow(const char* member, QGenericArgument argument = QGenericArgument(nullptr));
