#pragma once

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/appsettings.h"
#include "app/asession.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/vmessagebox.h"
#include "../support/sessionfixture.h"

// A main window on fresh settings and session flags.
inline std::unique_ptr<MainWindow> freshWindow(const std::function<void()> &prepare = {})
{
    ASession::resetForTesting();
    AppSettings::resetForTesting();
    AppSettings::instance()->settings()->clear();
    AppSettings::instance()->setDoIntro(false);
    freshSession();
    if (prepare)
        prepare();
    return std::unique_ptr<MainWindow>(new MainWindow);
}

// Answers the next modal message box from the event loop: the button with
// that text, or Escape when the text is empty. Records what the box said.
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
            if (m_button.isEmpty()) {
                box->reject();
                return;
            }
            for (QPushButton *b : box->findChildren<QPushButton *>()) {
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
    bool m_seen = false;
    int m_tries = 0;
};
