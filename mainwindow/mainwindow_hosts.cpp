#include "mainwindow/mainwindow_hosts.h"

#include "mainwindow/mainwindow.h"
#include "mainwindow/vmessagebox.h"
#include "service/session/alogin.h"

WindowDocumentHost::WindowDocumentHost(MainWindow *window)
    : m_window(window)
{
}

QString WindowDocumentHost::versionString() const { return MainWindow::versionString(); }
QSizeF WindowDocumentHost::canvasSize() const { return m_window->canvasRect(); }
void WindowDocumentHost::showMessage(const QString &text) { VMessageBox::showMessage(text, m_window); }
void WindowDocumentHost::showSavingCallout(int shareMethod) { m_window->showSavingCallout(shareMethod); }
void WindowDocumentHost::updateSavingCallout(bool success) { m_window->updateSavingCallout(success); }

WindowCanvasHost::WindowCanvasHost(MainWindow *window)
    : m_window(window)
{
}

bool WindowCanvasHost::isCanvasPageShown() const { return m_window->currentPageIndex() == 1; }
void WindowCanvasHost::openFile(const QString &path) { m_window->onOpen(path); }
void WindowCanvasHost::chooseFileToOpen() { m_window->onOpen(); }
void WindowCanvasHost::setBottomBarShown(bool shown) { m_window->onToggleBottomBar(shown); }
void WindowCanvasHost::advanceIntro() { m_window->showNextIntroSlide(); }
void WindowCanvasHost::introFinished() { m_window->introIsDone(); }
void WindowCanvasHost::quit() { m_window->onQuit(); }
void WindowCanvasHost::logOut() { m_window->onLogout(); }
void WindowCanvasHost::undoEnabled(bool enabled) { emit m_window->enableUndo(enabled); }
void WindowCanvasHost::redoEnabled(bool enabled) { emit m_window->enableRedo(enabled); }
void WindowCanvasHost::deleteEnabled(bool enabled) { m_window->onDeleteEnable(enabled); }

void MainWindow::installHosts()
{
    // The document host's note client makes the login coordinator; its
    // service check waits until the window has painted.
    ALogin::setCheckWhenMade(false);
    documentHost = std::make_unique<WindowDocumentHost>(this);
    DocumentHost::install(documentHost.get());
    canvasHost = std::make_unique<WindowCanvasHost>(this);
    CanvasHost::install(canvasHost.get());
}

void MainWindow::removeHosts()
{
    if (DocumentHost::instance() == documentHost.get())
        DocumentHost::install(nullptr);
    documentHost.reset();
    if (CanvasHost::instance() == canvasHost.get())
        CanvasHost::install(nullptr);
    canvasHost.reset();
}
