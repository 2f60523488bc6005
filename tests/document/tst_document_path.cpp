/*
 * Checks the vector path code in both directions: text parsed into PathData or straight into a
 * QPainterPath, and paths written back as text. The parsing tests are driven by tables, and parsed
 * or edited PathData is turned into a short string by one helper so that a failure shows the whole
 * path. The expected strings also pin down how the parser treats odd input, so a change in
 * leniency shows up here. The remaining tests cover building paths from points, the shape writers
 * and in-place edits.
 */
#include "document/pathdata.h"
#include "app/uiutils.h"

#include <QtTest>

class TestDocumentPath : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs a slot with the one of the same name plus _data and runs it once per row, so
    // the two names must change together.
    void parseData_data();
    void parseData();
    void toStringRoundTrip();
    void parseSvg_data();
    void parseSvg();
    void arcs();
    void hostileTextEnds_data();
    void hostileTextEnds();
    void dotForSinglePoint();
    void fromPoints();
    void writers();
    void moveAndScale();
};

// Numbers go through arg() without a fixed precision, so 10.000 reads as 10. A pcQuad command has
// no case here and would come out as "?".
static QString describe(const PathData& d)
{
    QStringList parts;
    for (const PathCommand& c : d) {
        switch (c.type) {
        case pcMove: parts << QString("M%1,%2").arg(c.p1.x()).arg(c.p1.y()); break;
        case pcLine: parts << QString("L%1,%2").arg(c.p1.x()).arg(c.p1.y()); break;
        case pcCubic:
            parts << QString("C%1,%2 %3,%4 %5,%6")
                         .arg(c.p1.x()).arg(c.p1.y()).arg(c.p2.x()).arg(c.p2.y()).arg(c.p3.x()).arg(c.p3.y());
            break;
        case pcClose: parts << "Z"; break;
        default: parts << "?"; break;
        }
    }
    return parts.join(' ');
}

void TestDocumentPath::parseData_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("move curve close") << "M10.000,20.000C11.000,21.000 12.000,22.000 13.000,23.000Z"
                                      << "M10,20 C11,21 12,22 13,23 Z";
    QTest::newRow("relative line") << "m1,1 l2,2" << "M1,1 L3,3";
    // All three points are relative to the point before the command, not to each other: from 1,1
    // the offsets 1, 2 and 3 give 2, 3 and 4.
    QTest::newRow("relative cubic") << "m1,1 c1,1 2,2 3,3" << "M1,1 C2,2 3,3 4,4";
    QTest::newRow("move skips one char") << "M10 20" << "M10,20";
    // The number ends at the "e", so x is 1 and y, with no digits to read there, is 0.
    QTest::newRow("exponent stops number") << "L1e3,5" << "L1,0";
    QTest::newRow("plus sign reads 0") << "L+5,2" << "L0,0";
    QTest::newRow("lower z closes nothing") << "M1,1z" << "M1,1";
    QTest::newRow("separators") << "L10 , 20" << "L10,20";
    // The arc adds no command, yet its end at 10,10 becomes the current point, from which l1,1
    // reaches 11,11.
    QTest::newRow("arc moves current point only") << "M0,0A5 5 0 0 1 10 10l1,1" << "M0,0 L11,11";
    QTest::newRow("comma after command") << "L,3,4" << "L3,4";
    QTest::newRow("point at end is origin") << "L" << "L0,0";
}

void TestDocumentPath::parseData()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(describe(parsePathData(text)), expected);
}

void TestDocumentPath::toStringRoundTrip()
{
    const QString text = "M10.000,20.000C11.000,21.000 12.000,22.000 13.000,23.000Z";
    // Coordinates are written with three decimals, so only text already in that form can come back
    // identical.
    QCOMPARE(pathDataToString(parsePathData(text)), text);
    PathData q;
    PathCommand c;
    c.type = pcQuad;
    c.p1 = QPointF(1, 2);
    c.p2 = QPointF(-3.5, 4);
    q << c;
    QCOMPARE(pathDataToString(q), QString("Q1.000,2.000 -3.500,4.000"));
}

void TestDocumentPath::parseSvg_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("curves");
    QTest::addColumn<int>("lines");
    QTest::newRow("repeated cubic") << "M0,0 C1,1 2,2 3,3 4,4 5,5 6,6 L9,9" << 2 << 1;
    QTest::newRow("single cubic") << "M0,0 C1,1 2,2 3,3 L9,9" << 1 << 1;
}

void TestDocumentPath::parseSvg()
{
    QFETCH(QString, text);
    QFETCH(int, curves);
    QFETCH(int, lines);
    const QPainterPath path = parseSvgPath(text);
    int c = 0, l = 0;
    for (int i = 0; i < path.elementCount(); ++i) {
        // QPainterPath stores a cubic as one CurveToElement followed by two data elements, so this
        // counts each curve once.
        if (path.elementAt(i).type == QPainterPath::CurveToElement)
            ++c;
        if (path.elementAt(i).type == QPainterPath::LineToElement)
            ++l;
    }
    QCOMPARE(c, curves);
    QCOMPARE(l, lines);
    QCOMPARE(path.currentPosition(), QPointF(9, 9));
}

void TestDocumentPath::arcs()
{
    // Half circle from (0,-10) to (0,10) sweeping through positive x.
    const QPainterPath p = parseSvgPath("M0,-10 A10 10 0 0 1 0 10");
    // The ends are 20 apart, twice the radius, so the circle is centred on the origin. Sweeping
    // the other way would put the left edge near -10.
    const QRectF b = p.boundingRect();
    QVERIFY(qAbs(b.right() - 10) < 0.5);
    QVERIFY(qAbs(b.left()) < 0.5);
    QVERIFY(qAbs(p.currentPosition().y() - 10) < 0.01);
    // Commas between arc numbers give zeros (ry and end y).
    const QPainterPath q = parseSvgPath("M0,0 A5,5 0 0 1 10,10");
    QVERIFY(qAbs(q.currentPosition().x() - 10) < 0.01);
    QVERIFY(qAbs(q.currentPosition().y()) < 0.01);
}

void TestDocumentPath::hostileTextEnds_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("letters in cubic") << "C1,1 2,2 3,3 e5e5e5";
    QTest::newRow("junk") << QString("C") + QString(1000, QLatin1Char('-'));
    QTest::newRow("unicode") << QString::fromUtf8("M１,２ C٣ ٤ ٥");
    // Four hundred nines exceed the largest double, about 1.8e308.
    QTest::newRow("huge numbers") << "M1" + QString(400, QLatin1Char('9')) + ",1A1 1 0 1 1 5 5";
    QTest::newRow("only separators") << QString(500, QLatin1Char(','));
}

// The results are not examined: a row passes once both parsers return.
void TestDocumentPath::hostileTextEnds()
{
    QFETCH(QString, text);
    parseSvgPath(text);
    parsePathData(text);
}

// A lone move gets a second element one unit to the right, at 6,5, while empty data stays an empty
// path.
void TestDocumentPath::dotForSinglePoint()
{
    PathData d;
    PathCommand m;
    m.type = pcMove;
    m.p1 = QPointF(5, 5);
    d << m;
    const QPainterPath p = pathDataToPath(d);
    QCOMPARE(p.elementCount(), 2);
    QCOMPARE(QPointF(p.elementAt(1)), QPointF(6, 5));
    QVERIFY(pathDataToPath(PathData()).isEmpty());
}

void TestDocumentPath::fromPoints()
{
    QList<QPointF> pts;
    for (int i = 0; i < 5; ++i)
        pts << QPointF(i, i);
    // The first point becomes the move and each cubic needs three more, so the fifth point is
    // dropped. With three points, the two left after the move make no curve.
    QCOMPARE(describe(pathDataFromPoints(pts)), QString("M0,0 C1,1 2,2 3,3"));
    QCOMPARE(describe(pathDataFromPoints(pts.mid(0, 3))), QString("M0,0"));
    QVERIFY(pathDataFromPoints({}).isEmpty());
    QString s;
    // Without points the text is still a move, whereas pathDataFromPoints gives no commands.
    writePointsPath(s, {});
    QCOMPARE(s, QString("M0,0"));
    s.clear();
    writePointsPath(s, pts);
    QCOMPARE(s, QString("M0.000,0.000C1.000,1.000 2.000,2.000 3.000,3.000"));
}

void TestDocumentPath::writers()
{
    QString s;
    writeRoundedRectPath(s, 0.5, 0.5, 100.7, 50.2, 10);
    QVERIFY2(s.startsWith("M10.000,0.000L90.000,0.000C100.700,0.500 100.700,0.500 100.700,10.500"), qPrintable(s));
    QVERIFY(s.endsWith(" Z"));
    s.clear();
    writeSvgPoint(s, QPointF(1.0 / 3, -12.5));
    QCOMPARE(s, QString("0.333,-12.500"));
    s.clear();
    writeSvgArcTo(s, QPointF(0, -1.333), 1.333);
    QCOMPARE(s, QString("A1.333,1.333 0 0 1 0.000,-1.333"));
    s.clear();
    // The outline starts at the top, 0,-10, and takes four cubics, one per quarter.
    writeEllipsePath(s, QPointF(0, 0), 10, 10);
    QVERIFY2(s.startsWith("M0.000,-10.000 C 5.486 -10.000 10.000 -5.486 10.000 0.000 C"), qPrintable(s));
    QCOMPARE(s.count(" C "), 4);
    s.clear();
    // Each point's x is its index, so the output shows which points were used: 1 to 3 in the first
    // curve, 4 for the line, and 0 again where the closing arc ends.
    QList<QPointF> arrow;
    for (int i = 0; i < 11; ++i)
        arrow << QPointF(i, 0);
    writeArrowPath(s, arrow);
    QVERIFY2(s.startsWith("M0.000,0.000C1.000,0.000 2.000,0.000 3.000,0.000L4.000,0.000"), qPrintable(s));
    QVERIFY2(s.endsWith("A5.000,5.000 0 0 1 0.000,0.000"), qPrintable(s));
    QCOMPARE(vectorLength(QPointF(3, 4)), 5.0);
}

void TestDocumentPath::moveAndScale()
{
    PathData d = parsePathData("M1,2L3,4C1,1 2,2 3,3Z");
    // Each edit works in place on the result of the one before, control points included; scaling
    // is about the origin, so 2,1 becomes 4,2.
    translatePathData(d, QPointF(1, -1));
    QCOMPARE(describe(d), QString("M2,1 L4,3 C2,0 3,1 4,2 Z"));
    scalePathData(d, 2);
    QCOMPARE(describe(d), QString("M4,2 L8,6 C4,0 6,2 8,4 Z"));
    rotatePathData(d);
    QCOMPARE(describe(d), QString("M4,2 L8,6 C4,0 6,2 8,4 Z"));
}

QTEST_GUILESS_MAIN(TestDocumentPath)
#include "tst_document_path.moc"
