#include "dialogs/wlogwindow.h"

#include <QApplication>
#include <QClipboard>
#include <QDebug>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "app/sysidentity.h"
#include "app/utils.h"
#include "chrome/v9image.h"
#include "chrome/vmessagebox.h"

namespace {

QPushButton *flatButton(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setFlat(true);
    button->setObjectName(QStringLiteral("brovixPushButton"));
    button->setStyleSheet(QStringLiteral("font: 16px;"));
    return button;
}

} // namespace

WLogWindow *showLogWindow(QWidget *parent)
{
    auto *window = new WLogWindow(parent);
    if (!window->logWasRead()) {
        delete window;
        return nullptr;
    }
    window->show();
    return window;
}

WLogWindow::WLogWindow(QWidget *parent)
    : VBrovixDialog(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setContentsMargins(0, 10, 0, 0);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setMinimumWidth(670);
    setObjectName(QStringLiteral("logDialog"));
    setStyleSheet(QStringLiteral("QDialog#logDialog {background-color: white; border: 2px solid #BFBFBF;}"));

    auto *main = new QWidget;
    main->setContentsMargins(20, 0, 20, 20);
    auto *layout = new QVBoxLayout(main);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *buttonRow = new QWidget(main);
    buttonRow->setMinimumHeight(50);
    auto *buttons = new QHBoxLayout(buttonRow);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch(1);
    m_copyButton = flatButton(tr("Copy Log"), buttonRow);
    buttons->addWidget(m_copyButton);
    buttons->addSpacing(20);
    m_saveButton = flatButton(tr("Save File"), buttonRow);
    buttons->addWidget(m_saveButton);
    connect(m_copyButton, &QPushButton::clicked, this, &WLogWindow::onCopyToClipboard);
    connect(m_saveButton, &QPushButton::clicked, this, &WLogWindow::onSaveFile);
    layout->addWidget(buttonRow);

    auto *line = new QFrame(main);
    line->setFrameShape(QFrame::HLine);
    line->setFixedWidth(630);
    line->setStyleSheet(QStringLiteral("color: #BFBFBF;"));
    layout->addWidget(line, 0, Qt::AlignHCenter);
    layout->addSpacing(5);

    m_view = new QTextEdit(main);
    m_view->setContentsMargins(20, 20, 20, 20);
    m_view->setMinimumHeight(470);
    m_view->setObjectName(QStringLiteral("activityTextEdit"));
    layout->addWidget(m_view, 1);

    if (!readLog()) {
        delete main;
        m_view = nullptr;
        m_copyButton = nullptr;
        m_saveButton = nullptr;
        QMessageBox::warning(parent, tr("Disk Error"), tr("There was an error reading the logfile."),
                             QMessageBox::Ok);
        return;
    }
    qDebug().noquote() << QStringLiteral("Log length: ") + QString::number(m_log.size());
    // Shown as the text it is: a log line that looks like markup stays text.
    m_view->setPlainText(m_log);
    setMainWidget(main);
    setTitle(tr("Brovix Activity Log"));
}

bool WLogWindow::readLog()
{
    QFile file(logFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The log is written as UTF-8; line ends from other systems become LF.
    m_log = QString::fromUtf8(file.readAll());
    m_log.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_read = true;
    return true;
}

void WLogWindow::onCopyToClipboard()
{
    QApplication::clipboard()->setText(m_log, QClipboard::Clipboard);
    showCopyNotice();
}

void WLogWindow::showCopyNotice()
{
    if (m_noticeShowing)
        return;
    m_noticeShowing = true;

    auto *content = new QWidget(this);
    auto *row = new QHBoxLayout(content);
    row->setSizeConstraint(QLayout::SetMinimumSize);
    row->addStretch(1);
    auto *icon = new QLabel(content);
    icon->setPixmap(QPixmap(QStringLiteral(":/assets/accept_icon_off_16x16.png")));
    row->addWidget(icon, 0, Qt::AlignLeft);
    auto *text = new QLabel(tr("Copied log to clipboard"), content);
    text->setStyleSheet(QStringLiteral("color: white; font: 10pt \"Segoe UI\";"));
    row->addWidget(text, 0, Qt::AlignRight);
    row->addStretch(1);
    content->setMinimumWidth(170);
    content->setContentsMargins(10, 17, 25, 5);
    content->show();

    auto *notice = new V9Image(content->width(), content->height(), 10,
                               QPixmap(QStringLiteral(":/assets/coachmark_up_middle.png")));
    content->setParent(notice);
    content->move(0, 0);
    content->show();
    notice->setParent(this);
    notice->move(m_copyButton->x() - m_copyButton->width() / 2, 70);
    notice->show();
    notice->raise();
    m_notice = notice;
    QTimer::singleShot(3000, this, &WLogWindow::closeToolTip);
}

void WLogWindow::closeToolTip()
{
    if (m_notice) {
        m_notice->close();
        m_notice->deleteLater();
    }
    m_noticeShowing = false;
}

void WLogWindow::onSendEmail()
{
    openMailtoUrl(tr("Brovix activity log"), QString(), m_log);
}

void WLogWindow::onSaveFile()
{
    const QString answer = QFileDialog::getSaveFileName(parentWidget(), tr("Save Log File"),
                                                        QStringLiteral("/"), tr("Text File (*.txt)"));
    if (answer.isEmpty())
        return;
    saveLogAs(answer);
}

bool WLogWindow::saveLogAs(const QString &answer)
{
    const int cut = qMax(answer.lastIndexOf(QLatin1Char('\\')), answer.lastIndexOf(QLatin1Char('/')));
    if (!isValidFileName(answer.mid(cut + 1))) {
        VMessageBox::showMessage(tr("Invalid Filename. The name you entered is not valid for a file."),
                                 tr("OK"), this);
        return false;
    }
    // Either the whole log is in place or the user hears of it.
    const QByteArray bytes = m_log.toUtf8();
    QSaveFile file(answer);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        VMessageBox::showMessage(tr("There was an error saving the logfile."), tr("OK"), this);
        return false;
    }
    return true;
}
