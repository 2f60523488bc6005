// libFuzzer target over the document reader: both file forms, the JSON
// tree and the path data that pen strokes are rebuilt from.
#include "document/dbrovix.h"
#include "document/dhost.h"
#include "document/imagedecode.h"
#include "document/pathdata.h"
#include "document/pngchunkcontainer.h"

#include <QApplication>
#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace {

class QuietHost : public DocumentHost
{
public:
    void showMessage(const QString&) override {}
};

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
        doc.clearElements();
    } else if (bytes.endsWith("brovix")) {
        decodeImageLimited(bytes, "JPG");
        DBrovix doc(nullptr, bytes);
        doc.encodeJpeg(QPixmap());
        doc.clearElements();
    } else {
        DBrovix doc(nullptr, doBlank, nullptr);
        QUuid uuid;
        doc.readDom(bytes, uuid);
        doc.clearElements();
        const QString text = QString::fromUtf8(bytes);
        parseSvgPath(text);
        pathDataToPath(parsePathData(text));
    }
    return 0;
}
