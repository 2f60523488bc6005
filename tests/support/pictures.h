#pragma once

// Pictures made at test time that behave like the real ones a user brings:
// a photo (smooth shapes of every scale under fine sensor noise, which no
// lossless coder can shrink much) and a desktop screenshot (flat panels,
// text, hard edges, a gradient and a photo thumbnail).

#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QString>

#include <cstdint>

namespace testpictures {

// Small, fast and the same on every machine.
struct Noise
{
    explicit Noise(std::uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
    std::uint32_t next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    std::uint32_t state;
};

// Octaves of random colour fields, each twice as fine and half as strong as
// the one before, blended smoothly (fractal noise), then per-pixel noise.
inline QImage photoImage(int w, int h, std::uint32_t seed = 1)
{
    Noise rnd(seed);
    QImage out(w, h, QImage::Format_RGB32);
    out.fill(QColor(110, 120, 100));
    {
        QPainter p(&out);
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        int cells = 4;
        qreal strength = 0.75;
        while (cells < w / 2) {
            QImage field(cells, qMax(2, cells * h / w), QImage::Format_RGB32);
            for (int y = 0; y < field.height(); ++y) {
                auto *row = reinterpret_cast<QRgb *>(field.scanLine(y));
                for (int x = 0; x < field.width(); ++x) {
                    const std::uint32_t v = rnd.next();
                    row[x] = qRgb(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
                }
            }
            p.setOpacity(strength);
            p.drawImage(QRect(0, 0, w, h), field);
            cells *= 2;
            strength *= 0.55;
        }
    }
    for (int y = 0; y < h; ++y) {
        auto *row = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const std::uint32_t v = rnd.next();
            const int d = int(v % 9) - 4;
            const QRgb c = row[x];
            row[x] = qRgb(qBound(0, qRed(c) + d, 255), qBound(0, qGreen(c) + d, 255),
                          qBound(0, qBlue(c) + d, 255));
        }
    }
    return out;
}

inline QPixmap photo(int w, int h, std::uint32_t seed = 1)
{
    return QPixmap::fromImage(photoImage(w, h, seed));
}

// Windows with title bars, lines of text, buttons, a gradient panel and a
// photo thumbnail on a desktop colour.
inline QImage screenshotImage(int w, int h, std::uint32_t seed = 7)
{
    Noise rnd(seed);
    QImage out(w, h, QImage::Format_RGB32);
    out.fill(QColor(38, 70, 112));
    QPainter p(&out);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    p.setFont(font);
    const QImage thumb = photoImage(320, 200, seed + 1);
    const int cols = qMax(1, w / 960);
    const int rows = qMax(1, h / 540);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const QRect win(c * w / cols + 12, r * h / rows + 12, w / cols - 24, h / rows - 24);
            p.fillRect(win, QColor(246, 246, 246));
            p.fillRect(QRect(win.topLeft(), QSize(win.width(), 28)), QColor(60 + 20 * c, 90, 150 - 10 * r));
            p.setPen(Qt::white);
            p.drawText(win.adjusted(10, 6, 0, 0), QStringLiteral("Window %1.%2 - Report").arg(r).arg(c));
            QLinearGradient g(win.topLeft(), win.topRight());
            g.setColorAt(0, QColor(250, 250, 255));
            g.setColorAt(1, QColor(200, 215, 235));
            p.fillRect(QRect(win.left(), win.top() + 28, 180, win.height() - 28), g);
            p.setPen(QColor(30, 30, 30));
            for (int line = 0, y = win.top() + 48; y < win.bottom() - 16; ++line, y += 17) {
                QString text;
                const int words = 4 + int(rnd.next() % 9);
                for (int k = 0; k < words; ++k)
                    text += QString::number(rnd.next() % 100000, 36) + QLatin1Char(' ');
                p.drawText(win.left() + 196, y, text);
                if (line % 7 == 0)
                    p.fillRect(QRect(win.left() + 12, y - 12, 150, 15), QColor(225, 230, 240));
            }
            p.drawImage(QPoint(win.right() - thumb.width() - 16, win.top() + 44), thumb);
            for (int b = 0; b < 3; ++b)
                p.fillRect(QRect(win.right() - 90 * (b + 1), win.bottom() - 36, 80, 26), QColor(0, 120, 215));
        }
    }
    p.fillRect(QRect(0, h - 40, w, 40), QColor(20, 20, 28));
    return out;
}

inline QPixmap screenshot(int w, int h, std::uint32_t seed = 7)
{
    return QPixmap::fromImage(screenshotImage(w, h, seed));
}

} // namespace testpictures
