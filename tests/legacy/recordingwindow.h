#pragma once

#include "../mainwindow/mwfixture.h"

// The real main window on fresh settings. Calls by name find these members
// before the window's own: the new-document slots only record the call
// (their own work would start captures and open file dialogs); the page
// slots record it and then do the window's own work.
class RecordingWindow : public MainWindow
{
    Q_OBJECT
public:
    RecordingWindow() = default;

    static std::unique_ptr<RecordingWindow> create()
    {
        freshWindowState();
        return std::make_unique<RecordingWindow>();
    }

    QStringList calls;

public slots:
    void onNewScreencapCrop() { calls << QStringLiteral("onNewScreencapCrop"); }
    void onNewScreencapFull() { calls << QStringLiteral("onNewScreencapFull"); }
    void onNewFile() { calls << QStringLiteral("onNewFile"); }
    void onNewBlank() { calls << QStringLiteral("onNewBlank"); }
    void onNewClipBoard() { calls << QStringLiteral("onNewClipBoard"); }

    void onShowCanvas(DFileDocument *filedoc)
    {
        calls << QStringLiteral("onShowCanvas");
        MainWindow::onShowCanvas(filedoc);
    }
    void onGoHome()
    {
        calls << QStringLiteral("onGoHome");
        MainWindow::onGoHome();
    }
    Q_INVOKABLE void switchToPage(int index)
    {
        calls << QStringLiteral("switchToPage(%1)").arg(index);
        MainWindow::switchToPage(index);
    }
};
