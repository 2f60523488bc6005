/*
 * Builds a tray icon with a context menu and connects the menu's actions straight to the main
 * window. Actions, menu and icon are children of this widget and are deleted with it. Clicks on
 * the icon arrive in iconActivated(), while the menu is opened by QSystemTrayIcon itself.
 */
#include "mainwindow/atrayicon.h"

#include <QAction>
#include <QIcon>
#include <QMenu>

#include "mainwindow/mainwindow.h"

ATrayIcon::ATrayIcon(QWidget *parent)
    : QWidget(parent)
{
    // The main window has to exist by now, since the actions are connected only here; without it
    // the menu appears but its entries do nothing.
    MainWindow *main = MainWindow::instance();

    m_snapAction = new QAction(tr("Screen Snap"), this);
    m_snapAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+5")));
    m_fullAction = new QAction(tr("Fullscreen"), this);
    m_fullAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+6")));
    m_blankAction = new QAction(tr("Blank"), this);
    m_blankAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+B")));
    m_openAction = new QAction(tr("Open Brovix"), this);
    m_quitAction = new QAction(tr("Quit Brovix"), this);
    // The keys are the global hot keys' and the main menu's; here they are
    // only shown.
    for (QAction *action : {m_snapAction, m_fullAction, m_blankAction}) {
        // Limits each key to the widget that holds the action, so it does not compete with the
        // same key registered elsewhere.
        action->setShortcutContext(Qt::WidgetShortcut);
        action->setShortcutVisibleInContextMenu(true);
    }

    if (main) {
        connect(m_snapAction, &QAction::triggered, main, &MainWindow::onNewScreencapCrop);
        connect(m_fullAction, &QAction::triggered, main, &MainWindow::onNewScreencapFull);
        connect(m_blankAction, &QAction::triggered, main, &MainWindow::onNewBlank);
        // Slots run in the order they were connected, so the window is shown after onNewBlank()
        // has run.
        connect(m_blankAction, &QAction::triggered, main, &QWidget::show);
        // Also brings the window out of a minimised, maximised or full-screen state, whereas
        // iconActivated() only makes it visible.
        connect(m_openAction, &QAction::triggered, main, &QWidget::showNormal);
        connect(m_quitAction, &QAction::triggered, main, &MainWindow::onQuit);
    }

    m_menu = new QMenu(this);
    m_menu->addAction(m_snapAction);
    m_menu->addAction(m_fullAction);
    m_menu->addAction(m_blankAction);
    m_menu->addSeparator();
    m_menu->addAction(m_openAction);
    m_menu->addAction(m_quitAction);

    m_trayIcon = new QSystemTrayIcon(this);
    m_trayIcon->setContextMenu(m_menu);
    m_trayIcon->setIcon(QIcon(QStringLiteral(":/assets/app_icon_48.png")));
    m_trayIcon->setToolTip(tr("Brovix"));
    connect(m_trayIcon, &QSystemTrayIcon::activated, this, &ATrayIcon::iconActivated);
    m_trayIcon->setVisible(true);
}

ATrayIcon::~ATrayIcon() = default;

void ATrayIcon::iconActivated(QSystemTrayIcon::ActivationReason reason)
{
    // Trigger is a plain click. Other reasons, such as the right click that opens the menu, must
    // not bring up the window.
    if (reason != QSystemTrayIcon::DoubleClick && reason != QSystemTrayIcon::Trigger)
        return;
    if (MainWindow *main = MainWindow::instance())
        main->setVisible(true);
}
