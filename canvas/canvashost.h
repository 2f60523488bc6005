#pragma once

#include <QString>

// What the canvas page and its view ask of the program's window. The window
// installs its own host; the default one stands alone (no window: nothing
// happens), which is what tests and tools get.
class CanvasHost
{
public:
    virtual ~CanvasHost();

    static CanvasHost *instance();
    // Takes no ownership; null puts the default host back.
    static void install(CanvasHost *host);

    // Whether the window shows the canvas page now.
    virtual bool isCanvasPageShown() const;
    // Opens the file behind the change guard.
    virtual void openFile(const QString &path);
    // The open dialog, behind the change guard.
    virtual void chooseFileToOpen();
    virtual void setBottomBarShown(bool shown);
    virtual void advanceIntro();
    virtual void introFinished();
    virtual void quit();
    // Ends the service session; the window also resets its title bar.
    virtual void logOut();
    // The window's undo, redo and delete commands follow the view.
    virtual void undoEnabled(bool enabled);
    virtual void redoEnabled(bool enabled);
    virtual void deleteEnabled(bool enabled);
};
