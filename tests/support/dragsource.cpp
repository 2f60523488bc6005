// Another program on the X server that drags an address out, as a web
// browser drags a picture's address: it shows a plain window at the geometry
// given and, on a press in it, starts a drag carrying the address as
// text/uri-list. It prints "ready" once its window is on the screen, and
// keeps running until it is killed.
//
// usage: bx_dragsource <x> <y> <width> <height> <address>
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <cstdio>

namespace {

class DragSource : public QWidget
{
public:
    explicit DragSource(const QUrl &address) : m_address(address) {}

protected:
    void mousePressEvent(QMouseEvent *) override
    {
        auto *mime = new QMimeData;
        mime->setUrls({m_address});
        auto *drag = new QDrag(this);
        drag->setMimeData(mime);
        drag->exec(Qt::CopyAction);
    }

private:
    QUrl m_address;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 6) {
        std::fprintf(stderr, "usage: bx_dragsource <x> <y> <width> <height> <address>\n");
        return 2;
    }
    DragSource window(QUrl(QString::fromLocal8Bit(argv[5])));
    window.setWindowTitle(QStringLiteral("drag source"));
    window.setGeometry(atoi(argv[1]), atoi(argv[2]), atoi(argv[3]), atoi(argv[4]));
    window.show();
    QTimer::singleShot(300, [] {
        std::printf("ready\n");
        std::fflush(stdout);
    });
    return app.exec();
}
