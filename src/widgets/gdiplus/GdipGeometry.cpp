/*
 * Keeps matrices, paths and regions as Qt objects while taking GDI+ arguments and returning GDI+
 * statuses. Matrix steps are folded into one QTransform through Combine. Path methods append to
 * one QPainterPath, and the flag FStartNewFigure tells whether the next line, arc or curve opens a
 * figure or is joined to the last point. FSingleEllipse has to be cleared by whatever adds to the
 * path, as it stands for the path being one ellipse. Regions are painter paths too, combined by
 * path boolean operations.
 */
#include <QFontMetricsF>
#include <QLineF>

#include <array>
#include <cmath>
#include <optional>

#include "qv8/platform/Rounding.h"

#include "qv8/widgets/gdiplus/GdipGeometry.h"
#include "qv8/widgets/gdiplus/GdipText.h"

namespace qv8::gdiplus {

// ---- TGPMatrix ----

namespace {

// A parallelogram's top-left, top-right and bottom-left corners; none
// without points.
template <typename Point>
std::optional<std::array<QPointF, 3>> Corners(const Point* dstplg) {
    if (dstplg == nullptr) return std::nullopt;
    return std::array<QPointF, 3>{QPointF(dstplg[0].X, dstplg[0].Y), QPointF(dstplg[1].X, dstplg[1].Y),
                                  QPointF(dstplg[2].X, dstplg[2].Y)};
}

}  // namespace

TGPMatrix::TGPMatrix(const TGPRectF& rect, const TGPPointF* dstplg) {
    MapRectOnto(QRectF(rect.X, rect.Y, rect.Width, rect.Height), Corners(dstplg));
}

TGPMatrix::TGPMatrix(const TGPRect& rect, const TGPPoint* dstplg) {
    MapRectOnto(QRectF(rect.X, rect.Y, rect.Width, rect.Height), Corners(dstplg));
}

// The fourth corner follows from the other three: for a = (0, 0), b = (10, 0) and c = (2, 5) it is
// b + (c - a) = (12, 5). Both corner lists run round the shape in the same order, since quadToQuad
// pairs them by index.
void TGPMatrix::MapRectOnto(const QRectF& rect, const std::optional<std::array<QPointF, 3>>& corners) {
    if (!corners || rect.width() == 0 || rect.height() == 0) {
        Record(InvalidParameter);
        return;
    }
    const QPolygonF from({rect.topLeft(), rect.topRight(), rect.bottomRight(), rect.bottomLeft()});
    const auto& [a, b, c] = *corners;
    const QPolygonF to({a, b, b + (c - a), c});
    if (!QTransform::quadToQuad(from, to, FTransform)) Record(InvalidParameter);
}

// After a failure, GetLastStatus has to clear the kept status before a clone can be had.
std::unique_ptr<TGPMatrix> TGPMatrix::Clone() {
    if (lastResult != Ok) return nullptr;
    auto copy = std::make_unique<TGPMatrix>();
    copy->FTransform = FTransform;
    return copy;
}

Status TGPMatrix::GetElements(TMatrixArray& m) {
    m.Elements[0] = static_cast<float>(FTransform.m11());
    m.Elements[1] = static_cast<float>(FTransform.m12());
    m.Elements[2] = static_cast<float>(FTransform.m21());
    m.Elements[3] = static_cast<float>(FTransform.m22());
    m.Elements[4] = static_cast<float>(FTransform.dx());
    m.Elements[5] = static_cast<float>(FTransform.dy());
    return Ok;
}

Status TGPMatrix::SetElements(float m11, float m12, float m21, float m22, float dx, float dy) {
    FTransform = QTransform(m11, m12, m21, m22, dx, dy);
    return Ok;
}

// GDI+ maps row vectors: prepending applies the step first.
Status TGPMatrix::Combine(const QTransform& step, MatrixOrder order) {
    if (order != MatrixOrderPrepend && order != MatrixOrderAppend) return Record(InvalidParameter);
    // On a matrix that scales by 2, prepending a move of 10 takes x = 1 to (1 + 10) * 2 = 22,
    // while appending it gives 1 * 2 + 10 = 12.
    FTransform = order == MatrixOrderPrepend ? step * FTransform : FTransform * step;
    return Ok;
}

Status TGPMatrix::Multiply(const TGPMatrix* matrix, MatrixOrder order) {
    if (matrix == nullptr) return Record(InvalidParameter);
    return Combine(matrix->FTransform, order);
}

Status TGPMatrix::Translate(float offsetX, float offsetY, MatrixOrder order) {
    return Combine(QTransform::fromTranslate(offsetX, offsetY), order);
}

Status TGPMatrix::Scale(float scaleX, float scaleY, MatrixOrder order) {
    return Combine(QTransform::fromScale(scaleX, scaleY), order);
}

Status TGPMatrix::Rotate(float angle, MatrixOrder order) { return Combine(QTransform().rotate(angle), order); }

Status TGPMatrix::RotateAt(float angle, const TGPPointF& center, MatrixOrder order) {
    // A point must be moved so that the centre is at the origin, turned, then moved back.
    // Prepended steps act in the reverse of the order they are called in, so this branch issues
    // them backwards. An unknown order falls to the branch below, where Combine refuses all three
    // steps and the matrix is unchanged.
    if (order == MatrixOrderPrepend) {
        Translate(center.X, center.Y, order);
        Rotate(angle, order);
        return Translate(-center.X, -center.Y, order);
    }
    Translate(-center.X, -center.Y, order);
    Rotate(angle, order);
    return Translate(center.X, center.Y, order);
}

Status TGPMatrix::Shear(float shearX, float shearY, MatrixOrder order) {
    // x becomes x + shearX * y and y becomes shearY * x + y: with shearX 2 and shearY 0 the point
    // (1, 3) goes to (7, 3).
    return Combine(QTransform(1, shearY, shearX, 1, 0, 0), order);
}

Status TGPMatrix::Invert() {
    bool invertible = false;
    const QTransform inverse = FTransform.inverted(&invertible);
    // A singular matrix is refused before the assignment and keeps its old values.
    if (!invertible) return Record(InvalidParameter);
    FTransform = inverse;
    return Ok;
}

Status TGPMatrix::Map(const QTransform& transform, TGPPointF* pts, int count) {
    if (pts == nullptr || count <= 0) return Record(InvalidParameter);
    for (int i = 0; i < count; ++i) {
        const QPointF mapped = transform.map(QPointF(pts[i].X, pts[i].Y));
        pts[i] = {static_cast<float>(mapped.x()), static_cast<float>(mapped.y())};
    }
    return Ok;
}

Status TGPMatrix::Map(const QTransform& transform, TGPPoint* pts, int count) {
    if (pts == nullptr || count <= 0) return Record(InvalidParameter);
    for (int i = 0; i < count; ++i) {
        const QPointF mapped = transform.map(QPointF(pts[i].X, pts[i].Y));
        pts[i] = {Round(mapped.x()), Round(mapped.y())};
    }
    return Ok;
}

QTransform TGPMatrix::Linear() const {
    return QTransform(FTransform.m11(), FTransform.m12(), FTransform.m21(), FTransform.m22(), 0, 0);
}

Status TGPMatrix::TransformPoints(TGPPointF* pts, int count) { return Map(FTransform, pts, count); }

// Dropping the offset makes vectors differences between points: under a pure translation they come
// back unchanged.
Status TGPMatrix::TransformVectors(TGPPointF* pts, int count) { return Map(Linear(), pts, count); }

Status TGPMatrix::TransformPoints(TGPPoint* pts, int count) { return Map(FTransform, pts, count); }

Status TGPMatrix::TransformVectors(TGPPoint* pts, int count) { return Map(Linear(), pts, count); }

Status TGPMatrix::GetLastStatus() {
    const Status status = lastResult;
    // Reading the status clears it, so a second call in a row gives Ok.
    lastResult = Ok;
    return status;
}

// ---- TGPGraphicsPath ----

TGPGraphicsPath::TGPGraphicsPath(FillMode fillMode) {
    if (!InRange(fillMode, FillModeAlternate, FillModeWinding)) Record(InvalidParameter);
    FPath.setFillRule(fillMode == FillModeWinding ? Qt::WindingFill : Qt::OddEvenFill);
}

Status TGPGraphicsPath::Reset() {
    FSingleEllipse.reset();
    // A new QPainterPath starts odd-even, so the fill rule is carried over the replacement.
    const Qt::FillRule rule = FPath.fillRule();
    FPath = QPainterPath();
    FPath.setFillRule(rule);
    FStartNewFigure = true;
    return Ok;
}

Status TGPGraphicsPath::CloseFigure() {
    if (!FPath.isEmpty()) FPath.closeSubpath();
    // The next line, arc or curve then starts with a moveTo instead of being joined to the closed
    // figure.
    FStartNewFigure = true;
    return Ok;
}

// Lines and arcs continue the open figure from its last point.
void TGPGraphicsPath::ConnectTo(QPointF point) {
    FSingleEllipse.reset();
    // With a figure open, a straight line bridges the gap: after a line from (0, 0) to (10, 0),
    // adding one from (10, 5) to (0, 5) first draws (10, 0) to (10, 5).
    if (FStartNewFigure) {
        FPath.moveTo(point);
        FStartNewFigure = false;
    } else {
        FPath.lineTo(point);
    }
}

Status TGPGraphicsPath::AddLine(float x1, float y1, float x2, float y2) {
    ConnectTo(QPointF(x1, y1));
    FPath.lineTo(x2, y2);
    return Ok;
}

Status TGPGraphicsPath::AddLines(const TGPPoint* points, int count) {
    if (points == nullptr || count <= 0) return Record(InvalidParameter);
    for (int i = 0; i < count; ++i) {
        // Only the first point may need joining to the open figure; a single point adds no more
        // than that move or joining line.
        if (i == 0) ConnectTo(QPointF(points[i].X, points[i].Y));
        else FPath.lineTo(points[i].X, points[i].Y);
    }
    return Ok;
}

Status TGPGraphicsPath::AddRectangle(const TGPRectF& rect) {
    FSingleEllipse.reset();
    FPath.addRect(rect.X, rect.Y, rect.Width, rect.Height);
    FStartNewFigure = true;
    return Ok;
}

Status TGPGraphicsPath::AddRectangle(const TGPRect& rect) {
    return AddRectangle(TGPRectF{static_cast<float>(rect.X), static_cast<float>(rect.Y),
                                 static_cast<float>(rect.Width), static_cast<float>(rect.Height)});
}

Status TGPGraphicsPath::AddArc(float x, float y, float width, float height, float startAngle, float sweepAngle) {
    if (width <= 0 || height <= 0) return Record(InvalidParameter);
    const QRectF box(x, y, width, height);
    // Qt's angles run counter-clockwise with y up; GDI+'s clockwise with y down.
    QPainterPath arc;
    // The scratch path is there to find where the arc starts, so that ConnectTo can move or draw
    // to it before arcTo runs. A start of 90 degrees becomes -90 in Qt, the bottom of the box in
    // both systems.
    arc.arcMoveTo(box, -startAngle);
    ConnectTo(arc.currentPosition());
    FPath.arcTo(box, -startAngle, -sweepAngle);
    return Ok;
}

Status TGPGraphicsPath::AddEllipse(float x, float y, float width, float height) {
    // This must be read before the ellipse is added, which would change the answer.
    const bool first = FPath.isEmpty();
    FPath.addEllipse(QRectF(x, y, width, height));
    if (first && width > 0 && height > 0) FSingleEllipse = QRectF(x, y, width, height);
    else FSingleEllipse.reset();
    FStartNewFigure = true;
    return Ok;
}

Status TGPGraphicsPath::AddPie(float x, float y, float width, float height, float startAngle, float sweepAngle) {
    FSingleEllipse.reset();
    const QRectF box(x, y, width, height);
    // Starting at the centre makes arcTo draw the first radius to the arc's start; closeSubpath
    // draws the second one back.
    FPath.moveTo(box.center());
    FPath.arcTo(box, -startAngle, -sweepAngle);
    FPath.closeSubpath();
    FStartNewFigure = true;
    return Ok;
}

Status TGPGraphicsPath::AddPolygon(const TGPPointF* points, int count) {
    FSingleEllipse.reset();
    if (points == nullptr || count < 3) return Record(InvalidParameter);
    QPolygonF polygon;
    for (int i = 0; i < count; ++i) polygon << QPointF(points[i].X, points[i].Y);
    FPath.addPolygon(polygon);
    FPath.closeSubpath();
    FStartNewFigure = true;
    return Ok;
}

Status TGPGraphicsPath::AddPolygon(const TGPPoint* points, int count) {
    // The pointer and count are checked here as well because the loop below reads the points
    // before the other overload sees them.
    if (points == nullptr || count < 3) return Record(InvalidParameter);
    std::vector<TGPPointF> floats;
    for (int i = 0; i < count; ++i) floats.push_back({static_cast<float>(points[i].X), static_cast<float>(points[i].Y)});
    return AddPolygon(floats.data(), count);
}

// A cardinal spline: each segment a Bezier whose control points lie along
// the neighbours' chord, scaled by tension / 3.
Status TGPGraphicsPath::AddCurve(const TGPPointF* points, int count, float tension) {
    if (points == nullptr || count < 2) return Record(InvalidParameter);
    // Indices past either end repeat the end point, which gives the first and last segments their
    // missing neighbour. For (0, 0), (30, 0), (60, 30) and tension 0.5 the scale is 1/6; the first
    // segment gets c1 = (5, 0) and c2 = (30, 0) - (60, 30) / 6 = (20, -5).
    const auto at = [&](int i) { return QPointF(points[std::clamp(i, 0, count - 1)].X, points[std::clamp(i, 0, count - 1)].Y); };
    const double scale = tension / 3.0;
    ConnectTo(at(0));
    for (int i = 0; i < count - 1; ++i) {
        const QPointF c1 = at(i) + (at(i + 1) - at(i - 1)) * scale;
        const QPointF c2 = at(i + 1) - (at(i + 2) - at(i)) * scale;
        FPath.cubicTo(c1, c2, at(i + 1));
    }
    return Ok;
}

Status TGPGraphicsPath::AddCurve(const TGPPoint* points, int count, float tension) {
    if (points == nullptr || count < 2) return Record(InvalidParameter);
    std::vector<TGPPointF> floats;
    for (int i = 0; i < count; ++i) floats.push_back({static_cast<float>(points[i].X), static_cast<float>(points[i].Y)});
    return AddCurve(floats.data(), count, tension);
}

Status TGPGraphicsPath::AddBezier(const TGPPointF& pt1, const TGPPointF& pt2, const TGPPointF& pt3,
                                  const TGPPointF& pt4) {
    ConnectTo(QPointF(pt1.X, pt1.Y));
    FPath.cubicTo(QPointF(pt2.X, pt2.Y), QPointF(pt3.X, pt3.Y), QPointF(pt4.X, pt4.Y));
    return Ok;
}

Status TGPGraphicsPath::AddBezier(const TGPPoint& pt1, const TGPPoint& pt2, const TGPPoint& pt3, const TGPPoint& pt4) {
    const auto f = [](const TGPPoint& p) { return TGPPointF{static_cast<float>(p.X), static_cast<float>(p.Y)}; };
    return AddBezier(f(pt1), f(pt2), f(pt3), f(pt4));
}

Status TGPGraphicsPath::AddString(const QString& text, int length, const TGPFontFamily* family, int style,
                                  float emSize, const TGPRectF& layoutRect, const TGPStringFormat* /*format*/) {
    // Written as a negation so that NaN is refused along with zero and negative sizes.
    if (!(emSize > 0)) return Record(InvalidParameter);
    const QString part = TextToLayOut(text, length);
    const TGPFont font(family != nullptr ? family : TGPFontFamily::GenericSansSerif(), emSize, style, UnitPixel);
    const QFontMetricsF metrics(font.Font());
    FSingleEllipse.reset();
    // addText takes the baseline, so the ascent is added to bring the top of the line to the
    // rectangle's top.
    FPath.addText(QPointF(layoutRect.X, layoutRect.Y + metrics.ascent()), font.Font(), part);
    FStartNewFigure = true;
    return Ok;
}

// ---- TGPRegion ----

TGPRegion::TGPRegion(const TGPRectF& rect) { FArea.addRect(rect.X, rect.Y, rect.Width, rect.Height); }

TGPRegion::TGPRegion(const TGPGraphicsPath* path) {
    // A null path leaves the region empty with the failure recorded. Otherwise the path is copied,
    // and later changes to it do not reach the region.
    if (path == nullptr) Record(InvalidParameter);
    else FArea = path->Path();
}

Status TGPRegion::Exclude(const TGPGraphicsPath* path) {
    if (path == nullptr) return Record(InvalidParameter);
    FArea = FArea.subtracted(path->Path());
    return Ok;
}

Status TGPRegion::Union(const TGPRegion* region) {
    if (region == nullptr) return Record(InvalidParameter);
    // The result is built before it is assigned, so a region may be united with itself.
    FArea = FArea.united(region->FArea);
    return Ok;
}

}  // namespace qv8::gdiplus
