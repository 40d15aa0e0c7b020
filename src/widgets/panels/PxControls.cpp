/*
 * Registers the hand cursor when the application starts and implements the two base layers of the
 * image-drawn controls. Setters store a value and then either schedule a repaint or call a virtual
 * hook that fires the matching event. A paint event lends the window's canvas to Paint for the
 * length of that call; at other times Canvas() gives a stand-by canvas with the same pen, brush
 * and font. The image layer fills an off-screen bitmap first and copies it to the window in its
 * own Paint.
 */
#include "qv8/widgets/panels/PxControls.h"

#include <QBitmap>
#include <QCoreApplication>
#include <QPainter>
#include <QVariant>

#include <array>
#include <exception>

namespace qv8 {
namespace {

// A hand with the index finger up; '#' black, '.' white, blank transparent.
// The fingertip is the hot spot.
constexpr std::array<const char*, 19> kHandRows{
    "          ##",
    "         #..#",
    "         #..#",
    "         #..#",
    "         #..#",
    "         #..###",
    "         #..#..###",
    "         #..#..#..##",
    "      ## #..#..#..#.#",
    "     #..##........#.#",
    "     #...#..........#",
    "      #.............#",
    "       #............#",
    "       #...........#",
    "        #..........#",
    "        #.........#",
    "         #........#",
    "         #........#",
    "         ##########",
};
// The 19 rows land on y 5 to 23 and the widest has 21 columns, so the drawing stays inside the 32
// by 32 images.
constexpr int kHandTop = 5;
constexpr int kCursorSize = 32;
// Row 0 has its first '#' in column 10 and is placed at kHandTop, so this is the fingertip's
// pixel; it has to move with the drawing.
const QPoint kHandHotSpot(10, 5);

QCursor CreateHandPointCursor() {
    QImage shape(kCursorSize, kCursorSize, QImage::Format_Mono);
    QImage mask(kCursorSize, kCursorSize, QImage::Format_Mono);
    shape.fill(0);
    mask.fill(0);
    for (int row = 0; row < static_cast<int>(kHandRows.size()); ++row) {
        const QByteArray line(kHandRows[static_cast<std::size_t>(row)]);
        for (int x = 0; x < line.size(); ++x) {
            if (line[x] == ' ') continue;
            mask.setPixel(x, kHandTop + row, 1);
            if (line[x] == '#') shape.setPixel(x, kHandTop + row, 1);
        }
    }
    return QCursor(QBitmap::fromImage(shape), QBitmap::fromImage(mask), kHandHotSpot.x(), kHandHotSpot.y());
}

// The screen's table holds the cursor until the application object goes.
void ReleaseHandPointCursor() { RegisterScreenCursor(crPxHandPoint, QCursor()); }

void RegisterHandPointCursor() {
    RegisterScreenCursor(crPxHandPoint, CreateHandPointCursor());
    qAddPostRoutine(ReleaseHandPointCursor);
}

// The library's start-up: runs when the application object is created.
Q_COREAPP_STARTUP_FUNCTION(RegisterHandPointCursor)

}  // namespace

// ---- TPxCustomControl ----

TPxCustomControl::TPxCustomControl(QWidget* parent)
    : TGuardedEvents(parent), FVersion(QStringLiteral("1.4.5")), FIdleImage(1, 1, QImage::Format_RGB32),
      FIdleCanvas(FIdleImage) {
    // OnMouseMove fires for moves without a button too, which Qt sends only
    // to a widget that tracks the mouse.
    setMouseTracking(true);
}

void TPxCustomControl::BeginUpdate() { ++FUpdateCount; }

void TPxCustomControl::EndUpdate() {
    --FUpdateCount;
    UpdateControl();
}

void TPxCustomControl::UpdateControl() {
    // Any count other than zero blocks the repaint, a negative one from an unpaired EndUpdate
    // included.
    if (FLoading || FUpdateCount != 0) return;
    repaint();
}

void TPxCustomControl::SetColor(TColor value) {
    // An equal colour returns before ParentColor is cleared, so setting the colour already shown
    // does not detach the control from its parent's.
    if (value == FColor) return;
    FColor = value;
    FParentColor = false;
    update();
}

void TPxCustomControl::SetParentColor(bool value) {
    if (value == FParentColor) return;
    FParentColor = value;
    AdoptParentColor();
}

// Reads the parent's colour by property name, so the parent can be any widget class; without a
// usable "Color" property the present colour stays. FColor is written directly because SetColor
// would clear FParentColor.
void TPxCustomControl::AdoptParentColor() {
    if (!FParentColor || parentWidget() == nullptr) return;
    const QVariant color = parentWidget()->property("Color");
    if (!color.canConvert<TColor>() || color.value<TColor>() == FColor) return;
    FColor = color.value<TColor>();
    update();
}

// Unlike SetCaption, this does not compare with the old value: every call notifies, even with the
// same font.
void TPxCustomControl::SetFont(const TFont& value) {
    FFont = value;
    FontChanged();
}

void TPxCustomControl::SetCaption(const QString& value) {
    if (value == FCaption) return;
    FCaption = value;
    TextChanged();
}

// Fetch the canvas anew for each use: the one given during a paint is a local of paintEvent and is
// gone when that returns.
TCanvas& TPxCustomControl::Canvas() { return FPaintCanvas != nullptr ? *FPaintCanvas : FIdleCanvas; }

void TPxCustomControl::DoMouseEnter() { FireAfterCrossing(this, TCrossing::PointerEnter, FOnMouseEnter); }

void TPxCustomControl::DoMouseLeave() { FireAfterCrossing(this, TCrossing::PointerLeave, FOnMouseLeave); }

void TPxCustomControl::DoFontChanged() {
    if (FOnFontChanged) FOnFontChanged(this);
}

void TPxCustomControl::DoTextChanged() {
    if (FOnTextChanged) FOnTextChanged(this);
}

void TPxCustomControl::FontChanged() { DoFontChanged(); }

void TPxCustomControl::TextChanged() { DoTextChanged(); }

void TPxCustomControl::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    DoMouseEnter();
}

void TPxCustomControl::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    DoMouseLeave();
}

void TPxCustomControl::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Qt sends ParentChange once the new parent is in place, so parentWidget() already names it.
    if (event->type() == QEvent::ParentChange) AdoptParentColor();
}

namespace {

void CopyControlDrawingState(const TCanvas& from, TCanvas& to) {
    to.Pen() = from.Pen();
    to.Brush() = from.Brush();
    to.Font() = from.Font();
}

}  // namespace

void TPxCustomControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    TCanvas canvas(painter);
    // Starts the paint with the state set between paints; the copy after Paint takes back what
    // Paint changed. The canvas is declared after the painter it draws with, so it is destroyed
    // first.
    CopyControlDrawingState(FIdleCanvas, canvas);
    FPaintCanvas = &canvas;
    try {
        Paint();
    } catch (const std::exception&) {
        // A failing paint leaves what was drawn; it must not end the program.
    }
    FPaintCanvas = nullptr;
    CopyControlDrawingState(canvas, FIdleCanvas);
}

// ---- TPxCustomImageControl ----

TPxCustomImageControl::TPxCustomImageControl(QWidget* parent) : TPxCustomControl(parent) {}

void TPxCustomImageControl::ClearBitmapCanvas() {
    // Follows the control's current size, which is why each Paint has to begin here: after growing
    // from 80 to 100 pixels wide, an unsized bitmap would still cover only 80 columns.
    FBitmapImage.SetSize(width(), height());
    TCanvas& canvas = FBitmapImage.Canvas();
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(Color());
    canvas.FillRect(Rect(0, 0, width(), height()));
}

void TPxCustomImageControl::Paint() {
    // Copies the bitmap as it stands now, so anything drawn on it after this call stays unseen
    // until the next paint.
    Canvas().BitBlt(0, 0, FBitmapImage.Width(), FBitmapImage.Height(), FBitmapImage.Canvas(), 0, 0,
                    TCopyMode::cmSrcCopy);
}

}  // namespace qv8
