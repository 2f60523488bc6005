/*
 * Takes PNG bytes apart into typed chunks, keeps them in order and joins them into a file again.
 * Reading goes through readChunkRecord, which copes with short data and reports both CRCs, while
 * fromBytes decides which mismatches to accept. A rendered image skips that path and gets its
 * chunks straight from the PNG writer. Types and data live in two parallel lists that addChunk
 * extends together, so an index means the same chunk in both.
 */
#include "document/pngchunkcontainer.h"

#include "document/pngwriter.h"

#include <QBuffer>
#include <QDebug>
#include <QImageWriter>

#include <zlib.h>

namespace {

const char kPngSignature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1A', '\n'};

} // namespace

void appendBigEndian(QByteArray& out, quint32 v)
{
    out.append(char((v >> 24) & 0xFF));
    out.append(char((v >> 16) & 0xFF));
    out.append(char((v >> 8) & 0xFF));
    out.append(char(v & 0xFF));
}

quint32 bigEndianAt(const QByteArray& data, int pos)
{
    quint32 v = 0;
    for (int i = 0; i < 4; ++i) {
        v <<= 8;
        // Bytes past the end count as zero, so a cut-off field can be read without a check first:
        // a final AB CD gives 0xABCD0000. The position must not be negative.
        if (pos + i < data.size())
            v |= quint8(data.at(pos + i));
    }
    return v;
}

bool isJpegData(const QByteArray& data)
{
    // The mark is five bytes long and starts at offset 6, so eleven bytes are the least that can
    // hold it.
    if (data.size() < 11)
        return false;
    const QByteArray mark = data.mid(6, 5);
    // The explicit length 5 keeps the closing zero byte in the comparison.
    if (mark == QByteArray("Exif\0", 5) || mark == QByteArray("JFIF\0", 5))
        return true;
    // Not every writer starts with one of those marks; the start-of-image
    // marker and the next marker's lead byte make a JPEG all the same, and
    // a document in one must not be taken for a plain picture and written
    // back without its marks.
    return quint8(data.at(0)) == 0xFF && quint8(data.at(1)) == 0xD8 && quint8(data.at(2)) == 0xFF;
}

bool isBrovixJpeg(const QByteArray& data)
{
    return isJpegData(data) && data.endsWith("brovix");
}

bool hasPngSignature(const QByteArray& data)
{
    return data.size() >= 8 && data.startsWith(QByteArray(kPngSignature, 8));
}

QByteArray pngSignature()
{
    return QByteArray(kPngSignature, 8);
}

QByteArray pngEndChunk()
{
    QByteArray out;
    appendChunk(out, QByteArray(), kChunkEnd);
    return out;
}

QByteArray encodeImage(const QImage& image, const char* format, int quality)
{
    QByteArray bytes;
    // A null image and a failed write both give empty bytes, so callers can tell failure by
    // isEmpty() and never get a partly written picture.
    if (image.isNull())
        return bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    if (!writer.write(image))
        return QByteArray();
    return bytes;
}

QByteArray encodeJpg(const QImage& image)
{
    return encodeImage(image, "JPG", 85);
}

QByteArray encodePng(const QImage& image)
{
    return encodeImage(image, "PNG", 100);
}

quint32 chunkCrc(quint32 type, const QByteArray& data)
{
    // zlib's CRC-32 is PNG's (same polynomial, preset and complement) and
    // works on many bytes per step.
    const uchar typeBytes[4] = {uchar(type >> 24), uchar(type >> 16), uchar(type >> 8), uchar(type)};
    // The CRC covers the type and then the data, but not the length. The type goes in high byte
    // first, as appendBigEndian writes it.
    uLong crc = crc32(0L, typeBytes, 4);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size()));
    return quint32(crc);
}

int appendChunk(QByteArray& out, const QByteArray& data, quint32 type)
{
    appendBigEndian(out, quint32(data.size()));
    appendBigEndian(out, type);
    out.append(data);
    appendBigEndian(out, chunkCrc(type, data));
    // Twelve bytes surround the data: four each for length, type and CRC.
    return data.size() + 12;
}

bool readChunkRecord(const QByteArray& data, int& pos, ChunkRecord& chunk)
{
    // A record needs eight bytes for its length and type. With fewer left, the position moves to
    // the end so that a caller's loop stops.
    if (pos < 0 || data.size() - pos < 8) {
        pos = data.size();
        return false;
    }
    const quint32 length = bigEndianAt(data, pos);
    chunk.length = length;
    chunk.type = bigEndianAt(data, pos + 4);
    pos += 8;
    // A length with its top bit set is no valid chunk length: empty data.
    qint64 n = (length & 0x80000000u) ? 0 : qint64(length);
    const qint64 left = data.size() - pos;
    // A chunk that declares 1000 bytes with 20 left yields those 20, so the declared length never
    // decides how much is copied.
    if (n > left)
        n = left;
    chunk.data = data.mid(pos, int(n));
    pos += int(n);
    chunk.storedCrc = bigEndianAt(data, pos);
    // When the CRC itself is cut off, the position stops at the end of the data rather than past
    // it.
    pos = int(qMin<qint64>(qint64(pos) + 4, data.size()));
    chunk.computedCrc = chunkCrc(chunk.type, chunk.data);
    // A chunk cut short never matches its stored CRC, even by chance.
    if (qint64(length & 0x7FFFFFFFu) != n && !(length & 0x80000000u))
        chunk.computedCrc = ~chunk.storedCrc;
    return true;
}

bool hasJpegExtension(const QString& path)
{
    return path.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive)
        || path.endsWith(QLatin1String(".jpeg"), Qt::CaseInsensitive);
}

bool hasPngExtension(const QString& path)
{
    return path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive);
}

PngChunkContainer::PngChunkContainer() = default;
PngChunkContainer::~PngChunkContainer() = default;

PngChunkContainer* PngChunkContainer::fromBytes(const QByteArray& bytes)
{
    auto* container = new PngChunkContainer;
    // Without the signature the result is an empty container, not null; in either case it comes
    // from new and the caller has to delete it.
    if (!hasPngSignature(bytes)) {
        qDebug() << "ERROR: internally created PNG has bogus header?!";
        return container;
    }
    int pos = 8;
    ChunkRecord chunk;
    while (pos < bytes.size()) {
        if (!readChunkRecord(bytes, pos, chunk))
            break;
        // A wrong CRC is tolerated for the two document chunk types only. For another type,
        // reading stops there, and the chunks collected before it stay in the container.
        if (!chunk.crcOk()) {
            if (chunk.type == kChunkDom) {
                qDebug() << "ERROR: bxMf chunk has an invalid CRC. Ignoring this potentially catastrophic error "
                            "because other writers of this format tend to do this.";
            } else if (chunk.type == kChunkResource) {
                qDebug() << "ERROR: bxRf chunk has an invalid CRC. Ignoring this potentially catastrophic error "
                            "because other writers of this format tend to do this.";
            } else {
                qDebug().noquote() << QStringLiteral(
                    "ERROR: generated chunk CRC doesn't match sent CRC. Sent %1, calculated %2. Aborting PNG processing.")
                        .arg(chunk.storedCrc).arg(chunk.computedCrc);
                break;
            }
        }
        container->addChunk(chunk.data, chunk.type);
    }
    return container;
}

PngChunkContainer* PngChunkContainer::fromImage(const QImage& image)
{
    if (image.width() < 1)
        qDebug() << "Image dimensions are bogus. What's our doc bounds?";
    // Written straight into chunks: no PNG file to parse back and no CRC to
    // check, and compressed, where the image writer at quality 100 stored
    // the pixels as they are.
    auto* container = new PngChunkContainer;
    for (const PngChunk& chunk : writePngChunks(image, kRenderedPngLevel))
        container->addChunk(chunk.data, chunk.type);
    return container;
}

int PngChunkContainer::count() const
{
    return m_types.size();
}

quint32 PngChunkContainer::type(int index) const
{
    // The index must lie between 0 and count() - 1.
    return m_types.at(index);
}

QByteArray PngChunkContainer::data(int index) const
{
    return m_data.at(index);
}

int PngChunkContainer::indexOf(quint32 type) const
{
    // Gives the first chunk of that type, or -1 when there is none.
    return m_types.indexOf(type);
}

bool PngChunkContainer::hasDomChunk() const
{
    return indexOf(kChunkDom) >= 0;
}

void PngChunkContainer::addChunk(const QByteArray& data, quint32 type)
{
    m_types.append(type);
    m_data.append(data);
}

QByteArray PngChunkContainer::toBytes() const
{
    // Eight bytes for the signature and twelve for the empty end chunk. Stored end chunks are
    // counted too although they are skipped below, so the reserve may be slightly larger than
    // needed.
    int total = 8 + 12;
    for (const QByteArray& d : m_data)
        total += d.size() + 12;
    QByteArray out;
    out.reserve(total);
    out.append(kPngSignature, 8);
    // A container read from bytes can already hold an end chunk, and addChunk appends behind it.
    // Leaving stored ones out and writing one last keeps later additions in front of the end.
    for (int i = 0; i < m_types.size(); ++i)
        if (m_types.at(i) != kChunkEnd)
            appendChunk(out, m_data.at(i), m_types.at(i));
    appendChunk(out, QByteArray(), kChunkEnd);
    return out;
}
