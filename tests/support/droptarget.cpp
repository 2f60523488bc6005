// Another program on the X server that takes file drops: it shows a plain
// window at the geometry given and, for the first drop carrying
// text/uri-list, records what arrived before anything can change it:
//   <record>.uris  the text/uri-list bytes exactly as received
//   <record>.file  the bytes of the first local file the list names (absent
//                  when it names none or the file cannot be read)
//   <record>       written last, so that its presence means the rest is there
// It prints "ready" once its window is on the screen, and keeps running until
// it is killed.
//
// usage: bx_droptarget <x> <y> <width> <height> <record>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <cstdio>

namespace {

const char *const kUriList = "text/uri-list";

bool writeWhole(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(bytes);
    return file.commit();
}

class DropTarget : public QWidget
{
public:
    explicit DropTarget(const QString &record)
        : m_record(record)
    {
        setAcceptDrops(true);
        setWindowFlags(Qt::FramelessWindowHint);
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, QColor(30, 30, 30));
        setPalette(p);
    }

protected:
    void dragEnterEvent(QDragEnterEvent *event) override
    {
        if (event->mimeData()->hasFormat(QLatin1String(kUriList)))
            event->acceptProposedAction();
    }
    void dragMoveEvent(QDragMoveEvent *event) override { event->acceptProposedAction(); }
    void dropEvent(QDropEvent *event) override
    {
        event->acceptProposedAction();
        if (m_dropped)
            return;
        m_dropped = true;
        const QByteArray uris = event->mimeData()->data(QLatin1String(kUriList));
        writeWhole(m_record + QStringLiteral(".uris"), uris);
        for (const QByteArray &line : uris.split('\n')) {
            const QUrl url(QString::fromUtf8(line.trimmed()));
            if (!url.isLocalFile())
                continue;
            QFile named(url.toLocalFile());
            if (named.open(QIODevice::ReadOnly))
                writeWhole(m_record + QStringLiteral(".file"), named.readAll());
            break;
        }
        writeWhole(m_record, QByteArrayLiteral("dropped\n"));
    }

private:
    QString m_record;
    bool m_dropped = false;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 6) {
        std::fprintf(stderr, "usage: bx_droptarget <x> <y> <width> <height> <record>\n");
        return 2;
    }
    DropTarget target(args.at(5));
    target.setGeometry(args.at(1).toInt(), args.at(2).toInt(), args.at(3).toInt(), args.at(4).toInt());
    target.show();
    QTimer::singleShot(300, [] {
        std::printf("ready\n");
        std::fflush(stdout);
    });
    return app.exec();
}
