/*
 * Runs step() from a zero timer, ignoring further requests while scheduled is set.
 */
#include "canvas/steppedwork.h"

#include <QTimer>

void SteppedWork::schedule()
{
    if (scheduled || finished)
        return;
    scheduled = true;
    QTimer::singleShot(0, this, [this] {
        // A step run directly in the meantime has cleared the flag, and this turn is dropped.
        if (scheduled)
            step();
    });
}
