// The callout that follows a save or share to the note service, from the
// busy loader to its answer or time-out.
#include "mainwindow/mainwindow.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QVariantAnimation>

#include "canvas/wcanvas.h"
#include "document/dbrovix.h"
#include "chrome/v9image.h"
#include "mainwindow/vtopwindowframe.h"
#include "panels/vbottommenubar.h"
#include "service/session/nnote.h"

namespace {

const char *const kCalloutPicture = ":/assets/save_to_jandrove_callout.png";

// The callout gives up only after the call it shows has had its own time:
// the call's failure is what it reports, never a guess of its own.
int calloutDeadlineMs()
{
    // In milliseconds: with a request timeout of 30000 the callout waits 35000, so the request's
    // own failure arrives first.
    return NNote::requestTimeout() + 5000;
}

} // namespace

void MainWindow::showSavingCallout()
{
    // -1 stands for a plain save without sharing. The texts, the callout's position and the report
    // to the bottom bar all test for it later.
    showSavingCallout(-1);
}

void MainWindow::showSavingCallout(EShareMethod method)
{
    showSavingCallout(int(method));
}

// Starts a callout for the save or share of the document now shown, replacing any earlier one.
// Save and logout are disabled meanwhile; updateSavingCallout() or the timer brings the outcome,
// and closeSavingCallout() enables logout again.
void MainWindow::showSavingCallout(int method)
{
    bottomBar->onUploading();
    saveAction->setEnabled(false);
    titleFrame->enableLogoutAction(false);
    calloutMethod = method;
    // Kept so that a late answer can be compared with the document on screen then, and leave the
    // controls of another document alone.
    calloutDocument = canvasPage->shownDocument();
    saveAwaitingAnswer = true;
    calloutAwaitsShare = false;

    if (calloutFrame) {
        calloutFrame->hide();
        // The earlier content label is a child of this frame and goes with it; the label pointers
        // are set anew below.
        calloutFrame->deleteLater();
        calloutFrame = nullptr;
    }
    calloutContent = new QLabel(this);
    calloutContent->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Preferred);
    auto *layout = new QHBoxLayout(calloutContent);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    calloutIcon = new QLabel(calloutContent);
    calloutText = new QLabel(calloutContent);

    switch (method) {
    case shareCopyUrl:
        calloutText->setText(tr("Copying URL..."));
        break;
    case shareFacebook:
        calloutText->setText(tr("Sharing on Facebook..."));
        break;
    case shareTwitter:
        calloutText->setText(tr("Sharing on Twitter..."));
        break;
    case shareLinkedIn:
        calloutText->setText(tr("Sharing on LinkedIn..."));
        break;
    default:
        calloutText->setText(tr("Saving to Jandrove..."));
        break;
    }
    calloutIcon->setAlignment(Qt::AlignLeft);
    calloutText->setAlignment(Qt::AlignRight);
    calloutContent->setAlignment(Qt::AlignHCenter);
    layout->addStretch(1);
    layout->addWidget(calloutIcon);
    layout->addWidget(calloutText);
    layout->addStretch(1);
    calloutContent->setMinimumWidth(170);
    calloutText->setStyleSheet(QStringLiteral("font-size: 10pt;font-family: Segone UI;color: white;"));
    calloutContent->setContentsMargins(10, 17, 25, 5);

    startCalloutLoader();
    calloutIcon->setFixedSize(18, 18);
    calloutContent->show();
    // The frame is built from the content's width and height, so the layout has to settle before
    // they are read.
    layout->activate();
    calloutContent->adjustSize();

    calloutFrame = new V9Image(calloutContent->width(), calloutContent->height(), 10,
                               QPixmap(QLatin1String(kCalloutPicture)));
    calloutContent->setParent(calloutFrame);
    calloutContent->move(0, 0);
    // Changing a widget's parent hides it, so the content needs a second show(), and the frame one
    // after its own setParent().
    calloutContent->show();
    calloutFrame->setParent(this);
    calloutFrame->show();
    calloutFrame->raise();
    placeSavingCallout();

    if (!calloutTimer) {
        calloutTimer = new QTimer(this);
        calloutTimer->setSingleShot(true);
        connect(calloutTimer, &QTimer::timeout, this, &MainWindow::onSharingTimedOut);
    }
    // Starting a running timer restarts it, so the deadline of an earlier callout cannot end this
    // one.
    calloutTimer->start(calloutDeadlineMs());
}

void MainWindow::startCalloutLoader()
{
    // The busy loader is one still picture of spokes, turned a spoke at a time.
    const QPixmap loader(QStringLiteral(":/assets/win32_loader.png"));
    // The lambda keeps this label rather than the member, which a later callout points at a new
    // label. The animation is the label's child and ends with it.
    QLabel *icon = calloutIcon;
    icon->setPixmap(loader);
    auto *spin = new QVariantAnimation(icon);
    spin->setObjectName(QStringLiteral("calloutLoader"));
    spin->setStartValue(0);
    spin->setEndValue(8);
    spin->setDuration(800);
    spin->setLoopCount(-1);
    connect(spin, &QVariantAnimation::valueChanged, icon, [icon, loader](const QVariant &value) {
        QPixmap frame(loader.size());
        frame.fill(Qt::transparent);
        QPainter painter(&frame);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QPointF centre = QRectF(frame.rect()).center();
        painter.translate(centre);
        // Values run from 0 to 8 in 800 ms, so each 45 degree step lasts 100 ms: 3 gives 135
        // degrees. The end value 8 wraps to 0, the same position, and the loop shows no jump. The
        // translations around it make the picture turn about its centre.
        painter.rotate(45 * (value.toInt() % 8));
        painter.translate(-centre);
        painter.drawPixmap(0, 0, loader);
        painter.end();
        icon->setPixmap(frame);
    });
    spin->start();
}

void MainWindow::setCalloutIcon(const QString &path)
{
    if (!calloutIcon)
        return;
    // The animation has to go first, or its next step would paint the loader over the new icon. On
    // a second call none is found, and deleting null does nothing.
    delete calloutIcon->findChild<QVariantAnimation *>(QStringLiteral("calloutLoader"));
    calloutIcon->setPixmap(QPixmap(path));
}

// Takes the result of the call and shows it for three seconds. Copying a link needs two successes:
// the first, for the stored note, sets calloutAwaitsShare, restarts the deadline and leaves the
// loader turning; the second comes through onNoteShared() and shows "URL Copied!". A failure at
// either stage ends it at once.
void MainWindow::updateSavingCallout(bool success)
{
    // A result for a document that has been replaced changes nothing on the
    // shown one.
    const bool stale = calloutDocument != canvasPage->shownDocument();
    // The note is stored, but whether its link was copied is the share's to
    // tell, and the share runs only now.
    if (success && calloutMethod == shareCopyUrl && calloutContent && !calloutAwaitsShare && !stale) {
        calloutAwaitsShare = true;
        bottomBar->onNoteCreated();
        if (calloutTimer)
            calloutTimer->start(calloutDeadlineMs());
        return;
    }
    calloutAwaitsShare = false;
    if (calloutTimer)
        calloutTimer->stop();
    // Cleared before the check for a callout, because the call has been answered whether or not
    // there is anything to show it in.
    saveAwaitingAnswer = false;
    if (!calloutContent)
        return;
    if (success) {
        if (!stale)
            bottomBar->onNoteCreated();
        setCalloutIcon(QStringLiteral(":/assets/accept_icon_off_16x16.png"));
        if (calloutMethod == shareCopyUrl)
            calloutText->setText(tr("URL Copied!"));
        else if (calloutMethod == -1)
            calloutText->setText(tr("Saved!"));
        else
            calloutText->setText(tr("Shared!"));
        if (calloutMethod != shareCopyUrl && !stale)
            saveAction->setEnabled(false);
        rebuildSavingCallout();
        QTimer::singleShot(3000, this, &MainWindow::closeSavingCalloutWithSuccess);
    } else {
        setCalloutIcon(QStringLiteral(":/assets/cancel_icon_off_16x16.png"));
        calloutText->setText(calloutMethod == -1 ? tr("Saving Failed!") : tr("Sharing Failed!"));
        // The save did not succeed, so the shown document may be saved again; a replaced one has
        // no claim on the action.
        if (!stale)
            saveAction->setEnabled(true);
        rebuildSavingCallout();
        QTimer::singleShot(3000, this, &MainWindow::closeSavingCalloutWithFailure);
    }
    // The answer was for a replaced document, which can now be retired. Waiting for the next event
    // loop turn keeps that from happening while this method's caller is still running.
    if (stale)
        QTimer::singleShot(0, this, &MainWindow::retirePendingDocuments);
}

void MainWindow::onNoteShared(ELogin status)
{
    // Only a callout waiting for its link listens; the outcome of any other share changes nothing
    // here.
    if (calloutAwaitsShare)
        updateSavingCallout(status == log_ok);
}

void MainWindow::onSharingTimedOut()
{
    // A share that answers after this no longer reaches the callout. saveAwaitingAnswer stays set,
    // since the time-out ends the waiting and not the call; updateSavingCallout() clears it.
    calloutAwaitsShare = false;
    if (!calloutContent)
        return;
    setCalloutIcon(QStringLiteral(":/assets/cancel_icon_on_16x16.png"));
    calloutIcon->setMaximumSize(16, 16);
    calloutText->setText(tr("Connection timed out"));
    saveAction->setEnabled(true);
    rebuildSavingCallout();
    QTimer::singleShot(3000, this, &MainWindow::closeSavingCalloutWithFailure);
}

// New text changes the content's size, and the frame is built for one size, so the content moves
// into a fresh frame.
void MainWindow::rebuildSavingCallout()
{
    if (!calloutContent)
        return;
    if (calloutContent->layout())
        calloutContent->layout()->activate();
    calloutContent->adjustSize();
    auto *frame = new V9Image(calloutContent->width(), calloutContent->height(), 10,
                              QPixmap(QLatin1String(kCalloutPicture)));
    // Has to happen before the old frame is deleted at the end, which would otherwise destroy the
    // content label along with it.
    calloutContent->setParent(frame);
    calloutContent->move(0, 0);
    calloutContent->show();
    frame->setParent(this);
    V9Image *old = calloutFrame;
    calloutFrame = frame;
    placeSavingCallout();
    if (old)
        old->hide();
    calloutFrame->show();
    calloutFrame->raise();
    delete old;
}

void MainWindow::closeSavingCallout(bool success)
{
    titleFrame->enableLogoutAction(true);
    // Logout is enabled again in any case, but a frame already hidden is not reported to the bar a
    // second time.
    if (calloutFrame && calloutFrame->isVisible()) {
        calloutFrame->hide();
        // The bar hears of the end only if the saved document is still the one shown. The first
        // argument is true for a share and false for a plain save.
        if (calloutDocument == canvasPage->shownDocument())
            bottomBar->onSavingFinished(calloutMethod != -1, success);
    }
}

void MainWindow::closeSavingCalloutWithSuccess()
{
    closeSavingCallout(true);
}

void MainWindow::closeSavingCalloutWithFailure()
{
    closeSavingCallout(false);
}

void MainWindow::placeSavingCallout()
{
    if (!calloutFrame)
        return;
    const int W = width();
    const int w = calloutFrame->width();
    // In a window 1000 wide a plain save starts at 800 and a share, with its longer text, at 715.
    // A frame 300 wide would pass the right edge there and is moved back to 700.
    int x = W - (calloutMethod == -1 ? 200 : 285);
    if (x + w > W)
        x = W - w;
    calloutFrame->move(x, 90);
}
