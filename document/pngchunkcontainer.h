#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QtGlobal>

// Chunk types as the big-endian value of their four ASCII characters.
constexpr quint32 chunkType(char a, char b, char c, char d)
{
    return (quint32(quint8(a)) << 24) | (quint32(quint8(b)) << 16) | (quint32(quint8(c)) << 8) | quint32(quint8(d));
}
constexpr quint32 kChunkDom = chunkType('b', 'x', 'M', 'f');
constexpr quint32 kChunkResource = chunkType('b', 'x', 'R', 'f');
constexpr quint32 kChunkEnd = chunkType('I', 'E', 'N', 'D');

// Tests on a file's bytes.
bool isJpegData(const QByteArray& data);
bool isBrovixJpeg(const QByteArray& data);
bool hasPngSignature(const QByteArray& data);

QByteArray pngSignature();
// The 12 bytes of the empty end chunk.
QByteArray pngEndChunk();

// Picture encoders; empty results when the writer fails.
QByteArray encodeImage(const QImage& image, const char* format, int quality);
QByteArray encodeJpg(const QImage& image);
QByteArray encodePng(const QImage& image);

// Four bytes, most significant first, as every number of the file is kept.
void appendBigEndian(QByteArray& out, quint32 v);
// The four bytes at pos, most significant first; bytes past the end count 0.
quint32 bigEndianAt(const QByteArray& data, int pos);
// CRC-32 of a chunk's type bytes followed by its data.
quint32 chunkCrc(quint32 type, const QByteArray& data);
// Appends one chunk record to out and returns its size (data + 12).
int appendChunk(QByteArray& out, const QByteArray& data, quint32 type);

// One chunk as read from a byte stream.
struct ChunkRecord
{
    quint32 type = 0;
    // As declared in the file; data may be shorter.
    quint32 length = 0;
    QByteArray data;
    quint32 storedCrc = 0;
    quint32 computedCrc = 0;
    bool crcOk() const { return storedCrc == computedCrc; }
};
// Reads the chunk at offset pos and advances pos past it. Never allocates
// beyond the bytes present; returns false when fewer than 8 bytes remain
// (pos is then moved to the end).
bool readChunkRecord(const QByteArray& data, int& pos, ChunkRecord& chunk);

bool hasJpegExtension(const QString& path);
bool hasPngExtension(const QString& path);

// In-memory list of a PNG file's chunks.
class PngChunkContainer
{
public:
    PngChunkContainer();
    ~PngChunkContainer();

    static PngChunkContainer* fromBytes(const QByteArray& bytes);
    static PngChunkContainer* fromImage(const QImage& image);

    int count() const;
    quint32 type(int index) const;
    QByteArray data(int index) const;
    int indexOf(quint32 type) const;
    bool hasDomChunk() const;
    void addChunk(const QByteArray& data, quint32 type);
    QByteArray toBytes() const;

private:
    Q_DISABLE_COPY(PngChunkContainer)
    QList<quint32> m_types;
    QList<QByteArray> m_data;
};
