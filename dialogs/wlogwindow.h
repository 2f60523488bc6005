#pragma once

#include <QPointer>
#include <QString>

#include "chrome/vbrovixdialog.h"

class QPushButton;
class QTextEdit;

// The activity log as it stood when the window opened, with buttons to copy
// it to the clipboard and to save it as a text file. Copies and saves use the
// log as read, never what may have been typed into the view.
class WLogWindow : public VBrovixDialog
{
    Q_OBJECT
public:
    explicit WLogWindow(QWidget *parent);

    bool logWasRead() const { return m_read; }
    QString logText() const { return m_log; }
    QTextEdit *textView() const { return m_view; }
    QPushButton *copyButton() const { return m_copyButton; }
    QPushButton *saveButton() const { return m_saveButton; }
    QWidget *copyNotice() const { return m_notice; }

    // Saves the log under the answer of a save dialog; a name that is not
    // valid for a file is refused. False when nothing was written.
    bool saveLogAs(const QString &answer);

public slots:
    void onCopyToClipboard();
    void onSendEmail();
    void onSaveFile();

private slots:
    void closeToolTip();

private:
    bool readLog();
    void showCopyNotice();

    QString m_log;
    bool m_read = false;
    QTextEdit *m_view = nullptr;
    QPushButton *m_copyButton = nullptr;
    QPushButton *m_saveButton = nullptr;
    QPointer<QWidget> m_notice;
    bool m_noticeShowing = false;
};

// Opens a new log window on the parent without blocking. When the log can't
// be read only the warning is shown, and no window (null).
WLogWindow *showLogWindow(QWidget *parent);
