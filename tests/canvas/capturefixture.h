#pragma once

// A window of known colours and pointer/keyboard input through the X
// server, for the capture tests.
#include <QApplication>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <X11/Xlib.h>

// Every pixel of the target says where it is.
inline QRgb targetColour(int x, int y)
{
    return qRgb(x & 0xff, y & 0xff, 0x40 | ((x >> 8) << 2) | (y >> 8));
}

class Target : public QWidget
{
public:
    Target()
    {
        setWindowTitle(QStringLiteral("Known colours"));
        m_image = QImage(320, 240, QImage::Format_RGB32);
        for (int y = 0; y < m_image.height(); ++y)
            for (int x = 0; x < m_image.width(); ++x)
                m_image.setPixel(x, y, targetColour(x, y));
        setFixedSize(m_image.size());
    }
    int presses = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.drawImage(0, 0, m_image);
    }
    void mousePressEvent(QMouseEvent *) override { ++presses; }

private:
    QImage m_image;
};

// xdotool commands, e.g. "mousemove 10 10 mousedown 1".
inline bool xdotool(const QString &commands)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), commands.split(QLatin1Char(' '), Qt::SkipEmptyParts));
    return p.waitForFinished(5000) && p.exitCode() == 0;
}

// The first pixel of `shot` that differs from the target seen at
// shotOrigin - targetPos, or an empty text when all match.
inline QString targetMismatch(const QImage &shot, const QPoint &offset)
{
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb want = targetColour(x + offset.x(), y + offset.y());
            if ((shot.pixel(x, y) & 0xffffff) != (want & 0xffffff))
                return QStringLiteral("pixel %1,%2 is %3, not %4")
                    .arg(x).arg(y).arg(shot.pixel(x, y), 0, 16).arg(want, 0, 16);
        }
    }
    return QString();
}

// True when another client can grab Ctrl+Shift+key, i.e. nobody holds it.
inline bool comboIsFree(KeySym sym)
{
    static int errors;
    Display *dpy = XOpenDisplay(nullptr);
    if (!dpy)
        return false;
    errors = 0;
    auto old = XSetErrorHandler([](Display *, XErrorEvent *) {
        ++errors;
        return 0;
    });
    const int code = XKeysymToKeycode(dpy, sym);
    XGrabKey(dpy, code, ShiftMask | ControlMask, DefaultRootWindow(dpy), True, GrabModeAsync,
             GrabModeAsync);
    XSync(dpy, False);
    XSetErrorHandler(old);
    XCloseDisplay(dpy);
    return errors == 0;
}

// Answers the change guard's prompts, as they come up, with the button
// whose text *answer holds at that moment, and counts the answers.
inline void answerPromptsWith(QObject *owner, const QString *answer, int *count, int intervalMs)
{
    auto *answerer = new QTimer(owner);
    QObject::connect(answerer, &QTimer::timeout, owner, [answer, count] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (!w->inherits("VMessageBox") || !w->isVisible())
                continue;
            for (QPushButton *b : w->findChildren<QPushButton *>()) {
                if (b->text() == *answer) {
                    ++*count;
                    b->click();
                    return;
                }
            }
        }
    });
    answerer->start(intervalMs);
}
