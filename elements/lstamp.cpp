/*
 * Draws a round stamp from separate graphics items, a ring, a centre symbol and a caption, and
 * keeps them in step with a small set of fields. Centre, scale, rotation, tail flag and label side
 * are the state, and rebuildGeometry turns them into item positions. Handle drags and label
 * toggles change that state; showTail and toggleLabel also hand back an ActEdit with the values
 * before and after. Saving yields a Stamp node, followed by a linked Text node while the caption
 * shows. Side 1 is left of the ring and side 2 right, and tail angles run clockwise from 0 at the
 * right.
 */
#include "elements/lstamp.h"

#include "app/uiutils.h"
#include "document/actedit.h"
#include "document/dbrovix.h"
#include "document/domvalues.h"
#include "elements/bxstamptextitem.h"
#include "elements/cachedlook.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDataStream>
#include <QGraphicsScene>
#include <QGraphicsSvgItem>
#include <QGraphicsView>
#include <QSvgRenderer>
#include <QTextDocument>
#include <QUuid>
#include <cmath>

namespace {

const QString kIdPrefix = QStringLiteral("com.jandrove.brovix.");
const double kTwoPi = 6.283185307179586;

const ShadowLook kStampShadow { 4, QPointF(0, 2), QColor(0, 0, 0, 160) };

// The ring is drawn from its picture and shadowed once, and again only when
// it changes.
CachedLookEffect* cachedRingLook(QGraphicsSvgItem* item)
{
    // The returned bytes are what a change is judged by, so a property that alters the picture has
    // to be streamed here as well. The renderer goes in as its address, widened to 64 bits.
    // Position, rotation and scale are not part of these bytes.
    return new CachedLookEffect(item, kStampShadow, [item] {
        QByteArray look;
        QDataStream out(&look, QIODevice::WriteOnly);
        out << item->elementId() << item->boundingRect() << quint64(quintptr(item->renderer()));
        return look;
    });
}

CachedLookEffect* cachedLabelLook(BxStampTextItem* item)
{
    // Plain text alone would miss an edit that leaves the characters as they were, so the
    // document's revision is streamed too.
    return new CachedLookEffect(item, kStampShadow, [item] {
        QByteArray look;
        QDataStream out(&look, QIODevice::WriteOnly);
        out << item->toPlainText() << item->document()->revision() << item->font() << item->defaultTextColor() << item->textWidth() << item->boundingRect()
            << qint32(item->side());
        return look;
    });
}

// The angle points away from the caption: side 2, on the right, gives 180, which is left; any
// other side gives 0, which is right.
int defaultSideAngle(int side)
{
    return side == 2 ? 180 : 0;
}

} // namespace

// These names are not translated, because their lower-case form goes into artwork element ids and
// stored identifiers. Wording for the user comes from defaultCaption.
QString stampTypeName(int type)
{
    switch (type) {
    case stExclaim: return QStringLiteral("Exclaim");
    case stRejected: return QStringLiteral("Rejected");
    case stQuestion: return QStringLiteral("Question");
    case stApproved: return QStringLiteral("Approved");
    case stPerfect: return QStringLiteral("Perfect");
    default:
        qDebug() << "unknown stamp type";
        return QStringLiteral("unknown");
    }
}

QString stampIdentifier(int type)
{
    return kIdPrefix + stampTypeName(type).toLower();
}

// Reverses stampIdentifier, but also takes the bare word and ignores case: "Approved" and
// "com.jandrove.brovix.approved" both give 3. An unknown word gives -1, which is no StampType, so
// test for it before using the result.
int stampTypeFromId(const QString& id)
{
    QString word = id;
    if (word.startsWith(kIdPrefix, Qt::CaseInsensitive))
        word = word.mid(kIdPrefix.size());
    static const struct { const char* word; int type; } table[] = {
        { "approved", stApproved }, { "exclaim", stExclaim }, { "perfect", stPerfect },
        { "question", stQuestion }, { "rejected", stRejected },
    };
    for (const auto& entry : table)
        if (word.compare(QLatin1String(entry.word), Qt::CaseInsensitive) == 0)
            return entry.type;
    return -1;
}

QString LStamp::defaultCaption(int type)
{
    switch (type) {
    case stExclaim: return QCoreApplication::translate("LStamp", "Wow!");
    case stRejected: return QCoreApplication::translate("LStamp", "Rejected");
    case stQuestion: return QCoreApplication::translate("LStamp", "What?");
    case stApproved: return QCoreApplication::translate("LStamp", "Approved");
    case stPerfect: return QCoreApplication::translate("LStamp", "Perfect");
    default: return QString();
    }
}

// The values are in artwork units at scale 1; rebuildGeometry multiplies them by the stamp's
// scale.
QPointF LStamp::centreOffset(int type)
{
    switch (type) {
    case stExclaim: return QPointF(3, 10);
    case stRejected: return QPointF(9, 9);
    case stQuestion: return QPointF(6, 10);
    case stApproved: return QPointF(11, 8);
    case stPerfect: return QPointF(9, 9);
    default:
        qDebug() << "unknown stamp type";
        return QPointF(9, 9);
    }
}

LStamp::LStamp(int type, const QPointF& centre_)
    : DElement(ekStamp, nullptr)
    , stampType(type)
    , centre(centre_)
{
    tailVisible = false;
    stampScale = currentScaleFactor();
    stampRect = QRectF(centre.x() - 50 * stampScale, centre.y() - 50 * stampScale, 100 * stampScale,
                       100 * stampScale);
    // Equals defaultSideAngle(2), so a tail shown later points away from a caption on the right.
    rotation = 180;
    labelSide = 2;
    createItems();
}

LStamp::LStamp(int type, const QRectF& rect, bool tail, const QString& labelText, int side, int tailAngle)
    : DElement(ekStamp, nullptr)
    , stampType(type)
{
    tailVisible = tail;
    // The scale is not stored but derived from the width: a rect 150 wide gives 1.5.
    stampScale = rect.width() / 100.0;
    centre = rect.center();
    stampRect = rect;
    labelSide = side;
    rotation = tailAngle;
    // createItems reads the type, tail flag, rotation and side, so they are set before it.
    // setLabel needs the items and therefore comes after.
    createItems();
    setLabel(labelText, side);
}

LStamp* LStamp::create(int type, const QRectF& rect, int tailAngle, const QString& labelText, int side)
{
    return new LStamp(type, rect, true, labelText, side, tailAngle);
}

LStamp* LStamp::createWithoutTail(int type, const QRectF& rect, const QString& labelText, int side)
{
    // The angle 0 does not last: without a tail, setLabel replaces it with the default for the
    // side.
    return new LStamp(type, rect, false, labelText, side, 0);
}

// The stamp owns its items. Each one leaves its scene as it is destroyed and takes its graphics
// effect with it.
LStamp::~LStamp()
{
    delete labelItem;
    delete ringItem;
    delete centreItem;
}

QString LStamp::word() const
{
    return stampTypeName(stampType).toLower();
}

QString LStamp::ringElementId() const
{
    return ringItem ? ringItem->elementId() : QString();
}

void LStamp::createItems()
{
    const QString w = word();
    ringItem = new QGraphicsSvgItem(nullptr);
    ringItem->setSharedRenderer(stampsRenderer());
    ringItem->setElementId(tailVisible ? QStringLiteral("%1_ring_with_tail").arg(w)
                                       : QStringLiteral("%1_ring_no_tail").arg(w));
    // The ring turns and grows about (28, 28). rebuildGeometry puts the item at the centre minus
    // 28, so this point stays on the stamp's centre at any scale or angle.
    ringItem->setTransformOriginPoint(28, 28);
    ringItem->setRotation(rotation);
    ringItem->setZValue(3);

    centreItem = new QGraphicsSvgItem(nullptr);
    centreItem->setSharedRenderer(stampsRenderer());
    centreItem->setElementId(QStringLiteral("%1_center").arg(w));
    centreItem->setZValue(3);

    labelItem = new BxStampTextItem(labelSide);
    // Typing changes the caption's width, and a caption on the left is placed by its width, so
    // leaving the editor places it again.
    connect(labelItem, &BxStampTextItem::editorFocusOut, this, &LStamp::rebuildGeometry);
    labelItem->setDefaultCaption(defaultCaption(stampType));
    labelItem->setZValue(3);
    labelItem->hide();

    ringItem->setGraphicsEffect(cachedRingLook(ringItem));
    labelItem->setGraphicsEffect(cachedLabelLook(labelItem));
}

// Every position is worked out afresh from the fields, so rounding does not build up over repeated
// calls.
void LStamp::rebuildGeometry()
{
    const double s = stampScale;
    const double cx = centre.x(), cy = centre.y();
    ringItem->setPos(cx - 28, cy - 28);
    ringItem->setScale(s);

    const QPointF d = centreOffset(stampType);
    // This item scales about its top left corner, so the offset must be scaled as well: at scale 2
    // the offset (11, 8) becomes (22, 16).
    centreItem->setPos(cx - roundToInt(s * d.x()), cy - roundToInt(s * d.y()));
    centreItem->setScale(s);

    // With a tail the angle decides the side and may override the one asked for. This has to be
    // settled before the caption is given its side and position.
    if (tailVisible)
        updateLabelSide();

    labelItem->setSide(labelSide);
    labelItem->setScale(s);
    setTextItemPosition();
}

// Keeps the caption opposite the tail. A tail at 135 points left, so a caption on side 1 moves to
// side 2; at 315 the reverse happens. At exactly 90 or 270 the tail is vertical and the side stays
// as it was, which leaves the choice to keepLabelInView.
void LStamp::updateLabelSide()
{
    const double a = rotation;
    if (a > 90 && a < 270 && labelSide == 1)
        labelSide = 2;
    else if ((a < 90 || a > 270) && labelSide == 2)
        labelSide = 1;
}

// Reads the caption's current width, so text and scale must be set first. With side 1, scale 1 and
// a width of 40, the item goes to cx - 58 and its right edge to cx - 18. A side other than 1 or 2
// leaves the item where it is.
void LStamp::setTextItemPosition()
{
    const double s = stampScale;
    const double cx = centre.x(), cy = centre.y();
    if (labelSide == 2) {
        labelItem->setPos(cx + roundToInt(18 * s), cy + roundToInt(-15 * s));
    } else if (labelSide == 1) {
        const int width = truncToInt(labelItem->boundingRect().width() * s);
        labelItem->setPos(cx - roundToInt(18 * s) - width, cy - roundToInt(15 * s));
    }
}

void LStamp::keepLabelInView()
{
    if (!labelItem->isVisible() || !labelItem->isActive())
        return;
    // At other angles the next rebuildGeometry would put the side back, so a flip made here would
    // not last.
    if (tailVisible && rotation != 90 && rotation != 270)
        return;
    QGraphicsScene* scene = labelItem->scene();
    if (!scene || scene->views().isEmpty())
        return;
    const QRectF view = scene->views().first()->sceneRect();
    const QRectF label = labelItem->sceneBoundingRect();
    // At most one flip is made per call, and the new position is not measured again.
    if (labelSide == 2 && label.right() > view.right()) {
        labelSide = 1;
        labelItem->setSide(labelSide);
        setTextItemPosition();
    } else if (labelSide == 1 && view.left() > label.left()) {
        labelSide = 2;
        labelItem->setSide(labelSide);
        setTextItemPosition();
    }
    if (!tailVisible)
        rotation = defaultSideAngle(labelSide);
}

void LStamp::write(QVariantList& layer)
{
    // Checked before anything is appended, so a refused stamp leaves the layer untouched.
    if (!std::isfinite(stampRect.x()) || !std::isfinite(stampRect.y()) || !std::isfinite(stampRect.width())
        || !std::isfinite(stampRect.height())) {
        qWarning() << "LStamp with non-finite geometry not written";
        return;
    }
    const bool label = isLabelVisible();
    if (label) {
        // The ids are made at the first write with a caption and then kept, so later writes repeat
        // them. The Text node's labelParent holds the Stamp node's guid, which ties the two
        // together.
        if (guid.isEmpty())
            guid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        if (labelGuid.isEmpty())
            labelGuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    }

    QVariantMap node;
    node.insert(QStringLiteral("type"), QStringLiteral("Stamp"));
    putDomRect(node, QStringLiteral("frame"), stampRect);
    node.insert(QStringLiteral("stampName"), stampIdentifier(stampType));
    // The fraction is dropped, so 45.9 is stored as 45. A stamp without a tail gets no angle
    // entry.
    if (tailVisible && std::isfinite(rotation))
        node.insert(QStringLiteral("tailAngleInDegrees"), int(rotation));
    if (label) {
        node.insert(QStringLiteral("guid"), guid);
        node.insert(QStringLiteral("labelGuid"), labelGuid);
    }
    layer.append(node);
    if (!label)
        return;

    QVariantMap text;
    text.insert(QStringLiteral("type"), QStringLiteral("Text"));
    text.insert(QStringLiteral("textStyle"), QStringLiteral("labelText"));
    text.insert(QStringLiteral("text"), labelItem->trimmedText());
    text.insert(QStringLiteral("guid"), labelGuid);
    text.insert(QStringLiteral("labelParent"), guid);
    // The offset is a fixed 28 units towards the caption, whatever the scale: a centre of (200,
    // 100) with side 1 gives (172, 100).
    putDomPoint(text, QStringLiteral("origin"), centre + QPointF(labelSide == 1 ? -28 : 28, 0));
    putDomColor(text, QStringLiteral("fillColor"), QColor(255, 255, 255));
    putDomColor(text, QStringLiteral("strokeColor"), QColor(0, 0, 0));
    text.insert(QStringLiteral("lineWidth"), lineWidth);
    QVariantMap font;
    font.insert(QStringLiteral("name"), QStringLiteral("Helvetica Neue Medium"));
    font.insert(QStringLiteral("size"), 24);
    text.insert(QStringLiteral("font"), font);
    layer.append(text);
}

QRectF LStamp::boundingRect() const
{
    return stampRect;
}

bool LStamp::ownsItem(QGraphicsItem* item) const
{
    return item && (item == labelItem || item == ringItem || item == centreItem);
}

QList<QGraphicsItem*> LStamp::items() const
{
    return { labelItem, ringItem, centreItem };
}

// Scale and centre are derived again from the rect. The guids are not carried over, so a copy gets
// its own when it is written. The text of a hidden caption is not copied either.
DElement* LStamp::clone() const
{
    const QString caption = isLabelVisible() ? labelItem->trimmedText() : QString();
    if (tailVisible)
        return create(stampType, stampRect, int(rotation), caption, labelSide);
    return createWithoutTail(stampType, stampRect, caption, labelSide);
}

// Appends the tail's point first and the caption's outer end second. The order matters, as
// canMoveHandle accepts handle 0 alone.
void LStamp::handlePoints(QList<QPointF>& points) const
{
    const double x = stampRect.x(), y = stampRect.y(), h = stampRect.height();
    const double half = stampRect.width() / 2;
    auto rimPoint = [&](int degrees) {
        // Scene y grows downwards, so the sine is subtracted. In a 100 by 100 rect at the origin,
        // 90 degrees becomes a theta of 270 with sine -1, giving the bottom point (50, 100).
        const double theta = (360 - degrees) * kTwoPi / 360;
        return QPointF(x + half + half * std::cos(theta), y + h / 2 - half * std::sin(theta));
    };
    const int a = int(rotation);
    points.append(rimPoint(a));
    if (isLabelVisible()) {
        const QPointF c = stampRect.center();
        const double s = stampScale;
        const double width = labelItem->boundingRect().width();
        if (labelSide == 1)
            points.append(QPointF(c.x() - 18 * s - s * width, c.y()));
        else
            points.append(QPointF(c.x() + 18 * s + s * width, c.y()));
    } else {
        // Without a caption the second point sits on the left or right rim, away from the tail: 45
        // gives 180, and 135 gives 360.
        points.append(rimPoint(a < 90 || a > 270 ? 180 : 360));
    }
}

void LStamp::translate(const QPointF& d)
{
    if (!std::isfinite(d.x()) || !std::isfinite(d.y()))
        return;
    centre += d;
    stampRect.translate(d);
    rebuildGeometry();
    // Comes last because it measures where the caption now lies in the scene.
    keepLabelInView();
}

void LStamp::scale(float, float)
{
}

void LStamp::rotateBy(double degrees)
{
    // Starts from the angle the ring item holds, not from the field, because hideTail resets the
    // field without turning the item.
    rotation = ringItem->rotation() + degrees;
    ringItem->setRotation(rotation);
    rebuildGeometry();
}

void LStamp::scaleAboutCenter(float, float)
{
}

void LStamp::setColor(const QColor&)
{
}

// This does more than answer a question: it carries out the move. A point within the ring's square
// removes the tail, and a point outside turns the tail towards it.
bool LStamp::canMoveHandle(int handle, const QPointF& p)
{
    if (handle != 0)
        return false;
    const double s = stampScale;
    const int side = roundToInt(56 * s);
    const QRectF ringSquare(centre.x() - 28 * s, centre.y() - 28 * s, side, side);
    if (ringSquare.contains(p)) {
        hideTail();
        return true;
    }
    const QRect box(roundToInt(stampRect.x()), roundToInt(stampRect.y()), roundToInt(stampRect.width()),
                    roundToInt(stampRect.height()));
    const double angle = angleAroundCenter(p, box);
    const int v = 360 - int(angle * 360 / kTwoPi);
    const int q = v / 45, r = v % 45;
    // Snaps to the nearest multiple of 45, with remainders up to 22 going down: 67 becomes 45 and
    // 68 becomes 90. 350 becomes 360 rather than 0, and updateLabelSide treats both alike.
    setTailAngle(r <= 22 ? 45 * q : 45 * (q + 1));
    return true;
}

// Unlike setLabelText, an empty text here replaces the old caption as well as hiding it. Side 0
// counts as 2.
void LStamp::setLabel(const QString& text, int side)
{
    if (side == 0)
        side = 2;
    labelSide = side;
    labelItem->setText(text);
    labelItem->setVisible(!text.isEmpty());
    if (!tailVisible)
        rotation = defaultSideAngle(side);
    rebuildGeometry();
}

void LStamp::setLabelText(const QString& text)
{
    if (text.isEmpty()) {
        // Replaying a hidden caption hides it as the toggle did, keeping
        // what the user typed for the next time it is shown.
        labelItem->hide();
        rebuildGeometry();
        return;
    }
    setLabel(text, labelSide);
}

void LStamp::setFrameElement(const QString& elementId)
{
    // The flag is read from the element id, so that it agrees with the picture when an id recorded
    // earlier is put back.
    tailVisible = elementId.contains(QLatin1String("ring_with_tail"));
    ringItem->setElementId(elementId);
    rebuildGeometry();
}

void LStamp::setTailAngle(int angle)
{
    // The tail is switched on first, so that rebuildGeometry lets the new angle choose the
    // caption's side.
    if (!tailVisible) {
        tailVisible = true;
        ringItem->setElementId(QStringLiteral("%1_ring_with_tail").arg(word()));
    }
    rotation = angle;
    ringItem->setRotation(angle);
    rebuildGeometry();
}

void LStamp::hideTail()
{
    if (!tailVisible)
        return;
    tailVisible = false;
    rotation = defaultSideAngle(labelSide);
    ringItem->setElementId(QStringLiteral("%1_ring_no_tail").arg(word()));
}

ActEdit* LStamp::showTail()
{
    // Taken before the switch, since ringElementId reads the live item.
    const QString before = ringElementId();
    tailVisible = true;
    ringItem->setElementId(QStringLiteral("%1_ring_with_tail").arg(word()));
    // hideTail changed the field alone, so the item is turned to match it here.
    ringItem->setRotation(rotation);
    auto* action = new ActEdit(this);
    action->setStampFrame(before, ringElementId());
    return action;
}

ActEdit* LStamp::toggleLabel()
{
    if (isLabelVisible()) {
        // The caption is hidden, not dropped: it comes back with an undo or
        // when the label is shown again.
        const QString old = labelItem->trimmedText();
        labelItem->hide();
        rebuildGeometry();
        auto* action = new ActEdit(this);
        // An empty string stands for a hidden caption, and setLabelText reads it the same way.
        action->setTextEdit(old, QString());
        return action;
    }
    const QString kept = labelItem->trimmedText();
    const QString caption = kept.isEmpty() ? defaultCaption(stampType) : kept;
    labelItem->setText(caption);
    labelSide = 2;
    labelItem->show();
    // With a tail pointing right, this moves the caption from side 2 to side 1.
    rebuildGeometry();
    auto* action = new ActEdit(this);
    action->setTextEdit(QString(), caption);
    keepLabelInView();
    return action;
}

void LStamp::beginEditLabel()
{
    labelItem->makeDocument();
    if (labelItem->textInteractionFlags() == Qt::NoTextInteraction)
        labelItem->setTextInteractionFlags(Qt::TextEditorInteraction);
    labelItem->setFocus();
}

// The item's own visibility is the sole record of whether the caption is shown; there is no
// separate flag.
bool LStamp::isLabelVisible() const
{
    return labelItem->isVisible();
}

bool LStamp::labelHasFocus() const
{
    return labelItem->hasFocus();
}

QRectF LStamp::boundsWithLabel() const
{
    return stampRect.united(labelItem->sceneBoundingRect());
}
