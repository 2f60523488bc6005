#pragma once

#include <QSystemTrayIcon>
#include <QWidget>

class QAction;
class QMenu;

// The icon in the notification area with the new-document commands,
// reopening the window and quitting. The widget itself is never shown.
class ATrayIcon : public QWidget
{
    Q_OBJECT
public:
    explicit ATrayIcon(QWidget *parent = nullptr);
    ~ATrayIcon() override;

    QSystemTrayIcon *systemTrayIcon() const { return m_trayIcon; }
    QMenu *menu() const { return m_menu; }

public slots:
    void iconActivated(QSystemTrayIcon::ActivationReason reason);

private:
    QAction *m_snapAction;
    QAction *m_fullAction;
    QAction *m_blankAction;
    QAction *m_openAction;
    QAction *m_quitAction;
    QSystemTrayIcon *m_trayIcon;
    QMenu *m_menu;
};
