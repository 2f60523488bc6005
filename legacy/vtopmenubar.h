#pragma once

#include <QLabel>

#include <memory>

class CGridButton;
class QAction;
class QMenu;
class QToolButton;

// Menu bar with the account's badge and name, a screen-snap button with a
// new-document menu, a share button, a sync picture and the service button.
class VTopMenuBar : public QLabel
{
    Q_OBJECT
public:
    explicit VTopMenuBar(QWidget* parent = nullptr);
    ~VTopMenuBar() override;

    void setAccountInfo(const QString& userName, bool premium);
    void setGridActive();
    void setGridInactive();

    QLabel* badgeLabel() const { return m_badge; }
    QLabel* nameLabel() const { return m_name; }
    CGridButton* gridButton() const { return m_grid; }
    QAction* clipboardAction() const { return m_clipboard; }
    QToolButton* snapButton() const { return m_snap; }
    QToolButton* shareButton() const { return m_share; }
    QLabel* syncLabel() const { return m_sync; }
    QMenu* newMenu() const { return m_menu.get(); }

signals:
    void goLibrary();
    void goShare();

public slots:
    void onLibrary();
    void onClipboard();
    void onShare();

private:
    QLabel* m_badge = nullptr;
    QLabel* m_name = nullptr;
    CGridButton* m_grid = nullptr;
    QAction* m_clipboard = nullptr;
    QToolButton* m_snap = nullptr;
    QToolButton* m_share = nullptr;
    QLabel* m_sync = nullptr;
    // The snap button only borrows its menu.
    std::unique_ptr<QMenu> m_menu;
};
