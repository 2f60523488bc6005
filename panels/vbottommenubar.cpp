/*
 * Builds the bar in one of two layouts and tracks how the document stands with its Jandrove
 * upload. Clicks end in signals; the connected code does the work and reports back through
 * onUploading(), onNoteCreated() and onSavingFinished(). In between, the flags saved, sharing,
 * uploading and dirtyWhileBusy decide which request a click sends and which buttons and captions
 * are offered. The layout is fixed in the constructor by appForm, and the widgets of the layout
 * not built stay null, so the slots test the save button, snap group and clipboard entry before
 * use.
 */
#include "panels/vbottommenubar.h"

#include <QAction>
#include <QDebug>
#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include "app/asession.h"
#include "app/uiutils.h"
#include "chrome/flatstyle.h"
#include "service/session/alogin.h"

namespace {

// Not owned. The destructor clears it when it points to the bar being destroyed, so instance()
// returns null before a bar is set and after that bar is gone.
VBottomMenuBar *s_instance = nullptr;

// Qt menus ask for the Active mode while an entry is highlighted, which swaps the second image in
// without any code here.
QIcon twoStateIcon(const char *off, const char *on)
{
    QIcon icon;
    icon.addFile(QLatin1String(off), QSize(20, 20), QIcon::Normal);
    icon.addFile(QLatin1String(on), QSize(20, 20), QIcon::Active);
    return icon;
}

// The button has no parent yet; the bar's layout adopts it in addWidget(). The cap of 20 by 20 is
// the same for both icon sizes, so a 16 pixel icon has at most 2 pixels around it.
QPushButton *flatButton(const char *name, int iconSize)
{
    auto *button = new QPushButton;
    button->setObjectName(QLatin1String(name));
    button->setFlat(true);
    button->setIconSize(QSize(iconSize, iconSize));
    button->setMaximumSize(20, 20);
    return button;
}

} // namespace

VBottomMenuBar *VBottomMenuBar::instance()
{
    return s_instance;
}

void VBottomMenuBar::setInstance(VBottomMenuBar *bar)
{
    s_instance = bar;
}

// The form is read once from ASession and does not change afterwards. Undo, redo and zoom exist in
// both forms, and so does the share button, which is why the slots use those without a null test.
VBottomMenuBar::VBottomMenuBar(QWidget *parent)
    : QWidget(parent)
    , appForm(ASession::isLaunchedByApp())
{
    auto *layout = new QHBoxLayout;
    // Installed before any widget is added, so that addWidget() also makes the bar the parent of
    // the buttons and they are deleted with it.
    setLayout(layout);
    setMinimumHeight(40);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addSpacing(10);

    qDebug() << "vbottommenubar setupui";

    // Has to come before the branch below, which names and hides m_shareButton in either form.
    buildShareButton();

    m_undoButton = flatButton("undoButton", 16);
    // Undo and redo start disabled and then follow onEnableUndo() and onEnableRedo().
    m_undoButton->setEnabled(false);
    m_redoButton = flatButton("redoButton", 16);
    m_redoButton->setEnabled(false);
    connect(m_undoButton, &QPushButton::clicked, this, &VBottomMenuBar::undoClicked);
    connect(m_redoButton, &QPushButton::clicked, this, &VBottomMenuBar::redoClicked);
    layout->addWidget(m_undoButton);
    layout->addSpacing(5);
    layout->addWidget(m_redoButton);

    setBackgroundColor(this, Qt::white);

    m_zoomInButton = flatButton("zoomInButton", 20);
    m_zoomOutButton = flatButton("zoomOutButton", 20);
    connect(m_zoomInButton, &QPushButton::clicked, this, &VBottomMenuBar::zoomIn);
    connect(m_zoomOutButton, &QPushButton::clicked, this, &VBottomMenuBar::zoomOut);
    layout->addSpacing(10);
    layout->addWidget(m_zoomOutButton);
    layout->addSpacing(7);
    layout->addWidget(m_zoomInButton);

    if (!appForm) {
        m_shareButton->setObjectName(QStringLiteral("shareButtonBlack"));

        m_snapGroup = new QWidget(this);
        m_snapGroup->setContentsMargins(0, 3, 0, 0);
        auto *group = new QHBoxLayout(m_snapGroup);
        group->setContentsMargins(0, 0, 0, 0);
        group->setSpacing(0);
        // Holds the group at the size its contents ask for, which gives centerChild() a dependable
        // width to centre by.
        group->setSizeConstraint(QLayout::SetFixedSize);

        m_snapButton = new QPushButton(QStringLiteral("    ") + tr("screen snap"));
        m_snapButton->setFlat(true);
        m_snapButton->setMinimumHeight(30);
        m_snapButton->setMaximumHeight(30);
        m_snapButton->setStyleSheet(QStringLiteral(
            "QPushButton::flat { border : none; image: url(:/assets/screensnap_icon_off_20x20.png); "
            "margin-bottom:2px;  image-position: left center ; text-align: bottom; } "
            "QPushButton::hover { border : none; color: #fd0059; "
            "image: url(:/assets/screensnap_icon_on_20x20.png);  image-position: left center; } "
            "QPushButton {font-family: Segoe UI; font: 24px; color: #333333; font-weight: 100; "
            "margin-top: 3px; }"));
        connect(m_snapButton, &QPushButton::clicked, this, &VBottomMenuBar::newScreenSnap);

        m_newMenuButton = new QPushButton;
        m_newMenuButton->setFlat(true);
        m_newMenuButton->setContentsMargins(0, 0, 0, 0);
        m_newMenuButton->setMaximumSize(32, 32);
        m_newMenuButton->setStyleSheet(QStringLiteral(
            "QPushButton::menu-indicator:pressed, QPushButton::menu-indicator:open  { border: none; "
            "image: url(:/assets/dropdown_arrow_large_on.png); } "
            "QPushButton::menu-indicator { image: url(:/assets/dropdown_arrow_large_off.png); "
            "subcontrol-position: center; margin-top: 3px; width:32px; height:32px;} "
            "QPushButton::pressed { background: transparent; } "
            "QPushButton::menu-indicator:hover { image: url(:/assets/dropdown_arrow_large_on.png); } "));
        m_newMenu = buildNewDocumentMenu();
        m_newMenuButton->setMenu(m_newMenu);

        group->addWidget(m_snapButton);
        group->addSpacing(15);
        group->addWidget(divider());
        group->addWidget(m_newMenuButton);
        // Qt would open the menu at the arrow button it belongs to; the filter lets eventFilter()
        // place it under the snap button instead.
        m_newMenu->installEventFilter(this);

        m_saveButton = new QPushButton;
        m_saveButton->setObjectName(QStringLiteral("jandroveButtonBlack"));
        m_saveButton->setFlat(true);
        // Checkable because onUploadToJandrove() reads the checked state to tell a request from a
        // click that takes it back. The caption is left empty here and set by the document slots.
        m_saveButton->setCheckable(true);
        m_saveButton->setEnabled(true);
        m_saveButton->setMinimumHeight(30);
        m_saveButton->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        connect(m_saveButton, &QPushButton::clicked, this, &VBottomMenuBar::onUploadToJandrove);

        layout->addWidget(m_snapGroup, 0, Qt::AlignHCenter);
        layout->addStretch(1);
        layout->addWidget(m_shareButton);
        layout->addSpacing(5);
        layout->addWidget(divider());
        layout->addSpacing(5);
        layout->addWidget(m_saveButton);
        // Hidden until enableShareButton() is called.
        m_shareButton->hide();
    } else {
        m_shareButton->setObjectName(QStringLiteral("shareButtonWhite"));
        // Stays hidden in this form, where enableShareButton() returns early.
        m_shareButton->hide();

        m_editingLabel = new QLabel(tr("(Editing from Jandrove)"));
        m_editingLabel->setMinimumWidth(200);
        m_editingLabel->setStyleSheet(
            QStringLiteral("font-family: Segoe UI; font: 24px; color: #A6A8AB;"));

        m_saveBackButton = new QPushButton(tr("Save back to Jandrove"));
        m_saveBackButton->setObjectName(QStringLiteral("jandroveButtonBlack"));
        m_saveBackButton->setFlat(true);
        connect(m_saveBackButton, &QPushButton::clicked, this, &VBottomMenuBar::syncNoteToJandrove);

        layout->addStretch(1);
        layout->addWidget(m_editingLabel);
        layout->addStretch(1);
        layout->addWidget(m_saveBackButton);
        layout->addSpacing(5);
    }
    layout->addSpacing(10);
}

// The menus were created without a parent and QPushButton::setMenu() does not take ownership, so
// they are deleted by hand. In the app form m_newMenu is null, which delete accepts.
VBottomMenuBar::~VBottomMenuBar()
{
    if (s_instance == this)
        s_instance = nullptr;
    delete m_newMenu;
    delete m_shareMenu;
}

void VBottomMenuBar::buildShareButton()
{
    m_shareMenu = new QMenu;
    m_shareMenu->setObjectName(QStringLiteral("brovixMenu"));
    m_shareMenu->addAction(tr("Facebook"), this, &VBottomMenuBar::onShareToFacebook);
    m_shareMenu->addAction(tr("Twitter"), this, &VBottomMenuBar::onShareToTwitter);
    m_shareMenu->addAction(tr("LinkedIn"), this, &VBottomMenuBar::onShareToLinkedIn);
    m_shareMenu->addAction(tr("Copy URL To Clipboard"), this, &VBottomMenuBar::onShareNoteURL);

    // A child even in the form that never shows it, so that it is owned.
    m_shareButton = new QPushButton(tr("Share"), this);
    m_shareButton->setFlat(true);
    m_shareButton->setCheckable(true);
    m_shareButton->setMenu(m_shareMenu);
}

// Returns a menu without a parent, which the caller must keep for the destructor to delete. It
// also sets m_clipboardAction on the way.
QMenu *VBottomMenuBar::buildNewDocumentMenu()
{
    auto *menu = new QMenu;
    menu->setStyle(new FlatStyle(20));
    // QWidget::setStyle() leaves ownership with the caller, so the style becomes a child of the
    // menu. This is done before setStyleSheet(), after which style() can return Qt's own wrapper
    // instead.
    menu->style()->setParent(menu);
    menu->setStyleSheet(QStringLiteral(
        "QMenu { background-color: white; border: 1px solid #BFBFBF; } "
        "QMenu::item { padding: 5px 45px; min-width: 150px; }"
        "QMenu::item::enabled {font-family: Segoe UI; font: regular 12px; color: #333333; }"
        "QMenu::item::enabled:selected { color: #fd0059;} "
        "QMenu::icon { padding-left: 20px; } "));
    struct Entry
    {
        const char *text;
        const char *off;
        const char *on;
        // Connected signal to signal: triggering the entry emits this directly, with no slot in
        // between.
        void (VBottomMenuBar::*signal)();
    };
    const Entry entries[] = {
        {QT_TR_NOOP("&Screen Snap"), ":/assets/screensnap_icon_off_20x20.png",
         ":/assets/screensnap_icon_on_20x20.png", &VBottomMenuBar::newScreenSnap},
        {QT_TR_NOOP("&Fullscreen"), ":/assets/fullscreen_icon_off_20x20.png",
         ":/assets/fullscreen_icon_on_20x20.png", &VBottomMenuBar::newFullscreen},
        {QT_TR_NOOP("&Open a File..."), ":/assets/openfile_icon_off_20x20.png",
         ":/assets/openfile_icon_on_20x20.png", &VBottomMenuBar::openFile},
        {QT_TR_NOOP("&Blank"), ":/assets/blankdocument_icon_off_20x20.png",
         ":/assets/blankdocument_icon_on_20x20.png", &VBottomMenuBar::newBlank},
        {QT_TR_NOOP("&Clipboard"), ":/assets/clipboard_icon_off_20x20.png",
         ":/assets/clipboard_icon_on_20x20.png", &VBottomMenuBar::newClipboard},
    };
    for (const Entry &entry : entries) {
        // QT_TR_NOOP only marks the text for translation; the lookup happens in this tr() call.
        QAction *action = menu->addAction(twoStateIcon(entry.off, entry.on), tr(entry.text));
        action->setShortcut(QKeySequence());
        connect(action, &QAction::triggered, this, entry.signal);
        // Overwritten on each pass, so it ends up at the last entry. The clipboard entry must
        // therefore stay last in the table.
        m_clipboardAction = action;
    }
    // Disabled until onClipboard(true) reports something to paste.
    m_clipboardAction->setEnabled(false);
    return menu;
}

QLabel *VBottomMenuBar::divider()
{
    auto *label = new QLabel;
    label->setPixmap(QPixmap(QStringLiteral(":/assets/divider.png")));
    return label;
}

// Only the save button is switched; the share button keeps its state.
void VBottomMenuBar::setSaveShareEnabled(bool enabled)
{
    if (appForm || !m_saveButton)
        return;
    m_saveButton->setEnabled(enabled);
}

// Overrides the position the layout gave the group, centring it on the whole bar rather than on
// the space left beside the other buttons. With a bar 800 wide and a group 200 wide, x is 400 -
// 100 = 300.
void VBottomMenuBar::centerChild()
{
    if (!m_snapGroup)
        return;
    m_snapGroup->move(width() / 2 - m_snapGroup->width() / 2, 0);
}

// Makes both buttons clickable and unchecked but leaves the save caption alone; callers that need
// another text set it afterwards.
void VBottomMenuBar::resetSaveButtons()
{
    if (m_saveButton) {
        m_saveButton->setEnabled(true);
        m_saveButton->setChecked(false);
    }
    m_shareButton->setEnabled(true);
    m_shareButton->setChecked(false);
}

// Locks the button that did not start the request. The sharing flag was set by the click, so it
// has to be right before this slot runs.
void VBottomMenuBar::onUploading()
{
    uploading = true;
    if (sharing) {
        if (m_saveButton)
            m_saveButton->setEnabled(false);
    } else {
        m_shareButton->setEnabled(false);
    }
}

// A new document has no stored note yet, so the next save or share sends an add request instead of
// an update.
void VBottomMenuBar::onNewDocument()
{
    resetSaveButtons();
    if (m_saveButton)
        m_saveButton->setText(tr("Save to Jandrove"));
    saved = false;
    uploading = false;
}

void VBottomMenuBar::onClipboard(bool enabled)
{
    if (m_clipboardAction)
        m_clipboardAction->setEnabled(enabled);
}

void VBottomMenuBar::onDocIsDirty()
{
    // During an upload the buttons belong to the running request, so the edit is only noted and
    // onSavingFinished() replays it.
    if (uploading || appForm) {
        dirtyWhileBusy = true;
        return;
    }
    resetSaveButtons();
    if (m_saveButton)
        m_saveButton->setText(saved ? tr("Update in Jandrove") : tr("Save to Jandrove"));
}

void VBottomMenuBar::onEnableUndo(bool enabled)
{
    m_undoButton->setEnabled(enabled);
}

void VBottomMenuBar::onEnableRedo(bool enabled)
{
    m_redoButton->setEnabled(enabled);
}

// An unsaved note is added and a saved one updated, each with the share method attached. The
// uploading flag is not set here but when onUploading() is called.
void VBottomMenuBar::onGoShare(EShareMethod method)
{
    if (!m_shareButton->isChecked() || uploading)
        return;
    sharing = true;
    const bool loggedIn = ALogin::isLoggedIn();
    if (loggedIn && !saved) {
        emit addToJandroveFileAndShare(method);
        if (m_saveButton)
            m_saveButton->setEnabled(false);
    } else if (loggedIn && saved) {
        emit updateJandroveFileAndShare(method);
        if (m_saveButton)
            m_saveButton->setEnabled(false);
    } else {
        // Logged out, no note is sent: the dialog gets the task and method, and the button is
        // released for another try.
        emit showLoginDialog(taskShare, method);
        m_shareButton->setChecked(false);
    }
}

void VBottomMenuBar::onUploadToJandrove()
{
    // A click toggles a checkable button before clicked() is emitted, so the click that unchecks
    // it arrives here unchecked and sends nothing.
    if (!m_saveButton || !m_saveButton->isChecked() || uploading)
        return;
    sharing = false;
    const bool loggedIn = ALogin::isLoggedIn();
    if (loggedIn && !saved) {
        emit addToJandroveFile();
        m_shareButton->setEnabled(false);
    } else if (loggedIn && saved) {
        emit updateJandroveFile();
        m_shareButton->setEnabled(false);
    } else {
        // Logged out, the button does what the menu's Save does: the canvas
        // page logs in with a kept password or asks for one.
        m_saveButton->setChecked(false);
        emit addToJandroveFile();
    }
}

// From here on a save sends an update, and an edit brings up the update caption.
void VBottomMenuBar::onNoteCreated()
{
    saved = true;
}

// Example: a new note is edited while its first save runs. onNoteCreated() sets saved and the edit
// sets dirtyWhileBusy; this slot shows the saved caption, then replays the edit, which enables the
// button again with "Update in Jandrove".
void VBottomMenuBar::onSavingFinished(bool isShare, bool success)
{
    // Cleared before the replay at the end, or onDocIsDirty() would only defer the edit again.
    uploading = false;
    if (success && !isShare) {
        if (m_saveButton) {
            m_saveButton->setChecked(false);
            m_saveButton->setDown(false);
            // Nothing is left to save, so the button stays disabled until an edit or a new
            // document resets it.
            m_saveButton->setEnabled(false);
            m_saveButton->setText(tr("Saved to Jandrove"));
        }
        m_shareButton->setEnabled(true);
    } else if (success && isShare) {
        m_shareButton->setChecked(false);
        if (m_saveButton) {
            m_saveButton->setDown(false);
            m_saveButton->setEnabled(false);
            m_saveButton->setText(tr("Saved to Jandrove"));
        }
    } else if (!success && !isShare) {
        // The caption is kept, so the same request can be sent again.
        resetSaveButtons();
    } else {
        m_shareButton->setEnabled(true);
        m_shareButton->setChecked(false);
        if (m_saveButton) {
            m_saveButton->setDown(false);
            m_saveButton->setEnabled(true);
        }
    }
    if (dirtyWhileBusy) {
        // Reset before the call because onDocIsDirty() may set the flag itself, as it does in the
        // app form.
        dirtyWhileBusy = false;
        onDocIsDirty();
    }
}

void VBottomMenuBar::enableShareButton()
{
    if (appForm || ALogin::preferKovastin())
        return;
    m_shareButton->show();
}

void VBottomMenuBar::resetZoomButtons()
{
    m_zoomInButton->setEnabled(true);
    m_zoomOutButton->setEnabled(true);
}

void VBottomMenuBar::showZoomStep(int step, int stepCount)
{
    if (step == 0)
        disableZoomOutButton();
    else if (step == stepCount - 1)
        disableZoomInButton();
    else
        resetZoomButtons();
}

void VBottomMenuBar::disableZoomInButton()
{
    m_zoomInButton->setEnabled(false);
}

void VBottomMenuBar::disableZoomOutButton()
{
    m_zoomOutButton->setEnabled(false);
}

void VBottomMenuBar::onShareToFacebook()
{
    // onGoShare() ignores an unchecked button, and choosing a menu entry does not check it, so
    // each share slot does so first.
    m_shareButton->setChecked(true);
    onGoShare(shareFacebook);
}

void VBottomMenuBar::onShareToTwitter()
{
    m_shareButton->setChecked(true);
    onGoShare(shareTwitter);
}

void VBottomMenuBar::onShareToLinkedIn()
{
    m_shareButton->setChecked(true);
    onGoShare(shareLinkedIn);
}

void VBottomMenuBar::onShareNoteURL()
{
    m_shareButton->setChecked(true);
    onGoShare(shareCopyUrl);
}

bool VBottomMenuBar::eventFilter(QObject *watched, QEvent *event)
{
    if (!appForm && m_newMenu && watched == m_newMenu && event->type() == QEvent::Show) {
        // Lines the menu up with the snap button: 10 pixels to its left and one pixel over its
        // lower edge, so a 30 pixel high button gives an offset of 29.
        m_newMenu->move(m_snapButton->mapToGlobal(QPoint(-10, m_snapButton->height() - 1)));
        // The Show event stops here and does not reach the menu; other events pass through.
        return true;
    }
    return false;
}

// There is no resize handler, so the group is centred again with each repaint, which also follows
// a change of the bar's width.
void VBottomMenuBar::paintEvent(QPaintEvent *)
{
    centerChild();
}
