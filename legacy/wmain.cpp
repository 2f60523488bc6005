/*
 * Turns clicks on a table-driven set of buttons into new documents, sent out with goCanvas(), or
 * into a goWeb() request. The shared state is m_clipboardPicture: onClipboardDataChanged() and
 * updateClipboardButton() refresh it from the system clipboard, and onCreateClipboard() uses that
 * copy instead of reading the clipboard again. Entries that others place in the button row are
 * removed by clearDocumentEntries() when the page is shown or the popup's action is chosen.
 */
#include "legacy/wmain.h"

#include "document/dfiledocument.h"
#include "legacy/collage.h"

#include <QApplication>
#include <QClipboard>
#include <QDebug>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSpacerItem>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

struct CreateButton
{
    // Counted from 1; buildCreateButtons() subtracts one to index its array of two columns, so
    // only 1 and 2 are valid.
    int column;
    const char* picture;
    bool fixedHeight;       // maximum 160 x 160 rather than only 160 wide
    bool expandsVertically;
    void (WMain::*slot)();
    bool enabled;
    // One row must set this, because updateClipboardButton() uses m_clipboardButton without a null
    // check; if several did, the last would win.
    bool isClipboard;
};

const CreateButton kCreateButtons[] = {
    {1, ":/images/blankButton.bmp", true, true, &WMain::onCreateBlank, true, false},
    {1, ":/images/cameraButton.bmp", true, false, &WMain::onCreateCamera, false, false},
    {1, ":/images/learnButton.png", true, false, &WMain::onCreateOpen, true, false},
    {2, ":/images/webButton.bmp", false, true, &WMain::onCreateWeb, true, false},
    {2, ":/images/mapsButton.png", false, false, &WMain::onCreateMap, true, false},
    {2, ":/images/howtoButton.png", false, false, &WMain::onCreateClipboard, true, true},
};

// Has to match the picture in the clipboard row of the table, since updateClipboardButton() puts
// it back when the clipboard holds no picture.
const char kClipboardPicture[] = ":/images/howtoButton.png";

}

WMain::WMain(QWidget* parent) : IWidget(parent)
{
    auto* pageLayout = new QVBoxLayout(this);

    auto* bar = new QLabel;
    bar->setPixmap(QPixmap(QStringLiteral(":/images/BrovixBigBar.bmp")));
    pageLayout->addWidget(bar);
    pageLayout->setAlignment(bar, Qt::AlignCenter);

    // Must exist before the next two calls, which both add to it.
    m_buttonRow = new QHBoxLayout;
    buildCreateButtons();
    addRowSpacer();
    pageLayout->addLayout(m_buttonRow);
    pageLayout->setAlignment(m_buttonRow, Qt::AlignLeft);

    m_popup = new QMenu;
    m_popup->addAction(QStringLiteral("Remove document"));

    m_clipboard = QApplication::clipboard();
    // Reports later changes only; a picture already on the clipboard at this point is first read
    // by updateClipboardButton().
    connect(m_clipboard, &QClipboard::dataChanged, this, &WMain::onClipboardDataChanged);
}

WMain::~WMain()
{
    // The popup was created without a parent, so nothing else deletes it.
    delete m_popup;
}

void WMain::buildCreateButtons()
{
    QVBoxLayout* columns[2] = {new QVBoxLayout, new QVBoxLayout};
    m_buttonRow->addLayout(columns[0]);
    m_buttonRow->addLayout(columns[1]);
    for (const CreateButton& b : kCreateButtons) {
        auto* button = new QToolButton;
        button->setIcon(QIcon(QString::fromLatin1(b.picture)));
        button->setIconSize(QSize(160, 160));
        button->setMinimumSize(80, 80);
        if (b.fixedHeight)
            button->setMaximumSize(160, 160);
        else
            button->setMaximumWidth(160);
        if (b.expandsVertically)
            button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        button->setEnabled(b.enabled);
        connect(button, &QToolButton::clicked, this, b.slot);
        QVBoxLayout* column = columns[b.column - 1];
        if (b.column == 2)
            column->addWidget(button, 0, Qt::AlignTop);
        else
            column->addWidget(button);
        if (b.isClipboard)
            m_clipboardButton = button;
    }
}

void WMain::addRowSpacer()
{
    // The 480 is a preferred height: it makes the row ask for at least that much even when the
    // buttons need less.
    m_buttonRow->addItem(new QSpacerItem(10, 480, QSizePolicy::Expanding, QSizePolicy::Preferred));
}

void WMain::pageShown()
{
    clearDocumentEntries();
}

void WMain::onCreateButton()
{
    onCreateBlank();
}

void WMain::onCreateBlank()
{
    // The page keeps no pointer to the new document, so its lifetime is up to the receiver of the
    // signal.
    emit goCanvas(new DFileDocument);
}

void WMain::onCreateCamera() {}

void WMain::onCreateMap() {}

void WMain::onCreateWeb()
{
    emit goWeb();
}

void WMain::onCreateOpen()
{
    const QStringList paths = QFileDialog::getOpenFileNames(
        this, QStringLiteral("Open Image"),
        QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
        QStringLiteral("Image Files (*.png *.bmp *.jpg)"));
    // The list is empty when the user cancels the dialog.
    if (paths.isEmpty())
        return;
    openPictures(paths);
}

void WMain::openPictures(const QStringList& paths)
{
    // Files that do not load are left out before the layout is chosen, so a
    // broken file never leaves an empty cell.
    const QPixmap picture = composeCollage(loadPictures(paths));
    if (picture.isNull())
        return;
    emit goCanvas(new DFileDocument(picture));
}

void WMain::onClipboardDataChanged()
{
    if (!m_clipboard)
        return;
    // The pixmap is null when the clipboard holds no image, so copying text after a picture drops
    // the stored picture and emits false. The button itself is changed only by
    // updateClipboardButton().
    m_clipboardPicture = m_clipboard->pixmap(QClipboard::Clipboard);
    emit validClipboardData(!m_clipboardPicture.isNull());
}

void WMain::onCreateClipboard()
{
    // Reachable because the table enables the button from the start, before any clipboard picture
    // has been read.
    if (m_clipboardPicture.isNull()) {
        m_clipboardButton->setEnabled(false);
        qDebug("Internal Error: onCreateClipboard with NULL pixClipboard");
        return;
    }
    emit goCanvas(new DFileDocument(m_clipboardPicture));
}

void WMain::onButtonPopup(QPoint where)
{
    // The point arrives relative to the sending widget, and adding pos() of each widget up to the
    // window turns it into a screen position. For example, (5, 5) in a button at (10, 20) inside a
    // frameless window at (100, 200) becomes (15, 25), then (115, 225). At most four widgets are
    // counted, the sender included. Without a sending widget the point is used as it is.
    QPoint at = where;
    QWidget* w = qobject_cast<QWidget*>(sender());
    for (int i = 0; w && i < 4; ++i) {
        at += w->pos();
        if (w->isWindow())
            break;
        w = w->parentWidget();
    }
    // exec() waits for the menu to close and returns null when it is dismissed without a choice.
    if (m_popup->exec(at))
        clearDocumentEntries();
}

void WMain::clearDocumentEntries()
{
    // An entry already deleted by whoever placed it is only dropped.
    const auto clear = [](auto& entries, auto takeOut) {
        for (const auto& entry : qAsConst(entries)) {
            if (entry) {
                takeOut(entry.data());
                delete entry.data();
            }
        }
        entries.clear();
    };
    // Each layout leaves the row before it is deleted. Deleting a layout does not delete the
    // widgets in it, so those have to be listed in m_documentWidgets to go as well.
    clear(m_documentLayouts, [this](QLayout* entry) { m_buttonRow->removeItem(entry); });
    clear(m_documentWidgets, [](QWidget* entry) { entry->setParent(nullptr); });
}

void WMain::updateClipboardButton()
{
    if (m_clipboard)
        m_clipboardPicture = m_clipboard->pixmap(QClipboard::Clipboard);
    if (!m_clipboardPicture.isNull()) {
        m_clipboardButton->setEnabled(true);
        m_clipboardButton->setIcon(QIcon(m_clipboardPicture));
        return;
    }
    m_clipboardButton->setEnabled(false);
    m_clipboardButton->setIcon(QIcon(QString::fromLatin1(kClipboardPicture)));
}
