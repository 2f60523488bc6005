/*
 * Opens a picture dropped on the page, from disk or from the web. Drag enter decides whether the
 * data names an image and stores its path and whether it is local; the drop uses those two values,
 * opening a local file directly and downloading any other first. dropBusy is set by the drop and
 * cleared in hideDropLabel(), and while it is set new drags and drops are refused.
 */
#include "canvas/wcanvas.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QShortcut>
#include <QTimer>
#include <QUrl>

#include "app/uiutils.h"
#include "app/utils.h"
#include "canvas/adownloader.h"
#include "canvas/canvashost.h"
#include "chrome/vmessagebox.h"

void WCanvas::dragEnterEvent(QDragEnterEvent *event)
{
    if (dropBusy || !event->mimeData()->hasUrls() || event->mimeData()->urls().isEmpty()) {
        event->ignore();
        return;
    }
    const QMimeData *mime = event->mimeData();
    // Just the first address counts; further files in the same drag are ignored.
    const QUrl url = mime->urls().first();
    QString path;
    if (url.isLocalFile()) {
        path = url.toLocalFile();
        droppedIsLocal = true;
    } else {
        path = url.toString();
        droppedIsLocal = false;
    }

    bool accepted = false;
    // The tests run from plain to indirect: an image file name, then HTML in the address text,
    // then the drag's HTML part. lastHtmlImageUrl() is read right after a successful
    // imageUrlFromHtml(), whose find it returns. An address taken from HTML is marked as not
    // local, so the drop downloads it.
    if (isImageFileName(path)) {
        droppedPath = path;
        accepted = true;
    } else if (imageUrlFromHtml(path)) {
        // The address text was itself HTML: fetch the image it names.
        droppedPath = lastHtmlImageUrl();
        droppedIsLocal = false;
        accepted = true;
    } else if (mime->hasHtml() && imageUrlFromHtml(mime->html())) {
        droppedPath = lastHtmlImageUrl();
        droppedIsLocal = false;
        accepted = true;
    }
    if (!accepted) {
        event->ignore();
        return;
    }
    if (QWidget *main = programWindow()) {
        main->raise();
        main->activateWindow();
    }
    showDropLabel(tr("Drop your image here"));
    event->acceptProposedAction();
}

void WCanvas::dragMoveEvent(QDragMoveEvent *event)
{
    event->acceptProposedAction();
}

void WCanvas::dragLeaveEvent(QDragLeaveEvent *event)
{
    // A drag passing by while a download runs leaves its label alone.
    if (!dropBusy)
        hideDropLabel();
    event->accept();
}

void WCanvas::dropEvent(QDropEvent *event)
{
    if (dropBusy || droppedPath.isEmpty()) {
        event->ignore();
        return;
    }
    dropBusy = true;
    // The lambda below runs after this function has returned, so it carries its own copy of the
    // path.
    const QString path = droppedPath;
    if (droppedIsLocal) {
        // Opened from the event loop: the change guard may ask first, and the
        // drag source must not wait for that answer.
        QTimer::singleShot(0, this, [this, path] {
            CanvasHost::instance()->openFile(path);
            hideDropLabel();
        });
    } else {
        showDropLabel(tr("Downloading image..."));
        auto *downloader = new ADownloader;
        downloader->download(path);
        connect(downloader, &ADownloader::fileReady, this, &WCanvas::downloadFinished);
        connect(downloader, &ADownloader::errorReceived, this, &WCanvas::hideDropLabel);
        // Told once the label is gone; the box waits for the user.
        connect(downloader, &ADownloader::stopped, this, [this](const QString &why) {
            QTimer::singleShot(0, this, [this, why] { VMessageBox::showMessage(why, parentWidget()); });
        });
        // Escape gives the download up; the shortcut goes with the label.
        auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), dropLabel);
        connect(escape, &QShortcut::activated, downloader, &ADownloader::cancel);
    }
    event->acceptProposedAction();
}

void WCanvas::downloadFinished(const QString &file)
{
    // dropBusy stays set until the file has been opened, so a drag arriving during openFile() is
    // still turned away.
    CanvasHost::instance()->openFile(file);
    hideDropLabel();
}

// Both a finished and a failed drop end here, as does a drag that leaves. Calling it without a
// label just clears the flag.
void WCanvas::hideDropLabel()
{
    dropBusy = false;
    if (dropLabel) {
        dropLabel->close();
        dropLabel->deleteLater();
        dropLabel = nullptr;
    }
}

void WCanvas::showDropLabel(const QString &text)
{
    // An existing label is reused and redrawn, so the change from the drop prompt to the download
    // text needs no second widget.
    if (!dropLabel) {
        dropLabel = new QLabel(this);
        dropLabel->setObjectName(QStringLiteral("dropLabel"));
        dropLabel->setGeometry(rect());
        dropLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
        dropLabel->show();
    }
    dropLabel->setGeometry(rect());
    QPixmap picture(size());
    // An alpha of 191 out of 255 darkens the page by about three quarters and lets it show
    // through.
    picture.fill(QColor(0, 0, 0, 191));
    QPainter painter(&picture);
    painter.setPen(Qt::white);
    QFont font(QStringLiteral("Segoe UI"));
    font.setPointSize(24);
    painter.setFont(font);
    painter.drawText(picture.rect(), Qt::AlignCenter, text);
    painter.setPen(QPen(Qt::white, 2));
    painter.drawRect(picture.rect().adjusted(10, 10, -10, -10));
    painter.end();
    dropLabel->setPixmap(picture);
    // The text exists just as pixels in the picture, so the accessible name is what a screen
    // reader can get.
    dropLabel->setAccessibleName(text);
    dropLabel->raise();
}
