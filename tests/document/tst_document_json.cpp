/*
 * Pins down how JSON text becomes a QVariant tree and goes back to text, and how typed values are
 * taken out of such trees. Table-driven slots feed text to VariantJson::read and compare both the
 * value and its exact type, while the write slots compare whole byte strings, so blanks and key
 * order count as part of the format. The later slots go through parseJson, the readDom and putDom
 * helpers and serializeJsonMap, which work on one QVariantMap at a time. The slots share no
 * members, but the locale test changes process-wide state and has to put it back.
 */
#include "document/domvalues.h"
#include "document/variantjson.h"

#include <QHash>
#include <QLocale>
#include <QtTest>

#include <cmath>

// Qt Test calls the private slots in the order they are declared. A slot whose name ends in _data
// only fills the table for the slot of the same name without that ending, which then runs once for
// each row.
class TestDocumentJson : public QObject
{
    Q_OBJECT
private slots:
    void readValues_data();
    void readValues();
    void readFailures_data();
    void readFailures();
    void readNumbers_data();
    void readNumbers();
    void numbersAsTheTextConversionsTakeThem();
    void manyAndUnusualKeys();
    void writeValues_data();
    void writeValues();
    void writeUnwritable();
    void roundTrip();
    void deepNestingFails();
    void cLocaleNumbers();
    void colours_data();
    void colours();
    void getters();
    void pointsAndRects();
    void colourRoundTrip();
};

void TestDocumentJson::readValues_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QVariant>("expected");

    // Whole numbers without a minus sign are read as qulonglong, so the expected values are built
    // with that type. A plain int 1 would compare equal but fail the type check in readValues.
    QVariantMap m;
    m.insert("a", QVariant(qulonglong(1)));
    m.insert("b", QVariantList{true, QVariant(), QString("x")});
    QTest::newRow("object") << R"({"a": 1, "b": [true, null, "x"]})" << QVariant(m);

    QVariantMap dup;
    dup.insert("k", QVariant(qulonglong(2)));
    // Empty places between commas and a comma before the closing brace are skipped, not taken for
    // errors. When a key comes twice the later value replaces the earlier one, so k ends as 2.
    QTest::newRow("doubled commas, last wins") << R"({"k":1,, "k":2,})" << QVariant(dup);
    QTest::newRow("blank-separated array") << "[1 2]" << QVariant(QVariantList{qulonglong(1), qulonglong(2)});
    QTest::newRow("escape e9") << R"("caf\u00e9")" << QVariant(QString::fromUtf8("café"));
    // An escape that is not known loses both the backslash and the letter after it: a\qb becomes
    // ab, not aqb.
    QTest::newRow("unknown escape dropped") << R"("a\qb")" << QVariant(QString("ab"));
    QTest::newRow("standard escapes") << R"("\"\\\/\b\f\n\r\t")" << QVariant(QString("\"\\/\b\f\n\r\t"));
    QTest::newRow("non-hex \\u gives 0") << R"("\uzzzz")" << QVariant(QString(QChar(0)));
    QTest::newRow("true with trailing") << "trueblah" << QVariant(true);
    QTest::newRow("false") << " \t\r\nfalse" << QVariant(false);
    QTest::newRow("null") << "null" << QVariant();
    // Reading stops at the end of the first complete value, and what follows is not looked at.
    // Callers therefore can't take ok as proof that the whole text was JSON.
    QTest::newRow("trailing garbage ignored") << "[1] xyz" << QVariant(QVariantList{qulonglong(1)});
}

void TestDocumentJson::readValues()
{
    QFETCH(QString, json);
    QFETCH(QVariant, expected);
    bool ok = false;
    const QVariant v = VariantJson::read(json, ok);
    QVERIFY(ok);
    QCOMPARE(v, expected);
    // QVariant's == converts between number types, so a qlonglong 1 would pass for a qulonglong 1.
    // Only the separate type check holds the reader to its choice of type.
    QCOMPARE(v.userType(), expected.userType());
}

// A failure inside an object or array still returns a variant of that container's type, but an
// empty one. Failures outside a container return an invalid variant. The type column records which
// of the two is due.
void TestDocumentJson::readFailures_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<int>("type");
    QTest::newRow("member without value") << R"({"a": })" << int(QMetaType::QVariantMap);
    QTest::newRow("unquoted key") << "{a : 1}" << int(QMetaType::QVariantMap);
    QTest::newRow("plus sign") << "[+1]" << int(QMetaType::QVariantList);
    QTest::newRow("leading point") << "[.5]" << int(QMetaType::QVariantList);
    QTest::newRow("unterminated string") << R"("abc)" << int(QMetaType::UnknownType);
    QTest::newRow("backslash at end") << R"("abc\)" << int(QMetaType::UnknownType);
    QTest::newRow("short \\u") << R"("\u12)" << int(QMetaType::UnknownType);
    QTest::newRow("nul") << "nul" << int(QMetaType::UnknownType);
    QTest::newRow("empty") << "" << int(QMetaType::UnknownType);
    // Two elements have been read before the text ends, yet the returned list must be empty: no
    // half-read content gets out.
    QTest::newRow("open array") << "[1, 2" << int(QMetaType::QVariantList);
    QTest::newRow("colon value") << "[:]" << int(QMetaType::QVariantList);
}

void TestDocumentJson::readFailures()
{
    QFETCH(QString, json);
    QFETCH(int, type);
    // Starts as true so that the test only passes if the reader itself writes false.
    bool ok = true;
    const QVariant v = VariantJson::read(json, ok);
    QVERIFY(!ok);
    QCOMPARE(v.userType(), type);
    if (type == QMetaType::QVariantMap)
        QVERIFY(v.toMap().isEmpty());
    if (type == QMetaType::QVariantList)
        QVERIFY(v.toList().isEmpty());
}

// The spelling alone picks the type: a point makes a double, otherwise a leading minus makes a
// qlonglong and anything else a qulonglong. Text that the chosen conversion refuses gives 0 of
// that type, and ok stays true.
void TestDocumentJson::readNumbers_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("signed") << "-12" << QVariant(qlonglong(-12));
    QTest::newRow("unsigned") << "12" << QVariant(qulonglong(12));
    QTest::newRow("double") << "2.5" << QVariant(2.5);
    // Without a point this goes to the whole-number conversion, which does not accept the e, so
    // the result is 0 and not 1000. Written as 1.0e3 it would be a double.
    QTest::newRow("exponent without point") << "1e3" << QVariant(qulonglong(0));
    QTest::newRow("minus inside") << "1-2" << QVariant(qulonglong(0));
    QTest::newRow("double exponent") << "1.5e2" << QVariant(150.0);
    // Overflow gives 0.0 and not infinity, so the reader never hands a non-finite value on for
    // such text.
    QTest::newRow("overflowing exponent") << "1.0e999" << QVariant(0.0);
    QTest::newRow("overflowing negative") << "-1.5e400" << QVariant(0.0);
    QTest::newRow("underflowing") << "1.0e-400" << QVariant(0.0);
    QTest::newRow("underflowing negative") << "-2.5e-400" << QVariant(0.0);
    // Since -0.0 == 0.0, this row can't tell the two zeros apart. The sign is checked with
    // std::signbit in numbersAsTheTextConversionsTakeThem.
    QTest::newRow("negative zero") << "-0.0" << QVariant(-0.0);
    QTest::newRow("capital exponent") << "1.5E+2" << QVariant(150.0);
    QTest::newRow("largest unsigned") << "18446744073709551615" << QVariant(qulonglong(18446744073709551615ull));
    QTest::newRow("past the largest unsigned") << "18446744073709551616" << QVariant(qulonglong(0));
    // The smallest value is built as -9223372036854775807 - 1 because C++ has no negative
    // literals: 9223372036854775808 alone would not fit a long long before the minus is applied.
    QTest::newRow("smallest signed") << "-9223372036854775808" << QVariant(qlonglong(-9223372036854775807ll - 1));
    QTest::newRow("past the smallest signed") << "-9223372036854775809" << QVariant(qlonglong(0));
    QTest::newRow("minus alone") << "-" << QVariant(qlonglong(0));
    QTest::newRow("leading zeros") << "007" << QVariant(qulonglong(7));
    QTest::newRow("two points") << "1.2.3" << QVariant(0.0);
    QTest::newRow("longer than a double shows")
        << "3.14159265358979323846264338327950288419716939937510582097494459230781640628620899"
        << QVariant(3.141592653589793);
}

void TestDocumentJson::readNumbers()
{
    QFETCH(QString, json);
    QFETCH(QVariant, expected);
    bool ok = false;
    const QVariant v = VariantJson::read(json, ok);
    QVERIFY(ok);
    QCOMPARE(v.userType(), expected.userType());
    QCOMPARE(v, expected);
}

// Whatever number text a file holds, the value (type, and the sign of a
// zero) is the one the text conversions give: the double conversion with a
// point, 0 where it fails; the signed or unsigned whole one without.
void TestDocumentJson::numbersAsTheTextConversionsTakeThem()
{
    const QStringList texts = {
        "0", "-0", "1", "-1", "42", "0.5", "-0.5", "0.1", "2.675", "1e5", "1.0e5", "1.0e+5", "1.0e-5", "-1.0E-5",
        "5e-324", "4.9e-324", "2.2250738585072014e-308", "1.7976931348623157e308", "1.7976931348623159e308",
        "123456789012345678901234567890.5", "0.000000000000000000000000000001", "1.e5", "1.", "-.5", "1.5e",
        "1.5e+", "1-2.5", "--1.0", "1.5e3.5", "1+5", "2.5+", "9223372036854775807", "-9223372036854775808",
        "99999999999999999999", "-99999999999999999999", "0000000000000000000000000000000000000000000000000000001.5",
        "1.00000000000000011102230246251565404236316680908203125", "6.0221409e+23", "1e", "0.0e0",
    };
    for (const QString& text : texts) {
        bool ok = false;
        // Each text stands inside an array so that it has to be consumed whole. At top level 1+5
        // could stop after the 1 and pass, since trailing text is ignored there. Here a leftover
        // would either fail or show up as a second element, which the size check catches.
        const QVariant v = VariantJson::read(QStringLiteral("[%1]").arg(text), ok);
        QVERIFY2(ok, qPrintable(text));
        const QVariantList list = v.toList();
        QCOMPARE(list.size(), 1);
        const QVariant n = list.first();
        if (text.contains(QLatin1Char('.'))) {
            bool converted = false;
            double expected = text.toDouble(&converted);
            if (!converted)
                expected = 0.0;
            QVERIFY2(n.userType() == QMetaType::Double, qPrintable(text));
            QVERIFY2(n.toDouble() == expected, qPrintable(text));
            QVERIFY2(std::signbit(n.toDouble()) == std::signbit(expected), qPrintable(text));
        } else if (text.startsWith(QLatin1Char('-'))) {
            QVERIFY2(n.userType() == QMetaType::LongLong, qPrintable(text));
            QVERIFY2(n.toLongLong() == text.toLongLong(), qPrintable(text));
        } else {
            QVERIFY2(n.userType() == QMetaType::ULongLong, qPrintable(text));
            QVERIFY2(n.toULongLong() == text.toULongLong(), qPrintable(text));
        }
    }
}

// Keys come out the same however they are written: out of order, doubled,
// escaped, long, and more different ones than any document has.
void TestDocumentJson::manyAndUnusualKeys()
{
    QString json = QStringLiteral(R"({"b":1,"a":2,"b":3,"a\"b":4,"x\u0041":5,"%1":6,"%1":7,)")
                       .arg(QString(200, QLatin1Char('k')));
    QVariantMap expected;
    expected.insert(QStringLiteral("b"), qulonglong(3));
    expected.insert(QStringLiteral("a"), qulonglong(2));
    expected.insert(QStringLiteral("a\"b"), qulonglong(4));
    expected.insert(QStringLiteral("xA"), qulonglong(5));
    expected.insert(QString(200, QLatin1Char('k')), qulonglong(7));
    for (int i = 0; i < 3000; ++i) {
        // 7919 and 3001 share no factor, so the 3000 values of i give 3000 different keys in a
        // jumbled order: 0, 1917, 833, 2750 and so on. The largest product, 2999 * 7919, still
        // fits an int.
        const QString key = QStringLiteral("key%1").arg(i * 7919 % 3001);
        // The same key appears again in a map one level down, so keys met before must work at
        // another depth without the two maps mixing.
        json += QStringLiteral(R"("%1":[{"%1":%2}],)").arg(key).arg(i);
        QVariantMap inner;
        inner.insert(key, qulonglong(i));
        expected.insert(key, QVariantList{inner});
    }
    // The key b comes back after 3000 others, and its last value, 8, must still replace the 3 from
    // the beginning.
    json += QStringLiteral(R"("b":8})");
    expected.insert(QStringLiteral("b"), qulonglong(8));
    bool ok = false;
    const QVariant v = VariantJson::read(json, ok);
    QVERIFY(ok);
    // Comparing the sizes first gives a readable message when keys are lost or split. Five special
    // keys and 3000 generated ones make 3005.
    QCOMPARE(v.toMap().size(), expected.size());
    QCOMPARE(v, QVariant(expected));
}

void TestDocumentJson::writeValues_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QByteArray>("expected");
    QVariantMap m;
    m.insert("b", 1);
    m.insert("a", QVariantList{true, QVariant(), "x"});
    // The keys go in as b, a and come out as a, b because a QVariantMap is sorted by key. Output
    // for equal maps is therefore the same whatever the order of insertion.
    QTest::newRow("map, keys ascending") << QVariant(m) << QByteArray(R"({ "a" : [ true, null, "x" ], "b" : 1 })");
    // The .0 has to be written: without a point the reader would take the text for a whole number
    // and return a qulonglong instead of a double.
    QTest::newRow("double 2") << QVariant(2.0) << QByteArray("2.0");
    QTest::newRow("double 0.5") << QVariant(0.5) << QByteArray("0.5");
    // Doubles are written with up to 20 significant digits and no padding zeros, so 0.1 shows the
    // digits of its nearest binary value while 0.5 stays short.
    QTest::newRow("double 0.1") << QVariant(0.1) << QByteArray("0.10000000000000000555");
    QTest::newRow("double 1e21") << QVariant(1e21) << QByteArray("1e+21");
    // JSON has no spelling for NaN. Writing 0.0 keeps the text parseable, and ok stays true.
    QTest::newRow("nan stays readable") << QVariant(qQNaN()) << QByteArray("0.0");
    QTest::newRow("float keeps fraction") << QVariant(2.5f) << QByteArray("2.5");
    QTest::newRow("empty list") << QVariant(QVariantList()) << QByteArray("[  ]");
    QTest::newRow("empty map") << QVariant(QVariantMap()) << QByteArray("{  }");
    QTest::newRow("line break") << QVariant(QString("a\nb")) << QByteArray(R"("a\nb")");
    QTest::newRow("quote and backslash") << QVariant(QString("\"\\")) << QByteArray(R"("\"\\")");
    QTest::newRow("control char escaped") << QVariant(QString(QChar(1))) << QByteArray(R"("\u0001")");
    QTest::newRow("slash and utf8 raw") << QVariant(QString::fromUtf8("/é")) << QByteArray("\"/\xc3\xa9\"");
    QTest::newRow("bytearray") << QVariant(QByteArray("ab")) << QByteArray(R"("ab")");
    QTest::newRow("string list") << QVariant(QStringList{"a", "b"}) << QByteArray(R"([ "a", "b" ])");
    QTest::newRow("unsigned") << QVariant(qulonglong(18446744073709551615ull)) << QByteArray("18446744073709551615");
    QTest::newRow("negative int") << QVariant(-7) << QByteArray("-7");
    QTest::newRow("bool") << QVariant(false) << QByteArray("false");
    QTest::newRow("invalid") << QVariant() << QByteArray("null");
    // A bare QColor is written as a text. readDomColor does not accept a text, so a colour that
    // must be read back has to go in through putDomColor.
    QTest::newRow("colour as text") << QVariant(QColor(Qt::red)) << QByteArray(R"("#ff0000")");
}

void TestDocumentJson::writeValues()
{
    QFETCH(QVariant, value);
    QFETCH(QByteArray, expected);
    bool ok = false;
    QCOMPARE(VariantJson::write(value, ok), expected);
    QVERIFY(ok);
}

void TestDocumentJson::writeUnwritable()
{
    QVariantMap m;
    m.insert("p", QPointF(1, 2));
    bool ok = true;
    const QByteArray out = VariantJson::write(m, ok);
    QVERIFY(!ok);
    // One value that can't be written, even deep inside a map, voids the whole output. The result
    // must be null and not merely empty, because serializeJsonMap has no ok flag and null is its
    // sign of failure.
    QVERIFY(out.isNull());
    QVERIFY(serializeJsonMap(m).isNull());
}

void TestDocumentJson::roundTrip()
{
    QVariantMap inner;
    inner.insert("x", 1.25);
    inner.insert("s", QString::fromUtf8("tab\there \"q\" \\ é \x01"));
    QVariantMap m;
    // The numbers are of the types the reader produces: qlonglong for negative, qulonglong for
    // other whole numbers, double for those written with a point.
    m.insert("list", QVariantList{inner, qlonglong(-3), qulonglong(4), false, QVariant()});
    m.insert("n", 3.0);
    const QByteArray text = serializeJsonMap(m);
    // No value here holds a line break, so any that appeared would come from the layout. The
    // writer has to keep the text on one line.
    QVERIFY(!text.contains('\n'));
    bool ok = false;
    const QVariant back = VariantJson::read(QString::fromUtf8(text), ok);
    QVERIFY(ok);
    QCOMPARE(back.toMap(), m);
}

void TestDocumentJson::deepNestingFails()
{
    // Nesting of 100000 must be refused with ok false before recursion can use up the stack. Depth
    // 200 must still be read, so the limit has to stay between the two.
    const QString deep = QString(100000, QLatin1Char('[')) + QString(100000, QLatin1Char(']'));
    bool ok = true;
    VariantJson::read(deep, ok);
    QVERIFY(!ok);
    const QString fine = QString(200, QLatin1Char('[')) + QString(200, QLatin1Char(']'));
    VariantJson::read(fine, ok);
    QVERIFY(ok);
}

void TestDocumentJson::cLocaleNumbers()
{
    const QLocale saved;
    // German writes 0.5 as 0,5 and uses the point to group digits. Both Qt's default locale and
    // the C library's are switched, since a number conversion may depend on either.
    QLocale::setDefault(QLocale(QLocale::German));
    setlocale(LC_ALL, "de_DE.UTF-8");
    bool ok = false;
    const QByteArray out = VariantJson::write(QVariantList{0.5, 1024.0}, ok);
    // Both locales are put back before the first QCOMPARE, because a failing QCOMPARE returns from
    // the function at once and would leave them changed for the slots that follow.
    QLocale::setDefault(saved);
    setlocale(LC_ALL, "C");
    QCOMPARE(out, QByteArray("[ 0.5, 1024.0 ]"));
    QCOMPARE(VariantJson::read("0.5", ok).toDouble(), 0.5);
}

void TestDocumentJson::colours_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QRgb>("expected");
    QTest::newRow("orange") << R"({"c": {"red": 255, "green": 128, "blue": 0}})" << qRgba(255, 128, 0, 255);
    // Components keep only their low eight bits: 300 - 256 = 44, and -1 becomes 255. Alpha is a
    // fraction of 1, so 1 stands for 255.
    QTest::newRow("wraps 300") << R"({"c": {"red": 300, "green": 0, "blue": 0, "alpha": 1}})" << qRgba(44, 0, 0, 255);
    QTest::newRow("empty is black") << R"({"c": {}})" << qRgba(0, 0, 0, 255);
    // 0.5 * 255 is 127.5, and the fraction is cut off. An alpha of 2 gives 510, which wraps to 510
    // - 256 = 254.
    QTest::newRow("half alpha") << R"({"c": {"alpha": 0.5}})" << qRgba(0, 0, 0, 127);
    QTest::newRow("alpha 2 wraps") << R"({"c": {"alpha": 2}})" << qRgba(0, 0, 0, 254);
    QTest::newRow("minus one") << R"({"c": {"blue": -1}})" << qRgba(0, 0, 255, 255);
    QTest::newRow("not a dictionary") << R"({"c": "red"})" << qRgba(1, 2, 3, 4);
    QTest::newRow("absent") << "{}" << qRgba(1, 2, 3, 4);
    QTest::newRow("huge alpha") << R"({"c": {"alpha": 1e300}})" << qRgba(0, 0, 0, 0);
}

void TestDocumentJson::colours()
{
    QFETCH(QString, json);
    QFETCH(QRgb, expected);
    // The fallback has four different components, so a result of 1, 2, 3, 4 can only mean that it
    // was used. It is due when the key is absent or its value is no dictionary; an empty
    // dictionary gives opaque black instead.
    const QColor c = readDomColor(parseJson(json).toMap(), "c", QColor::fromRgba(qRgba(1, 2, 3, 4)));
    QVERIFY(c.isValid());
    QCOMPARE(c.rgba(), expected);
}

void TestDocumentJson::getters()
{
    const QVariantMap m = parseJson(R"({"d": "12.5", "i": 24.5, "t": "7", "f": "7.5", "b": true,
                                       "s": "text", "n": 5, "l": [1], "m": {"a": 1}})").toMap();
    double d = 2.0;
    QVERIFY(!readDomDouble(m, "absent", d));
    QCOMPARE(d, 2.0);
    QVERIFY(readDomDouble(m, "d", d));
    QCOMPARE(d, 12.5);
    QVERIFY(!readDomDouble(m, "m", d));
    int i = -1;
    QVERIFY(readDomInt(m, "i", i));
    // A fractional number is rounded, 24.5 to 25, but the text 7.5 further down is refused, since
    // a text must itself be a whole number.
    QCOMPARE(i, 25);
    QVERIFY(readDomInt(m, "t", i));
    QCOMPARE(i, 7);
    QVERIFY(!readDomInt(m, "f", i));
    // A text that does not convert leaves 0 in the output and not the earlier 7. Callers that need
    // their old value kept should use readDomIntOr, which returns the given default.
    QCOMPARE(i, 0);
    QVERIFY(readDomInt(m, "b", i));
    QCOMPARE(i, 1);
    QCOMPARE(readDomIntOr(m, "absent", 9), 9);
    QCOMPARE(readDomIntOr(m, "f", 9), 9);
    QCOMPARE(readDomDoubleOr(m, "s", 1.5), 1.5);
    QString s;
    QVERIFY(readDomString(m, "s", s));
    QCOMPARE(s, QString("text"));
    QVERIFY(!readDomString(m, "n", s));
    QVariantList l;
    QVERIFY(readDomList(m, "l", l));
    QVERIFY(!readDomList(m, "m", l));
    QVariantMap mm;
    QVERIFY(readDomMap(m, "m", mm));
    QVERIFY(!readDomMap(m, "l", mm));

    // Texts that convert to non-finite numbers are not numbers here.
    const QVariantMap odd = parseJson(R"({"nan": "nan", "inf": "inf", "minf": "-inf",
                                         "r": {"x": 0, "y": 0, "width": "inf", "height": 5}})").toMap();
    for (const char* key : {"nan", "inf", "minf"}) {
        d = 2.0;
        QVERIFY2(!readDomDouble(odd, key, d), key);
        QCOMPARE(d, 2.0);
        QCOMPARE(readDomDoubleOr(odd, key, 1.0), 1.0);
    }
    QRectF r(1, 2, 3, 4);
    QVERIFY(!readDomRect(odd, "r", r));
    QCOMPARE(r, QRectF(1, 2, 3, 4));
    QPointF p(5, 5);
    QVERIFY(!readPointFromMap(parseJson(R"({"x": "nan", "y": 2})").toMap(), p));
    // The point reader is less strict than the rectangle reader above: it returns false but still
    // stores y = 2, with 0 for the x it could not use.
    QCOMPARE(p, QPointF(0, 2));
}

void TestDocumentJson::pointsAndRects()
{
    QRectF r(1, 2, 3, 4);
    // The height is missing, so nothing is stored, although the other three values could be read.
    // A rectangle changes whole or not at all.
    QVERIFY(!readDomRect(parseJson(R"({"r": {"x": 9, "y": 9, "width": 9}})").toMap(), "r", r));
    QCOMPARE(r, QRectF(1, 2, 3, 4));
    QVariantMap m;
    putDomRect(m, "r", QRectF(-1, 2.5, 30, 0));
    QVERIFY(readDomRect(m, "r", r));
    QCOMPARE(r, QRectF(-1, 2.5, 30, 0));

    QPointF p(5, 5);
    QVERIFY(!readPointFromMap(parseJson(R"({"x": 3})").toMap(), p));
    // With a key missing the point stays untouched; with both keys present but one unreadable, as
    // below, it is overwritten with 0 in that place.
    QCOMPARE(p, QPointF(5, 5));
    QVERIFY(!readPointFromMap(parseJson(R"({"x": "a", "y": 2})").toMap(), p));
    QCOMPARE(p, QPointF(0, 2));
    putDomPoint(m, "p", QPointF(7, -8));
    QVERIFY(readDomPoint(m, "p", p));
    QCOMPARE(p, QPointF(7, -8));
    putDomSize(m, "s", QSizeF(0, 1));
    QCOMPARE(serializeJsonMap(m.value("s").toMap()), QByteArray(R"({ "height" : 1.0, "width" : 0.0 })"));

    QVariantList layers;
    makeDomLayer(layers, QVariantList{1}, "__text__");
    QCOMPARE(serializeJsonMap(layers.first().toMap()),
             QByteArray(R"({ "children" : [ 1 ], "layerId" : "__text__", "type" : "Layer" })"));
}

void TestDocumentJson::colourRoundTrip()
{
    // Alpha is stored as a fraction and cut down to a whole number on reading. A written 128/255
    // that lost a little precision could come back as 127, so this depends on the digits the
    // writer keeps.
    for (const QColor& c : {QColor(255, 247, 0, 128), QColor(1, 2, 3, 0), QColor(25, 119, 255), QColor(0, 0, 0, 255)}) {
        QVariantMap m;
        putDomColor(m, "c", c);
        const QVariantMap back = parseJson(QString::fromUtf8(serializeJsonMap(m))).toMap();
        QCOMPARE(readDomColor(back, "c", QColor()).rgba(), c.rgba());
    }
}

// The guiless main creates only a QCoreApplication, which is enough for QColor, QPointF and
// QRectF. A slot that used a QPixmap would need QTEST_MAIN.
QTEST_GUILESS_MAIN(TestDocumentJson)
#include "tst_document_json.moc"
