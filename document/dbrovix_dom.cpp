// The document tree and the two file forms of a document.
#include "document/dbrovix.h"

#include "document/delement.h"
#include "document/elementkinds.h"
#include "document/dfilecontent.h"
#include "document/dhost.h"
#include "document/doclimits.h"
#include "document/domvalues.h"
#include "document/imagedecode.h"
#include "document/pngchunkcontainer.h"
#include "document/storedpicture.h"
#include "document/variantjson.h"
#include "document/limage.h"

#include <QDebug>
#include <QThreadPool>

#include <future>

namespace {

// Both the writer and the readers use these two keys, so changing one here makes files already
// written unreadable.
const QString kType = QStringLiteral("type");
const QString kChildren = QStringLiteral("children");

bool sameText(const QString& a, const char* b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// Each caller compares the result through sameText, so the case of a type's letters in the file
// does not matter: "bitmap" is taken for "Bitmap".
QString typeOf(const QVariantMap& map)
{
    QString t;
    readDomString(map, kType, t);
    return t;
}

void warnUnknown(const QString& t)
{
    qDebug() << "DOM WARNING:: Unknown element type '" << t << "' found in layer";
}

// Checked before each mark is built, so that a file with a million of them
// is refused before it has cost anything.
bool roomForAnotherElement(const QList<DElement*>& elements)
{
    // The background does not count here: attachResource adds it only after the tree has been
    // read.
    if (elements.size() < DocumentLimits::maxElements)
        return true;
    setDomError("document holds more marks than a document may have");
    return false;
}

// Checked on the mark just read, which goes again when it could not be
// drawn: drawing it would cost gigabytes.
bool lastElementFits(QList<DElement*>& elements, int countBefore, double& shadowedArea)
{
    // Some nodes make no mark (a rectangle of no size).
    if (elements.size() == countBefore)
        return true;
    // Looks at the last element only, so a node reader has to append its mark at the end and add
    // no more than one. shadowedArea belongs to the document and is handed on from mark to mark,
    // so the limit can apply to their sum as well as to a single mark.
    const char* complaint = oversizedMarkComplaint(elements.last(), shadowedArea);
    if (!complaint)
        return true;
    setDomError(complaint);
    // The list holds plain pointers, so the mark is taken out of it in the same step that deletes
    // it.
    delete elements.takeLast();
    return false;
}

// Lets go of a tree read into values on a worker, once every node of it is
// read: freeing the values of thousands of nodes on the GUI thread would
// cost a large document's show a part of its reading.
struct TreeRelease
{
    QVariant tree;
    // readDom declares its TreeRelease const, but const no longer holds inside a destructor, so
    // the move really takes the values out. The worker frees them only if it has the last
    // reference. The object must therefore be declared before the maps and lists that share its
    // data, because locals are destroyed in reverse order.
    ~TreeRelease()
    {
        if (tree.userType() != QMetaType::QVariantMap)
            return;
        QThreadPool::globalInstance()->start([values = std::move(tree)]() mutable { values = QVariant(); });
    }
};

// A resource payload is the 16 raw bytes of a UUID followed by the picture's file bytes; 1016
// bytes hold a picture file of 1000. A shorter payload gives a null image, which attachResource
// passes over.
QImage decodeResource(const QByteArray& payload)
{
    if (payload.size() < 16)
        return QImage();
    return decodeImageLimited(payload.mid(16));
}

} // namespace

QByteArray DBrovix::domJson(const QUuid& backgroundUuid)
{
    return serializeJsonMap(domTree(backgroundUuid));
}

QVariantMap DBrovix::domTree(const QUuid& backgroundUuid)
{
    return domTreeOf(markNodes(), backgroundUuid);
}

// Order is kept within a layer but not between the two. Arrow, text, arrow becomes two arrows in
// the annotation nodes and one text in the text nodes, and reading the file brings them back in
// that grouping.
DMarkNodes DBrovix::markNodes() const
{
    DMarkNodes nodes;
    for (DElement* e : qAsConst(elements))
        writeElement(e, nodes);
    return nodes;
}

// An element of neither group writes nothing here. The background goes into the tree through
// writeBackgroundLayer instead.
void DBrovix::writeElement(DElement* e, DMarkNodes& nodes) const
{
    if (isAnnotationKind(e->kind))
        e->write(nodes.annotation);
    else if (isTextKind(e->kind) || isStampKind(e->kind))
        e->write(nodes.text);
}

// The layers are written background, annotation, text, and readDom appends marks in the order it
// meets the layers, so this order decides how the elements are stacked when the file is opened
// again. Not a pure read of the document: writeDom may set the scale factor.
QVariantMap DBrovix::domTreeOf(DMarkNodes nodes, const QUuid& backgroundUuid)
{
    QVariantMap root = writeDom();
    QVariantList children;
    writeBackgroundLayer(children, backgroundUuid);
    // A mark that cannot be written (non-finite geometry) writes no node; a
    // layer left with none is not written either.
    if (!nodes.annotation.isEmpty())
        makeDomLayer(children, nodes.annotation, QStringLiteral("__annotation__"));
    if (!nodes.text.isEmpty())
        makeDomLayer(children, nodes.text, QStringLiteral("__text__"));
    root.insert(kChildren, children);
    return root;
}

QVariantMap DBrovix::writeDom()
{
    QVariantMap root;
    root.insert(kType, QStringLiteral("Document"));
    // Zero stands for a factor not computed yet. The member keeps the 1.0 as well, so after a tree
    // has been written the factor counts as known.
    if (m_scaleFactor == 0)
        m_scaleFactor = 1.0;
    root.insert(QStringLiteral("contentScaleFactor"), m_scaleFactor);
    putDomRect(root, QStringLiteral("frame"), bounds);

    DocumentHost* host = DocumentHost::instance();
    QVariantList history;
    for (const QString& s : qAsConst(userAgentHistory))
        history.append(s);
    const QString client = host->clientName();
    // The client is added only when it was not the last one to write. With history A, B, client B
    // leaves A, B, while client A gives A, B, A. The member list is not changed, so saving an open
    // document repeatedly does not lengthen it. The empty test comes first because last() needs an
    // element.
    if (userAgentHistory.isEmpty() || userAgentHistory.last() != client)
        history.append(client);
    QVariantMap metadata;
    metadata.insert(QStringLiteral("userAgentHistory"), history);
    metadata.insert(QStringLiteral("version"), QStringLiteral("1.1"));
    metadata.insert(QStringLiteral("creator"), creatorName);
    // The version comes from the running program, while the creator's name is written back as the
    // document holds it. The creatorVersion read from a file is not carried over.
    metadata.insert(QStringLiteral("creatorVersion"), host->versionString());
    if (!m_title.isEmpty())
        metadata.insert(QStringLiteral("title"), m_title);
    // Without them a reopened document would make a second note instead of
    // updating its own.
    if (!noteGuid.isEmpty())
        metadata.insert(QStringLiteral("noteGuid"), noteGuid);
    if (!shareKey.isEmpty())
        metadata.insert(QStringLiteral("shareKey"), shareKey);
    root.insert(QStringLiteral("metadata"), metadata);
    return root;
}

void DBrovix::writeBackgroundLayer(QVariantList& children, const QUuid& backgroundUuid)
{
    if (!m_background)
        return;
    QVariantMap node;
    node.insert(kType, QStringLiteral("Bitmap"));
    // backgroundUuid must be the one that heads the resource's bytes, since attachResource finds
    // the background by comparing the two. The readers take what follows the last slash.
    node.insert(QStringLiteral("uri"),
                QStringLiteral("brovix+uuid:///") + backgroundUuid.toString(QUuid::WithoutBraces));
    // No crop is written. A cropped picture was already cut when it was attached, so the item's
    // present rectangle describes all that is left of it.
    putDomRect(node, QStringLiteral("frame"), m_background->boundingRect());
    node.insert(QStringLiteral("contentMode"), 0);
    makeDomLayer(children, QVariantList() << node, QStringLiteral("__background__"));
}

bool DBrovix::readDomChunk(const PngChunkContainer& container, QUuid& uuid)
{
    const int i = container.indexOf(kChunkDom);
    if (i < 0) {
        setDomError("could not find Brovix metadata chunk");
        return false;
    }
    return readDom(container.data(i), uuid);
}

bool DBrovix::readDom(const QByteArray& payload, QUuid& uuid)
{
    // Set before anything can fail, so that treeFound() together with readFailed() tells a damaged
    // document from a picture that never had a tree.
    m_treeFound = true;
    // The size is tested on the raw bytes, before parsing builds values that take far more memory.
    if (payload.size() > DocumentLimits::maxTreeBytes) {
        setDomError("document tree is larger than a document may be");
        return false;
    }
    const TreeRelease release{parseJson(QString::fromUtf8(payload))};
    const QVariant& parsed = release.tree;
    if (parsed.userType() != QMetaType::QVariantMap) {
        setDomError("chunk root is not a dictionary");
        return false;
    }
    const QVariantMap root = parsed.toMap();
    if (!sameText(typeOf(root), "Document")) {
        setDomError("root dictionary is not of type Document");
        return false;
    }
    QVariantList children;
    // A tree without a list of children counts as read, and the frame, scale factor and metadata
    // are then left as they were.
    if (!readDomList(root, kChildren, children))
        return true;

    QRectF frame;
    if (readDomRect(root, QStringLiteral("frame"), frame)) {
        if (!isUsableFrame(frame)) {
            setDomError("document frame cannot be drawn");
            return false;
        }
        bounds = frame;
    }
    m_scaleFactor = readDomDoubleOr(root, QStringLiteral("contentScaleFactor"), 1.0);
    // The fallback is static, so opening a file changes it for the other documents too.
    setFallbackScaleFactor(m_scaleFactor);
    QVariantMap metadata;
    if (readDomMap(root, QStringLiteral("metadata"), metadata))
        readMetadata(metadata);

    for (const QVariant& child : qAsConst(children)) {
        if (child.userType() != QMetaType::QVariantMap) {
            setDomError("root child is not a dictionary");
            return false;
        }
        const QVariantMap layer = child.toMap();
        if (!sameText(typeOf(layer), "Layer")) {
            setDomError("root child dictionary is not a layer");
            return false;
        }
        // Tested before the layer's id, so a layer without children needs no valid id.
        if (!layer.contains(kChildren))
            continue;
        QVariantList nodes;
        if (!readDomList(layer, kChildren, nodes)) {
            setDomError("layer's 'children' property is not a list");
            return false;
        }
        QString layerId;
        if (!readDomString(layer, QStringLiteral("layerId"), layerId) || layerId.isEmpty()) {
            setDomError("layer has invalid layerId");
            return false;
        }
        // Stays false for a layer id not named below, which fails the whole reading. An unknown
        // node inside a layer, by contrast, is only logged.
        bool ok = false;
        if (sameText(layerId, "__background__"))
            ok = readBackgroundLayer(nodes, uuid);
        else if (sameText(layerId, "__annotation__"))
            ok = readAnnotationLayer(nodes);
        else if (sameText(layerId, "__text__"))
            ok = readTextLayer(nodes);
        if (!ok)
            return false;
    }
    return true;
}

bool DBrovix::readMetadata(const QVariantMap& metadata)
{
    QVariantList history;
    if (readDomList(metadata, QStringLiteral("userAgentHistory"), history)) {
        for (const QVariant& v : qAsConst(history))
            if (v.userType() == QMetaType::QString)
                userAgentHistory.append(v.toString());
    }
    // Used again for each key, and so looked at only where readDomString has returned true.
    QString text;
    creatorName = readDomString(metadata, QStringLiteral("creator"), text) ? text : QStringLiteral("unknown");
    creatorVersion =
        readDomString(metadata, QStringLiteral("creatorVersion"), text) ? text : QStringLiteral("unknown");
    m_title = readDomString(metadata, QStringLiteral("title"), text) ? text : productNameString();
    if (readDomString(metadata, QStringLiteral("noteGuid"), text))
        noteGuid = text;
    if (readDomString(metadata, QStringLiteral("shareKey"), text))
        shareKey = text;
    return true;
}

bool DBrovix::readMark(const QVariantMap& node, bool (DBrovix::*read)(const QVariantMap&))
{
    // The count must be taken before the reader runs, as it is how lastElementFits sees whether a
    // mark was made. The chain stops at the first failure: with no room the reader is not called,
    // and after a failed reader the last element is not judged.
    const int before = elements.size();
    return roomForAnotherElement(elements) && (this->*read)(node)
        && lastElementFits(elements, before, m_shadowedArea);
}

bool DBrovix::readKindNode(const QVariantMap& node, const QString& type)
{
    const ElementKinds::NodeReader read = ElementKinds::nodeReader(type);
    if (!read) {
        warnUnknown(type);
        return true;
    }
    return readMark(node, read);
}

bool DBrovix::readBackgroundLayer(const QVariantList& children, QUuid& uuid)
{
    for (const QVariant& child : children) {
        if (child.userType() != QMetaType::QVariantMap) {
            setDomError("layer child object is not a dictionary");
            return false;
        }
        const QVariantMap node = child.toMap();
        const QString t = typeOf(node);
        // The first bitmap ends the layer, and nodes after it are not looked at. The complaint
        // about multiple bitmaps in readBitmap therefore comes from a further background layer or
        // a further tree.
        if (sameText(t, "Bitmap"))
            return readBitmap(node, uuid);
        warnUnknown(t);
    }
    return true;
}

bool DBrovix::readAnnotationLayer(const QVariantList& children)
{
    for (const QVariant& child : children) {
        if (child.userType() != QMetaType::QVariantMap) {
            setDomError("layer child object is not a dictionary");
            return false;
        }
        const QVariantMap node = child.toMap();
        const QString t = typeOf(node);
        if (sameText(t, "Vector")) {
            if (!readKindNode(node, t))
                return false;
        } else if (sameText(t, "Bitmap")) {
            setDomError("bitmap element found in vector layer");
            return false;
        } else {
            warnUnknown(t);
        }
    }
    return true;
}

bool DBrovix::readTextLayer(const QVariantList& children)
{
    for (const QVariant& child : children) {
        if (child.userType() != QMetaType::QVariantMap) {
            setDomError("layer child object is not a dictionary");
            return false;
        }
        const QVariantMap node = child.toMap();
        const QString t = typeOf(node);
        if (sameText(t, "Text") || sameText(t, "Stamp")) {
            if (!readKindNode(node, t))
                return false;
        } else {
            warnUnknown(t);
        }
    }
    // Runs once the layer's last node is read, so that its texts and stamps are all in the
    // elements by then. A layer that failed does not get here.
    ElementKinds::finishTextLayer(*this);
    return true;
}

bool DBrovix::readBitmap(const QVariantMap& node, QUuid& uuid)
{
    // uuid starts null and doubles as the mark that a bitmap was already read.
    if (!uuid.isNull()) {
        setDomError("multiple bitmap elements in DOM");
        return false;
    }
    if (!node.contains(QStringLiteral("uri"))) {
        setDomError("bitmap element does not contain a uri");
        return false;
    }
    QString uri;
    if (!readDomString(node, QStringLiteral("uri"), uri)) {
        setDomError("bitmap uri is not a string");
        return false;
    }
    const int slash = uri.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) {
        setDomError("bitmap uri is malformed");
        return false;
    }
    uuid = QUuid(uri.mid(slash + 1));
    QRectF r;
    if (readDomRect(node, QStringLiteral("frame"), r))
        backgroundFrame = r;
    // "crop" is tried only where "cropRect" gives no rectangle.
    if (readDomRect(node, QStringLiteral("cropRect"), r) || readDomRect(node, QStringLiteral("crop"), r))
        backgroundCrop = r;
    if (!isUsableFrame(backgroundFrame) || !isUsableFrame(backgroundCrop)) {
        setDomError("bitmap frame cannot be drawn");
        return false;
    }
    return true;
}

// Needs the whole tree read first: it relies on the bitmap's uuid, frame and crop, on the
// document's bounds and on the image elements.
void DBrovix::attachResource(const QByteArray& payload, const QUuid& uuid, QImage image)
{
    if (payload.size() < 16)
        return;
    const QUuid id = QUuid::fromRfc4122(payload.left(16));
    if (image.isNull())
        return;
    QPixmap picture = QPixmap::fromImage(image);
    // Lets go of the decoded image before the cut below makes another copy of the pixels.
    image = QImage();

    if (id == uuid && !uuid.isNull()) {
        const QRectF c = backgroundCrop;
        const QRectF f = backgroundFrame;
        const int W = picture.width();
        const int H = picture.height();
        QRectF elementFrame;
        // A crop of 0 by 0 means none was given. A picture of 800 by 600 is left whole with a crop
        // of 800 by 600 and cut with one of 800 by 400.
        const bool cut = !(c.width() == 0 && c.height() == 0)
            && (W > truncToInt(c.width()) || H > truncToInt(c.height()));
        if (!cut) {
            if (f.width() == 0 && f.height() == 0)
                backgroundFrame = QRectF(bounds.x(), bounds.y(), W, H);
            elementFrame = backgroundFrame;
        } else {
            // The crop is in document coordinates; taking off the frame's origin gives picture
            // pixels, held to the picture's edges. With the frame at x 10, a crop from x 110 of
            // width 200 gives left 100 and right 300. One from x -40 of width 100 gives left 0 and
            // right 50, and the crop becomes x 10, width 50. A crop wholly outside makes no
            // background.
            const int left = qMax(0, truncToInt(c.x() - f.x()));
            const int right = qMin(W, truncToInt(c.x() + c.width() - f.x()));
            if (right <= left)
                return;
            const int top = qMax(0, truncToInt(c.y() - f.y()));
            const int bottom = qMin(H, truncToInt(c.y() + c.height() - f.y()));
            if (bottom <= top)
                return;
            backgroundCrop = QRectF(f.x() + left, f.y() + top, right - left, bottom - top);
            picture = picture.copy(left, top, right - left, bottom - top);
            elementFrame = backgroundCrop;
            if (f.width() == 0 && f.height() == 0)
                backgroundFrame = QRectF(bounds.x(), bounds.y(), W, H);
        }
        if (m_background) {
            // A second resource for the same bitmap replaces the first.
            elements.removeOne(m_background);
            delete m_background;
        }
        m_background = LImage::fromFrame(elementFrame);
        // Only an uncut picture keeps the payload's bytes, because after a cut they would still
        // show the whole picture.
        m_background->setPixmap(picture);
        // The file's own bytes are this picture's stored form: a later save
        // neither encodes it again nor loses anything to a second JPEG pass.
        if (!cut)
            m_background->keepStoredPicture(payload.mid(16));
        // Goes in front of the marks read before it, as the background has to be the first
        // element.
        elements.prepend(m_background);
        return;
    }
    const QString idText = id.toString();
    // The search goes on after a match, so one resource can fill several image elements.
    for (DElement* e : qAsConst(elements)) {
        if (e->kind != ekImage || e == m_background)
            continue;
        auto* image = static_cast<LImage*>(e);
        if (image->matchesResource(idText)) {
            image->setPixmap(picture);
            qDebug() << "found resource to match non-bg LImage element";
        }
    }
}

bool DBrovix::readChunks(const QByteArray& block)
{
    // Walked once for the chunks that matter, so that the background's
    // decoding starts before the tree is read, wherever its chunk is.
    QList<ChunkRecord> chunks;
    QList<QByteArray> resources;
    int pos = 0;
    ChunkRecord chunk;
    while (pos < block.size()) {
        // A record that cannot be read ends the walk but not the reading: the chunks before it are
        // still used.
        if (!readChunkRecord(block, pos, chunk))
            break;
        if (chunk.type == kChunkResource)
            resources.append(chunk.data);
        else if (chunk.type != kChunkDom)
            chunk.data = QByteArray();
        chunks.append(chunk);
    }
    // The chunks are captured by reference, which holds because readWithResources calls the reader
    // before it returns. A wrong CRC is logged and the chunk is used all the same. A block without
    // a tree chunk succeeds here, whereas readDomChunk reports one as an error.
    return readWithResources(resources, [this, &chunks](QUuid& uuid) {
        for (const ChunkRecord& c : qAsConst(chunks)) {
            qDebug().noquote() << QStringLiteral("Processing chunk. Type:%1, Len:%2, CRC:%3")
                                      .arg(c.type).arg(c.length).arg(c.storedCrc);
            if (!c.crcOk())
                qDebug().noquote() << QStringLiteral("ERROR: chunk of type '%1' has invalid CRC").arg(c.type);
            if (c.type == kChunkDom && !readDom(c.data, uuid))
                return false;
        }
        return true;
    });
}

bool DBrovix::readWithResources(const QList<QByteArray>& resources, const std::function<bool(QUuid&)>& readTree)
{
    // The first resource (the background, in every file the program writes)
    // decodes on a worker while the tree is read and its marks are made;
    // any others one at a time when they are attached, so that a file of
    // many never holds more than two decoded at once.
    std::future<QImage> firstDecoded;
    if (!resources.isEmpty())
        firstDecoded = decodeImageLimitedLater(resources.first().mid(16));
    QUuid uuid;
    if (!readTree(uuid))
        return false;
    // get() waits for the worker and may be called only once, which the test for index 0 ensures.
    for (int i = 0; i < resources.size(); ++i)
        attachResource(resources.at(i), uuid, i == 0 ? firstDecoded.get() : decodeResource(resources.at(i)));
    // Covers a resource that is absent, one that could not be decoded and a crop that lies outside
    // the picture.
    m_backgroundLost = !uuid.isNull() && !m_background;
    return true;
}

DFileContent DBrovix::fileContent(const QImage& rendered)
{
    return fileContentOf(markNodes(), rendered);
}

DFileContent DBrovix::fileContentOf(DMarkNodes nodes, const QImage& rendered)
{
    DFileContent content;
    if (m_background) {
        // A new identifier for each content ties the tree to the resource of the same file. It has
        // to be set before the tree is built, which writes it into the bitmap's uri. Encoding the
        // same document twice therefore gives different bytes.
        content.backgroundUuid = QUuid::createUuid();
        content.background = m_background->storedPicture();
    }
    content.rendered = rendered;
    // Put into words where the file is made: only the values are taken here.
    content.treeValues = domTreeOf(std::move(nodes), content.backgroundUuid);
    return content;
}

QByteArray DBrovix::encode(const QPixmap& rendered, bool png)
{
    return fileContent(rendered.toImage()).bytes(png);
}

QByteArray DBrovix::encodeJpeg(const QPixmap& rendered)
{
    return fileContent(rendered.toImage()).jpegForm();
}

PngChunkContainer* DBrovix::buildPngContainer(const QPixmap& rendered)
{
    return fileContent(rendered.toImage()).pngContainer();
}

QByteArray DBrovix::backgroundResource(const QUuid& uuid) const
{
    // The counterpart of attachResource, which takes the first 16 bytes as the identifier and the
    // rest as the picture. Without a background the result is those 16 bytes alone.
    QByteArray out = uuid.toRfc4122();
    if (m_background)
        out.append(m_background->storedPicture()->bytes());
    return out;
}
