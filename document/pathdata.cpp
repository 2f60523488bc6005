/*
 * Turns SVG path text into painter paths or into lists of commands, and turns command lists and
 * outline points back into path text. Both parsers drive a PathReader the same way: skip
 * separators, take one command letter, then read the numbers that letter needs. They carry the
 * current point along so that lower-case, relative commands end up as absolute points. The write
 * functions append to the string they are given, so an outline is built by calling them in drawing
 * order.
 */
#include "document/pathdata.h"

#include "app/uiutils.h"

#include <QtMath>

#include <cmath>

namespace {

bool isSeparator(QChar c)
{
    return c.isSpace() || c == QLatin1Char(',');
}

// Plus signs and exponents are not in the set, so a number run ends at them.
bool isNumberChar(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') || c == QLatin1Char('-');
}

class PathReader
{
public:
    explicit PathReader(const QString& text) : s(text) {}

    bool atEnd() const { return pos >= s.size(); }

    void skipSeparators()
    {
        while (pos < s.size() && isSeparator(s.at(pos)))
            ++pos;
    }

    QChar takeCommand()
    {
        // Needs at least one character left, which both parsers make sure of with atEnd() just
        // before.
        const QChar c = s.at(pos++);
        if (pos < s.size() && s.at(pos) == QLatin1Char(','))
            ++pos;
        return c;
    }

    // The text from the current position to the end of the number run
    // after the separators.
    QString numberText()
    {
        // A run may hold minus signs anywhere, so neighbouring numbers need a separator: "3,-4"
        // holds two numbers, but "3-4" is one run that converts to 0.
        const int start = pos;
        skipSeparators();
        while (pos < s.size() && isNumberChar(s.at(pos)))
            ++pos;
        return s.mid(start, pos - start).trimmed();
    }

    // Goes through float, so values carry about seven significant digits; text that is no number
    // gives 0.
    double readNumber() { return double(numberText().toFloat()); }
    int readInt() { return numberText().toInt(); }

    QPointF readPoint()
    {
        skipSeparators();
        if (atEnd())
            return QPointF();
        const double x = readNumber();
        // numberText trims spaces but would leave a comma in its text, so the separators between x
        // and y are skipped here first.
        skipSeparators();
        const double y = readNumber();
        return QPointF(x, y);
    }

    QPointF readMovePoint()
    {
        skipSeparators();
        if (atEnd())
            return QPointF();
        const double x = readNumber();
        // Steps over exactly one character after x, whatever it is; any spaces after that are
        // trimmed by numberText.
        if (pos < s.size())
            ++pos;
        const double y = readNumber();
        return QPointF(x, y);
    }

    // A digit before the next letter (or the end): the curve repeats.
    bool digitBeforeLetter() const
    {
        // In "C1,1 2,2 3,3 4,4 5,5 6,6 L9,9" the scan after the first three points meets the 4 and
        // reports a further curve; after the next three it meets L and reports none.
        for (int i = pos; i < s.size(); ++i) {
            const QChar c = s.at(i);
            if (c.isDigit())
                return true;
            if (c.isLetter())
                return false;
        }
        return false;
    }

    struct Arc
    {
        double rx, ry;
        bool largeArc, sweep;
        QPointF end;
    };

    Arc readArc()
    {
        Arc a;
        a.rx = readNumber();
        a.ry = readNumber();
        readNumber(); // x-axis rotation, not supported
        a.largeArc = readInt() != 0;
        a.sweep = readInt() != 0;
        const double x = readNumber();
        const double y = readNumber();
        a.end = QPointF(x, y);
        return a;
    }

    // Only a reference is kept, so the text must outlive the reader; both parsers pass their own
    // argument.
    const QString& s;
    int pos = 0;
};

// Endpoint arc of the SVG rules (rotation 0) added to a painter path.
void addSvgArc(QPainterPath& path, const QPointF& from, double rx, double ry, bool largeArc, bool sweep,
               const QPointF& to)
{
    if (from == to)
        return;
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    // Without usable radii there is no ellipse and the divisions below would fail, so the arc
    // becomes a straight line.
    if (rx == 0 || ry == 0 || !std::isfinite(rx) || !std::isfinite(ry)) {
        path.lineTo(to);
        return;
    }
    const double x1p = (from.x() - to.x()) / 2;
    const double y1p = (from.y() - to.y()) / 2;
    // Above 1 the ellipse is too small to reach both ends, and both radii grow by the same factor
    // until it just does. From (0, 0) to (10, 0) with radii 3, lambda is 25/9, and the factor 5/3
    // makes the radii 5.
    const double lambda = (x1p * x1p) / (rx * rx) + (y1p * y1p) / (ry * ry);
    if (lambda > 1) {
        rx *= std::sqrt(lambda);
        ry *= std::sqrt(lambda);
    }
    const double num = rx * rx * ry * ry - rx * rx * y1p * y1p - ry * ry * x1p * x1p;
    const double den = rx * rx * y1p * y1p + ry * ry * x1p * x1p;
    // After the radii have grown, num is zero in theory and may round to just below it; the clamp
    // keeps the square root real.
    double coef = den > 0 ? std::sqrt(std::max(0.0, num / den)) : 0.0;
    // Two ellipses of these radii pass through both points, and the sign picks the centre. From
    // (10, 0) to (0, 10) with radii 10, largeArc false and sweep true, coef stays +1 and the
    // centre is (0, 0); with equal flags it would be (10, 10).
    if (largeArc == sweep)
        coef = -coef;
    const double cxp = coef * rx * y1p / ry;
    const double cyp = -coef * ry * x1p / rx;
    const double cx = cxp + (from.x() + to.x()) / 2;
    const double cy = cyp + (from.y() + to.y()) / 2;
    const double theta1 = std::atan2((y1p - cyp) / ry, (x1p - cxp) / rx);
    double dtheta = std::atan2((-y1p - cyp) / ry, (-x1p - cxp) / rx) - theta1;
    // The difference of two atan2 results can have either sign, so a full turn is added or taken
    // off to make the direction follow sweep. In the example above theta1 is 0 and dtheta is 90
    // degrees, which already fits.
    if (sweep && dtheta < 0)
        dtheta += 2 * M_PI;
    else if (!sweep && dtheta > 0)
        dtheta -= 2 * M_PI;
    // Qt measures angles counter-clockwise on screen, the SVG rules clockwise.
    path.arcTo(QRectF(cx - rx, cy - ry, 2 * rx, 2 * ry), -qRadiansToDegrees(theta1), -qRadiansToDegrees(dtheta));
}

QString num3(double v)
{
    return QString::number(v, 'f', 3);
}

double cut(double v)
{
    // Drops the fraction towards zero: 12.9 becomes 12 and -12.9 becomes -12.
    return std::trunc(v);
}

} // namespace

QPainterPath parseSvgPath(const QString& text)
{
    QPainterPath path;
    // Starts at (0, 0), so a leading relative command reads as an absolute one.
    QPointF current;
    PathReader r(text);
    for (;;) {
        r.skipSeparators();
        if (r.atEnd())
            break;
        const QChar c = r.takeCommand();
        switch (c.unicode()) {
        case 'M':
        case 'm': {
            QPointF p = r.readMovePoint();
            if (c == QLatin1Char('m'))
                p += current;
            path.moveTo(p);
            current = p;
            break;
        }
        case 'L':
        case 'l': {
            QPointF p = r.readPoint();
            if (c == QLatin1Char('l'))
                p += current;
            path.lineTo(p);
            current = p;
            break;
        }
        case 'C':
        case 'c': {
            for (;;) {
                const int before = r.pos;
                QPointF c1 = r.readPoint();
                QPointF c2 = r.readPoint();
                QPointF e = r.readPoint();
                if (c == QLatin1Char('c')) {
                    // All three points are relative to where the curve starts, so current may
                    // change only after the last of them.
                    c1 += current;
                    c2 += current;
                    e += current;
                }
                path.cubicTo(c1, c2, e);
                current = e;
                // The position check ends the loop when nothing was read. Otherwise a character no
                // number accepts, such as a plus sign, would hold the reader in place while digits
                // still follow it.
                if (r.pos == before || !r.digitBeforeLetter())
                    break;
            }
            break;
        }
        case 'A':
        case 'a': {
            const PathReader::Arc a = r.readArc();
            QPointF e = a.end;
            if (c == QLatin1Char('a'))
                e += current;
            addSvgArc(path, current, a.rx, a.ry, a.largeArc, a.sweep, e);
            current = e;
            break;
        }
        case 'Z':
            path.closeSubpath();
            break;
        // A character that is no known command is passed over. takeCommand has already moved on by
        // one, so the loop still reaches the end of the text.
        default:
            break;
        }
    }
    return path;
}

PathData parsePathData(const QString& text)
{
    PathData data;
    QPointF current;
    PathReader r(text);
    for (;;) {
        r.skipSeparators();
        if (r.atEnd())
            break;
        const QChar c = r.takeCommand();
        PathCommand cmd;
        switch (c.unicode()) {
        case 'M':
        case 'm':
            cmd.type = pcMove;
            cmd.p1 = r.readMovePoint();
            if (c == QLatin1Char('m'))
                cmd.p1 += current;
            current = cmd.p1;
            data.append(cmd);
            break;
        case 'L':
        case 'l':
            cmd.type = pcLine;
            cmd.p1 = r.readPoint();
            if (c == QLatin1Char('l'))
                cmd.p1 += current;
            current = cmd.p1;
            data.append(cmd);
            break;
        case 'C':
        case 'c':
            cmd.type = pcCubic;
            cmd.p1 = r.readPoint();
            cmd.p2 = r.readPoint();
            cmd.p3 = r.readPoint();
            if (c == QLatin1Char('c')) {
                cmd.p1 += current;
                cmd.p2 += current;
                cmd.p3 += current;
            }
            current = cmd.p3;
            data.append(cmd);
            break;
        case 'A':
        case 'a': {
            const PathReader::Arc a = r.readArc();
            // An arc adds no command to the list, but it still moves the current point so that a
            // relative command after it starts from the arc's end.
            current = c == QLatin1Char('a') ? current + a.end : a.end;
            break;
        }
        case 'Z':
            cmd.type = pcClose;
            data.append(cmd);
            break;
        default:
            break;
        }
    }
    return data;
}

QPainterPath pathDataToPath(const PathData& data)
{
    QPainterPath path;
    for (const PathCommand& c : data) {
        switch (c.type) {
        case pcQuad: path.quadTo(c.p1, c.p2); break;
        case pcCubic: path.cubicTo(c.p1, c.p2, c.p3); break;
        case pcMove: path.moveTo(c.p1); break;
        case pcLine: path.lineTo(c.p1); break;
        case pcClose: path.closeSubpath(); break;
        default: break;
        }
    }
    // A path with nothing but a starting point has no length to stroke, so it gets a line one unit
    // long: a single move to (5, 5) gains a line to (6, 5).
    const bool singleMove = path.elementCount() == 1 && path.elementAt(0).isMoveTo();
    if (!data.isEmpty() && (path.isEmpty() || singleMove)) {
        if (path.elementCount() == 0)
            path.moveTo(data.first().p1);
        path.lineTo(data.first().p1 + QPointF(1, 0));
    }
    return path;
}

QString pathDataToString(const PathData& data)
{
    QString out;
    for (const PathCommand& c : data) {
        switch (c.type) {
        case pcQuad: writeSvgQuad(out, c.p1, c.p2); break;
        case pcCubic: writeSvgCubic(out, c.p1, c.p2, c.p3); break;
        case pcMove: writeSvgMove(out, c.p1); break;
        case pcLine: writeSvgLine(out, c.p1); break;
        case pcClose: out.append(QLatin1Char('Z')); break;
        default: break;
        }
    }
    return out;
}

PathData pathDataFromPoints(const QList<QPointF>& points)
{
    PathData data;
    if (points.isEmpty())
        return data;
    PathCommand move;
    move.type = pcMove;
    move.p1 = points.first();
    data.append(move);
    // After the start point the list holds groups of two control points and an end point. Seven
    // points give a move and two curves; an eighth would be left out, as an incomplete group is
    // not used.
    for (int i = 1; i + 2 < points.size(); i += 3) {
        PathCommand c;
        c.type = pcCubic;
        c.p1 = points.at(i);
        c.p2 = points.at(i + 1);
        c.p3 = points.at(i + 2);
        data.append(c);
    }
    return data;
}

void translatePathData(PathData& data, const QPointF& offset)
{
    for (PathCommand& c : data) {
        switch (c.type) {
        // The cases fall through on purpose: a cubic shifts p3, p2 and p1, a quad p2 and p1, a
        // move or line p1 alone. A close has no points and stays as it is.
        case pcCubic: c.p3 += offset; Q_FALLTHROUGH();
        case pcQuad: c.p2 += offset; Q_FALLTHROUGH();
        case pcMove:
        case pcLine: c.p1 += offset; break;
        default: break;
        }
    }
}

void scalePathData(PathData& data, double factor)
{
    for (PathCommand& c : data) {
        switch (c.type) {
        // Falls through like translatePathData. The factor applies to the coordinates themselves,
        // so the path grows or shrinks about (0, 0) and also changes place unless it starts there.
        case pcCubic: c.p3 *= factor; Q_FALLTHROUGH();
        case pcQuad: c.p2 *= factor; Q_FALLTHROUGH();
        case pcMove:
        case pcLine: c.p1 *= factor; break;
        default: break;
        }
    }
}

void rotatePathData(PathData& data)
{
    Q_UNUSED(data);
}

void writeSvgPoint(QString& out, QPointF p)
{
    // QString::number writes a dot as the decimal mark in every locale, which leaves the comma
    // free as separator: (1.5, 2) becomes "1.500,2.000".
    out += num3(p.x());
    out += QLatin1Char(',');
    out += num3(p.y());
}

void writeSvgMove(QString& out, QPointF p)
{
    out += QLatin1Char('M');
    writeSvgPoint(out, p);
}

void writeSvgLine(QString& out, QPointF p)
{
    out += QLatin1Char('L');
    writeSvgPoint(out, p);
}

void writeSvgCubic(QString& out, QPointF c1, QPointF c2, QPointF end)
{
    out += QLatin1Char('C');
    writeSvgPoint(out, c1);
    out += QLatin1Char(' ');
    writeSvgPoint(out, c2);
    out += QLatin1Char(' ');
    writeSvgPoint(out, end);
}

void writeSvgQuad(QString& out, QPointF c, QPointF end)
{
    out += QLatin1Char('Q');
    writeSvgPoint(out, c);
    out += QLatin1Char(' ');
    writeSvgPoint(out, end);
}

void writeSvgClose(QString& out)
{
    out += QLatin1String(" Z");
}

void writeSvgArcTo(QString& out, QPointF end, double r)
{
    out += QLatin1Char('A');
    out += num3(r);
    out += QLatin1Char(',');
    out += num3(r);
    // Rotation 0, the short way round, in the direction of increasing angle; with both radii equal
    // to r the arc is part of a circle.
    out += QLatin1String(" 0 0 1 ");
    writeSvgPoint(out, end);
}

void writePointsPath(QString& out, const QList<QPointF>& points)
{
    // An empty outline still yields valid path text with a single move.
    if (points.isEmpty()) {
        out += QLatin1String("M0,0");
        return;
    }
    writeSvgMove(out, points.first());
    for (int i = 1; i + 2 < points.size(); i += 3)
        writeSvgCubic(out, points.at(i), points.at(i + 1), points.at(i + 2));
}

void writeRoundedRectPath(QString& out, double l, double t, double r2, double b, double r)
{
    // Runs along the top, right, bottom and left edges in turn. The ends of the straight edges are
    // cut to whole units while the curves keep their fractions: with l 10.6 and r 4 the outline
    // starts at x 14, its last curve ends at 14.6, and the closing Z joins the two.
    writeSvgMove(out, QPointF(cut(l + r), cut(t)));
    writeSvgLine(out, QPointF(cut(r2 - r), cut(t)));
    // Both control points sit on the corner itself, which pulls the curve towards it.
    writeSvgCubic(out, QPointF(r2, t), QPointF(r2, t), QPointF(r2, t + r));
    writeSvgLine(out, QPointF(cut(r2), cut(b - r)));
    writeSvgCubic(out, QPointF(r2, b), QPointF(r2, b), QPointF(r2 - r, b));
    writeSvgLine(out, QPointF(cut(l + r), cut(b)));
    writeSvgCubic(out, QPointF(l, b), QPointF(l, b), QPointF(l, b - r));
    writeSvgLine(out, QPointF(cut(l), cut(t + r)));
    writeSvgCubic(out, QPointF(l, t), QPointF(l, t), QPointF(l + r, t));
    writeSvgClose(out);
}

void writeEllipsePath(QString& out, QPointF centre, double rx, double ry)
{
    const float k = 0.54858375f;
    // The control points lie k times the radius away from the quarter points. With centre (0, 0)
    // and radii 10 the first curve leaves (0, -10) through (5.486, -10) and (10, -5.486) to (10,
    // 0). The fourth curve ends at the start, so no close command is written.
    const double kx = k * rx;
    const double ky = k * ry;
    const double cx = centre.x();
    const double cy = centre.y();
    auto curve = [&out](std::initializer_list<double> values) {
        out += QLatin1String(" C");
        for (double v : values) {
            out += QLatin1Char(' ');
            out += num3(v);
        }
    };
    writeSvgMove(out, QPointF(cx, cy - ry));
    curve({cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy});
    curve({cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry});
    curve({cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy});
    curve({cx - rx, cy - ky, cx - kx, cy - ry, cx, cy - ry});
}

void writeArrowPath(QString& out, const QList<QPointF>& p)
{
    // With too few points the output stays untouched instead of holding half an arrow.
    if (p.size() < 11)
        return;
    // Half the distance between p10 and p0, so the arc that leads back to p0 is a half circle:
    // ends 8 apart give a radius of 4.
    const double r = vectorLength(p.at(10) - p.at(0)) / 2;
    writeSvgMove(out, p.at(0));
    writeSvgCubic(out, p.at(1), p.at(2), p.at(3));
    writeSvgLine(out, p.at(4));
    writeSvgLine(out, p.at(5));
    writeSvgLine(out, p.at(6));
    writeSvgLine(out, p.at(7));
    writeSvgCubic(out, p.at(8), p.at(9), p.at(10));
    writeSvgArcTo(out, p.at(0), r);
}
