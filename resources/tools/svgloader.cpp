// Turns one SVG of a busy loader into an animated GIF: the picture is drawn
// over white and turned an eighth of a circle per frame. Qt reads GIFs but
// cannot write them, so the few bytes of the format are written here.
#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

namespace {

void putShort(QByteArray &out, int value)
{
    out.append(char(value & 0xff));
    out.append(char((value >> 8) & 0xff));
}

// One frame's pixels (indices into a 256-entry palette) as GIF image data.
// Every code is a 9-bit literal and a clear code comes before the table
// would grow, which every decoder reads and needs no dictionary here.
QByteArray lzwLiterals(const QByteArray &indices)
{
    const int clear = 256, end = 257;
    QByteArray packed;
    quint32 bits = 0;
    int count = 0;
    auto put = [&](int code) {
        bits |= quint32(code) << count;
        count += 9;
        while (count >= 8) {
            packed.append(char(bits & 0xff));
            bits >>= 8;
            count -= 8;
        }
    };
    int sinceClear = 0;
    put(clear);
    for (char c : indices) {
        if (sinceClear == 254) {
            put(clear);
            sinceClear = 0;
        }
        put(quint8(c));
        ++sinceClear;
    }
    put(end);
    if (count > 0)
        packed.append(char(bits & 0xff));

    QByteArray out;
    out.append(char(8));   // minimum code size
    for (int i = 0; i < packed.size(); i += 255) {
        const QByteArray block = packed.mid(i, 255);
        out.append(char(block.size()));
        out.append(block);
    }
    out.append(char(0));
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: bxsvgloader in.svg out.gif\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    const QSize size = renderer.defaultSize();
    if (!renderer.isValid() || size.isEmpty()) {
        std::fprintf(stderr, "bxsvgloader: cannot read %s\n", argv[1]);
        return 1;
    }

    QByteArray gif("GIF89a");
    putShort(gif, size.width());
    putShort(gif, size.height());
    gif.append(char(0xf7));   // global table of 256 colours
    gif.append(char(0));
    gif.append(char(0));
    for (int i = 0; i < 256; ++i)   // greys, black to white
        gif.append(QByteArray(3, char(i)));
    // Loops for ever.
    gif.append("\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00", 19);

    const int frames = 8;
    for (int f = 0; f < frames; ++f) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(size.width() / 2.0, size.height() / 2.0);
        painter.rotate(360.0 * f / frames);
        painter.translate(-size.width() / 2.0, -size.height() / 2.0);
        renderer.render(&painter);
        painter.end();

        QByteArray indices;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                indices.append(char(qGray(image.pixel(x, y))));

        gif.append("\x21\xf9\x04\x04", 4);   // graphic control: keep frame, no transparency
        putShort(gif, 10);                    // 100 ms per frame
        gif.append(char(0));
        gif.append(char(0));
        gif.append(char(0x2c));
        putShort(gif, 0);
        putShort(gif, 0);
        putShort(gif, size.width());
        putShort(gif, size.height());
        gif.append(char(0));
        gif.append(lzwLiterals(indices));
    }
    gif.append(char(0x3b));

    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly) || out.write(gif) != gif.size()) {
        std::fprintf(stderr, "bxsvgloader: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
