/*
 * Lets the document and canvas code reach the main window through the DocumentHost and CanvasHost
 * interfaces. Each host keeps a plain pointer to the window and passes its calls on without state
 * of its own. installHosts makes both hosts, registers them globally, and connects login failures
 * and screenshot results to the window. removeHosts undoes the registration and must run before
 * the window goes, or the hosts would call into a dead object.
 */
#include "mainwindow/mainwindow_hosts.h"

#include "mainwindow/mainwindow.h"
#include "app/uiutils.h"
#include "canvas/wscreenshot.h"
#include "document/dfiledocument.h"
#include "chrome/vmessagebox.h"
#include "service/session/alogin.h"

WindowDocumentHost::WindowDocumentHost(MainWindow *window)
    : m_window(window)
{
}

QString WindowDocumentHost::versionString() const { return MainWindow::versionString(); }
void WindowDocumentHost::showMessage(const QString &text) { VMessageBox::showMessage(text, m_window); }
void WindowDocumentHost::showSavingCallout(int shareMethod) { m_window->showSavingCallout(shareMethod); }
void WindowDocumentHost::updateSavingCallout(bool success) { m_window->updateSavingCallout(success); }

WindowCanvasHost::WindowCanvasHost(MainWindow *window)
    : m_window(window)
{
}

bool WindowCanvasHost::isCanvasPageShown() const { return m_window->currentPageIndex() == 1; }
// onOpen checks the name, reads the picture and asks about unsaved changes, so callers need not do
// so first.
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
    // The window owns the host, while install is handed only a raw pointer. That is why
    // removeHosts withdraws the pointer before it resets the owner.
    documentHost = std::make_unique<WindowDocumentHost>(this);
    DocumentHost::install(documentHost.get());
    canvasHost = std::make_unique<WindowCanvasHost>(this);
    CanvasHost::install(canvasHost.get());
    connect(ALogin::instance(), &ALogin::serviceUnreachable, this,
            [this](const QString &message) { VMessageBox::showMessage(message, this); });
    // A capture goes to the program's window only, as the window it hid.
    connect(WScreenshot::reports(), &CaptureReports::captured, this,
            [this](const QPixmap &picture, const QString &title, const QRect &) {
                if (programWindow() != this)
                    return;
                // No question about unsaved changes here: onNewScreencapCrop and
                // onNewScreencapFull ask it before the capture starts.
                auto *doc = new DFileDocument(picture);
                doc->setTitle(title);
                onShowCanvas(doc);
            });
    connect(WScreenshot::reports(), &CaptureReports::normalLayoutWanted, this, [this] {
        if (programWindow() == this)
            enterNormalLayout();
    });
}

void MainWindow::removeHosts()
{
    // Withdraws only this window's own host; one installed since by another window stays in place.
    if (DocumentHost::instance() == documentHost.get())
        DocumentHost::install(nullptr);
    documentHost.reset();
    if (CanvasHost::instance() == canvasHost.get())
        CanvasHost::install(nullptr);
    canvasHost.reset();
}
