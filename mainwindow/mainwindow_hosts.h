#pragma once

#include "canvas/canvashost.h"
#include "document/servicehost.h"

class MainWindow;

// What the document asks of the window: version, view size, messages and
// the saving callout; the service session's part comes with the base.
class WindowDocumentHost : public ServiceDocumentHost
{
public:
    explicit WindowDocumentHost(MainWindow *window);

    QString versionString() const override;
    void showMessage(const QString &text) override;
    void showSavingCallout(int shareMethod) override;
    void updateSavingCallout(bool success) override;

private:
    MainWindow *m_window;
};

// What the canvas page and its view ask of the window: its page, opening
// files, the bottom bar, the intro, quitting and the edit commands' state.
class WindowCanvasHost : public CanvasHost
{
public:
    explicit WindowCanvasHost(MainWindow *window);

    bool isCanvasPageShown() const override;
    void openFile(const QString &path) override;
    void chooseFileToOpen() override;
    void setBottomBarShown(bool shown) override;
    void advanceIntro() override;
    void introFinished() override;
    void quit() override;
    void logOut() override;
    void undoEnabled(bool enabled) override;
    void redoEnabled(bool enabled) override;
    void deleteEnabled(bool enabled) override;

private:
    MainWindow *m_window;
};
