#pragma once

#include <QList>
#include <QObject>
#include <QPixmap>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

#include "service/session/serviceenums.h"

class ActCrop;
class ActResize;
class DElement;
class DFileDocument;
struct DFileContent;
struct DMarkNodes;
class LImage;
class PngChunkContainer;
class QGraphicsItem;

enum DocumentOrigin {
    doFromFile = 0,      // read from a document file
    doHeldPicture = 1,   // built on first use from a picture its file document holds
    doBlank = 2,         // blank new document
    doGivenPicture = 3   // built with a picture given at construction (capture, file)
};

// The open document: elements in order (background first), bounds, title,
// service identifiers, origin and dirty state.
class DBrovix : public QObject
{
    Q_OBJECT
public:
    DBrovix(DFileDocument* owner, DocumentOrigin origin, const QPixmap* picture);
    // JPEG form: the whole file's bytes.
    DBrovix(DFileDocument* owner, const QByteArray& jpegFileBytes);
    // PNG form: the file's chunks.
    DBrovix(DFileDocument* owner, const PngChunkContainer& container);
    ~DBrovix() override;

    static QString productNameString();

    const QString& title() const;
    void setTitle(const QString& title);
    void setNoteGuid(const QString& guid);
    void setShareKey(const QString& key);
    LImage* background() const;
    bool hasBackground() const;

    void markDirty();
    // Moves on with every change markDirty records.
    quint64 revision() const { return m_revision; }
    void markSaved();
    // Writes the owner's file; false when the file could not be written.
    bool save();

    void addElement(DElement* element);
    bool removeElement(DElement* element);
    void clearElements();
    DElement* elementForItem(QGraphicsItem* item) const;
    QList<DElement*> elementsForItems(const QList<QGraphicsItem*>& items) const;

    void setBackgroundPixmap(const QPixmap& pixmap);
    bool backgroundPixmap(QPixmap& pixmap, QRectF& rect) const;
    void replaceBackground(const QPixmap& pixmap, const QRectF& rect);
    void cropBackground(const QRectF& rect);
    void setBounds(const QRectF& rect);
    void computeBounds();
    bool prefersPng() const;
    double scaleFactor();
    // Sets the cached factor (0 means compute on the next request).
    void setScaleFactor(double factor);
    ActCrop* newCropAction(const QRectF& rect);
    ActResize* newResizeAction(const QRectF& rect);
    void resizeDocument(const QRectF& rect);

    void setFileDocumentPath(const QString& path);
    // Binds the document to a record it had before, letting go of the
    // current one (which the caller then deletes).
    void restoreFileDocument(DFileDocument* record);
    void setRenderedPixmap(const QPixmap& pixmap);
    bool hasFilePath() const;
    // Deletes an owner without path, and this document with it.
    void discardUnsavedFileDocument();

    void createNote(const QPixmap& rendered, int shareMethod);
    void updateNote(const QPixmap& rendered, int shareMethod);
    void shareNote();
    void shareToService(int shareMethod);
    QString publicShareUrl() const;
    // Writes the document as an export for the desktop note application at
    // the next free export path; the path, or empty when it failed.
    QString writeJdexExport(const QPixmap& rendered);

    // The document file's bytes.
    QByteArray encode(const QPixmap& rendered, bool png);
    // What the file holds, taken now; its bytes may be made on any thread.
    DFileContent fileContent(const QImage& rendered);
    // The same from the nodes of the marks taken before (writeElement), with
    // the rest of the document as it is now.
    DFileContent fileContentOf(DMarkNodes nodes, const QImage& rendered);
    // A mark's node, put into the layer of its kind; all the marks' nodes.
    void writeElement(DElement* element, DMarkNodes& nodes) const;
    DMarkNodes markNodes() const;
    QByteArray encodeJpeg(const QPixmap& rendered);
    PngChunkContainer* buildPngContainer(const QPixmap& rendered);
    QByteArray backgroundResource(const QUuid& uuid) const;

    // Document tree (JSON in the "bxMf" chunk).
    QByteArray domJson(const QUuid& backgroundUuid);
    // The same as values, which can be put into words on any thread.
    QVariantMap domTree(const QUuid& backgroundUuid);
    QVariantMap domTreeOf(DMarkNodes nodes, const QUuid& backgroundUuid);
    QVariantMap writeDom();
    void writeBackgroundLayer(QVariantList& children, const QUuid& backgroundUuid);
    bool readDomChunk(const PngChunkContainer& container, QUuid& uuid);
    bool readDom(const QByteArray& payload, QUuid& uuid);
    bool readMetadata(const QVariantMap& metadata);
    bool readBackgroundLayer(const QVariantList& children, QUuid& uuid);
    bool readAnnotationLayer(const QVariantList& children);
    bool readTextLayer(const QVariantList& children);
    bool readBitmap(const QVariantMap& node, QUuid& uuid);
    // The same with the resource's picture decoded already.
    void attachResource(const QByteArray& payload, const QUuid& uuid, QImage image);
    // JPEG form: walks the chunk block cut out of the file.
    bool readChunks(const QByteArray& block);
    // Reads the tree, then attaches the resources' pictures, the first of
    // them decoded meanwhile; false when the tree could not be read.
    bool readWithResources(const QList<QByteArray>& resources, const std::function<bool(QUuid&)>& readTree);

    // Node readers of the other element kinds. They are defined with those
    // kinds in elements/ (text, stamp and vector nodes), which enter them in
    // the document's table (document/elementkinds.h); each appends the
    // element it builds to `elements` or stores a complaint with setDomError
    // and returns false.
    bool readVector(const QVariantMap& node);
    bool readText(const QVariantMap& node);
    bool readStamp(const QVariantMap& node);
    void linkStampLabels();

    // Whether the file held a document tree, and whether reading it failed.
    bool treeFound() const { return m_treeFound; }
    bool readFailed() const { return m_readFailed; }
    // The tree named a background picture that no resource gave.
    bool backgroundLost() const { return m_backgroundLost; }

    static DBrovix* currentDocument();
    static double fallbackScaleFactor();
    static void setFallbackScaleFactor(double factor);
    // The size of the program window's canvas view while it is shown, empty
    // otherwise; the view pushes it, and a factor is taken from it.
    static void setShownViewSize(const QSizeF& size);

public slots:
    // Only the document that asked for an upload takes its result.
    void onNoteCreated(ELogin success);
    void onNoteUpdated(ELogin success);

signals:
    void documentBoundsChanged();
    void docIsDirty();

public:
    QStringList userAgentHistory;
    DFileDocument* fileDocument = nullptr;
    QString noteGuid;
    QString shareKey;
    QString creatorVersion;
    QString creatorName;
    QList<DElement*> elements;
    QRectF bounds;
    QRectF backgroundFrame;
    QRectF backgroundCrop;
    DocumentOrigin origin = doBlank;
    bool dirty = false;
    bool saved = false;

private:
    void initRead(DFileDocument* owner);
    void finishRead(bool ok);
    void reportReadFailure();
    void uploadNote(const QPixmap& rendered, int shareMethod, bool update);
    // One node of a mark layer through its reader, within the bounds of a
    // document (number of marks, their size).
    bool readMark(const QVariantMap& node, bool (DBrovix::*read)(const QVariantMap&));
    // A node of another element kind, through the reader its kind entered;
    // a type no kind reads is passed over, as an unknown one is.
    bool readKindNode(const QVariantMap& node, const QString& type);

    QString m_title;
    LImage* m_background = nullptr;
    double m_scaleFactor = 0.0;
    // Whether this document waits for a note result.
    bool m_awaitingNote = false;
    // Counts the changes, so that an upload's success clears the dirty flag
    // only when nothing changed after its picture was taken.
    quint64 m_revision = 0;
    quint64 m_uploadRevision = 0;
    bool m_treeFound = false;
    bool m_readFailed = false;
    bool m_backgroundLost = false;
    // Area of the shadowed marks read so far.
    double m_shadowedArea = 0;
    // Points and ink of the strokes read so far, held to the document's
    // bounds.
    int m_strokePoints = 0;
    double m_strokeInk = 0;
};

// While one lives, a document's reading-failure message is kept here instead
// of being shown, so that the file document can tell the user once, together
// with what it shows instead.
class ReadFailureReport
{
public:
    ReadFailureReport();
    ~ReadFailureReport();
    ReadFailureReport(const ReadFailureReport&) = delete;
    ReadFailureReport& operator=(const ReadFailureReport&) = delete;
    QString text() const { return m_text; }

private:
    QString m_text;
    QString* m_previous;
};

double currentScaleFactor();

// Complaint of the document-tree reader, shown with the reading-failure
// message.
void setDomError(const char* complaint);
QString domError();
void clearDomError();
