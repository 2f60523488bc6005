#pragma once

#include <QObject>

// Work done between events, a step of a few milliseconds at a time, so that
// it never holds the window still.
class SteppedWork : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    // The next step, in a turn of the event loop of its own; asked for
    // again before it runs, it still runs once.
    void schedule();
    // Clears scheduled; also run directly, for work that must be done now.
    virtual void step() = 0;

    bool scheduled = false;
    bool finished = false;
};
