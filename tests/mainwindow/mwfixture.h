#pragma once

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/appsettings.h"
#include "app/asession.h"
#include "mainwindow/mainwindow.h"
#include "chrome/vmessagebox.h"
#include "../support/sessionfixture.h"
#include "tests/support/boxanswer.h"

// Fresh settings and session flags, as a new main window should find them.
inline void freshWindowState(const std::function<void()> &prepare = {})
{
    ASession::resetForTesting();
    AppSettings::resetForTesting();
    AppSettings::instance()->settings()->clear();
    AppSettings::instance()->setDoIntro(false);
    freshSession();
    if (prepare)
        prepare();
}

// A main window on fresh settings and session flags.
inline std::unique_ptr<MainWindow> freshWindow(const std::function<void()> &prepare = {})
{
    freshWindowState(prepare);
    return std::unique_ptr<MainWindow>(new MainWindow);
}

