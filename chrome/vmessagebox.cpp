/*
 * Runs modal prompts whose buttons each end the box through done() with a Result value. A caller
 * adds text and buttons, then calls exec(), which deletes the box on return, so each prompt needs
 * a new one. showMessage() instead keeps one shared box, which messages raised while it is open
 * are added to. The session prompts at the end are built on these two ways.
 */
#include "chrome/vmessagebox.h"

#include "app/asession.h"
#include "app/buildconfig.h"
#include "app/uiutils.h"
#include "platform/launcher.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QUrl>

namespace {
// Doesn't own the box. exec() deletes it and the destructor resets this pointer, so the next
// showMessage() builds a new box.
VMessageBox *g_sharedBox = nullptr;
} // namespace

VMessageBox::VMessageBox(QWidget *parent)
    : VBrovixDialog(programWindow())
{
    Q_UNUSED(parent);  // always the main window
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setMinimumSize(480, 140);
    setContentsMargins(2, 0, 2, 2);
    setStyleSheet(QStringLiteral("QDialog {background-color: white; border: 2px solid #BFBFBF;}"));
    // The close button's signal ends the box with CancelResult first; the close() that follows
    // finds it already hidden and leaves the result alone.
    connect(this, &VBrovixDialog::brovixDialogClosing, this, &VMessageBox::cancelClicked);

    auto *row = new QWidget();
    m_buttonLayout = new QHBoxLayout(row);
    m_buttonLayout->addStretch(1);
    setButtonRow(row);

    // exec() saves the result, then deletes the box because of this attribute. Don't touch the box
    // or its labels and buttons afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
}

VMessageBox::~VMessageBox()
{
    g_sharedBox = nullptr;
}

void VMessageBox::setText(const QString &text)
{
    // A second call adds another label above the first, and textLabel() then gives the newest.
    auto *label = new QLabel(text);
    label->setContentsMargins(30, 0, 30, 0);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    label->setStyleSheet(QStringLiteral("font-family: Segoe UI; font: 12px; color: #353535;"));
    m_textLabel = label;
    setMainWidget(label);
}

QPushButton *VMessageBox::addButton(const QString &text)
{
    auto *button = new QPushButton(text);
    button->setContentsMargins(0, 0, 0, 0);
    button->setFlat(true);
    button->setObjectName(QStringLiteral("errorPushButton"));
    button->setStyleSheet(QStringLiteral("font: 16px;"));
    m_buttonLayout->addWidget(button);
    m_buttonLayout->addSpacing(20);
    return button;
}

QPushButton *VMessageBox::addAcceptButton(const QString &text)
{
    QPushButton *b = addButton(text);
    connect(b, &QPushButton::clicked, this, &VMessageBox::acceptClicked);
    return b;
}

QPushButton *VMessageBox::addRejectButton(const QString &text)
{
    QPushButton *b = addButton(text);
    connect(b, &QPushButton::clicked, this, &VMessageBox::rejectClicked);
    return b;
}

QPushButton *VMessageBox::addCancelButton(const QString &text)
{
    QPushButton *b = addButton(text);
    connect(b, &QPushButton::clicked, this, &VMessageBox::cancelClicked);
    return b;
}

// AcceptResult is 0 and RejectResult is 1, the reverse of QDialog::Rejected and QDialog::Accepted.
// The accept button therefore makes done() emit rejected(), so compare the value from exec() with
// Result and don't rely on those two signals.
void VMessageBox::acceptClicked() { done(AcceptResult); }
void VMessageBox::rejectClicked() { done(RejectResult); }
void VMessageBox::cancelClicked() { done(CancelResult); }
void VMessageBox::reject() { done(CancelResult); }

VMessageBox *VMessageBox::sharedBox()
{
    return g_sharedBox;
}

int VMessageBox::showMessage(const QString &text, const QString &buttonText, QWidget *parent)
{
    if (!g_sharedBox)
        g_sharedBox = new VMessageBox(parent);
    // Raised while the box is open (from a timer or a reply handled in its
    // loop): the text joins the open box and this call returns at once.
    QPointer<VMessageBox> box = g_sharedBox;
    box->setText(text);
    box->addAcceptButton(buttonText);
    // exec() set the result to 0 when it started, so this early return gives 0 before the user has
    // clicked anything. It isn't an answer.
    if (box->isVisible())
        return box->result();
    return box->exec();
}

void VMessageBox::showMessage(const QString &text, QWidget *parent)
{
    showMessage(text, tr("OK"), parent);
}

// The shared prompts of the session flags (declared in app/asession.h).

int ASession::askDiscardChanges()
{
    auto *box = new VMessageBox();
    box->setText(isLaunchedByApp()
                     ? tr("Are you sure you want to discard your changes?")
                     : tr("All changes to this document will be lost. Would you like to discard changes?"));
    // Discard is the reject button: the caller gets 1 for discarding and 0x400000 for Cancel,
    // Escape or the close button.
    box->addRejectButton(tr("Discard"));
    box->addCancelButton(tr("Cancel"));
    box->activateWindow();
    return box->exec();
}

int ASession::askDownloadJdApp()
{
    auto *box = new VMessageBox();
    box->setText(tr("Jandrove is not installed\n Would you like to download Jandrove?"));
    box->addAcceptButton(tr("Download"));
    box->addCancelButton(tr("Cancel"));
    // The box is gone after this line, so the choice is kept in a local value.
    const int result = box->exec();
    if (result == VMessageBox::AcceptResult)
        Launcher::openUrl(QUrl(QStringLiteral("https://") + QStringLiteral(BROVIX_WEB_HOST)
                               + QStringLiteral("/jandrove/")));
    return result;
}

void ASession::showSharingFailed()
{
    VMessageBox::showMessage(
        tr("Sorry, there was a problem sharing your Brovix note.\nTry checking your login details."),
        tr("OK"), nullptr);
}
