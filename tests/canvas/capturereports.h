#pragma once

#include <QPixmap>
#include <QRect>
#include <QString>

#include "canvas/wscreenshot.h"
#include "document/dfiledocument.h"

// Takes what the capture reports into a stand-in window, as the program's
// window does: a document of the picture, under the title it came with.
template <class Window>
void takeCapturesInto(Window *window)
{
    QObject::connect(WScreenshot::reports(), &CaptureReports::captured, window,
                     [window](const QPixmap &picture, const QString &title, const QRect &) {
                         auto *doc = new DFileDocument(picture);
                         doc->setTitle(title);
                         window->onShowCanvas(doc);
                     });
    QObject::connect(WScreenshot::reports(), &CaptureReports::normalLayoutWanted, window,
                     &Window::enterNormalLayout);
}
