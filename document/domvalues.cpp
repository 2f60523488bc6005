/*
 * Converts between Qt values and the nested QVariantMaps of the document tree. The writers use
 * fixed key names, which the matching readers look up again. Number readers go through toWhole or
 * toNumber, which decide what types pass, while strings, lists and maps must have exactly the
 * expected type. The bool readers report failure, whereas the Or forms and readDomColor fall back
 * to a default.
 */
#include "document/domvalues.h"

#include <cmath>
#include <limits>

namespace {

// Clears out before looking at the value, so a failed read leaves 0 there and not what the caller
// had. toNumber differs: it leaves out alone on failure.
bool toWhole(const QVariant& v, int& out)
{
    out = 0;
    switch (v.userType()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        // Rounds to the nearest whole number with halves going up: 2.5 gives 3 and -2.5 gives -2.
        const double d = std::floor(v.toDouble() + 0.5);
        // This must come before the cast, since converting a double outside the range of int is
        // undefined.
        if (!std::isfinite(d) || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
            return false;
        out = int(d);
        return true;
    }
    // Text has to be a whole decimal number: "12" gives 12, but "12.5" fails although the double
    // 12.5 is accepted and gives 13.
    case QMetaType::QString: {
        bool ok = false;
        const int n = v.toString().toInt(&ok);
        if (ok)
            out = n;
        return ok;
    }
    case QMetaType::Bool:
        out = v.toBool() ? 1 : 0;
        return true;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar: {
        bool ok = false;
        const int n = v.toInt(&ok);
        if (ok)
            out = n;
        return ok;
    }
    // A missing key ends here too, because map.value() then returns an invalid variant.
    default:
        return false;
    }
}

// Takes whatever QVariant can turn into a double, numeric text such as "1.5" included, once
// containers are ruled out.
bool toNumber(const QVariant& v, double& out)
{
    if (!v.isValid())
        return false;
    const int t = v.userType();
    if (t == QMetaType::QVariantMap || t == QMetaType::QVariantList || t == QMetaType::QVariantHash
        || t == QMetaType::QStringList)
        return false;
    bool ok = false;
    const double d = v.toDouble(&ok);
    // The texts "nan" and "inf" convert, but no file the program writes
    // holds them, and they would spread into bounds and sizes.
    if (!ok || !std::isfinite(d))
        return false;
    out = d;
    return true;
}

// Low eight bits of the whole part, as the stored colour keeps them.
int lowByte(double value)
{
    const double t = std::trunc(value);
    // The bound lies just under 2^63, which keeps the qint64 cast defined; NaN and larger values
    // give 0. Values in range wrap instead of being clamped: 300 gives 44 and -1 gives 255.
    if (!std::isfinite(t) || std::fabs(t) >= 9.0e18)
        return 0;
    return int(qint64(t) & 0xFF);
}

} // namespace

QVariant makeDomPoint(const QPointF& point)
{
    QVariantMap m;
    m.insert(QStringLiteral("x"), point.x());
    m.insert(QStringLiteral("y"), point.y());
    return m;
}

void putDomPoint(QVariantMap& map, const QString& key, const QPointF& point)
{
    map.insert(key, makeDomPoint(point));
}

QVariant makeDomSize(const QSizeF& size)
{
    QVariantMap m;
    m.insert(QStringLiteral("width"), size.width());
    m.insert(QStringLiteral("height"), size.height());
    return m;
}

void putDomSize(QVariantMap& map, const QString& key, const QSizeF& size)
{
    map.insert(key, makeDomSize(size));
}

void putDomRect(QVariantMap& map, const QString& key, const QRectF& rect)
{
    QVariantMap m;
    m.insert(QStringLiteral("x"), rect.x());
    m.insert(QStringLiteral("y"), rect.y());
    m.insert(QStringLiteral("width"), rect.width());
    m.insert(QStringLiteral("height"), rect.height());
    map.insert(key, m);
}

void putDomColor(QVariantMap& map, const QString& key, const QColor& color)
{
    QVariantMap m;
    m.insert(QStringLiteral("red"), color.red());
    m.insert(QStringLiteral("green"), color.green());
    m.insert(QStringLiteral("blue"), color.blue());
    // Alpha is stored as a fraction from 0 to 1, the other channels as 0 to 255: an alpha of 51 is
    // written as 0.2. readDomColor multiplies by 255 again.
    m.insert(QStringLiteral("alpha"), color.alpha() / 255.0);
    map.insert(key, m);
}

// Layers are appended to a list and not stored under a key, so their order is the order of the
// calls.
void makeDomLayer(QVariantList& list, const QVariantList& children, const QString& layerId)
{
    QVariantMap layer;
    layer.insert(QStringLiteral("type"), QStringLiteral("Layer"));
    layer.insert(QStringLiteral("layerId"), layerId);
    layer.insert(QStringLiteral("children"), children);
    list.append(layer);
}

bool readDomDouble(const QVariantMap& map, const QString& key, double& out)
{
    return toNumber(map.value(key), out);
}

bool readDomInt(const QVariantMap& map, const QString& key, int& out)
{
    return toWhole(map.value(key), out);
}

// Nothing is converted: a number under the key is refused, not turned into text.
bool readDomString(const QVariantMap& map, const QString& key, QString& out)
{
    const auto it = map.constFind(key);
    if (it == map.constEnd() || it.value().userType() != QMetaType::QString)
        return false;
    out = it.value().toString();
    return true;
}

bool readDomList(const QVariantMap& map, const QString& key, QVariantList& out)
{
    const QVariant v = map.value(key);
    // The type must match exactly, so a QStringList is refused as well.
    if (v.userType() != QMetaType::QVariantList)
        return false;
    out = v.toList();
    return true;
}

bool readDomMap(const QVariantMap& map, const QString& key, QVariantMap& out)
{
    const QVariant v = map.value(key);
    if (v.userType() != QMetaType::QVariantMap)
        return false;
    out = v.toMap();
    return true;
}

// Both coordinates are read into locals first, so out changes only when the whole point is good.
bool readDomPoint(const QVariantMap& map, const QString& key, QPointF& out)
{
    QVariantMap m;
    double x = 0, y = 0;
    if (!readDomMap(map, key, m) || !readDomDouble(m, QStringLiteral("x"), x)
        || !readDomDouble(m, QStringLiteral("y"), y))
        return false;
    out = QPointF(x, y);
    return true;
}

// All four numbers must be present and finite, or out stays as it was. Negative widths and heights
// pass unchanged; range checks are left to the caller.
bool readDomRect(const QVariantMap& map, const QString& key, QRectF& out)
{
    QVariantMap m;
    double x = 0, y = 0, w = 0, h = 0;
    if (!readDomMap(map, key, m) || !readDomDouble(m, QStringLiteral("x"), x)
        || !readDomDouble(m, QStringLiteral("y"), y) || !readDomDouble(m, QStringLiteral("width"), w)
        || !readDomDouble(m, QStringLiteral("height"), h))
        return false;
    out = QRectF(x, y, w, h);
    return true;
}

// Takes the map that holds x and y itself, and is looser than readDomPoint. If either key is
// absent, out is untouched; if a value is there but unreadable, that coordinate becomes 0 and out
// is still written. So x 5 with y "a" stores (5, 0) and returns false.
bool readPointFromMap(const QVariantMap& map, QPointF& out)
{
    if (!map.contains(QStringLiteral("x")) || !map.contains(QStringLiteral("y")))
        return false;
    double x = 0, y = 0;
    const bool okX = toNumber(map.value(QStringLiteral("x")), x);
    const bool okY = toNumber(map.value(QStringLiteral("y")), y);
    out = QPointF(okX ? x : 0.0, okY ? y : 0.0);
    return okX && okY;
}

int readDomIntOr(const QVariantMap& map, const QString& key, int defaultValue)
{
    int n = 0;
    // The default is picked by the result and not preloaded into n, because toWhole resets n to 0
    // on failure.
    return toWhole(map.value(key), n) ? n : defaultValue;
}

double readDomDoubleOr(const QVariantMap& map, const QString& key, double defaultValue)
{
    double d = 0;
    return toNumber(map.value(key), d) ? d : defaultValue;
}

// The default colour is used only when no map is stored under the key. Within a map, a missing
// colour channel counts as 0 and a missing alpha as 1.0, so an empty map reads as opaque black.
QColor readDomColor(const QVariantMap& map, const QString& key, const QColor& defaultColor)
{
    QVariantMap c;
    if (!readDomMap(map, key, c))
        return defaultColor;
    const int r = readDomIntOr(c, QStringLiteral("red"), 0);
    const int g = readDomIntOr(c, QStringLiteral("green"), 0);
    const int b = readDomIntOr(c, QStringLiteral("blue"), 0);
    const double a = readDomDoubleOr(c, QStringLiteral("alpha"), 1.0);
    // Alpha is truncated, not rounded: 0.5 * 255 = 127.5 becomes 127. The masks keep each channel
    // from spilling into its neighbour, so a red of 300 becomes 44.
    const quint32 argb = (quint32(lowByte(a * 255.0)) << 24) | (quint32(r & 0xFF) << 16)
        | (quint32(g & 0xFF) << 8) | quint32(b & 0xFF);
    // fromRgba keeps the alpha byte, which the QColor constructor taking a QRgb ignores.
    return QColor::fromRgba(argb);
}
