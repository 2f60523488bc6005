/*
 * Keeps canvas calls in order in one string list, so a test can run code that talks to the host
 * and compare the list afterwards.
 */
#pragma once

#include <QStringList>

#include "canvas/canvashost.h"

// A canvas host that writes down every call as "name(argument)", installed
// for its lifetime.
class RecordingHost : public CanvasHost
{
public:
    RecordingHost() { CanvasHost::install(this); }
    ~RecordingHost() override
    {
        // A host installed after this one stays in place: with two alive, destroying the first
        // leaves the second installed.
        if (CanvasHost::instance() == this)
            CanvasHost::install(nullptr);
    }

    QStringList calls;
    bool pageShown = true;

    // Answered from `pageShown`, which a test may change at any time, and not added to `calls`.
    bool isCanvasPageShown() const override { return pageShown; }
    void openFile(const QString &path) override { calls << QStringLiteral("openFile(%1)").arg(path); }
    void chooseFileToOpen() override { calls << QStringLiteral("chooseFileToOpen()"); }
    void setBottomBarShown(bool shown) override { calls << flag("setBottomBarShown", shown); }
    void advanceIntro() override { calls << QStringLiteral("advanceIntro()"); }
    void introFinished() override { calls << QStringLiteral("introFinished()"); }
    void quit() override { calls << QStringLiteral("quit()"); }
    void undoEnabled(bool enabled) override { calls << flag("undoEnabled", enabled); }
    void redoEnabled(bool enabled) override { calls << flag("redoEnabled", enabled); }
    void deleteEnabled(bool enabled) override { calls << flag("deleteEnabled", enabled); }

private:
    // For example, flag("undoEnabled", true) gives "undoEnabled(true)".
    static QString flag(const char *name, bool on)
    {
        return QStringLiteral("%1(%2)").arg(QLatin1String(name), on ? QStringLiteral("true") : QStringLiteral("false"));
    }
};
