#include "mainwindow/vsavenotice.h"

#include <QMouseEvent>
#include <QTimer>

namespace {
const int recoveredShownMs = 6000;
const int widestNotice = 520;
}

VSaveNotice::VSaveNotice(QWidget *window)
    : QLabel(window)
{
    setObjectName(QStringLiteral("saveNotice"));
    setStyleSheet(QStringLiteral("QLabel#saveNotice { background-color: rgba(40, 40, 40, 235); "
                                 "color: white; border-radius: 4px; padding: 8px 14px; "
                                 "font-size: 10pt; }"));
    setWordWrap(true);
    setMaximumWidth(widestNotice);
    hideTimer = new QTimer(this);
    hideTimer->setSingleShot(true);
    connect(hideTimer, &QTimer::timeout, this, &QWidget::hide);
    hide();
}

void VSaveNotice::place(const QRect &area)
{
    lastArea = area;
    adjustSize();
    move(area.left() + (area.width() - width()) / 2, area.bottom() - height() - 12);
}

void VSaveNotice::showText(const QString &text)
{
    setText(text);
    place(lastArea);
    show();
    raise();
}

void VSaveNotice::showFailure(const QString &reason)
{
    // Stays until a write works again: the changes are only in memory.
    failing = true;
    hideTimer->stop();
    showText(tr("Your changes could not be saved to disk: %1\n"
                "They stay in this window, and saving is tried again.")
                 .arg(reason));
}

void VSaveNotice::showRecovered()
{
    failing = false;
    showText(tr("Your changes are saved to disk again."));
    hideTimer->start(recoveredShownMs);
}

void VSaveNotice::mousePressEvent(QMouseEvent *event)
{
    // Read and put aside; the next change of state shows it again.
    hide();
    event->accept();
}
