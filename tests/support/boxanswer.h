#pragma once

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include "chrome/vmessagebox.h"

// Answers the next modal message box from the event loop: the button with
// that text, or Escape when the text is empty ("[close]" clicks the title
// bar's close button). Records what the box said and offered.
class BoxAnswer : public QObject
{
public:
    explicit BoxAnswer(const QString &buttonText)
        : m_button(buttonText)
    {
        poll();
    }

    bool seen() const { return m_seen; }
    QString text() const { return m_text; }
    QStringList buttons() const { return m_buttons; }

private:
    void poll()
    {
        QTimer::singleShot(10, this, [this] {
            auto *box = qobject_cast<VMessageBox *>(QApplication::activeModalWidget());
            if (!box) {
                if (++m_tries < 300)
                    poll();
                return;
            }
            m_seen = true;
            m_text = box->textLabel() ? box->textLabel()->text() : QString();
            QList<QPushButton *> offered;
            for (QPushButton *b : box->findChildren<QPushButton *>()) {
                if (b != box->closeButton()) {
                    offered << b;
                    m_buttons << b->text();
                }
            }
            if (m_button.isEmpty()) {
                box->reject();
                return;
            }
            if (m_button == QLatin1String("[close]")) {
                box->closeButton()->click();
                return;
            }
            for (QPushButton *b : qAsConst(offered)) {
                if (b->text() == m_button) {
                    b->click();
                    return;
                }
            }
            box->reject();
        });
    }

    QString m_button;
    QString m_text;
    QStringList m_buttons;
    bool m_seen = false;
    int m_tries = 0;
};
