#pragma once

#include <QPixmap>
#include <QString>

// The picture named on the command line is read and decoded on a worker
// while the window is built, so that the first paint waits for the longer
// of the two rather than for both.
namespace FirstPicture {

// Starts reading the picture the session is to open, if any (a start by
// the desktop note application opens a document, not a picture).
void startReading();

// The picture of `path`, as DFileDocument::openImageFile gives it: the one
// read ahead when it was for this path (waiting for it if need be),
// otherwise read now.
QPixmap take(const QString &path);

} // namespace FirstPicture
