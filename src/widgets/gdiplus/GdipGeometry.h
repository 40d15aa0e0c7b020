#pragma once

#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <array>
#include <memory>
#include <optional>

#include "qv8/widgets/gdiplus/GdipBase.h"

namespace qv8::gdiplus {

class TGPFontFamily;
class TGPStringFormat;

class TGPMatrix : public TGdiplusBase {
public:
    TGPMatrix() = default;
    TGPMatrix(float m11, float m12, float m21, float m22, float dx, float dy) : FTransform(m11, m12, m21, m22, dx, dy) {}
    // The matrix mapping rect onto the parallelogram of three points
    // (top-left, top-right, bottom-left).
    TGPMatrix(const TGPRectF& rect, const TGPPointF* dstplg);
    TGPMatrix(const TGPRect& rect, const TGPPoint* dstplg);

    // No object when this matrix has kept a failure.
    std::unique_ptr<TGPMatrix> Clone();
    Status GetElements(TMatrixArray& m);
    Status SetElements(float m11, float m12, float m21, float m22, float dx, float dy);
    float OffsetX() const { return static_cast<float>(FTransform.dx()); }
    float OffsetY() const { return static_cast<float>(FTransform.dy()); }
    Status Reset() { return SetElements(1, 0, 0, 1, 0, 0); }
    Status Multiply(const TGPMatrix* matrix, MatrixOrder order = MatrixOrderPrepend);
    Status Translate(float offsetX, float offsetY, MatrixOrder order = MatrixOrderPrepend);
    Status Scale(float scaleX, float scaleY, MatrixOrder order = MatrixOrderPrepend);
    Status Rotate(float angle, MatrixOrder order = MatrixOrderPrepend);
    Status RotateAt(float angle, const TGPPointF& center, MatrixOrder order = MatrixOrderPrepend);
    Status Shear(float shearX, float shearY, MatrixOrder order = MatrixOrderPrepend);
    Status Invert();
    Status TransformPoints(TGPPointF* pts, int count);
    Status TransformVectors(TGPPointF* pts, int count);
    // The mapped points rounded to the nearest integer, halves to even.
    Status TransformPoints(TGPPoint* pts, int count);
    Status TransformVectors(TGPPoint* pts, int count);
    bool IsInvertible() const { return FTransform.isInvertible(); }
    bool IsIdentity() const { return FTransform.isIdentity(); }
    Status GetLastStatus();

    const QTransform& Transform() const { return FTransform; }

private:
    // Maps rect onto the parallelogram of three corners (top-left, top-right,
    // bottom-left); no corners, or an empty rect, InvalidParameter.
    void MapRectOnto(const QRectF& rect, const std::optional<std::array<QPointF, 3>>& corners);
    Status Combine(const QTransform& step, MatrixOrder order);
    Status Map(const QTransform& transform, TGPPointF* pts, int count);
    Status Map(const QTransform& transform, TGPPoint* pts, int count);
    // The matrix without its translation, as vectors are mapped.
    QTransform Linear() const;
    QTransform FTransform;
};

class TGPGraphicsPath : public TGdiplusBase {
public:
    explicit TGPGraphicsPath(FillMode fillMode = FillModeAlternate);
    Status Reset();
    Status CloseFigure();
    Status AddLine(float x1, float y1, float x2, float y2);
    Status AddLine(const TGPPointF& pt1, const TGPPointF& pt2) { return AddLine(pt1.X, pt1.Y, pt2.X, pt2.Y); }
    Status AddLines(const TGPPoint* points, int count);
    Status AddRectangle(const TGPRectF& rect);
    Status AddRectangle(const TGPRect& rect);
    // A clockwise arc (y down) from startAngle over sweepAngle degrees, joined
    // to the figure's last point.
    Status AddArc(float x, float y, float width, float height, float startAngle, float sweepAngle);
    Status AddArc(const TGPRectF& rect, float startAngle, float sweepAngle) {
        return AddArc(rect.X, rect.Y, rect.Width, rect.Height, startAngle, sweepAngle);
    }
    Status AddEllipse(float x, float y, float width, float height);
    Status AddEllipse(const TGPRectF& rect) { return AddEllipse(rect.X, rect.Y, rect.Width, rect.Height); }
    Status AddPie(float x, float y, float width, float height, float startAngle, float sweepAngle);
    Status AddPie(const TGPRectF& rect, float startAngle, float sweepAngle) {
        return AddPie(rect.X, rect.Y, rect.Width, rect.Height, startAngle, sweepAngle);
    }
    Status AddPolygon(const TGPPointF* points, int count);
    Status AddPolygon(const TGPPoint* points, int count);
    // A cardinal spline through the points (tension 0.5 by default).
    Status AddCurve(const TGPPointF* points, int count, float tension = 0.5f);
    Status AddCurve(const TGPPoint* points, int count, float tension = 0.5f);
    Status AddBezier(const TGPPointF& pt1, const TGPPointF& pt2, const TGPPointF& pt3, const TGPPointF& pt4);
    Status AddBezier(const TGPPoint& pt1, const TGPPoint& pt2, const TGPPoint& pt3, const TGPPoint& pt4);
    Status AddBezier(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4) {
        return AddBezier(TGPPointF{x1, y1}, TGPPointF{x2, y2}, TGPPointF{x3, y3}, TGPPointF{x4, y4});
    }
    // The outlines of the text's glyphs in the family (none: the generic
    // sans-serif one), laid out from the rectangle's top-left corner. The
    // text and length are taken as DrawString takes them, a tab moving the
    // glyphs after it on by the room DrawString gives it (TextToLayOut).
    Status AddString(const QString& text, int length, const TGPFontFamily* family, int style, float emSize,
                     const TGPRectF& layoutRect, const TGPStringFormat* format);

    const QPainterPath& Path() const { return FPath; }
    // The ellipse when the path is that one ellipse and nothing else.
    const std::optional<QRectF>& SingleEllipse() const { return FSingleEllipse; }

private:
    void ConnectTo(QPointF point);
    QPainterPath FPath;
    bool FStartNewFigure = true;
    std::optional<QRectF> FSingleEllipse;
};

class TGPRegion : public TGdiplusBase {
public:
    explicit TGPRegion(const TGPRectF& rect);
    explicit TGPRegion(const TGPGraphicsPath* path);
    Status Exclude(const TGPGraphicsPath* path);
    Status Union(const TGPRegion* region);
    const QPainterPath& Area() const { return FArea; }

private:
    QPainterPath FArea;
};

}  // namespace qv8::gdiplus
