/*
 * Builds DBrovix documents from pictures, from nothing and from chunk containers, and checks their
 * elements, bounds, flags, signals and written JSON tree. Most reading tests follow one path: a
 * JSON tree goes into a PngChunkContainer as kChunkDom, a picture may follow as kChunkResource,
 * and the DBrovix constructor reads both at once. Complaints, uploads and opened addresses end up
 * in the RecordingHost, which init makes anew for each run of a test. The current document, the
 * fallback scale factor and the last DOM error are shared by the whole process, so the tests reset
 * them or rely on scopes to end documents in time. Further slots cover LImage on its own and the
 * ties between a DBrovix and its DFileDocument.
 */
#include "docfixtures.h"

#include "document/dfiledocument.h"
#include "document/domvalues.h"
#include "document/pngchunkcontainer.h"
#include "document/variantjson.h"

#include <QCryptographicHash>
#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QSignalSpy>
#include <QtTest>

class TestDocumentModel : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void newDocuments();
    void prefersPng_data();
    void prefersPng();
    void scaleFactor();
    void computeBounds();
    void elementsForItems();
    void addRemoveMarkDirty();
    void noteResultsReachOnlyTheAsker();
    void shareAddresses();
    void readTree_data();
    void readTree();
    void userAgentHistory();
    void titleAndDefaults();
    void writeDomDefaults();
    void backgroundAttach_data();
    void backgroundAttach();
    void layersWritten();
    void readFailureMessage();
    void imageCropAndScale();
    void pixellateBlockSize_data();
    void pixellateBlockSize();
    void pixellate();
    void matchesResource();
    void cropAndResizeDocument();
    void fileDocumentOwnership();

private:
    // No test hands this to a document. Documents reach it by themselves, and the tests then read
    // what it has recorded or set its view size to steer scaleFactor.
    RecordingHost* host = nullptr;
};

namespace {

QByteArray json(const char* text)
{
    // The helper gives the table a QByteArray. Streaming a bare char pointer into a test row makes
    // a QString, which would not match the type of the tree column.
    return QByteArray(text);
}

} // namespace

void TestDocumentModel::init()
{
    // Qt Test calls init and cleanup around each data row, not just around each slot. Tests can
    // therefore count messages from zero, as readTree does when it expects exactly one.
    host = new RecordingHost;
}

void TestDocumentModel::cleanup()
{
    delete host;
    host = nullptr;
    // The error text outlives the document that caused it, so it is cleared here to keep it from
    // reaching the next test.
    clearDomError();
}

void TestDocumentModel::newDocuments()
{
    const QPixmap pic = screenshotLike(640, 480);
    DBrovix withPic(nullptr, doGivenPicture, &pic);
    QCOMPARE(withPic.elements.size(), 1);
    QCOMPARE(withPic.bounds, QRectF(0, 0, 640, 480));
    // A document made from a picture starts dirty and unsaved, as its content exists nowhere else
    // yet. A blank one starts clean.
    QVERIFY(withPic.dirty);
    QVERIFY(!withPic.saved);
    QVERIFY(withPic.hasBackground());
    // The background is one of the elements, but it is not selectable, which keeps it out of what
    // elementsForItems returns.
    QVERIFY(!withPic.background()->selectable);
    QCOMPARE(withPic.creatorName, QString("brovix-win32"));
    QCOMPARE(withPic.creatorVersion, QString("2.3.2.176"));
    QCOMPARE(withPic.title(), QString("Brovix"));
    withPic.clearElements();
    QVERIFY(!withPic.hasBackground());

    DBrovix blank(nullptr, doBlank, nullptr);
    QVERIFY(blank.elements.isEmpty());
    QCOMPARE(blank.bounds, QRectF(0, 0, 1024, 1024));
    QVERIFY(!blank.dirty);
    // The document made last is the current one, even while an older one is still alive.
    QCOMPARE(DBrovix::currentDocument(), &blank);
}

void TestDocumentModel::prefersPng_data()
{
    QTest::addColumn<QRectF>("bounds");
    QTest::addColumn<int>("origin");
    QTest::addColumn<bool>("png");
    // The limit of 1000 is inclusive and holds for each side alone: 1001 x 10 already fails
    // although its area is small. A held picture prefers PNG at any size.
    QTest::newRow("1000 square") << QRectF(0, 0, 1000, 1000) << int(doBlank) << true;
    QTest::newRow("wide") << QRectF(0, 0, 1001, 10) << int(doBlank) << false;
    QTest::newRow("tall") << QRectF(0, 0, 10, 1001) << int(doGivenPicture) << false;
    QTest::newRow("held picture") << QRectF(0, 0, 5000, 5000) << int(doHeldPicture) << true;
}

void TestDocumentModel::prefersPng()
{
    QFETCH(QRectF, bounds);
    QFETCH(int, origin);
    QFETCH(bool, png);
    DBrovix d(nullptr, DocumentOrigin(origin), nullptr);
    d.bounds = bounds;
    QCOMPARE(d.prefersPng(), png);
}

void TestDocumentModel::scaleFactor()
{
    {
        DBrovix d(nullptr, doBlank, nullptr);
        d.bounds = QRectF(0, 0, 3000, 2000);
        // No view yet: 1, not kept.
        QCOMPARE(d.scaleFactor(), 1.0);
        host->view = QSizeF(1500, 900);
        // The width gives 3000 / 1500 = 2, the height 2000 / 900 = 2.22, and the factor is 2.
        QCOMPARE(d.scaleFactor(), 2.0);
        d.bounds = QRectF(0, 0, 100, 100);
        host->view = QSizeF(3000, 3000);
        // The factor is kept once it has been worked out with a view, so neither smaller bounds
        // nor a larger view changes it afterwards.
        QCOMPARE(d.scaleFactor(), 2.0);
        QCOMPARE(currentScaleFactor(), 2.0);
    }
    host->view = QSizeF(1500, 900);
    {
        DBrovix d(nullptr, doBlank, nullptr);
        d.bounds = QRectF(0, 0, 800, 600);
        // A document smaller than the view gets 1 and is not given a factor below that. A held
        // picture gets 1 even at 9000 x 9000.
        QCOMPARE(d.scaleFactor(), 1.0);
        DBrovix held(nullptr, doHeldPicture, nullptr);
        held.bounds = QRectF(0, 0, 9000, 9000);
        QCOMPARE(held.scaleFactor(), 1.0);
    }
    // No current document: the fallback, which a tree reading sets.
    QVERIFY(!DBrovix::currentDocument());
    // The documents above have left their scopes, so no current one is left to ask. The fallback
    // is static and is set to a known value first, because documents read in other tests may have
    // changed it.
    DBrovix::setFallbackScaleFactor(1.0);
    QCOMPARE(currentScaleFactor(), 1.0);
    {
        PngChunkContainer c;
        c.addChunk(R"({"type":"Document","contentScaleFactor":2.5,"children":[]})", kChunkDom);
        DBrovix read(nullptr, c);
        QCOMPARE(read.scaleFactor(), 2.5);
    }
    // The document is gone, but the 2.5 it read stays behind as the fallback. It is set back to 1
    // right after this so that it does not carry over into later slots.
    QCOMPARE(currentScaleFactor(), 2.5);
    DBrovix::setFallbackScaleFactor(1.0);
}

void TestDocumentModel::computeBounds()
{
    DBrovix d(nullptr, doBlank, nullptr);
    d.computeBounds();
    // Without elements the bounds are the 1024 x 1024 of a blank document, not an empty rectangle.
    QCOMPARE(d.bounds, QRectF(0, 0, 1024, 1024));
    d.elements << makeShape(skRectangle, {10, 10}, {30, 30}) << makeShape(skRectangle, {100, 50}, {105, 55});
    // The expected union is built from boundingRect and not from the corner points given to
    // makeShape, so the test does not depend on how far a shape's drawing reaches past them.
    const QRectF a = d.elements.at(0)->boundingRect();
    const QRectF b = d.elements.at(1)->boundingRect();
    d.computeBounds();
    QCOMPARE(d.bounds, a.united(b));
    d.clearElements();
}

void TestDocumentModel::elementsForItems()
{
    const QPixmap pic = screenshotLike();
    DBrovix d(nullptr, doGivenPicture, &pic);
    LShape* s = makeShape(skRectangle, {10, 10}, {50, 50});
    d.elements << s;
    QList<QGraphicsItem*> items = s->items();
    // The shape's items go in twice, along with those of the background. The result must name the
    // shape once and leave out the background, while the single lookup elementForItem does return
    // the background.
    items << s->items() << d.background()->items();
    QCOMPARE(d.elementsForItems(items), QList<DElement*>{s});
    QCOMPARE(d.elementForItem(d.background()->items().first()), static_cast<DElement*>(d.background()));

    // Many marks, found in any order and more than once, with items of no
    // mark among them: each selectable mark once, in the order first found.
    QList<DElement*> marks;
    for (int i = 0; i < 300; ++i) {
        DElement* e = i % 3 ? static_cast<DElement*>(makeShape(skEllipse, {qreal(i), 10}, {i + 40.0, 50}))
                            : new LStamp(1, QPointF(i, 80));
        d.elements << e;
        marks << e;
    }
    marks.at(7)->selectable = false;
    QGraphicsRectItem stranger(0, 0, 5, 5);
    QList<QGraphicsItem*> found{&stranger};
    QList<DElement*> expected;
    // The items are collected from the last mark down to the first, against the order of
    // d.elements, so a result in document order would fail. Only odd indexes are taken, which
    // gives 150 marks; number 7 is not selectable, and the shape s added at the end makes the
    // expected count 150 again.
    for (int i = 299; i >= 0; i -= 2) {
        found << marks.at(i)->items().last() << marks.at(i)->items().first();
        if (i != 7)
            expected << marks.at(i);
    }
    found << marks.at(299)->items() << &stranger << s->items();
    expected << s;
    QCOMPARE(d.elementsForItems(found), expected);
    d.clearElements();
}

void TestDocumentModel::addRemoveMarkDirty()
{
    DBrovix d(nullptr, doBlank, nullptr);
    QSignalSpy dirtySpy(&d, &DBrovix::docIsDirty);
    // saved is forced to true so that addElement has something to clear. Adding must both set
    // dirty and drop saved.
    d.saved = true;
    LShape* s = makeShape(skLine, {0, 0}, {40, 0});
    d.addElement(s);
    QVERIFY(d.dirty);
    QVERIFY(!d.saved);
    QCOMPARE(dirtySpy.count(), 1);
    d.markSaved();
    QVERIFY(!d.dirty);
    QVERIFY(d.saved);
    QVERIFY(!d.removeElement(nullptr));
    // Still one signal: neither markSaved nor the refused removal of a null pointer emits
    // docIsDirty.
    QCOMPARE(dirtySpy.count(), 1);
    QVERIFY(d.removeElement(s));
    QCOMPARE(dirtySpy.count(), 2);
    // removeElement takes the element out without deleting it, so from then on the caller owns it.
    delete s;
    QSignalSpy boundsSpy(&d, &DBrovix::documentBoundsChanged);
    d.setBounds(QRectF(0, 0, 5, 5));
    QCOMPARE(boundsSpy.count(), 1);
}

void TestDocumentModel::noteResultsReachOnlyTheAsker()
{
    DBrovix a(nullptr, doBlank, nullptr);
    DBrovix b(nullptr, doBlank, nullptr);
    a.bounds = b.bounds = QRectF(0, 0, 50, 40);
    a.dirty = b.dirty = true;
    a.setTitle("A");
    a.createNote(screenshotLike(50, 40), -1);
    // The host remembers which document asked. onNoteCreated works only on a document that is
    // waiting for an answer, so the result of one upload can't mark another document as saved.
    QCOMPARE(host->asked, &a);
    QCOMPARE(host->lastTitle, QString("A"));
    QVERIFY(host->lastPng);
    QVERIFY(hasPngSignature(host->lastData));
    // The hash must be taken over the very bytes that are sent, so it is worked out again here
    // from the recorded data.
    QCOMPARE(host->lastHash, QCryptographicHash::hash(host->lastData, QCryptographicHash::Md5));
    QCOMPARE(host->callouts, QList<int>{-1});
    b.onNoteCreated(log_ok); // not b's upload
    QVERIFY(b.dirty);
    QVERIFY(host->results.isEmpty());
    a.onNoteCreated(log_connectionFailure);
    // A failed upload leaves the document dirty and reports false to the host. Only success clears
    // the flag.
    QVERIFY(a.dirty);
    QCOMPARE(host->results, QList<bool>{false});
    a.createNote(screenshotLike(50, 40), 0);
    a.onNoteCreated(log_ok);
    QVERIFY(!a.dirty);
    QCOMPARE(host->results.last(), true);
}

void TestDocumentModel::shareAddresses()
{
    DBrovix d(nullptr, doBlank, nullptr);
    d.setNoteGuid("g-1");
    // Without a share key the address still ends in a slash; the key, once set, is appended after
    // it.
    QCOMPARE(d.publicShareUrl(), QString("http://host.example/shard/s1/sh/g-1/"));
    d.setShareKey("k2");
    QCOMPARE(d.publicShareUrl(), QString("http://host.example/shard/s1/sh/g-1/k2"));
    // ignoreMessage must be registered before the call and makes the test fail if the text is
    // never logged. The auth field is blank in this line but filled in the address that is opened:
    // the token must stay out of the log.
    QTest::ignoreMessage(QtDebugMsg, "share attempt to url=https://host.example/shard/s1/ShareNote.action?noteGuid=g-1&auth=&service=twitter");
    d.shareToService(7);
    // Values are percent-encoded, so that a token's "=" or "&" cannot end
    // its field.
    QCOMPARE(host->opened.last().toEncoded(),
             QByteArray("https://host.example/shard/s1/ShareNote.action?noteGuid=g-1&auth=S%3Ds1%3ASECRET&service=twitter"));
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("service=facebook$"));
    d.shareToService(1);
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("service=linkedin$"));
    d.shareToService(3);
    QCOMPARE(host->opened.size(), 3);
}

void TestDocumentModel::readTree_data()
{
    QTest::addColumn<QByteArray>("tree");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("complaint");
    QTest::addColumn<QRectF>("bounds");
    // A document that is read starts from 1000 x 1000, unlike the 1024 x 1024 of a blank one. A
    // tree that fails or has no usable frame keeps these bounds.
    const QRectF def(0, 0, 1000, 1000);
    QTest::newRow("type ignoring case") << json(R"({"type": "document", "children": []})") << true << "" << def;
    // A tree without children is accepted, but reading ends before the frame, so the 50 x 40 given
    // here has no effect.
    QTest::newRow("no children: frame not read")
        << json(R"({"type": "Document", "frame": {"x": 0, "y": 0, "width": 50, "height": 40}})") << true << "" << def;
    QTest::newRow("frame read") << json(R"({"type": "Document", "frame": {"x": 1, "y": 2, "width": 50, "height": 40}, "children": []})")
                                << true << "" << QRectF(1, 2, 50, 40);
    QTest::newRow("non-finite frame ignored")
        << json(R"({"type": "Document", "frame": {"x": "nan", "y": 0, "width": "inf", "height": 9.0e999}, "children": []})")
        << true << "" << def;
    // A frame of zero size asks for the bounds to be worked out from the elements. The null
    // rectangle in the last column is only a marker, which readTree replaces with the bounding
    // rectangle of the first element.
    QTest::newRow("zero frame: union of elements")
        << json(R"({"type":"Document","frame":{"x":0,"y":0,"width":0,"height":0},"children":[{"type":"Layer","layerId":"__annotation__","children":[
               {"type":"Vector","path":"","extension":{"type":"Line","startPoint":{"x":10,"y":10},"endPoint":{"x":90,"y":10}}}]}]})")
        << true << "" << QRectF();
    QTest::newRow("not a dictionary") << json("[1]") << false << "chunk root is not a dictionary" << def;
    // The complaint is about the type and not the root, because a failed read of an object still
    // returns an empty map. The map passes the dictionary check and then lacks its type. The next
    // two rows give an invalid variant and stop one check earlier.
    QTest::newRow("garbage") << json("{{{{") << false << "root dictionary is not of type Document" << def;
    QTest::newRow("not json") << json("\x89PNG") << false << "chunk root is not a dictionary" << def;
    QTest::newRow("empty") << QByteArray() << false << "chunk root is not a dictionary" << def;
    QTest::newRow("wrong type") << json(R"({"type": "Page", "children": []})") << false
                                << "root dictionary is not of type Document" << def;
    QTest::newRow("child not a map") << json(R"({"type":"Document","children":[1]})") << false
                                     << "root child is not a dictionary" << def;
    QTest::newRow("child not a layer") << json(R"({"type":"Document","children":[{"type":"Group"}]})") << false
                                       << "root child dictionary is not a layer" << def;
    QTest::newRow("layer without children skipped")
        << json(R"({"type":"Document","children":[{"type":"Layer","layerId":"__text__"}]})") << true << "" << def;
    QTest::newRow("children not a list")
        << json(R"({"type":"Document","children":[{"type":"Layer","layerId":"__text__","children":{}}]})") << false
        << "layer's 'children' property is not a list" << def;
    QTest::newRow("bad layer id") << json(R"({"type":"Document","children":[{"type":"Layer","layerId":"","children":[]}]})")
                                  << false << "layer has invalid layerId" << def;
    // This layer id fails the document without leaving a technical complaint, so the user sees
    // only the general sentence. An empty id, in the row above, does get its own complaint.
    QTest::newRow("unknown layer id, no complaint")
        << json(R"({"type":"Document","children":[{"type":"Layer","layerId":"__other__","children":[]}]})") << false << ""
        << def;
    QTest::newRow("layer child not a map")
        << json(R"({"type":"Document","children":[{"type":"Layer","layerId":"__background__","children":[3]}]})")
        << false << "layer child object is not a dictionary" << def;
    QTest::newRow("bitmap in vector layer")
        << json(R"({"type":"Document","children":[{"type":"Layer","layerId":"__annotation__","children":[{"type":"Text"},{"type":"bitmap"}]}]})")
        << false << "bitmap element found in vector layer" << def;
    // The bitmaps sit in two separate background layers, each valid alone, so the count has to run
    // over the whole tree and not start again with each layer.
    QTest::newRow("two bitmaps")
        << json(R"({"type":"Document","children":[{"type":"Layer","layerId":"__background__","children":[{"type":"Bitmap","uri":"brovix+uuid:///6f1c1a1e-7d2a-4b55-9d7e-1b2c3d4e5f60"}]},
                {"type":"Layer","layerId":"__background__","children":[{"type":"Bitmap","uri":"brovix+uuid:///6f1c1a1e-7d2a-4b55-9d7e-1b2c3d4e5f61"}]}]})")
        << false << "multiple bitmap elements in DOM" << def;
    QTest::newRow("bitmap without uri")
        << json(R"({"type":"Document","children":[{"type":"Layer","layerId":"__background__","children":[{"type":"Bitmap"}]}]})")
        << false << "bitmap element does not contain a uri" << def;
    QTest::newRow("bitmap uri not text")
        << json(R"({"type":"Document","children":[{"type":"Layer","layerId":"__background__","children":[{"type":"Bitmap","uri":5}]}]})")
        << false << "bitmap uri is not a string" << def;
    QTest::newRow("bitmap uri malformed")
        << json(R"({"type":"Document","children":[{"type":"Layer","layerId":"__background__","children":[{"type":"Bitmap","uri":"abc"}]}]})")
        << false << "bitmap uri is malformed" << def;
    // Only the form of the uri is checked while the tree is read, so zzz in place of a UUID
    // passes. The 7 after the bitmap raises no complaint, whereas the lone 3 in an earlier row
    // does: children behind the bitmap are not examined.
    QTest::newRow("bitmap uri no uuid is fine")
        << json(R"({"type":"Document","children":[{"type":"Layer","layerId":"__background__","children":[{"type":"Thing"},{"type":"Bitmap","uri":"brovix+uuid:///zzz"}, 7]}]})")
        << true << "" << def;
}

void TestDocumentModel::readTree()
{
    QFETCH(QByteArray, tree);
    QFETCH(bool, ok);
    QFETCH(QString, complaint);
    QFETCH(QRectF, bounds);
    PngChunkContainer c;
    c.addChunk(tree, kChunkDom);
    DBrovix d(nullptr, c);
    QCOMPARE(d.readFailed(), !ok);
    if (ok) {
        QVERIFY(host->messages.isEmpty());
    } else {
        // One message for each failed document, however deep the fault lies. The technical part is
        // appended only when a complaint was left.
        QCOMPARE(host->messages.size(), 1);
        const QString general = "There was an unknown error trying to read your Brovix document.";
        if (complaint.isEmpty())
            QCOMPARE(host->messages.first(), general);
        else
            QCOMPARE(host->messages.first(),
                     general + " Support techies might like to hear that the technical complaint is: " + complaint);
        // Reporting the error also clears it, so the next document does not show a complaint that
        // belongs to this one.
        QVERIFY(domError().isEmpty());
    }
    if (bounds.isNull() && !d.elements.isEmpty())
        QCOMPARE(d.bounds, d.elements.first()->boundingRect());
    else
        QCOMPARE(d.bounds, bounds);
    d.clearElements();

    // A container with no DOM chunk at all counts as a failed read, not as a blank document. This
    // comes last because it may add another message to the host, which would upset the counts
    // above.
    PngChunkContainer none;
    DBrovix missing(nullptr, none);
    QVERIFY(missing.readFailed());
}

void TestDocumentModel::userAgentHistory()
{
    const QString client = DocumentHost::instance()->clientName();
    DBrovix d(nullptr, doBlank, nullptr);
    QVariantMap meta = d.writeDom().value("metadata").toMap();
    QCOMPARE(meta.value("userAgentHistory").toList(), QVariantList{client});
    // The client name is added to the written tree only. The document's own list stays as it was
    // read, so writing twice does not make it grow.
    QVERIFY(d.userAgentHistory.isEmpty());

    PngChunkContainer c;
    c.addChunk(d.domJson(QUuid()), kChunkDom);
    DBrovix again(nullptr, c);
    meta = again.writeDom().value("metadata").toMap();
    // The name is already in the history that was read, so it is not added a second time.
    QCOMPARE(meta.value("userAgentHistory").toList(), QVariantList{client});

    PngChunkContainer other;
    other.addChunk(R"({"type":"Document","children":[],"metadata":{"userAgentHistory":["Other/1", 5, "Other/2"]}})",
                   kChunkDom);
    DBrovix fromOther(nullptr, other);
    // Entries that are not texts, like the 5, are dropped, and the others keep their order. This
    // program's name then goes to the end.
    QCOMPARE(fromOther.userAgentHistory, QStringList({"Other/1", "Other/2"}));
    meta = fromOther.writeDom().value("metadata").toMap();
    QCOMPARE(meta.value("userAgentHistory").toList(), QVariantList({"Other/1", "Other/2", client}));
    QCOMPARE(meta.value("version").toString(), QString("1.1"));
}

void TestDocumentModel::titleAndDefaults()
{
    PngChunkContainer c;
    c.addChunk(R"({"type":"Document","children":[],"metadata":{"title":5,"version":[]}})", kChunkDom);
    DBrovix d(nullptr, c);
    QCOMPARE(d.title(), QString("Brovix"));
    // A document that was read does not take over this program's own creator name and version,
    // which newDocuments checks for documents made here. They stay unknown when the tree gives
    // none.
    QCOMPARE(d.creatorName, QString("unknown"));
    QCOMPARE(d.creatorVersion, QString("unknown"));

    // A scale factor that is no finite number falls back to 1, also for
    // the documents that come after.
    for (const char* factor : {R"("inf")", R"("nan")", R"("-inf")"}) {
        PngChunkContainer odd;
        odd.addChunk(QByteArray(R"({"type":"Document","children":[],"contentScaleFactor":)") + factor + "}",
                     kChunkDom);
        DBrovix o(nullptr, odd);
        QCOMPARE(o.scaleFactor(), 1.0);
        QCOMPARE(DBrovix::fallbackScaleFactor(), 1.0);
    }

    DBrovix untitled(nullptr, doBlank, nullptr);
    untitled.setTitle(QString());
    // An empty title is left out of the tree, not written as an empty text. On reading, the
    // missing key then gives the default title.
    QVERIFY(!untitled.writeDom().value("metadata").toMap().contains("title"));
    PngChunkContainer back;
    back.addChunk(untitled.domJson(QUuid()), kChunkDom);
    DBrovix read(nullptr, back);
    QCOMPARE(read.title(), QString("Brovix"));
}

void TestDocumentModel::writeDomDefaults()
{
    DBrovix d(nullptr, doBlank, nullptr);
    const QVariantMap root = d.writeDom();
    QCOMPARE(root.value("contentScaleFactor").toDouble(), 1.0);
    QCOMPARE(d.scaleFactor(), 1.0);
    QCOMPARE(root.value("type").toString(), QString("Document"));
    const QByteArray text = d.domJson(QUuid());
    // The exact spacing matters in these three checks, as they search the serialized text. The
    // list of children is written even when it is empty; without the key, a reader would skip the
    // frame.
    QVERIFY(text.contains(R"("children" : [  ])"));
    QVERIFY(text.contains(R"("contentScaleFactor" : 1.0)"));
    QVERIFY(text.contains(R"("frame" : { "height" : 1024.0, "width" : 1024.0, "x" : 0.0, "y" : 0.0 })"));
}

void TestDocumentModel::backgroundAttach_data()
{
    QTest::addColumn<QRectF>("frame");
    QTest::addColumn<QRectF>("crop");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<bool>("sameUuid");
    QTest::addColumn<QRectF>("elementFrame");
    QTest::addColumn<QRectF>("stagedFrame");
    // Frame and crop use the same document coordinates. The crop starts at 110, 70 and the frame
    // at 10, 20, so the element shows the picture from its pixel 100, 50 on.
    QTest::newRow("cut") << QRectF(10, 20, 800, 600) << QRectF(110, 70, 200, 100) << QSize(800, 600) << true
                         << QRectF(110, 70, 200, 100) << QRectF(10, 20, 800, 600);
    QTest::newRow("no frame, no crop") << QRectF() << QRectF() << QSize(640, 480) << true << QRectF(0, 0, 640, 480)
                                       << QRectF(0, 0, 640, 480);
    // A null elementFrame means that no background may be created, here because the crop and the
    // frame do not meet. The frame that was read is still kept in backgroundFrame.
    QTest::newRow("crop outside") << QRectF(0, 0, 100, 100) << QRectF(500, 500, 50, 50) << QSize(100, 100) << true
                                  << QRectF() << QRectF(0, 0, 100, 100);
    QTest::newRow("other uuid") << QRectF(0, 0, 100, 100) << QRectF() << QSize(100, 100) << false << QRectF()
                                << QRectF(0, 0, 100, 100);
}

void TestDocumentModel::backgroundAttach()
{
    QFETCH(QRectF, frame);
    QFETCH(QRectF, crop);
    QFETCH(QSize, picture);
    QFETCH(bool, sameUuid);
    QFETCH(QRectF, elementFrame);
    QFETCH(QRectF, stagedFrame);

    // Red and green repeat after 256 pixels, so blue steps by 40 for each 256 columns. That tells
    // columns apart across the full width of 800 and shows up a wrong crop offset.
    QImage img(picture, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, qRgb(x % 256, y % 256, (x / 256) * 40));
    const QUuid uuid = QUuid::createUuid();
    QVariantMap bitmap;
    bitmap.insert("type", "Bitmap");
    bitmap.insert("uri", "brovix+uuid:///" + uuid.toString(QUuid::WithoutBraces));
    // A null rectangle leaves the key out of the tree, so such rows test a missing frame or crop
    // and not one of zero size.
    if (!frame.isNull())
        putDomRect(bitmap, "frame", frame);
    if (!crop.isNull())
        putDomRect(bitmap, "crop", crop);
    QVariantList layers;
    makeDomLayer(layers, QVariantList{bitmap}, "__background__");
    QVariantMap root;
    root.insert("type", "Document");
    root.insert("children", layers);
    PngChunkContainer c;
    c.addChunk(serializeJsonMap(root), kChunkDom);
    // A resource chunk is the 16 raw bytes of the UUID followed directly by the PNG data. With
    // another UUID in front, the picture is not attached to the bitmap.
    c.addChunk((sameUuid ? uuid : QUuid::createUuid()).toRfc4122() + encodePng(img), kChunkResource);
    DBrovix d(nullptr, c);
    QCOMPARE(d.hasBackground(), !elementFrame.isNull());
    QCOMPARE(d.backgroundFrame, stagedFrame);
    if (d.hasBackground()) {
        QCOMPARE(d.background()->boundingRect(), elementFrame);
        // The crop really cuts the pixmap; it does not just hide the rest behind a smaller frame.
        QCOMPARE(d.background()->pixmap.size(), elementFrame.size().toSize());
        if (!crop.isNull()) {
            QCOMPARE(d.backgroundCrop, crop);
            QCOMPARE(d.background()->pixmap.toImage().pixel(0, 0), img.pixel(100, 50));
        }
    }
    d.clearElements();
}

void TestDocumentModel::layersWritten()
{
    const QPixmap pic = screenshotLike();
    DBrovix d(nullptr, doGivenPicture, &pic);
    d.elements << new LArrow(QPointF(0, 0), QPointF(50, 50), 16, Qt::red)
               << new LArrow(QPointF(5, 0), QPointF(50, 90), 16, Qt::red)
               << new LText("t", Qt::red, 18, QPointF(3, 3))
               << LStamp::createWithoutTail(0, QRectF(0, 0, 100, 100), QString(), 0);
    const QVariantList children = parseJson(QString::fromUtf8(d.domJson(QUuid::createUuid()))).toMap().value("children").toList();
    // Four marks and the background make three layers: both arrows go to the annotation layer,
    // while the text and the stamp share the text layer. The order matters, with the background
    // first.
    QCOMPARE(children.size(), 3);
    QCOMPARE(children.at(0).toMap().value("layerId").toString(), QString("__background__"));
    QCOMPARE(children.at(1).toMap().value("layerId").toString(), QString("__annotation__"));
    QCOMPARE(children.at(1).toMap().value("children").toList().size(), 2);
    QCOMPARE(children.at(2).toMap().value("layerId").toString(), QString("__text__"));
    QCOMPARE(children.at(2).toMap().value("children").toList().size(), 2);
    const QVariantMap bitmap = children.at(0).toMap().value("children").toList().first().toMap();
    QCOMPARE(bitmap.value("contentMode").toInt(), 0);
    QVERIFY(bitmap.value("uri").toString().startsWith("brovix+uuid:///"));
    QCOMPARE(bitmap.value("uri").toString().size(), 15 + 36);
    d.clearElements();
}

void TestDocumentModel::readFailureMessage()
{
    // Elements read before the failure stay; no resource is attached.
    PngChunkContainer c;
    c.addChunk(R"({"type":"Document","children":[
        {"type":"Layer","layerId":"__background__","children":[{"type":"Bitmap","uri":"brovix+uuid:///6f1c1a1e-7d2a-4b55-9d7e-1b2c3d4e5f60"}]},
        {"type":"Layer","layerId":"__annotation__","children":[
            {"type":"Vector","path":"","extension":{"type":"Line","startPoint":{"x":10,"y":10},"endPoint":{"x":90,"y":10}}},
            {"type":"Vector"}]}]})", kChunkDom);
    // This resource carries the UUID the bitmap names, so it would be attached if the tree had
    // been read to the end. Only the failure at the second vector, which has no path, keeps the
    // background away.
    c.addChunk(QUuid("6f1c1a1e-7d2a-4b55-9d7e-1b2c3d4e5f60").toRfc4122() + encodePng(screenshotLike().toImage()),
               kChunkResource);
    DBrovix d(nullptr, c);
    QVERIFY(d.readFailed());
    QVERIFY(!d.hasBackground());
    QCOMPARE(d.elements.size(), 1);
    QVERIFY(host->messages.first().endsWith("vector element does not contain 'path' key"));
    d.clearElements();
}

void TestDocumentModel::imageCropAndScale()
{
    LImage img(screenshotLike(200, 100));
    QCOMPARE(img.kind, int(ekImage));
    QCOMPARE(img.stackingLevel, 0);
    QVERIFY(!img.clone());
    img.cropToRect(QRectF(150, 50, 100, 100));
    // The crop is cut to what the picture covers: 150 to 200 across and 50 to 100 down, which
    // leaves 50 x 50.
    QCOMPARE(img.frame, QRectF(150, 50, 50, 50));
    QCOMPARE(img.pixmap.size(), QSize(50, 50));
    // This rectangle meets the frame only at the point 150, 50, so the overlap is empty. The image
    // is left alone and not cropped down to nothing.
    img.cropToRect(QRectF(0, 0, 150, 50)); // touches only a corner
    QCOMPARE(img.frame, QRectF(150, 50, 50, 50));
    img.scaleAboutCenter(2, 3);
    // The sides become 50 * 2 = 100 and 50 * 3 = 150, but the top left corner stays at 150, 50,
    // even though the method's name speaks of the centre.
    QCOMPARE(img.frame, QRectF(150, 50, 100, 150));
    img.scale(0.5f, 1);
    QCOMPARE(img.frame.topLeft(), QPointF(150, 50));
    img.translate(QPointF(-150, -50));
    QCOMPARE(img.frame, QRectF(0, 0, 50, 150));
    auto* item = static_cast<QGraphicsPixmapItem*>(img.items().first());
    // Scaling changed only the frame, now 50 x 150; the item on the scene still shows the 50 x 50
    // pixmap. The two are brought together by scalePixmapToFrame, which cuts the size 30.7 x 20.2
    // down to 30 x 20.
    QCOMPARE(item->sceneBoundingRect(), QRectF(0, 0, 50, 50));
    img.fitToDocument(QRectF(0, 0, 0, 10), QRectF(0, 0, 10, 10)); // a zero side does not divide
    QCOMPARE(img.frame, QRectF(0, 0, 50, 150));
    img.scalePixmapToFrame(QRectF(10, 10, 30.7, 20.2));
    QCOMPARE(img.pixmap.size(), QSize(30, 20));
    QCOMPARE(item->sceneBoundingRect().topLeft(), QPointF(10, 10));

    QScopedPointer<LImage> fromFrame(LImage::fromFrame(QRectF(5, 5, 20, 10)));
    // An image made from a frame has no items until it is given a pixmap. The 40 x 20 picture is
    // then drawn into the 20 x 10 frame, not at its own size.
    QVERIFY(fromFrame->items().isEmpty());
    fromFrame->setPixmap(screenshotLike(40, 20));
    QCOMPARE(fromFrame->items().first()->sceneBoundingRect(), QRectF(5, 5, 20, 10));
    QVariantList layer;
    fromFrame->write(layer);
    QVERIFY(layer.isEmpty());
}

void TestDocumentModel::pixellateBlockSize_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("block");
    QTest::newRow("200x150") << QSize(200, 150) << 8;
    // This row and the portrait one both have a shorter side of 600 and the same block of 18, so
    // the shorter side decides. The rows agree with 3 percent rounded up and at least 8: 1080
    // gives 32.4 and so 33, and 150 gives 4.5 and so 8.
    QTest::newRow("800x600") << QSize(800, 600) << 18;
    QTest::newRow("1920x1080") << QSize(1920, 1080) << 33;
    QTest::newRow("portrait") << QSize(600, 2000) << 18;
}

void TestDocumentModel::pixellateBlockSize()
{
    QFETCH(QSize, size);
    QFETCH(int, block);
    QScopedPointer<LImage> img(LImage::fromFrame(QRectF(QPointF(0, 0), size)));
    QCOMPARE(img->pixellateBlockSize(), block);
}

void TestDocumentModel::pixellate()
{
    // The size is chosen for its block of 33. Only the top left 200 x 200 pixels are painted, and
    // the first three rows of those are transparent, so that the first block mixes both kinds and
    // its opaque result can be checked.
    QImage src(1920, 1080, QImage::Format_ARGB32);
    src.fill(qRgba(0, 0, 0, 0));
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            src.setPixel(x, y, qRgba((x * 7) % 256, (y * 5) % 256, 90, y < 3 ? 0 : 255));
    LImage img(QPixmap::fromImage(src));
    const QImage out = img.pixellateRect(QRectF(-20, -20, 120, 120)).toImage();
    QCOMPARE(out.size(), src.size());
    // Clamped at 0: 100 x 100 pixels in blocks of 33 (33, 33, 33, 1).
    QCOMPARE(qAlpha(out.pixel(0, 0)), 255);
    QCOMPARE(out.pixel(0, 0), out.pixel(32, 32));
    // The averages of two neighbouring blocks might happen to agree along one axis, so a
    // difference in either direction is enough. The message lists all four colours for the case
    // that both agree.
    QVERIFY2(out.pixel(32, 0) != out.pixel(33, 0) || out.pixel(0, 32) != out.pixel(0, 33),
             qPrintable(QString::number(out.pixel(32, 0), 16) + " " + QString::number(out.pixel(33, 0), 16) + " "
                        + QString::number(out.pixel(0, 32), 16) + " " + QString::number(out.pixel(0, 33), 16)));
    // Column 99 is the last block, just one pixel wide, and rows 0 and 5 both lie in its first
    // block. Pixel 100, 100 is the first one outside and must be unchanged.
    QCOMPARE(out.pixel(99, 5), out.pixel(99, 0));
    QCOMPARE(out.pixel(100, 100), src.pixel(100, 100));
    QCOMPARE(out.pixel(150, 150), src.pixel(150, 150));
    // Wholly outside: unchanged.
    QCOMPARE(img.pixellateRect(QRectF(3000, 3000, 10, 10)).toImage(), img.pixmap.toImage());
    // One pixel wide does not read outside the region.
    const QImage thin = img.pixellateRect(QRectF(10, 10, 1, 50)).toImage();
    QCOMPARE(qAlpha(thin.pixel(10, 10)), 255);
}

void TestDocumentModel::matchesResource()
{
    LImage img(QPixmap(4, 4));
    QVERIFY(!img.matchesResource("{abc}"));
    img.uri = "brovix+uuid:///abc";
    QTest::ignoreMessage(QtDebugMsg, "LImage uri:  \"brovix+uuid:///abc\"");
    // The resource id comes in braces while the uri has none, so they must be taken off before the
    // comparison.
    QVERIFY(img.matchesResource("{abc}"));
    QVERIFY(!img.matchesResource("{abd}"));
    // Without its braces this id is empty, and an empty text is found in any string, so it has to
    // be refused explicitly.
    QVERIFY(!img.matchesResource("{}"));
}

void TestDocumentModel::cropAndResizeDocument()
{
    const QPixmap pic = screenshotLike(200, 100);
    DBrovix d(nullptr, doGivenPicture, &pic);
    QSignalSpy spy(&d, &DBrovix::documentBoundsChanged);
    d.cropBackground(QRectF(50, 25, 500, 500));
    // The request reaches past the picture, so it is cut to it: 200 - 50 = 150 wide and 100 - 25 =
    // 75 high. The bounds follow the cropped background.
    QCOMPARE(d.bounds, QRectF(50, 25, 150, 75));
    d.resizeDocument(QRectF(0, 0, 300, 150));
    QCOMPARE(d.background()->pixmap.size(), QSize(300, 150));
    QCOMPARE(d.bounds, QRectF(0, 0, 300, 150));
    QCOMPARE(spy.count(), 2);
    QPixmap p;
    QRectF r;
    QVERIFY(d.backgroundPixmap(p, r));
    QCOMPARE(r, QRectF(0, 0, 300, 150));
    d.replaceBackground(pic, QRectF(0, 0, 200, 100));
    QCOMPARE(d.bounds, QRectF(0, 0, 200, 100));
    // Replacing the background sets new bounds but emits no documentBoundsChanged, so the count
    // stays at the two signals from the crop and the resize.
    QCOMPARE(spy.count(), 2);
    d.clearElements();
    QVERIFY(!d.backgroundPixmap(p, r));
    d.cropBackground(QRectF(1, 1, 2, 2));
    // With no background there is nothing to cut against, and the requested rectangle becomes the
    // bounds as it is.
    QCOMPARE(d.bounds, QRectF(1, 1, 2, 2));
}

void TestDocumentModel::fileDocumentOwnership()
{
    auto* first = new DFileDocument(screenshotLike(30, 20));
    DBrovix* doc = first->document();
    QCOMPARE(doc->fileDocument, first);
    QVERIFY(!doc->hasFilePath());
    doc->setTitle("Kept");
    // Setting a path does not change the existing file document but makes a new one, which takes
    // over the DBrovix, its title and the place of current file document. Pointers to the old one
    // must be fetched again.
    doc->setFileDocumentPath("/tmp/somewhere/kept.jpg");
    DFileDocument* second = doc->fileDocument;
    QVERIFY(second != first);
    QCOMPARE(DFileDocument::currentFileDocument(), second);
    QCOMPARE(second->title(), QString("Kept"));
    QVERIFY(doc->hasFilePath());
    // The old file document is not deleted by the switch. It has given up the DBrovix, so deleting
    // it must leave that alive.
    delete first; // forgot the document: it stays alive
    QCOMPARE(second->document(), doc);
    doc->discardUnsavedFileDocument(); // has a path: nothing happens
    QCOMPARE(second->document(), doc);
    doc->clearElements();
    delete second;
    QVERIFY(!DFileDocument::currentFileDocument());

    auto* unsaved = new DFileDocument;
    DBrovix* blank = unsaved->document();
    // discardUnsavedFileDocument deletes the file document at once when it has no path, so a
    // QPointer is used to see it go. Neither unsaved nor blank is used after the call.
    QPointer<DFileDocument> watch(unsaved);
    blank->discardUnsavedFileDocument();
    QVERIFY(watch.isNull());

    DFileDocument owner;
    // The rendered picture is set on the DBrovix but read from the file document, and the title
    // travels the other way: both sides must stay in step.
    owner.document()->setRenderedPixmap(screenshotLike(12, 10));
    QCOMPARE(owner.pixmap()->size(), QSize(12, 10));
    owner.setTitle("T");
    QCOMPARE(owner.document()->title(), QString("T"));
}

// QPixmap and the graphics items need a full GUI application, so the guiless main of the JSON
// tests would not do here.
QTEST_MAIN(TestDocumentModel)
#include "tst_document_model.moc"
