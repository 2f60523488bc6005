/*
 * Saves a document with arrows, shapes, pen strokes, texts and stamps into a picture file, opens
 * the file again and demands that the elements come back looking the same. They are painted to an
 * image before saving and after reopening, and the two images must match pixel by pixel. A
 * throwaway document makes the same trip first. The document outlives the file document it was
 * made with: once it has a path, the test saves through doc->fileDocument and deletes that one at
 * the end.
 */
#include <QtTest>

#include "document/dbrovix.h"
#include "document/dfiledocument.h"
#include "elements/larrow.h"
#include "elements/lpen.h"
#include "elements/lshape.h"
#include "elements/lstamp.h"
#include "elements/ltext.h"

#include <QGraphicsScene>
#include <QPainter>
#include <QTemporaryDir>

namespace {

// Sets the corners after the constructor has run and does not rebuild the geometry, so the caller
// must do that before the shape is drawn.
LShape* shape(int kind, QPointF a, QPointF b, QColor stroke, QColor fill = QColor())
{
    auto* s = new LShape(kind, 8, stroke, fill);
    s->firstPoint = a;
    s->secondPoint = b;
    return s;
}

// Paints the document's elements over transparency in an image the size of its bounds. The
// elements are lent to a local scene and taken out again before it dies, because a QGraphicsScene
// deletes the items left in it.
QImage renderDocument(DBrovix* doc)
{
    QGraphicsScene scene;
    for (DElement* e : qAsConst(doc->elements))
        e->addToScene(&scene);
    QImage image(doc->bounds.size().toSize(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    scene.render(&p, QRectF(QPointF(), doc->bounds.size()), doc->bounds);
    p.end();
    for (DElement* e : qAsConst(doc->elements))
        e->removeFromScene(&scene);
    return image;
}

QList<QString> texts(DBrovix* doc)
{
    QList<QString> out;
    for (DElement* e : qAsConst(doc->elements))
        if (auto* t = qobject_cast<LText*>(e))
            out << t->text();
    return out;
}

} // namespace

class TestDocument : public QObject
{
    Q_OBJECT
private slots:
    void everyKindSurvivesSaveAndReopen_data();
    void everyKindSurvivesSaveAndReopen();
};

// The jpeg row is held to the same exact match as the png row, because the comparison is between
// elements rebuilt from the file and not between the files' pixels.
void TestDocument::everyKindSurvivesSaveAndReopen_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::newRow("png") << "every-kind.png";
    QTest::newRow("jpeg") << "every-kind.jpg";
}

void TestDocument::everyKindSurvivesSaveAndReopen()
{
    QFETCH(QString, fileName);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(fileName);

    // A screenshot-like picture: flat areas, which the file keeps losslessly.
    QImage backgroundImage(480, 360, QImage::Format_RGB32);
    {
        QPainter p(&backgroundImage);
        p.fillRect(backgroundImage.rect(), QColor(236, 236, 236));
        p.fillRect(QRect(0, 0, 480, 28), QColor(40, 60, 110));
        p.fillRect(QRect(20, 60, 200, 260), QColor(255, 255, 255));
        p.fillRect(QRect(250, 60, 210, 120), QColor(120, 170, 220));
        p.setPen(QColor(90, 90, 90));
        for (int y = 80; y < 300; y += 16)
            p.drawLine(30, y, 200, y);
    }
    // Covers what text storage tends to lose: characters outside Latin-1, one needing a surrogate
    // pair, line breaks at both ends, empty lines in a row, a no-break space and a tab.
    const QStringList written = {
        QString::fromUtf8("Grüße aus Köln — ☃ 😀"),
        QString::fromUtf8("\nfirst line\n\n\nafter two empty lines\u00a0(nbsp)\n"),
        QString::fromUtf8("日本語のテキスト\tand a tab"),
    };

    auto* first = new DFileDocument(QPixmap::fromImage(backgroundImage));
    DBrovix* doc = first->document();
    QList<DElement*> added;
    added << new LArrow({ 30, 40 }, { 200, 120 }, 24, QColor(230, 30, 30))
          << shape(skLine, { 20, 300 }, { 180, 250 }, QColor(0, 160, 0))
          << new LPen({ { 250, 250 }, { 270, 230 }, { 300, 280 }, { 330, 250 } }, 8, QColor(20, 20, 200), QColor(), 2)
          << new LPen({ { 250, 300 }, { 280, 290 }, { 320, 310 }, { 350, 300 } }, 16, QColor(255, 255, 0, 127), QColor(), 2)
          << shape(skRectangle, { 260, 30 }, { 360, 100 }, QColor(255, 130, 0))
          << shape(skRoundedRectangle, { 380, 30 }, { 460, 120 }, QColor(130, 0, 200), QColor(Qt::white))
          << shape(skEllipse, { 120, 160 }, { 240, 220 }, QColor(0, 200, 200));
    added << new LText(written[0], QColor(255, 255, 255), 24, { 20, 180 })
          << new LText(written[1], QColor(10, 10, 80), 18, { 300, 130 })
          << new LText(written[2], QColor(255, 220, 0), 21, { 10, 10 });
    LStamp* stamp = LStamp::create(stApproved, QRectF(360, 220, 100, 100), 135, QString::fromUtf8("Geprüft ✓"), 2);
    added << stamp << new LStamp(stQuestion, QPointF(60, 80));
    for (DElement* e : qAsConst(added)) {
        e->rebuildGeometry();
        doc->addElement(e);
    }
    // The first text layouts of a process can shade a few shadow pixels one
    // step differently (font fallbacks settle); a throwaway round trip first
    // keeps that out of the comparison.
    {
        const QString warmPath = dir.filePath("warm-up.png");
        DFileDocument warm(QPixmap::fromImage(backgroundImage));
        // Clones go into the throwaway document, since the elements in added already belong to
        // doc.
        for (DElement* e : qAsConst(added))
            warm.document()->addElement(e->clone());
        DBrovix* warmDoc = warm.document();
        const QImage rendered = renderDocument(warmDoc);
        warmDoc->setFileDocumentPath(warmPath);
        QScopedPointer<DFileDocument> warmOwner(warmDoc->fileDocument);
        warmDoc->setRenderedPixmap(QPixmap::fromImage(rendered));
        QVERIFY(warmOwner->save());
        DFileDocument warmBack(warmPath, 0);
        renderDocument(warmBack.document());
        warmBack.document()->clearElements();
        warmDoc->clearElements();
    }
    const QImage before = renderDocument(doc);
    doc->setFileDocumentPath(path);
    // The order matters: doc is used long after this, so it gets its path, and with it the file
    // document it goes on with, before the first one is deleted.
    delete first;
    DFileDocument* owner = doc->fileDocument;
    doc->setRenderedPixmap(QPixmap::fromImage(before));
    QVERIFY2(owner->save(), qPrintable(owner->errorString()));

    DFileDocument reopened(path, 0);
    DBrovix* back = reopened.document();
    QVERIFY(back);
    QCOMPARE(back->elements.size(), doc->elements.size());
    QCOMPARE(texts(back), texts(doc));
    // Comparing with the literals as well catches a text that was altered before saving, which
    // would be equal in both documents.
    QCOMPARE(texts(back), written);
    const QImage after = renderDocument(back);
    // Must come before the loops below, which read both images with the measures of one.
    QCOMPARE(after.size(), before.size());
    if (after != before) {
        const QString artifacts = qEnvironmentVariable("BROVIX_ARTIFACTS");
        if (!artifacts.isEmpty()) {
            before.save(artifacts + "/elements-before-" + fileName + ".png");
            after.save(artifacts + "/elements-after-" + fileName + ".png");
        }
        // Shows the picture from before saving with the differing pixels painted magenta. The
        // images are kept only if BROVIX_ARTIFACTS names a folder.
        QImage diff = before.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < after.height(); ++y)
            for (int x = 0; x < after.width(); ++x)
                if (after.pixel(x, y) != before.pixel(x, y))
                    diff.setPixel(x, y, 0xffff00ff);
        if (!artifacts.isEmpty())
            diff.save(artifacts + "/elements-diff-" + fileName + ".png");
        int differing = 0;
        QPoint firstAt;
        // The counter is raised only for a differing pixel, as && stops earlier otherwise, so it
        // counts them all while firstAt keeps the first in reading order.
        for (int y = 0; y < after.height(); ++y)
            for (int x = 0; x < after.width(); ++x)
                if (after.pixel(x, y) != before.pixel(x, y) && differing++ == 0)
                    firstAt = QPoint(x, y);
        QFAIL(qPrintable(QString("%1 pixels differ, first at (%2, %3): %4 before, %5 after")
                             .arg(differing).arg(firstAt.x()).arg(firstAt.y())
                             .arg(before.pixel(firstAt), 8, 16).arg(after.pixel(firstAt), 8, 16)));
    }
    back->clearElements();
    doc->clearElements();
    delete owner;
}

QTEST_MAIN(TestDocument)
#include "tst_elements_document.moc"
