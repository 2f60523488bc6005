#include "mainwindow/firstpicture.h"

#include <QFileInfo>

#include <future>

#include "app/asession.h"
#include "app/uiutils.h"
#include "document/dfiledocument.h"

namespace {

QString s_path;
std::future<DFileDocument::ReadImage> s_reading;

} // namespace

namespace FirstPicture {

void startReading()
{
    const QString path = ASession::fileToOpen();
    if (ASession::isLaunchedByApp() || path.isEmpty() || s_reading.valid() || !QFileInfo::exists(path))
        return;
    // The screen is known now, so the worker can also bring a large picture
    // down to the size the window will show it at.
    const QSize screen = primaryScreenGeometry().size();
    s_path = path;
    s_reading = std::async(std::launch::async, [path, screen] {
        DFileDocument::ReadImage read = DFileDocument::readImageFile(path);
        limitImageToSize(read.image, screen);
        return read;
    });
}

QPixmap take(const QString &path)
{
    if (!s_reading.valid() || path != s_path)
        return DFileDocument::openImageFile(path);
    return DFileDocument::pictureFromRead(path, s_reading.get());
}

} // namespace FirstPicture
