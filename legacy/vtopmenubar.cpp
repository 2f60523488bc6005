/*
 * Builds a bar whose commands leave it in two ways: the menu entries and the snap button call main
 * window slots by name through invokeOnMainWindow(), while the grid button makes the bar emit
 * goLibrary(). One table drives the menu, and its last entry is kept aside as the clipboard action
 * for onClipboard() to enable. Account data and the look of the grid button are set from outside
 * after construction.
 */
#include "legacy/vtopmenubar.h"

#include "canvas/tools/itool.h"
#include "legacy/cgridbutton.h"
#include "legacy/mainwindowcall.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPixmap>
#include <QToolButton>

namespace {

struct NewEntry
{
    const char* text;
    const char* icon;
    // Held as text, so the compiler does not check that the main window has a slot of this name; a
    // renamed slot must be changed here too.
    const char* slot;
    bool enabled;
};

const NewEntry kNewEntries[] = {
    {QT_TRANSLATE_NOOP("VTopMenuBar", "&Fullscreen"), ":/assets/new_fullscreen.png",
     "onNewScreencapFull", true},
    {QT_TRANSLATE_NOOP("VTopMenuBar", "&Pictures Folder"), ":/assets/new_pictures.png", "onNewFile",
     true},
    {QT_TRANSLATE_NOOP("VTopMenuBar", "&Blank"), ":/assets/new_blank.png", "onNewBlank", true},
    // Last: stays off until the clipboard holds something to open.
    {QT_TRANSLATE_NOOP("VTopMenuBar", "&Clipboard"), ":/assets/new_doc.png", "onNewClipBoard",
     false},
};

}

// The menu gets no parent, which leaves m_menu as its only owner.
VTopMenuBar::VTopMenuBar(QWidget* parent) : QLabel(parent), m_menu(new QMenu)
{
    auto* layout = new QHBoxLayout(this);
    setWidgetStyle(this, QStringLiteral("border-style: none"));
    setMinimumHeight(40);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    layout->setContentsMargins(0, 0, 0, 0);

    layout->addSpacing(10);
    m_badge = new QLabel;
    layout->addWidget(m_badge);
    layout->addSpacing(5);
    m_name = new QLabel;
    m_name->setFont(QFont(QStringLiteral("Segone UI")));
    layout->addWidget(m_name);
    layout->addStretch();

    for (const NewEntry& entry : kNewEntries) {
        QAction* action = m_menu->addAction(QIcon(QString::fromLatin1(entry.icon)), tr(entry.text));
        action->setEnabled(entry.enabled);
        // The lambda copies this pointer instead of referring to the loop variable, which is gone
        // by the time of a click; the string literal behind it lives as long as the program.
        const char* slot = entry.slot;
        connect(action, &QAction::triggered, this, [slot] { invokeOnMainWindow(slot); });
    }
    // Relies on the clipboard row being the last one in kNewEntries; a row added after it would
    // make onClipboard() enable the wrong action.
    m_clipboard = m_menu->actions().last();

    m_snap = new QToolButton;
    m_snap->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_snap->setIcon(QIcon(QStringLiteral(":/assets/screengrab.png")));
    m_snap->setIconSize(QSize(50, 35));
    m_snap->setMaximumSize(175, 30);
    m_snap->setText(tr("Screen Snap"));
    // Splits the button in two: the main part emits clicked() and starts the crop capture, and the
    // arrow beside it opens the menu.
    m_snap->setPopupMode(QToolButton::MenuButtonPopup);
    m_snap->setMenu(m_menu.get());
    m_snap->setAutoRaise(false);
    connect(m_snap, &QToolButton::clicked, this, [] { invokeOnMainWindow("onNewScreencapCrop"); });
    layout->addWidget(m_snap);

    layout->addStretch();
    m_share = new QToolButton;
    m_share->setText(tr("Share"));
    layout->addWidget(m_share);

    m_sync = new QLabel;
    m_sync->setPixmap(QPixmap(QStringLiteral(":/assets/sync.png")));
    m_sync->setMinimumSize(29, 31);
    layout->addWidget(m_sync);

    m_grid = new CGridButton;
    connect(m_grid, &CGridButton::clicked, this, &VTopMenuBar::onLibrary);
    layout->addWidget(m_grid);
}

// Defined here, where QMenu is a complete type, because the header only declares it and unique_ptr
// needs the full type to delete it.
VTopMenuBar::~VTopMenuBar() = default;

void VTopMenuBar::onLibrary()
{
    emit goLibrary();
}

void VTopMenuBar::onShare()
{
    emit goShare();
}

void VTopMenuBar::onClipboard()
{
    // Does not look at the clipboard itself, so the caller decides when there is something to
    // open.
    m_clipboard->setEnabled(true);
}

void VTopMenuBar::setAccountInfo(const QString& userName, bool premium)
{
    m_badge->setPixmap(QPixmap(premium ? QStringLiteral(":/assets/badge_premium.png")
                                       : QStringLiteral(":/assets/badge_freemium.png")));
    m_name->setText(userName);
}

void VTopMenuBar::setGridActive()
{
    m_grid->setActiveLook();
}

void VTopMenuBar::setGridInactive()
{
    m_grid->setInactiveLook();
}
