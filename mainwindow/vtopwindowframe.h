#pragma once

#include <QPoint>
#include <QWidget>

#include "service/session/serviceenums.h"

class QAction;
class QMenu;
class QPushButton;

// The main window's title bar: icon, menus, account button with its
// "Logout" menu, and the minimise, maximise/restore and close buttons.
// Dragging the bar moves the window; a double click toggles its layout.
class VTopWindowFrame : public QWidget
{
    Q_OBJECT
public:
    explicit VTopWindowFrame(QWidget *menuBar);

    QAction *logoutAction() const { return m_logoutAction; }
    QPushButton *menuHolder() const { return m_menuHolder; }
    QPushButton *userButton() const { return m_userButton; }
    QPushButton *maximizeButton() const { return m_maximizeButton; }
    QPushButton *minimizeButton() const { return m_minimizeButton; }
    QPushButton *closeButton() const { return m_closeButton; }
    QWidget *userInfoArea() const { return m_userInfo; }
    QMenu *accountMenu() const { return m_accountMenu; }

    // Ten blanks after every account text keep it clear of the icon.
    static QString blankString();

signals:
    void showLoginDialog(ETask task);

public slots:
    void checkLoginStatus();
    void enableLogoutAction(bool enable);
    void onChangeUserInfo(ELogin login);
    void onLogout();
    void onUserButtonClicked();
    void toggleWindowSize();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QWidget *buildUserInfo();
    void showSignedOut();

    QAction *m_logoutAction = nullptr;
    QPushButton *m_menuHolder = nullptr;
    QPushButton *m_userButton = nullptr;
    QPushButton *m_maximizeButton = nullptr;
    QPoint m_pressOffset;
    QWidget *m_userInfo = nullptr;
    QPushButton *m_minimizeButton = nullptr;
    QPushButton *m_closeButton = nullptr;
    QMenu *m_accountMenu = nullptr;
};
