/*
 * Picks a colour with a hue ring around a triangle whose corners are the pure hue, white and
 * black. A press chooses ring or triangle and the drag keeps that choice: the ring goes through
 * hueFromPoint(), the triangle through clampToTriangle() and colorFromPoint(). setColor() works
 * the other way, from a colour to the positions of marker and selector. The hue is stored apart
 * from the colour because a grey has none of its own. resizeEvent() supplies the geometry and
 * showEvent() the ring image, and both must have run before painting shows the wheel.
 */
#include "panels/vcolorwheel.h"

#include "app/uiutils.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QVarLengthArray>
#include <cmath>

namespace {
const double kPi = 3.14159265358979323846;
const double kTwoPi = 2.0 * kPi;

// Half-open, so an angle on a shared boundary belongs to one sector only. When the sector crosses
// zero, the upper end and small angles move up a turn: from 240 to 0 degrees becomes 240 to 360,
// where 300 is inside and 10, read as 370, is not.
bool angleBetween(double p, double lo, double hi)
{
    if (lo > hi) {
        hi += kTwoPi;
        if (p < kPi)
            p += kTwoPi;
    }
    return lo <= p && p < hi;
}

// Tells whether P lies beyond the edge from a to b by comparing it with its foot proj on that
// edge. The edge direction decides which side counts as outside, so a and b must come in the
// counter-clockwise screen order clampToTriangle() uses. On slanted edges whole pixels are
// compared, so a point in the same pixel as its foot counts as inside.
bool outsideTest(const QPointF &P, const QPointF &proj, const QPointF &a, const QPointF &b)
{
    const double fax = std::floor(a.x()), fbx = std::floor(b.x());
    const double fay = std::floor(a.y()), fby = std::floor(b.y());
    const double fx = std::floor(P.x()), fy = std::floor(P.y());
    const double fpx = std::floor(proj.x()), fpy = std::floor(proj.y());
    if (fax > fbx) {
        if (fay < fby)
            return fx < fpx || fy < fpy;
        if (fay > fby)
            return fx > fpx || fy < fpy;
        return P.y() < a.y();
    }
    if (fax < fbx) {
        if (fay < fby)
            return fx < fpx || fy > fpy;
        if (fay > fby)
            return fx > fpx || fy > fpy;
        return P.y() > a.y();
    }
    if (fay < fby)
        return P.x() < a.x();
    if (fay > fby)
        return P.x() > a.x();
    return P != a;
}

// Returns -1 when p is at or before a, 1 when at or past b, and 0 between them. For a (100, 50)
// and b (0, 0), the point (110, 55) gives -1.
int endTest(const QPointF &p, const QPointF &a, const QPointF &b)
{
    const double x = p.x(), y = p.y();
    const double ax = a.x(), ay = a.y(), bx = b.x(), by = b.y();
    if (ax > bx) {
        if (ay < by) {
            if (y <= ay && x >= ax) return -1;
            if (y >= by && x <= bx) return 1;
            return 0;
        }
        if (std::floor(ay) == std::floor(by)) {
            if (x >= ax) return -1;
            if (x <= bx) return 1;
            return 0;
        }
        if (y >= ay && x >= ax) return -1;
        if (y <= by && x <= bx) return 1;
        return 0;
    }
    if (ay < by) {
        if (y <= ay && x <= ax) return -1;
        if (y >= by && x >= bx) return 1;
        return 0;
    }
    if (std::floor(ay) == std::floor(by)) {
        if (x <= ax) return -1;
        if (x >= bx) return 1;
        return 0;
    }
    if (y >= ay && x <= ax) return -1;
    if (y <= by && x >= bx) return 1;
    return 0;
}

double length(const QPointF &v)
{
    return std::sqrt(v.x() * v.x() + v.y() * v.y());
}

// Rounds down and limits to 0..255, since interpolation can land slightly outside: 254.9 gives 254
// and -0.1 gives 0.
int clampChannel(double v)
{
    int c = static_cast<int>(std::floor(v));
    return c > 255 ? 255 : (c < 0 ? 0 : c);
}
}

VColorWheel::VColorWheel(QWidget *parent)
    : QWidget(parent), ringImage(180, 180, QImage::Format_RGB32)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::StrongFocus);
}

QSize VColorWheel::sizeHint() const
{
    return QSize(180, 180);
}

// Integer centre: a width of 180 spans 0 to 179 and gives 89. showEvent() uses the same formula,
// which keeps ring and markers aligned.
QPoint VColorWheel::center() const
{
    const QRect r = contentsRect();
    return QPoint((r.left() + r.right()) / 2, (r.top() + r.bottom()) / 2);
}

void VColorWheel::hueFromPoint(const QPointF &p)
{
    const double theta = angleAroundCenter(p, contentsRect());
    // Hue falls as the angle grows counter-clockwise, with 60 at the top. There a is 0, so 420 - 0
    // is folded to 60. The result runs from 1 to 360, so red is stored as 360.
    double a = theta - kPi / 2.0;
    if (a < 0)
        a += kTwoPi;
    const int d = static_cast<int>(a * 360.0 / kTwoPi);
    int newHue = 420 - d;
    if (newHue > 360)
        newHue -= 360;
    int h, s, v;
    currentColor.getHsv(&h, &s, &v);
    if (newHue != h) {
        changed = true;
        // Saturation and value are kept. The remainder is needed because QColor accepts hues only
        // up to 359.
        currentColor = QColor::fromHsv(newHue % 360, s, v, 255);
    }
    // Stored even when the colour is a grey, so the triangle still turns to the new hue.
    hue = newHue;
    const double g = outerRadius - markerSize / 2;
    const QPoint c = center();
    markerPos = QPointF(c.x() + g * std::cos(theta) + 1, c.y() - (g - 1) * std::sin(theta) + 1);
}

// Blends along the horizontal line through P: from a grey on the white-black edge to a colour on
// the edge that passes through the hue corner. It relies on the layout from resizeEvent(), with
// white at the top, hue in the middle and black at the bottom.
QColor VColorWheel::colorFromPoint(const QPointF &P) const
{
    const QPointF A = hueCorner, W = whiteCorner, K = blackCorner;
    const QColor H = QColor::fromHsv(hue % 360, 255, 255, 255);
    // clampToTriangle() can return a corner itself; these tests give such a point its exact colour
    // without interpolation.
    auto near = [](const QPointF &a, const QPointF &b) {
        return std::fabs(a.x() - b.x()) < 1e-12 && std::fabs(a.y() - b.y()) < 1e-12;
    };
    if (near(P, A))
        return H;
    if (near(P, K))
        return QColor(0, 0, 0);
    if (near(P, W))
        return QColor(255, 255, 255);
    const double x = P.x(), y = P.y();
    const double kw = K.y() - W.y();
    // A triangle without height would cause a division by zero below.
    if (kw == 0.0)
        return H;
    const double xL = W.x() + (K.x() - W.x()) * (y - W.y()) / kw;
    // The grey level at the left end of the row: a quarter of the way down from white it is 255 *
    // 0.75 = 191.25.
    const double gL = 255.0 * (K.y() - y) / kw;

    double xR;
    double ch[3];
    const double hc[3] = {double(H.red()), double(H.green()), double(H.blue())};
    // Above the hue corner the right edge runs from white to the hue, below it from the hue to
    // black. An edge less than a pixel high takes the plain hue, which avoids dividing by almost
    // nothing.
    if (W.y() <= y && y < A.y()) {
        const double m = A.y() - W.y();
        const double u = A.y() - y;
        if (std::floor(m) == 0.0) {
            xR = qMax(A.x(), W.x());
            for (int i = 0; i < 3; ++i)
                ch[i] = hc[i];
        } else {
            xR = W.x() + (y - W.y()) * (A.x() - W.x()) / m;
            for (int i = 0; i < 3; ++i)
                ch[i] = 255.0 * u / m + (y - W.y()) * hc[i] / m;
        }
    } else {
        const double n = K.y() - A.y();
        if (std::floor(n) == 0.0) {
            xR = qMax(A.x(), K.x());
            for (int i = 0; i < 3; ++i)
                ch[i] = hc[i];
        } else {
            xR = A.x() + (y - A.y()) * (K.x() - A.x()) / n;
            for (int i = 0; i < 3; ++i)
                ch[i] = (K.y() - y) * hc[i] / n;
        }
    }
    const double w = xR - xL;
    const double s = x - xL;
    int out[3];
    for (int i = 0; i < 3; ++i) {
        // A zero-width row (a corner) takes the right edge's colour.
        out[i] = (w == 0.0) ? clampChannel(ch[i]) : clampChannel(gL * (w - s) / w + ch[i] * s / w);
    }
    return QColor(out[0], out[1], out[2], 255);
}

// Inverse of colorFromPoint(): the point is where the line of equal value crosses the line of
// equal saturation. Black, white and the pure hue are returned as corners at once.
QPointF VColorWheel::pointFromColor(const QColor &c) const
{
    const QPointF A = hueCorner, W = whiteCorner, K = blackCorner;
    int h, s, v;
    c.getHsv(&h, &s, &v);
    if (c.red() == 0 && c.green() == 0 && c.blue() == 0)
        return K;
    if (c.red() == 255 && c.green() == 255 && c.blue() == 255)
        return W;
    if (s == 255 && v == 255)
        return A;
    // T and U are the ends of the equal-value line, on the hue-black and white-black edges. S lies
    // on the hue-white edge, and the line from S to black holds one saturation. For saturation 0
    // and value 51, S is the white corner and the result lies a fifth of the way from black to
    // white.
    const QPointF T = A + (K - A) * ((255.0 - v) / 255.0);
    const QPointF U = K + (W - K) * (v / 255.0);
    const QPointF S = A + (W - A) * ((255.0 - s) / 255.0);
    // A vertical line has no slope, so each of the two lines gets its own branch before the
    // general intersection.
    if (T.x() == U.x()) {
        const double dx = K.x() - S.x();
        if (dx == 0.0)
            return QPointF(T.x(), S.y());
        return QPointF(T.x(), S.y() + (K.y() - S.y()) * (T.x() - S.x()) / dx);
    }
    const double kT = (U.y() - T.y()) / (U.x() - T.x());
    const double sx = K.x() - S.x();
    if (sx == 0.0)
        return QPointF(S.x(), T.y() + kT * (S.x() - T.x()));
    const double kS = (K.y() - S.y()) / sx;
    const double bT = T.y() - T.x() * kT;
    const double bS = S.y() - S.x() * kS;
    if (kT == kS)
        return S;
    const double x = (bS - bT) / (kT - kS);
    return QPointF(x, bT + kT * x);
}

// Returns P unchanged when it is inside the triangle, otherwise the nearest point on the edge
// facing it or one of that edge's corners.
QPointF VColorWheel::clampToTriangle(const QPointF &P) const
{
    // Counter-clockwise order, so each corner and the next one bound the sector seen from the
    // centre; angleBetween() and outsideTest() depend on it.
    const QPointF corners[3] = {blackCorner, hueCorner, whiteCorner};
    const QRect rect = contentsRect();
    const double angles[3] = {angleAroundCenter(corners[0], rect), angleAroundCenter(corners[1], rect),
                              angleAroundCenter(corners[2], rect)};
    const double theta = angleAroundCenter(P, rect);
    int edge = -1;
    for (int i = 0; i < 3; ++i) {
        if (angleBetween(theta, angles[i], angles[(i + 1) % 3])) {
            edge = i;
            break;
        }
    }
    if (edge < 0)
        return P;
    const QPointF first = corners[edge];
    const QPointF second = corners[(edge + 1) % 3];
    const QPointF next = corners[(edge + 2) % 3];
    const QPointF v1 = P - first;
    const QPointF v2 = second - first;
    const double d = length(v1);
    const double L = length(next - second);
    const double l2 = length(v2);
    if (d == 0.0 || l2 == 0.0 || L == 0.0)
        return P;
    double cosA = (v1.x() * v2.x() + v1.y() * v2.y()) / (d * l2);
    // Rounding can push the cosine just past 1, for which acos() would return NaN.
    cosA = qBound(-1.0, cosA, 1.0);
    const double angle = std::acos(cosA);
    // cos(angle) * d is the distance along the edge. Dividing by L, the length of the following
    // edge, gives a fraction of v2 because the triangle is equilateral: 30 along a side of 100
    // moves 0.3 of v2.
    const QPointF P0 = first + v2 * (std::cos(angle) * d / L);
    if (outsideTest(P, P0, first, second)) {
        const int e = endTest(P0, first, second);
        if (e < 0)
            return first;
        if (e > 0)
            return second;
        return P0;
    }
    return P;
}

// The stored hue is left alone, so dragging through greys, white or black does not turn the
// triangle.
void VColorWheel::triangleStep(const QPointF &p)
{
    selectorPos = clampToTriangle(p);
    const QColor c = colorFromPoint(selectorPos);
    if (c != currentColor) {
        currentColor = c;
        changed = true;
    }
}

void VColorWheel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const QPointF P = event->localPos();
    // Cleared per event, so colorChanged is emitted only if this event altered the colour. The
    // repaint is unconditional, as a marker can move without that.
    changed = false;
    const QPoint c = center();
    const double dist = std::hypot(P.x() - c.x(), P.y() - c.y());
    // The ring begins at three quarters of the outer radius: 67.5 pixels for a radius of 90.
    // Presses outside the circle count as ring too.
    if (dist > outerRadius + outerRadius * -0.25) {
        dragMode = 1;
        hueFromPoint(P);
    } else {
        dragMode = 2;
        triangleStep(P);
    }
    if (changed)
        emit colorChanged(currentColor);
    update();
}

void VColorWheel::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPointF P = event->localPos();
    changed = false;
    // The mode comes from the press, so a drag begun on the ring keeps turning the hue when the
    // pointer crosses the triangle.
    if (dragMode == 1)
        hueFromPoint(P);
    else
        triangleStep(P);
    if (changed)
        emit colorChanged(currentColor);
    update();
}

// Emits nothing, so a colour can be pushed in from outside without an echo. The corners must be
// set already, because pointFromColor() works from them.
void VColorWheel::setColor(QColor col)
{
    currentColor = col;
    int h, s, v;
    col.getHsv(&h, &s, &v);
    // QColor reports hue -1 for greys; the last hue is then kept.
    if (h == -1)
        h = hue;
    else
        hue = h;
    // Reverses the mapping in hueFromPoint(), the last term being 60 degrees. Hue 60 gives 300 +
    // 90 + 60 = 450, which wraps to 90 degrees, the top of the ring.
    double alpha = (360 - h) * kTwoPi / 360.0 + kPi / 2.0 + 1.0471975511965976;
    if (alpha > kTwoPi)
        alpha -= kTwoPi;
    const double rho = outerRadius - (markerSize / 2 - 1);
    const QPoint c = center();
    hueFromPoint(QPointF(c.x() + std::cos(alpha) * rho, c.y() - std::sin(alpha) * rho));
    // The ring step only places the marker: its truncated angle can read one
    // degree off, and a colour pushed in must stay exactly as given.
    // A grey keeps the hue it was given (the stored one), not the ring's
    // reading of it, so repeated greys never drift round the wheel.
    currentColor = col;
    hue = h;
    selectorPos = pointFromColor(currentColor);
    update();
}

void VColorWheel::resizeEvent(QResizeEvent *)
{
    const QRect r = contentsRect();
    outerRadius = r.width() / 2;
    innerRadius = outerRadius - 26;
    const double t = innerRadius - selectorSize / 2 - 2;
    const QPoint c = center();
    const double a0 = kTwoPi;
    const double a1 = (kTwoPi + kTwoPi / 3.0) - kTwoPi;
    const double a2 = (kTwoPi + 2.0 * kTwoPi / 3.0) - kTwoPi;
    // The corners sit at 0, 120 and 240 degrees: hue on the right, white at upper left, black at
    // lower left. The sine is subtracted because y grows downwards.
    hueCorner = QPointF(c.x() + t * std::cos(a0), c.y() - t * std::sin(a0));
    whiteCorner = QPointF(c.x() + t * std::cos(a1), c.y() - t * std::sin(a1));
    blackCorner = QPointF(c.x() + t * std::cos(a2), c.y() - t * std::sin(a2));
    const double g = outerRadius - 12;
    markerPos = QPointF(c.x() + g, c.y() - g * (-2.4492935982947064e-16));
    // Comes last because setColor() needs the radii and corners from above. A resize therefore
    // ends on this preset colour, with no signal.
    setColor(QColor(0xfc, 0x0c, 0x59, 255));
}

void VColorWheel::showEvent(QShowEvent *)
{
    innerRadius = outerRadius - 26;
    const QSize size = contentsRect().size();
    // An empty size becomes one pixel, since QPainter cannot paint on a null image.
    ringImage = QImage(size.isEmpty() ? QSize(1, 1) : size, QImage::Format_RGB32);
    QPainter p(&ringImage);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(ringImage.rect(), Qt::white);
    const QRect ir = ringImage.rect();
    const int ix = (ir.left() + ir.right()) / 2;
    const int iy = (ir.top() + ir.bottom()) / 2;
    const double inner = innerRadius;
    const double R = outerRadius;
    QPainterPath path;
    path.addEllipse(QRectF(ix - inner, iy - inner, 2 * inner + 1, 2 * inner + 1));
    // The path's default odd-even filling leaves only the band between the two ellipses, so the
    // stretched gradient shows as a ring.
    path.addEllipse(QRectF(ix - R + 1, iy - R + 1, 2 * R, 2 * R));
    p.setClipPath(path, Qt::ReplaceClip);
    const QPixmap gradient(":/assets/colors_gradient.png");
    p.drawPixmap(ringImage.rect(), gradient, gradient.rect());
}

// Fills the triangle row by row with the same blend as colorFromPoint(), but steps x and colour by
// constant amounts instead of computing each pixel anew.
void VColorWheel::drawTriangle(QImage &image, const QColor &H) const
{
    const QPointF A = hueCorner, W = whiteCorner, K = blackCorner;
    const int top = static_cast<int>(std::floor(W.y()));
    const int bottom = static_cast<int>(std::floor(K.y()));
    const int middle = static_cast<int>(std::floor(A.y()));
    // Guards a widget too small to hold a triangle.
    if (bottom <= top || bottom <= 0)
        return;
    const int rows = bottom + 1;
    struct Edge {
        double x = 0.0;
        double r = 0.0, g = 0.0, b = 0.0;
    };
    QVarLengthArray<Edge, 256> left(rows), right(rows);

    auto walk = [&](QVarLengthArray<Edge, 256> &side, int from, int to, QPointF start, QPointF end,
                    const QColor &c0, const QColor &c1) {
        const double dy = end.y() - start.y();
        if (to <= from || dy == 0.0)
            return;
        const double stepX = (end.x() - start.x()) / dy;
        const double sr = (c1.red() - c0.red()) / dy;
        const double sg = (c1.green() - c0.green()) / dy;
        const double sb = (c1.blue() - c0.blue()) / dy;
        double x = start.x(), r = c0.red(), g = c0.green(), b = c0.blue();
        // The end row is excluded, so at the hue corner the lower right edge takes over without
        // writing a row twice.
        for (int row = from; row < to; ++row) {
            if (row >= 0 && row < rows) {
                Edge &e = side[row];
                e.x = x;
                e.r = int(r);
                e.g = int(g);
                e.b = int(b);
            }
            x += stepX;
            r += sr;
            g += sg;
            b += sb;
        }
    };
    const QColor white(255, 255, 255), black(0, 0, 0);
    walk(left, top, bottom, W, K, white, black);
    walk(right, top, middle, W, A, white, H);
    walk(right, middle, bottom, A, K, H, black);

    const int width = image.width();
    const int height = image.height();
    for (int row = qMax(top, 0); row < bottom && row < height && row < rows; ++row) {
        const Edge &l = left[row];
        const Edge &r = right[row];
        const double span = r.x - l.x;
        if (span == 0.0)
            continue;
        const double dr = (r.r - l.r) / span, dg = (r.g - l.g) / span, db = (r.b - l.b) / span;
        double cr = l.r, cg = l.g, cb = l.b;
        // Writing pixels as QRgb relies on the RGB32 format that ringImage is created with.
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(row));
        const int x0 = static_cast<int>(std::floor(l.x));
        const int x1 = static_cast<int>(std::floor(r.x));
        for (int x = x0; x < x1; ++x) {
            // Only the write is skipped outside the image; the colour still advances, so a clipped
            // row keeps its gradient in place.
            if (x >= 0 && x < width)
                line[x] = qRgb(int(cr) & 0xff, int(cg) & 0xff, int(cb) & 0xff);
            cr += dr;
            cg += dg;
            cb += db;
        }
    }
}

void VColorWheel::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect cr = contentsRect();
    if (event->rect().intersects(cr))
        painter.setClipRegion(event->region().intersected(cr));
    // A shared copy that detaches on the first write, so the triangle never gets into the stored
    // ring.
    QImage copy = ringImage;
    drawTriangle(copy, QColor::fromHsv(hue % 360, 255, 255, 255));
    QPixmap pix = QPixmap::fromImage(copy);
    {
        // The enclosing block ends this painter before pix is drawn to the widget.
        QPainter p(&pix);
        p.setRenderHint(QPainter::Antialiasing);
        QPen dark(QBrush(QColor(0, 0, 0, 63)), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
        QPen white(QBrush(Qt::white), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
        p.setPen(dark);
        p.setBrush(Qt::NoBrush);
        // The translucent dark circle goes first, and the white one, a pixel smaller in radius, on
        // top, which leaves a soft outline on any hue.
        p.drawEllipse(QRect(int(markerPos.x() - 12), int(markerPos.y() - 12), 24, 24));
        p.setPen(white);
        p.setBrush(QColor::fromHsv(hue % 360, 255, 255, 255));
        p.drawEllipse(QRect(int(markerPos.x() - 11), int(markerPos.y() - 11), 22, 22));
        const QPixmap shadow(":/assets/triangle_shadow.png");
        const QRect ir = ringImage.rect();
        QRect sr = shadow.rect();
        sr.moveCenter(QPoint((ir.left() + ir.right()) / 2 + 13, (ir.top() + ir.bottom()) / 2 - 1));
        p.drawPixmap(sr.topLeft(), shadow);
        p.setPen(dark);
        p.setBrush(Qt::NoBrush);
        // Drawn after the shadow so that the selector stays on top; it is filled with the chosen
        // colour itself.
        p.drawEllipse(QRectF(selectorPos.x() - 7, selectorPos.y() - 7, 14, 14));
        p.setPen(white);
        p.setBrush(currentColor);
        p.drawEllipse(QRectF(selectorPos.x() - 6, selectorPos.y() - 6, 12, 12));
    }
    painter.drawPixmap(cr.topLeft(), pix);
}
