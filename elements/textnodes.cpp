// Reading of the "Text" and "Stamp" nodes of the document tree and the
// linking of stamps to their captions.
#include "document/dbrovix.h"
#include "document/doclimits.h"
#include "document/elementkinds.h"
#include "document/domvalues.h"
#include "elements/lstamp.h"
#include "elements/ltext.h"
#include "elements/treenodes.h"

#include <QSet>

LText* findElementByGuid(const QList<DElement*>& elements, const QString& guid)
{
    for (DElement* e : elements) {
        if (e && e->kind == ekText) {
            LText* text = qobject_cast<LText*>(e);
            if (text && text->guid.compare(guid, Qt::CaseInsensitive) == 0)
                return text;
        }
    }
    return nullptr;
}

bool DBrovix::readText(const QVariantMap& node)
{
    if (!node.contains(QStringLiteral("text"))) {
        setDomError("text element does not contain 'text' key");
        return false;
    }
    if (!node.contains(QStringLiteral("origin"))) {
        setDomError("text element does not contain 'origin' key");
        return false;
    }
    QVariantMap originMap;
    if (!readDomMap(node, QStringLiteral("origin"), originMap)) {
        setDomError("text element has an 'origin' object that isn't a dictionary");
        return false;
    }
    QPointF origin;
    if (!readPointFromMap(originMap, origin) || !isPlausiblePoint(origin)) {
        setDomError("text element has a malformed 'origin' dictionary");
        return false;
    }
    QString text;
    if (!readDomString(node, QStringLiteral("text"), text)) {
        setDomError("text element has 'text' key that isn't a string");
        return false;
    }
    if (text.size() > DocumentLimits::maxTextLength) {
        setDomError("text element holds more characters than a text may have");
        return false;
    }
    QString guid;
    readDomString(node, QStringLiteral("guid"), guid);

    int size = 18;
    if (node.contains(QStringLiteral("font"))) {
        QVariantMap font;
        if (!readDomMap(node, QStringLiteral("font"), font)) {
            setDomError("text element has a 'font' object that isn't a dictionary");
            return false;
        }
        readDomInt(font, QStringLiteral("size"), size);
        if (size == 0)
            size = 18;
    }
    // The font size is whole, but a text scaled by a resize has a fractional
    // size, kept in "lineWidth"; where that agrees with the font size it is
    // the exact one, so a save and reopen never shrinks the text.
    double pointSize = size;
    double exact = 0;
    // Compared as the element will hold it (single precision), so that a
    // size a hair below a whole one never rounds up to a larger text.
    if (readDomDouble(node, QStringLiteral("lineWidth"), exact) && isPlausibleLength(exact)
        && truncToInt(double(float(exact))) == size)
        pointSize = exact;
    const QColor colour = readDomColor(node, QStringLiteral("fillColor"), QColor(255, 0, 0));
    LText* element = new LText(text, colour, float(pointSize), origin);
    if (!guid.isEmpty())
        element->guid = guid;
    elements.append(element);
    return true;
}

bool DBrovix::readStamp(const QVariantMap& node)
{
    if (!node.contains(QStringLiteral("frame"))) {
        setDomError("stamp element does not contain a frame");
        return false;
    }
    QRectF frame;
    if (!readDomRect(node, QStringLiteral("frame"), frame) || !isPlausiblePoint(frame.topLeft())
        || !isPlausiblePoint(QPointF(frame.width(), frame.height()))) {
        setDomError("stamp elements contains invalid frame");
        return false;
    }
    if (!node.contains(QStringLiteral("stampName"))) {
        setDomError("stamp element does not contain a stampName");
        return false;
    }
    QString name;
    if (!readDomString(node, QStringLiteral("stampName"), name)) {
        setDomError("stamp element has an invalid stampName");
        return false;
    }
    QString guid, labelGuid;
    readDomString(node, QStringLiteral("guid"), guid);
    readDomString(node, QStringLiteral("labelGuid"), labelGuid);

    bool tail = false;
    int angle = 0;
    if (node.contains(QStringLiteral("tailAngleInDegrees"))) {
        if (!readDomInt(node, QStringLiteral("tailAngleInDegrees"), angle)) {
            setDomError("stamp element has an invalid tail angle");
            return false;
        }
        tail = true;
    }
    const int type = stampTypeFromId(name);
    LStamp* stamp = tail ? LStamp::create(type, frame, angle, QString(), 0)
                         : LStamp::createWithoutTail(type, frame, QString(), 0);
    if (!guid.isEmpty())
        stamp->guid = guid;
    if (!labelGuid.isEmpty())
        stamp->labelGuid = labelGuid;
    elements.append(stamp);
    return true;
}

void DBrovix::linkStampLabels()
{
    QList<LText*> used;
    for (DElement* e : qAsConst(elements)) {
        if (!e || e->kind != ekStamp)
            continue;
        LStamp* stamp = qobject_cast<LStamp*>(e);
        if (!stamp || stamp->labelGuid.isEmpty())
            continue;
        LText* text = findElementByGuid(elements, stamp->labelGuid);
        if (!text)
            continue;
        const int side = stamp->centre.x() > text->origin.x() + 26 ? 1 : 0;
        stamp->setLabel(text->text(), side);
        if (!used.contains(text))
            used.append(text);
    }
    for (LText* text : qAsConst(used)) {
        elements.removeAll(text);
        delete text;
    }
}

namespace {
// The document reads its text and stamp nodes through its table of node
// readers; a stamp's label is joined once the whole text layer is read.
const bool s_textReader = ElementKinds::addNodeReader("Text", &DBrovix::readText);
const bool s_stampReader = ElementKinds::addNodeReader("Stamp", &DBrovix::readStamp);
const bool s_stampLabels = ElementKinds::addTextLayerFinisher(&DBrovix::linkStampLabels);
} // namespace
