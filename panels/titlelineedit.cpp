#include "panels/titlelineedit.h"

#include <QApplication>
#include <QDebug>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPropertyAnimation>

namespace {

const int elideWidth = 320;

void report(const char *message)
{
    qDebug("\n%s ", message);
}

}

TitleLineEdit::TitleLineEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setMouseTracking(true);
    setEnabled(true);
    setMinimumWidth(40);
    setMaximumWidth(330);
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Maximum);
    setAlignment(Qt::AlignLeft);
    setReadOnly(false);
    // Editing starts with a click only: out of the focus chain, the editor
    // is never where Qt puts the keys when the window comes back.
    setFocusPolicy(Qt::ClickFocus);
    setStyleSheet(restingStyle());

    fadeIn = new QPropertyAnimation(this, "alpha", this);
    fadeIn->setDuration(200);
    fadeIn->setKeyValueAt(0, 0);
    fadeIn->setKeyValueAt(1, 255);
    fadeIn->setLoopCount(1);
    fadeOut = new QPropertyAnimation(this, "alpha", this);
    fadeOut->setDuration(200);
    fadeOut->setKeyValueAt(0, 255);
    fadeOut->setKeyValueAt(1, 0);
    fadeOut->setLoopCount(1);
}

QString TitleLineEdit::restingStyle()
{
    return QStringLiteral("QLineEdit {background-color: #4d4d4d; font-family: Segoe UI; font: regular 12px; "
                          "color: white; border: none; margin: 1px; padding-left: 2px;} ");
}

QString TitleLineEdit::editingStyle()
{
    return QStringLiteral("QLineEdit {background-color: #ffffff; font-family: Segoe UI; font: regular 12px; "
                          "color: black; border: none; margin: 1px; padding-left: 2px} ");
}

QString TitleLineEdit::hoverStyle(int alpha)
{
    return QStringLiteral("QLineEdit {background-color: #4d4d4d; font-family: Segoe UI; font: regular 12px; "
                          "color: white;  margin: 0px; padding-left: 2px; border: 1px solid;  "
                          "border-color: rgba(153, 153, 153, ")
        + QString::number(alpha) + QStringLiteral(") };");
}

QString TitleLineEdit::elided(const QString &text) const
{
    return fontMetrics().elidedText(text, Qt::ElideRight, elideWidth);
}

void TitleLineEdit::setTitle(const QString &title)
{
    fullTitle = title;
    shownTitle = elided(fullTitle);
    setText(shownTitle);
    fitToText();
}

void TitleLineEdit::fitToText()
{
    const QRect r = fontMetrics().boundingRect(shownTitle);
    resize(r.right() - r.left() + 14, height());
}

void TitleLineEdit::setAlpha(int alpha)
{
    m_alpha = alpha;
    setStyleSheet(hoverStyle(alpha));
}

bool TitleLineEdit::isValidTitle(const QString &text)
{
    const QString title = text.trimmed();
    if (title.length() < 5) {
        report("Validate failed: Too short");
        return false;
    }
    if (title.length() > 255) {
        report("Validate failed: Too long");
        return false;
    }
    static const QString improper = QStringLiteral("<>:\"/\\|?*'");
    for (QChar c : improper) {
        if (title.contains(c)) {
            report("Validate failed: Improper Windows Char");
            return false;
        }
    }
    QString rest = title;
    rest.remove(QLatin1Char('.'));
    rest = rest.simplified();
    rest.remove(QLatin1Char(' '));
    if (rest.isEmpty()) {
        report("Validate failed: All periods and spaces");
        return false;
    }
    report("Valid Titlename!");
    return true;
}

void TitleLineEdit::enterEvent(QEvent *event)
{
    if (!hasFocus() && isEnabled()) {
        setCursor(Qt::IBeamCursor);
        fadeIn->start();
    }
    QLineEdit::enterEvent(event);
}

void TitleLineEdit::leaveEvent(QEvent *event)
{
    if (!hasFocus() && isEnabled()) {
        unsetCursor();
        setStyleSheet(restingStyle());
        fadeOut->start();
    }
    QLineEdit::leaveEvent(event);
}

void TitleLineEdit::focusInEvent(QFocusEvent *event)
{
    if (ownMenuOpen) {
        // Back from the context menu: keep what is being typed.
        ownMenuOpen = false;
        QLineEdit::focusInEvent(event);
        return;
    }
    fadeIn->stop();
    fadeOut->stop();
    setStyleSheet(editingStyle());
    QLineEdit::focusInEvent(event);
    selectAllOnClick = true;
    if (fullTitle != shownTitle)
        setText(fullTitle);
}

void TitleLineEdit::mousePressEvent(QMouseEvent *event)
{
    QLineEdit::mousePressEvent(event);
    if (selectAllOnClick) {
        selectAll();
        selectAllOnClick = false;
    }
}

void TitleLineEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        clearFocus();
    QLineEdit::keyPressEvent(event);
}

void TitleLineEdit::focusOutEvent(QFocusEvent *event)
{
    // Cut, copy and paste from the editor's own menu are part of editing;
    // committing here would revert or rename with a half-typed title.
    QWidget *popup = QApplication::activePopupWidget();
    if (event->reason() == Qt::PopupFocusReason && popup && popup->parentWidget() == this) {
        ownMenuOpen = true;
        QLineEdit::focusOutEvent(event);
        return;
    }
    ownMenuOpen = false;
    fadeIn->stop();
    fadeOut->stop();
    setStyleSheet(restingStyle());
    QLineEdit::focusOutEvent(event);
    if (isValidTitle(text())) {
        fullTitle = text().trimmed();
        shownTitle = elided(fullTitle);
        emit titleChanged(fullTitle);
    }
    setText(shownTitle);
    fitToText();
}

void TitleLineEdit::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    if (!hasFocus())
        fitToText();
}
