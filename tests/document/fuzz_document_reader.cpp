// libFuzzer target over the document reader: both file forms, the JSON
// tree and the path data that pen strokes are rebuilt from.
#include "document/dbrovix.h"
#include "document/delement.h"
#include "document/dhost.h"
#include "document/imagedecode.h"
#include "document/pathdata.h"
#include "document/pngchunkcontainer.h"

#include <QApplication>
#include <QByteArray>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>

#include <cstddef>
#include <cstdint>

namespace {

class QuietHost : public DocumentHost
{
public:
    void showMessage(const QString&) override {}
};

// Draws what was read as the canvas does, small: the marks' geometry and
// painting see the hostile numbers too.
void drawAndClear(DBrovix& doc)
{
    {
        QGraphicsScene scene;
        for (DElement* e : qAsConst(doc.elements))
            for (QGraphicsItem* item : e->items())
                scene.addItem(item);
        QImage picture(32, 32, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        scene.render(&painter, QRectF(0, 0, 32, 32), doc.bounds);
        painter.end();
        // The scene must not delete the items: the marks own them.
        for (QGraphicsItem* item : scene.items())
            if (!item->parentItem())
                scene.removeItem(item);
    }
    doc.clearElements();
}

} // namespace

// Caches that the font libraries keep for the process are not our leaks.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\nleak:libfreetype.so\nleak:libharfbuzz.so\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    // Never destroyed: whatever Qt keeps for the process stays reachable.
    static QApplication* app = new QApplication(*argc, *argv);
    Q_UNUSED(app);
    static QuietHost host;
    DocumentHost::install(&host);
    // Big pictures are legal but only slow the search down.
    setMaxDecodedPixels(1 << 22);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size));
    if (hasPngSignature(bytes)) {
        // What the program does first with such a file: its picture, through
        // the decoder, where a hostile chunk length would cost gigabytes.
        decodeImageLimited(bytes, "PNG");
        PngChunkContainer* container = PngChunkContainer::fromBytes(bytes);
        DBrovix doc(nullptr, *container);
        delete container;
        doc.encode(QPixmap(), true);
        drawAndClear(doc);
    } else if (bytes.endsWith("brovix")) {
        decodeImageLimited(bytes, "JPG");
        DBrovix doc(nullptr, bytes);
        doc.encodeJpeg(QPixmap());
        drawAndClear(doc);
    } else {
        // A tree alone, read as the program reads one.
        PngChunkContainer container;
        container.addChunk(bytes, kChunkDom);
        DBrovix doc(nullptr, container);
        doc.encodeJpeg(QPixmap());
        drawAndClear(doc);
        const QString text = QString::fromUtf8(bytes);
        parseSvgPath(text);
        pathDataToPath(parsePathData(text));
    }
    return 0;
}
