#pragma once

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRegion>
#include <QSize>
#include <QString>
#include <QTransform>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "qv8/platform/Brush.h"
#include "qv8/platform/Color.h"
#include "qv8/platform/Font.h"
#include "qv8/platform/Pen.h"
#include "qv8/platform/Rect.h"

namespace qv8 {

class TGraphic;

// Raster operations of block transfers: S is the source, D the destination.
enum class TCopyMode {
    cmBlackness,    // 0
    cmDstInvert,    // NOT D
    cmMergePaint,   // NOT S OR D
    cmNotSrcCopy,   // NOT S
    cmNotSrcErase,  // NOT (S OR D)
    cmSrcAnd,       // S AND D
    cmSrcCopy,      // S
    cmSrcErase,     // S AND NOT D
    cmSrcInvert,    // S XOR D
    cmSrcPaint,     // S OR D
    cmWhiteness,    // 1
};

// Where the point given to TextOut, TextRect and ExtTextOut lies on the text
// cell: one horizontal flag (left, centre, right) or'ed with one vertical
// flag (top, baseline, bottom).
constexpr unsigned TA_LEFT = 0;
constexpr unsigned TA_RIGHT = 2;
constexpr unsigned TA_CENTER = 6;
constexpr unsigned TA_TOP = 0;
constexpr unsigned TA_BOTTOM = 8;
constexpr unsigned TA_BASELINE = 24;

// Options of ExtTextOut: fill the rectangle with the brush colour first; clip
// the text to the rectangle.
constexpr unsigned ETO_OPAQUE = 2;
constexpr unsigned ETO_CLIPPED = 4;

// What Pixel() answers for a point it cannot read.
constexpr TColor kInvalidColor = 0xFFFFFFFF;

// Whether text fills its cell before drawing: by the brush (a solid brush
// makes it opaque, any other transparent, the classic default), or set
// explicitly without touching the brush. An opaque cell takes the brush
// colour.
enum class TBackgroundMode { bmFromBrush, bmOpaque, bmTransparent };

// How the gaps of thin dashed and dotted lines are painted: as the brush
// says (a solid brush paints them in its colour, any other leaves them), or
// apart from the brush: opaque in the canvas's gap colour, or left as they
// were. The classic device background colour and mode, for lines.
enum class TGapMode { gmFromBrush, gmOpaque, gmTransparent };

// Which parts of a self-crossing polygon Polygon fills: alternate (odd-even,
// the classic default) or winding (every part the outline winds around).
enum class TPolyFillMode { pfAlternate, pfWinding };

// Clip shapes, in the coordinates the canvas draws in (the origin applies
// when the canvas takes them).
QRegion RectRegion(const TRect& rect);
// The pixels RoundRect fills for the same arguments.
QRegion RoundRectRegion(const TRect& rect, int ellipseWidth, int ellipseHeight);
QRegion EllipseRegion(const TRect& rect);
// Alternate (odd-even) or winding fill of the polygon's interior.
QRegion PolygonRegion(std::span<const QPoint> points, bool winding = false);

// A drawing surface with the classic raster semantics, over a QPainter:
// - a line leaves out its end pixel;
// - Rectangle and Ellipse leave out the right and bottom edge of the rectangle
//   given (Rectangle(0, 0, 10, 5) paints columns 0..9 and rows 0..4);
// - pen widths 0 and 1 both draw one pixel; wider pens are centred on the
//   outline, and styled pens wider than one pixel draw solid;
// - pen, brush, font and copy mode persist between calls;
// - the pen mode applies to lines and to both outline and fill of shapes;
//   FillRect, FrameRect and SetPixel always copy;
// - a solid brush paints the gaps of styled lines in its colour, any other
//   brush style leaves them (and the gaps of hatches) as they were, unless
//   the gap mode says otherwise;
// - no antialiasing of shapes (text keeps its font smoothing);
// - text is drawn in the font colour; with a solid brush its cell is first
//   filled with the brush colour (opaque), with any other brush it is not;
//   a font with an Orientation is rotated counter-clockwise about the
//   reference point that the text alignment places on its cell.
// Between a monochrome canvas and a colour one, block transfers map colours
// as the classic platform does: colour to monochrome, the source brush colour
// becomes white (1) and every other colour black (0); monochrome to colour,
// 1 becomes the destination brush colour and 0 its font colour.
class TCanvas {
public:
    // Draws on the image (which must outlive the canvas), opening a painter
    // when the first drawing call needs one.
    explicit TCanvas(QImage& image);
    // Draws through a painter that someone else opened (a paint event's).
    explicit TCanvas(QPainter& painter);
    ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TPen& Pen() { return FPen; }
    TBrush& Brush() { return FBrush; }
    TFont& Font() { return FFont; }
    const TPen& Pen() const { return FPen; }
    const TBrush& Brush() const { return FBrush; }
    const TFont& Font() const { return FFont; }
    TCopyMode CopyMode() const { return FCopyMode; }
    void SetCopyMode(TCopyMode value) { FCopyMode = value; }
    bool Monochrome() const { return FMonochrome; }
    void SetMonochrome(bool value) { FMonochrome = value; }

    QPoint PenPos() const { return FPenPos; }
    void SetPenPos(QPoint value) { FPenPos = value; }
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void Polyline(std::span<const QPoint> points);
    // A line between each pair of points, each drawn as MoveTo and LineTo
    // would draw it, in one call; the pen ends where the last line ends.
    void LinesBetweenPairs(std::span<const QPoint> ends);
    // Filled by the poly-fill mode.
    void Polygon(std::span<const QPoint> points);
    TPolyFillMode PolyFillMode() const { return FPolyFillMode; }
    void SetPolyFillMode(TPolyFillMode value) { FPolyFillMode = value; }

    TGapMode GapMode() const { return FGapMode; }
    void SetGapMode(TGapMode value) { FGapMode = value; }
    TColor GapColor() const { return FGapColor; }
    void SetGapColor(TColor value) { FGapColor = value; }

    void Rectangle(int left, int top, int right, int bottom);
    // A rectangle whose corners are quarters of an ellipse of ellipseWidth x
    // ellipseHeight; right and bottom edge left out as with Rectangle.
    void RoundRect(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight);
    void RoundRect(const TRect& rect, int ellipseWidth, int ellipseHeight) {
        RoundRect(rect.Left, rect.Top, rect.Right, rect.Bottom, ellipseWidth, ellipseHeight);
    }
    void Rectangle(const TRect& rect) { Rectangle(rect.Left, rect.Top, rect.Right, rect.Bottom); }
    void Ellipse(int left, int top, int right, int bottom);
    void Ellipse(const TRect& rect) { Ellipse(rect.Left, rect.Top, rect.Right, rect.Bottom); }
    void FillRect(const TRect& rect);
    void FrameRect(const TRect& rect);
    // Inverts every pixel of the rectangle (right and bottom edge left out,
    // as FillRect); twice restores them.
    void InvertRect(const TRect& rect);

    TBackgroundMode BackgroundMode() const { return FBackgroundMode; }
    void SetBackgroundMode(TBackgroundMode value) { FBackgroundMode = value; }

    unsigned TextAlign() const { return FTextAlign; }
    void SetTextAlign(unsigned flags) { FTextAlign = flags; }
    // Draws text at the reference point (x, y) and moves the pen position to
    // the end of the text (x + its width, y).
    void TextOut(int x, int y, const QString& text);
    // TextOut clipped to rect; with a solid brush the whole rect is filled
    // first.
    void TextRect(const TRect& rect, int x, int y, const QString& text);
    // The text output underneath, with ETO_* options that refer to rect.
    void ExtTextOut(int x, int y, unsigned options, const TRect& rect, const QString& text);
    // The size of the text's cell in the current font, unrotated: its width
    // and the font's cell height.
    QSize TextExtent(const QString& text) const;
    int TextWidth(const QString& text) const { return TextExtent(text).width(); }
    int TextHeight(const QString& text) const { return TextExtent(text).height(); }

    // The colour of a pixel; kInvalidColor outside the surface or on a
    // surface that cannot be read back (a window).
    TColor Pixel(int x, int y) const;
    void SetPixel(int x, int y, TColor color);

    // Copies, stretching, the source rectangle of source onto dest with the
    // copy mode. Source may be this canvas.
    void CopyRect(const TRect& dest, const TCanvas& source, const TRect& sourceRect);
    // The block transfer itself. A negative width or height mirrors: the
    // pixels covered are then x + width + 1 .. x (and likewise for y).
    void StretchBlt(int x, int y, int width, int height, const TCanvas& source, int sourceX, int sourceY,
                    int sourceWidth, int sourceHeight, TCopyMode rop);
    void BitBlt(int x, int y, int width, int height, const TCanvas& source, int sourceX, int sourceY,
                TCopyMode rop) {
        StretchBlt(x, y, width, height, source, sourceX, sourceY, width, height, rop);
    }
    // Draws the picture at its own size, or stretched into dest; a
    // transparent bitmap leaves its transparent pixels out.
    void Draw(int x, int y, const TGraphic& graphic);
    void StretchDraw(const TRect& dest, const TGraphic& graphic);

    // The origin: where logical (0, 0) lies in the coordinates the canvas
    // started with. Every drawing call and clip shape is taken relative to it.
    QPoint Origin() const { return FOrigin; }
    void SetOrigin(QPoint value);
    void MoveOrigin(int dx, int dy) { SetOrigin(FOrigin + QPoint(dx, dy)); }

    // Clipping. The base clip is the clip that was in force when painting
    // began (the borrowed painter's clip; none on an image); the canvas's own
    // clip is set, combined and removed within it, and RemoveClip goes back
    // to the base clip alone. Clips are kept by the canvas and survive the
    // painter being ended and opened again. Setting the origin or a clip, and
    // restoring a state, puts the painter's transform back to the one it had
    // when the canvas took it, moved by the origin.
    void SetClip(const QRegion& region);
    void IntersectClip(const QRegion& region);
    void UnionClip(const QRegion& region);
    void ExcludeClip(const QRegion& region);
    void IntersectClipRect(const TRect& rect) { IntersectClip(RectRegion(rect)); }
    void ExcludeClipRect(const TRect& rect) { ExcludeClip(RectRegion(rect)); }
    void RemoveClip();
    // Replaces the base clip (none: the whole surface) and drops the own clip.
    void SetBaseClip(const std::optional<QRegion>& region);
    void IntersectBaseClip(const QRegion& region);
    bool HasClip() const { return FBaseClip.has_value() || FClip.has_value(); }
    // The clip in force, in logical coordinates; none when nothing clips.
    std::optional<QRegion> ClipRegion() const;

    // The drawing state (pen, brush, font, copy mode, text alignment,
    // background mode, gap mode and colour, poly-fill mode, origin and clip) pushed on a stack; SaveState answers
    // the depth after the push. RestoreState(n) goes back to the state saved
    // by the call that answered n; a negative n counts back from the top
    // (-1: the last one). An n that names no saved state does nothing and
    // answers false.
    int SaveState();
    bool RestoreState(int saved = -1);

    // The painter underneath, for drawing the canvas does not wrap.
    QPainter& Painter();
    // The pixels of an image the canvas may write itself: 32-bit pixels, a
    // translation only, one clip rectangle at most. Visible is exact (logical
    // coordinates), Offset maps logical to image coordinates.
    struct TDirectPixels {
        uchar* Bits = nullptr;
        qsizetype BytesPerLine = 0;
        QPoint Offset;
        QRect Visible;
    };
    // Whether drawing may go straight into the image's pixels, in place of
    // the painter: only where the pen simply copies its colour (or paints
    // black or white) and nothing the painter would add (a transform beyond
    // a whole-pixel shift, a clip of several rectangles, a shared image) is
    // in force.
    bool OpenDirectPixels(TDirectPixels& target);
    // Ends a painter the canvas opened itself (before its image changes).
    void Release();

private:
    struct TSavedState;
    const QImage* ReadableImage() const;
    void ApplyPlacement();
    QRegion ToBase(const QRegion& region) const { return region.translated(FOrigin); }
    QRegion WholeSurface() const;
    bool PrepareShape();
    bool OnPaper();
    bool DenserSurface();
    void ScaleBrushPatterns(QPainter& painter);
    void DrawShape(const QRect& reach, const std::function<void(QPainter&)>& draw);
    // A shape's pixels at a pixel per point (see DrawShape): none where it
    // has no outline or no fill.
    struct TShapeMasks {
        QImage Outline;
        QImage Fill;
        bool OpaqueGaps = false;
    };
    TShapeMasks ShapeMasks(const QRect& area, const std::function<void(QPainter&)>& draw);
    bool OpaqueText() const;
    void SelectTextFont(QPainter& painter, const std::shared_ptr<const TFontMeasure>& measure);
    void DrawLines(std::span<const QPoint> points);
    void DrawWideLines(std::span<const QPoint> points);
    void DrawPaperLine(std::span<const QPoint> points, const std::vector<int>& pattern,
                       const std::optional<QColor>& gapFill);
    void DrawPolylines(std::span<const QPoint> points, std::size_t pieceSize);
    std::optional<QColor> GapFill() const;
    QRect VisibleRect();
    QImage SourceBlock(const TCanvas& source, int x, int y, int width, int height) const;
    // A plain copy of another image's block: drawn straight from its pixels.
    bool CopyDirect(const QRect& target, const TCanvas& source, int x, int y, TCopyMode rop);
    void FillBlock(const QRect& area, const QColor& color, QPainter::CompositionMode mode);

    QImage* FImage = nullptr;
    std::unique_ptr<QPainter> FOwnPainter;
    QPainter* FPainter = nullptr;
    TPen FPen;
    TBrush FBrush;
    TFont FFont;
    TCopyMode FCopyMode = TCopyMode::cmSrcCopy;
    bool FMonochrome = false;
    QPoint FPenPos;
    unsigned FTextAlign = TA_LEFT | TA_TOP;
    TBackgroundMode FBackgroundMode = TBackgroundMode::bmFromBrush;
    TGapMode FGapMode = TGapMode::gmFromBrush;
    TColor FGapColor = clWhite;
    TPolyFillMode FPolyFillMode = TPolyFillMode::pfAlternate;
    // The borrowed painter's transform when the canvas took it over; the
    // origin is a translation on top of it.
    QTransform FBaseTransform;
    QPoint FOrigin;
    // Clips in the coordinates of the base transform (origin not applied).
    std::optional<QRegion> FBaseClip;
    std::optional<QRegion> FClip;
    std::vector<TSavedState> FSavedStates;
    // The measure whose font the painter was last given, and the font the
    // painter made of it (see SelectTextFont).
    std::shared_ptr<const TFontMeasure> FPainterFontMeasure;
    QFont FPainterFont;
};

}  // namespace qv8
