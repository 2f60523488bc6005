/*
 * Converts between JSON text and QVariant trees. Reading is a recursive descent over one QString:
 * parseValue chooses by the next token, and the object and array parsers call it again for their
 * members, all moving one shared position. A failure clears the ok flag, and each level returns as
 * soon as it sees that. Writing walks the tree the same way, appending UTF-8 to a single byte
 * array, and stops at the first value that has no JSON form. Number types survive the trip because
 * the writer marks whole doubles with a point and the reader chooses the type by it.
 */
#include "document/variantjson.h"

#include <QStringList>
#include <QVariantHash>
#include <QVariantList>
#include <QStringView>

#include <charconv>
#include <cmath>

namespace {

// tNone stands both for the end of the text and for a character that starts no token; the parsers
// treat either as an error.
enum Token {
    tNone,
    tObjectStart,
    tObjectEnd,
    tArrayStart,
    tArrayEnd,
    tColon,
    tComma,
    tString,
    tNumber,
    tTrue,
    tFalse,
    tNull
};

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

// Keeps a reference to the text, and the views in keys point into its characters: the text must
// outlive the reader and stay unchanged meanwhile.
class Reader
{
public:
    explicit Reader(const QString& text) : s(text) {}

    QVariant parseValue(bool& ok, int depth);

private:
    void skipBlanks()
    {
        while (pos < s.size() && isBlank(s.at(pos)))
            ++pos;
    }

    // Moves pos past blanks only, so it can be called again before the token is consumed.
    Token peek()
    {
        skipBlanks();
        if (pos >= s.size())
            return tNone;
        const QChar c = s.at(pos);
        switch (c.unicode()) {
        case '{': return tObjectStart;
        case '}': return tObjectEnd;
        case '[': return tArrayStart;
        case ']': return tArrayEnd;
        case ':': return tColon;
        case ',': return tComma;
        case '"': return tString;
        default: break;
        }
        if (c == QLatin1Char('-') || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            return tNumber;
        const int left = s.size() - pos;
        if (left >= 4 && s.midRef(pos, 4) == QLatin1String("true"))
            return tTrue;
        if (left >= 5 && s.midRef(pos, 5) == QLatin1String("false"))
            return tFalse;
        if (left >= 4 && s.midRef(pos, 4) == QLatin1String("null"))
            return tNull;
        return tNone;
    }

    // Consumes the token that peek() reported.
    void consume(Token t)
    {
        // Strings and numbers are not consumed here, as their own parsers move pos. The default
        // case is for the one-character tokens.
        skipBlanks();
        switch (t) {
        case tTrue: case tNull: pos += 4; break;
        case tFalse: pos += 5; break;
        case tNone: break;
        default: pos += 1; break;
        }
    }

    QVariant parseObject(bool& ok, int depth);
    QVariant parseArray(bool& ok, int depth);
    QVariant parseString(bool& ok);
    QString parseText(bool& ok);
    QString parseKey(bool& ok);
    QVariant parseNumber();

    const QString& s;
    int pos = 0;
    // A tree names the same few keys in every node: each is made once and
    // shared. Bounded, so that a tree of endless different keys costs no
    // more than it did.
    QHash<QStringView, QString> keys;
    // Once the table is full, further keys are still read but no longer stored. Keys over
    // maxKeyLength go through parseText and are not shared.
    static const int maxKeys = 512;
    static const int maxKeyLength = 64;
};

// ok must be true on entry, as the parsers only ever clear it. A JSON null comes back as an
// invalid QVariant with ok still true, so ok alone tells it from a failure. depth grows by one
// with each object or array entered, and the limit keeps nested input from exhausting the stack.
QVariant Reader::parseValue(bool& ok, int depth)
{
    if (depth > VariantJson::maxDepth) {
        ok = false;
        return QVariant();
    }
    switch (peek()) {
    case tObjectStart: return parseObject(ok, depth + 1);
    case tArrayStart: return parseArray(ok, depth + 1);
    case tString: return parseString(ok);
    case tNumber: return parseNumber();
    case tTrue: consume(tTrue); return QVariant(true);
    case tFalse: consume(tFalse); return QVariant(false);
    case tNull: consume(tNull); return QVariant();
    default: break;
    }
    // Reached at the end of the text and for tokens that cannot begin a value, such as a colon or
    // a closing bracket.
    ok = false;
    return QVariant();
}

// Commas are skipped wherever a key could stand, so {"a":1,,"b":2,} gives two entries. When a key
// occurs twice the later value wins. After an error the entries read so far are dropped and an
// empty map is returned.
QVariant Reader::parseObject(bool& ok, int depth)
{
    QVariantMap map;
    QString last;
    consume(tObjectStart);
    for (;;) {
        const Token t = peek();
        if (t == tNone) {
            ok = false;
            return QVariantMap();
        }
        if (t == tComma) {
            consume(t);
            continue;
        }
        if (t == tObjectEnd) {
            consume(t);
            return map;
        }
        const QString key = parseKey(ok);
        if (!ok)
            return QVariantMap();
        if (peek() != tColon) {
            ok = false;
            return QVariantMap();
        }
        consume(tColon);
        const QVariant value = parseValue(ok, depth);
        if (!ok)
            return QVariantMap();
        // The program writes the keys in order: each goes at the end.
        if (map.isEmpty() || last < key)
            map.insert(map.constEnd(), key, value);
        else
            map.insert(key, value);
        // For the order test on the next key. With keys b, a, c, the a is inserted by search and c
        // takes the hint at the end. A hint that does not fit, as for aa after b and a, is ignored
        // by QMap and costs only the search.
        last = key;
    }
}

// Commas are skipped here as in objects: [1,,2] gives the two elements 1 and 2.
QVariant Reader::parseArray(bool& ok, int depth)
{
    QVariantList list;
    consume(tArrayStart);
    for (;;) {
        const Token t = peek();
        if (t == tNone) {
            ok = false;
            return QVariantList();
        }
        if (t == tComma) {
            consume(t);
            continue;
        }
        if (t == tArrayEnd) {
            consume(t);
            return list;
        }
        const QVariant value = parseValue(ok, depth);
        if (!ok)
            return QVariantList();
        list.append(value);
    }
}

// Returns -1 for a character that is no hex digit, which keeps it apart from the digit 0.
int hexValue(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

QVariant Reader::parseString(bool& ok)
{
    QString text = parseText(ok);
    if (!ok)
        return QVariant();
    return text;
}

QString Reader::parseKey(bool& ok)
{
    skipBlanks();
    // A key without escapes, as the program writes them, is looked up as it
    // stands in the text.
    const int start = pos + 1;
    int end = start;
    // The bound includes maxKeyLength itself, so that the closing quote of a 64-character key is
    // still found, at end - start == 64. A 65-character key leaves the loop with 65 and takes the
    // slow path.
    while (end < s.size() && end - start <= maxKeyLength) {
        const ushort c = s.at(end).unicode();
        if (c == '"' || c == '\\')
            break;
        ++end;
    }
    // pos still stands on the opening quote, so parseText can read the key from its beginning.
    // Keys with an escape or without a closing quote go there too.
    if (end >= s.size() || s.at(end) != QLatin1Char('"') || end - start > maxKeyLength)
        return parseText(ok);
    const QStringView view(s.constData() + start, end - start);
    pos = end + 1;
    // Looking up by view makes no QString, so a repeated key costs no allocation.
    const auto found = keys.constFind(view);
    if (found != keys.constEnd())
        return found.value();
    // A deep copy, so the key stays valid after the text is gone; only the table's views depend on
    // the text.
    const QString key = view.toString();
    if (keys.size() < maxKeys)
        keys.insert(QStringView(s.constData() + start, end - start), key);
    return key;
}

// Returns the text between the quotes with its escapes resolved and leaves pos behind the closing
// quote. Text that ends before that quote clears ok.
QString Reader::parseText(bool& ok)
{
    skipBlanks();
    ++pos; // the opening quote, whatever it is
    // Up to the first escape the text is taken in one piece.
    const int start = pos;
    while (pos < s.size()) {
        const ushort c = s.at(pos).unicode();
        if (c == '"') {
            // For "abc" at the start of the text, start is 1 and the quote is at 4; pos becomes 5
            // and the length 5 - 1 - 1 = 3.
            ++pos;
            return s.mid(start, pos - 1 - start);
        }
        if (c == '\\')
            break;
        ++pos;
    }
    // pos is now on a backslash or at the end of the text. The loop below handles both, so an
    // unclosed string fails there.
    QString out = s.mid(start, pos - start);
    for (;;) {
        if (pos >= s.size()) {
            ok = false;
            return QString();
        }
        const QChar c = s.at(pos++);
        if (c == QLatin1Char('"'))
            return out;
        if (c != QLatin1Char('\\')) {
            out.append(c);
            continue;
        }
        if (pos >= s.size()) {
            ok = false;
            return QString();
        }
        const QChar e = s.at(pos++);
        switch (e.unicode()) {
        case '"': case '\\': case '/': out.append(e); break;
        case 'b': out.append(QChar(8)); break;
        case 'f': out.append(QChar(12)); break;
        case 'n': out.append(QChar(10)); break;
        case 'r': out.append(QChar(13)); break;
        case 't': out.append(QChar(9)); break;
        case 'u': {
            // The four digits are read without further bounds checks, so they must all be present.
            if (s.size() - pos < 4) {
                ok = false;
                return QString();
            }
            int code = 0;
            for (int i = 0; i < 4; ++i) {
                const int h = hexValue(s.at(pos + i));
                // One bad digit turns the whole escape into character 0; the four characters are
                // skipped all the same.
                if (h < 0) {
                    code = 0;
                    break;
                }
                code = code * 16 + h;
            }
            pos += 4;
            // One escape gives one UTF-16 unit. A character outside the basic plane comes as two
            // escapes, whose units form the surrogate pair in out.
            out.append(QChar(ushort(code)));
            break;
        }
        default:
            break; // unknown escapes are dropped with their backslash
        }
    }
}

// Only gathers the run of characters; plainNumber judges their order. All of them are ASCII, so
// parseNumber can narrow them to char without loss.
bool isNumberChar(ushort c)
{
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E';
}

// -?digits(.digits)?([eE][+-]?digits)?, the numbers the program writes;
// whether it has a point.
bool plainNumber(const char* text, int length, bool& point)
{
    // Needs at least one character. parseNumber is entered only when peek() saw a minus or a
    // digit, so there is one.
    int i = text[0] == '-' ? 1 : 0;
    const auto digits = [&] {
        const int from = i;
        while (i < length && text[i] >= '0' && text[i] <= '9')
            ++i;
        return i > from;
    };
    if (!digits())
        return false;
    point = i < length && text[i] == '.';
    if (point) {
        ++i;
        if (!digits())
            return false;
    }
    if (i < length && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < length && (text[i] == '+' || text[i] == '-'))
            ++i;
        if (!digits())
            return false;
    }
    // Characters left over mean another form: 1.2.3 stops at the second point and is refused.
    return i == length;
}

// A digit other than 0 before the exponent: a zero result is an underflow.
bool nonZeroDigit(const char* text, int length)
{
    // Stops at the exponent, so that 0.0e5 counts as zero despite its 5.
    for (int i = 0; i < length && text[i] != 'e' && text[i] != 'E'; ++i)
        if (text[i] >= '1' && text[i] <= '9')
            return true;
    return false;
}

// Makes the same choice of type as the direct conversions in parseNumber, so the type does not
// depend on which path a number took. An integer out of range gives 0.
QVariant numberFromText(const QString& text)
{
    if (text.contains(QLatin1Char('.'))) {
        // An overflowing exponent converts to infinity with ok false: 0.
        bool ok = false;
        const double d = text.toDouble(&ok);
        return ok ? d : 0.0;
    }
    if (text.startsWith(QLatin1Char('-')))
        return text.toLongLong();
    return text.toULongLong();
}

// The spelling decides the type: 5 becomes a qulonglong, -5 a qlonglong and 5.0 a double.
QVariant Reader::parseNumber()
{
    skipBlanks();
    const int start = pos;
    while (pos < s.size() && isNumberChar(s.at(pos).unicode()))
        ++pos;
    const int length = pos - start;
    // Plain numbers convert straight from the characters; anything else,
    // overflow and underflow included, as the text conversions take it.
    char text[64];
    bool point = false;
    // text gets no terminator, so its users take the length or an end pointer. Runs of 64
    // characters or more go to numberFromText.
    if (length < int(sizeof text)) {
        for (int i = 0; i < length; ++i)
            text[i] = char(s.at(start + i).unicode());
        if (plainNumber(text, length, point)) {
            const char* end = text + length;
            if (point) {
                double d = 0;
                const auto r = std::from_chars(text, end, d);
                if (r.ec == std::errc() && r.ptr == end && std::isfinite(d)
                    && (d != 0 || !nonZeroDigit(text, length)))
                    return d;
            } else if (text[0] == '-') {
                qlonglong n = 0;
                const auto r = std::from_chars(text, end, n);
                if (r.ec == std::errc() && r.ptr == end)
                    return n;
            } else {
                qulonglong n = 0;
                const auto r = std::from_chars(text, end, n);
                if (r.ec == std::errc() && r.ptr == end)
                    return n;
            }
        }
    }
    return numberFromText(s.mid(start, length));
}

QByteArray writeString(const QString& text)
{
    QString out;
    out.reserve(text.size() + 2);
    out.append(QLatin1Char('"'));
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\': out.append(QLatin1String("\\\\")); break;
        case '"': out.append(QLatin1String("\\\"")); break;
        case 8: out.append(QLatin1String("\\b")); break;
        case 12: out.append(QLatin1String("\\f")); break;
        case 10: out.append(QLatin1String("\\n")); break;
        case 13: out.append(QLatin1String("\\r")); break;
        case 9: out.append(QLatin1String("\\t")); break;
        default:
            if (c.unicode() < 0x20)
                out.append(QStringLiteral("\\u%1").arg(int(c.unicode()), 4, 16, QLatin1Char('0')));
            else
                out.append(c);
        }
    }
    out.append(QLatin1Char('"'));
    return out.toUtf8();
}

QByteArray writeDouble(double d)
{
    // A non-finite value would make the whole tree unreadable.
    if (!std::isfinite(d))
        return QByteArrayLiteral("0.0");
    char buf[64];
    // 20 significant digits are more than the 17 a double needs to read back unchanged, and with
    // sign, point and exponent they fit well within buf.
    const auto res = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, 20);
    QByteArray out(buf, int(res.ptr - buf));
    // 3.0 is formatted as 3; without the added .0 it would be read back as an integer.
    if (!out.contains('.') && !out.contains('e'))
        out.append(".0");
    return out;
}

// Appends v to out and returns false at the first value it cannot express, leaving a partial text
// in out. The order of the type tests matters, because the integer conversion near the end accepts
// several types that need a form of their own.
bool writeValue(const QVariant& v, QByteArray& out)
{
    const int t = v.userType();
    // A null QString is still a valid QVariant and is written as an empty string, not as null.
    if (!v.isValid()) {
        out.append("null");
        return true;
    }
    if (t == QMetaType::QVariantList || t == QMetaType::QStringList) {
        const QVariantList list = v.toList();
        out.append("[ ");
        for (int i = 0; i < list.size(); ++i) {
            if (i)
                out.append(", ");
            if (!writeValue(list.at(i), out))
                return false;
        }
        out.append(" ]");
        return true;
    }
    if (t == QMetaType::QVariantMap || t == QMetaType::QVariantHash) {
        out.append("{ ");
        bool first = true;
        // Shared by both kinds of map; first lives outside it so that the comma is left out only
        // before the first entry.
        auto entry = [&](const QString& key, const QVariant& value) {
            if (!first)
                out.append(", ");
            first = false;
            out.append(writeString(key));
            out.append(" : ");
            return writeValue(value, out);
        };
        if (t == QMetaType::QVariantMap) {
            const QVariantMap map = v.toMap();
            for (auto it = map.cbegin(); it != map.cend(); ++it)
                if (!entry(it.key(), it.value()))
                    return false;
        } else {
            // A QVariantMap comes out sorted by key, but a hash has no fixed order, so equal
            // hashes may give different texts.
            const QVariantHash hash = v.toHash();
            for (auto it = hash.cbegin(); it != hash.cend(); ++it)
                if (!entry(it.key(), it.value()))
                    return false;
        }
        out.append(" }");
        return true;
    }
    // Must come before the integer conversion, which would turn the string "12" into the number
    // 12.
    if (t == QMetaType::QString || t == QMetaType::QByteArray) {
        out.append(writeString(v.toString()));
        return true;
    }
    if (t == QMetaType::Double || t == QMetaType::Float) {
        out.append(writeDouble(v.toDouble()));
        return true;
    }
    // As an integer, true would be written as 1.
    if (t == QMetaType::Bool) {
        out.append(v.toBool() ? "true" : "false");
        return true;
    }
    // Handled apart because values above the largest qlonglong would not fit the conversion below.
    if (t == QMetaType::ULongLong) {
        out.append(QByteArray::number(v.toULongLong()));
        return true;
    }
    // Takes the remaining integer types, such as int and uint.
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    if (ok) {
        out.append(QByteArray::number(n));
        return true;
    }
    // Types with a text form but no number, such as QDate, are written as strings.
    if (v.canConvert<QString>()) {
        out.append(writeString(v.toString()));
        return true;
    }
    return false;
}

} // namespace

QVariant VariantJson::read(const QString& json, bool& success)
{
    success = true;
    // A null string counts as no value rather than an error: the result is invalid and success
    // stays true.
    if (json.isNull())
        return QVariant();
    Reader reader(json);
    return reader.parseValue(success, 0);
}

QByteArray VariantJson::write(const QVariant& value, bool& success)
{
    QByteArray out;
    success = writeValue(value, out);
    // Drops the partial text, so a caller gets a whole document or nothing.
    if (!success)
        return QByteArray();
    return out;
}

// Leaves out the success flag: an object that fails to parse gives an empty map, just as {} does.
QVariant parseJson(const QString& json)
{
    bool ok = true;
    return VariantJson::read(json, ok);
}

// Even an empty map is written with its braces, so an empty result means that some value could not
// be written.
QByteArray serializeJsonMap(const QVariantMap& map)
{
    bool ok = true;
    return VariantJson::write(map, ok);
}
