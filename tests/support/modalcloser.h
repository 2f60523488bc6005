#pragma once

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QStringList>
#include <QTimer>

// Closes every modal dialog that opens while it lives, from the event loop,
// and keeps what each was: its class and, for the service's dialogs, the
// failure text it showed ("VErrorDialog: text", "VLoginDialog").
class ModalCloser : public QObject
{
public:
    ModalCloser()
    {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            QString entry = QString::fromLatin1(dialog->metaObject()->className());
            for (QLabel *label : dialog->findChildren<QLabel *>(QStringLiteral("loginErrorLabel")))
                if (label->isVisible() && !label->text().isEmpty())
                    entry += QStringLiteral(": ") + label->text();
            seen << entry;
            dialog->close();
        });
        m_timer.start();
    }

    QStringList seen;

private:
    QTimer m_timer;
};
