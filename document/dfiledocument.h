#pragma once

#include "document/dfilecontent.h"

#include <QImage>
#include <QObject>
#include <QImage>
#include <QPixmap>
#include <QString>

#include <memory>

class DBrovix;

// Writes bytes to path through a save file, so that a failure leaves the old
// file whole. On failure, why holds what the system said (no permission, a
// read-only file system, no space left), never a count of bytes.
bool writeFileWhole(const QString& path, const QByteArray& bytes, QString* why = nullptr);

// One write of a document file, prepared on the GUI thread by
// DFileDocument::beginSave. run() encodes and writes it, on any thread,
// through a save file: the old file stays whole until the new one is.
struct DFileWrite
{
    QString path;
    bool png = false;
    DFileContent content;
    bool written = false;
    QString error;

    // Encodes and writes; the full-size picture goes once it is encoded.
    void run();
};

// Ties one document to a file path, a title and a picture (the picture the
// document was built from, or the rendered picture written into the file).
class DFileDocument : public QObject
{
    Q_OBJECT
public:
    explicit DFileDocument(const QPixmap& picture);
    DFileDocument();
    DFileDocument(DBrovix* document, const QString& path);
    explicit DFileDocument(const QString& path, int unused = 0);
    ~DFileDocument() override;

    // The document, created on first use; null only for a path whose file
    // is gone after the document was released.
    DBrovix* document();
    void loadFile(const QString& path);
    QPixmap* pixmap();
    void setPixmap(const QPixmap& pixmap);
    // The full-size picture held, if any, taken out (its pixels shared, not
    // copied), so that the caller can let it go where that holds up nothing.
    QImage takeHeldPicture();
    const QString& title() const;
    void setTitle(const QString& title);
    const QString& path() const;
    bool isSaved() const;
    void releaseDocument();
    // Takes the document back after a replacement of this record failed.
    void adoptDocument(DBrovix* document);
    bool isNew() const;
    // Writes the document file at path(); false (with errorString()) when
    // it could not be written. The old file stays whole on failure.
    bool save();
    // The same in steps, for a write on another thread: beginSave takes
    // what the file needs from the document (null, with errorString(), for
    // a path that takes no document); finishSave records how the write
    // went, as save() does.
    std::shared_ptr<DFileWrite> beginSave();
    // The same with the picture the file shows drawn by the caller.
    std::shared_ptr<DFileWrite> beginSave(const QImage& rendered);
    // The same with nothing taken yet: the caller puts in the content.
    std::shared_ptr<DFileWrite> beginEmptySave();
    bool finishSave(const DFileWrite& write);
    // A small picture of what the file shows, previewHeight pixels high,
    // from the picture a save was begun with (null before one): the record
    // keeps no full-size copy of it, which is read back from the file.
    QImage preview() const { return m_preview; }
    void setPreviewFrom(const QImage& picture);
    static const int previewHeight = 150;
    QString errorString() const;

    // How much of its file loadFile() could read.
    enum ReadState {
        ReadWhole,      // all of it (also: nothing was read from a file)
        ReadRecovered,  // damaged, but what is shown holds all the file showed
        ReadPartly,     // only a part is shown
        ReadNothing     // nothing could be shown
    };
    ReadState readState() const { return m_readState; }
    // Writing the document over the file it came from loses nothing that
    // the file held.
    bool mayWriteOverFile() const { return m_readState == ReadWhole || m_readState == ReadRecovered; }

    static QPixmap openImageFile(const QString& path);
    // openImageFile in two halves: the reading and decoding, which says
    // nothing and is safe on any thread, and the picture made of it on the
    // GUI thread, logged as the whole would be.
    struct ReadImage
    {
        bool opened = false;
        QImage image;
        QSize decodedSize;  // the log's size, whatever the image became since
    };
    static ReadImage readImageFile(const QString& path);
    static QPixmap pictureFromRead(const QString& path, ReadImage read);
    static QString titleFromPath(const QString& path);
    static QString dateTitle();
    static QString pngPathFor(const QString& path);

    static DFileDocument* currentFileDocument();
    static void setCurrentFileDocument(DFileDocument* fileDocument);

private:
    QString m_title;
    DBrovix* m_document = nullptr;
    QPixmap* m_picture = nullptr;
    QString m_path;
    bool m_saved = false;
    bool m_blank = false;
    QString m_error;
    QImage m_preview;
    ReadState m_readState = ReadWhole;
};
