#pragma once

// Shared helpers of the login interface tests: a coordinator that never
// leaves the machine, statuses sent as the coordinator sends them, and
// modal dialogs driven from inside their own event loop.

#include <QtTest>

#include <QApplication>
#include <QDesktopServices>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QStackedWidget>
#include <functional>

#include "app/appsettings.h"
#include "service/session/alogin.h"
#include "../support/sessionfixture.h"
#include "../support/urlrecorder.h"

namespace uitest {

// The coordinator reports a status as it does after a login attempt.
inline void report(ELogin status)
{
    emit ALogin::instance()->didLogin(status);
}

// True when the label shows exactly the picture of that resource.
inline bool showsPicture(const QLabel *label, const QString &resource)
{
    const QPixmap shown = label->pixmap(Qt::ReturnByValue);
    const QImage expected = QImage(resource).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return !shown.isNull() && !expected.isNull()
           && shown.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied) == expected;
}

// Runs `script` inside the next modal event loop (the dialog that `open`
// starts with exec), then closes whatever modal dialog is still open so
// that `open` returns even when the script failed half-way.
inline void duringModal(const std::function<void()> &script, const std::function<void()> &open)
{
    QTimer::singleShot(0, qApp, [script] {
        script();
        if (QWidget *w = QApplication::activeModalWidget())
            w->close();
    });
    open();
}

template <typename T>
T *waitForModal(int timeoutMs = 5000)
{
    T *found = nullptr;
    (void)QTest::qWaitFor([&] { return (found = qobject_cast<T *>(QApplication::activeModalWidget())) != nullptr; },
                    timeoutMs);
    return found;
}

// Records the addresses that would go to the browser.
class Browser
{
public:
    Browser()
    {
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &recorder, "open");
    }
    ~Browser()
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    }
    QList<QUrl> &urls() { return recorder.urls; }

private:
    UrlRecorder recorder;
};

} // namespace uitest
