/*
 * Turns one bitmap into a button of its outline. A change of the bitmap or of a bevel property
 * ends in BitmapChanged, which sizes the control, draws the raised and pressed images with
 * BuildBevelImage and derives the hit-test mask from the raised one. The mouse methods ask that
 * mask whether a point belongs to the shape and move FState between up and down, and Paint picks
 * the image by FState. While a layout is read, FLoading holds the rebuilding back, so
 * SetLoading(true) comes before the stored properties and Loaded after them.
 */
#include "qv8/widgets/panels/PbShapeButton.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVariant>

#include <array>
#include <exception>
#include <span>
#include <vector>

#include "qv8/platform/Cursors.h"
#include "qv8/platform/Exception.h"
#include "qv8/platform/Text.h"
#include "qv8/widgets/panels/PbGraphics.h"

namespace qv8 {
namespace {

// A displacement in pixels, positive to the right and down. The two sides of ring r together hold
// the 8r positions whose larger coordinate distance is exactly r: 5 + 3 for ring 1, 9 + 7 for ring
// 2, 13 + 11 for ring 3. The corners (r, -r) and (-r, r) belong to side 0.
struct TOffset {
    int Dx;
    int Dy;
};

// The offsets by which the shape is moved to reach ring r (index r - 1):
// side 0 the lower and right ones, side 1 the upper and left ones.
constexpr std::array<TOffset, 5> kRing1Side0{{{1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}}};
constexpr std::array<TOffset, 3> kRing1Side1{{{-1, 0}, {-1, -1}, {0, -1}}};
constexpr std::array<TOffset, 9> kRing2Side0{{{2, -2}, {2, -1}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {-1, 2}, {-2, 2}}};
constexpr std::array<TOffset, 7> kRing2Side1{{{-2, 1}, {-2, 0}, {-2, -1}, {-2, -2}, {-1, -2}, {0, -2}, {1, -2}}};
constexpr std::array<TOffset, 13> kRing3Side0{{{3, -3},
                                               {3, -2},
                                               {3, -1},
                                               {3, 0},
                                               {3, 1},
                                               {3, 2},
                                               {3, 3},
                                               {2, 3},
                                               {1, 3},
                                               {0, 3},
                                               {-1, 3},
                                               {-2, 3},
                                               {-3, 3}}};
constexpr std::array<TOffset, 11> kRing3Side1{
    {{-3, 2}, {-3, 1}, {-3, 0}, {-3, -1}, {-3, -2}, {-3, -3}, {-2, -3}, {-1, -3}, {0, -3}, {1, -3}, {2, -3}}};

// The default branch serves ring 3, the highest BuildBevelImage asks for: two bevel rings and the
// border. The spans point into the constants above, so they stay valid after the return.
std::span<const TOffset> RingOffsets(int ring, int side) {
    switch (ring) {
        case 1: return side == 0 ? std::span<const TOffset>(kRing1Side0) : std::span<const TOffset>(kRing1Side1);
        case 2: return side == 0 ? std::span<const TOffset>(kRing2Side0) : std::span<const TOffset>(kRing2Side1);
        default: return side == 0 ? std::span<const TOffset>(kRing3Side0) : std::span<const TOffset>(kRing3Side1);
    }
}

// Which pixels of an image have a colour (true) and which not.
class TColorMap {
public:
    // The image must have 32 bits per pixel, because its scan lines are read as QRgb; callers pass
    // it through RgbImageOf first. The top byte is masked off on both sides, so alpha plays no
    // part in the comparison.
    TColorMap(const QImage& image, TColor color) : FWidth(image.width()), FHeight(image.height()) {
        const QRgb rgb = ToQColor(color).rgb() & 0xFFFFFF;
        FBits.resize(static_cast<std::size_t>(FWidth) * static_cast<std::size_t>(FHeight));
        for (int y = 0; y < FHeight; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < FWidth; ++x) FBits[Index(x, y)] = (line[x] & 0xFFFFFF) == rgb;
        }
    }
    // False outside the image as well, so a caller for whom "outside" and "another colour" differ
    // has to check the bounds itself, as OnEdge and Loaded do.
    bool At(int x, int y) const { return x >= 0 && x < FWidth && y >= 0 && y < FHeight && FBits[Index(x, y)]; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }

private:
    // Row by row: in a map 10 wide, (3, 2) has index 23. The factors are widened before the
    // multiplication so that it is not done in int.
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(FWidth) + static_cast<std::size_t>(x);
    }
    int FWidth;
    int FHeight;
    std::vector<bool> FBits;
};

QImage RgbImageOf(const TBitmap& bitmap) { return bitmap.Image().convertToFormat(QImage::Format_RGB32); }

// Makes the bitmap a copy of the image; a null image empties it.
void AssignImage(TBitmap& bitmap, const QImage& image) {
    if (image.isNull()) {
        bitmap.Assign(TBitmap());
        return;
    }
    bitmap.SetSize(image.width(), image.height());
    QPainter& painter = bitmap.Canvas().Painter();
    // Source mode replaces the pixels, alpha included, instead of blending them with what the
    // resized bitmap holds.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, image);
    bitmap.Canvas().Release();
}

// A point transparent in the snapshot that the shape, moved by one of the
// offsets, covers.
bool OnEdge(const TColorMap& snapshot, const TColorMap& shapeTransparent, std::span<const TOffset> offsets, int x,
            int y) {
    // Pixels the shape or an earlier ring has coloured are no longer transparent in the snapshot
    // and keep their colour.
    if (!snapshot.At(x, y)) return false;
    for (const TOffset offset : offsets) {
        // The shape moved by (1, 0) covers (5, 4) if its own pixel (4, 4) is solid, so the offset
        // is subtracted to find the source pixel.
        const int sx = x - offset.Dx;
        const int sy = y - offset.Dy;
        // Without this check a source pixel beyond the border would count as solid, since At
        // answers false there, and the image would get a bevel along its borders.
        const bool inside = sx >= 0 && sx < shapeTransparent.Width() && sy >= 0 && sy < shapeTransparent.Height();
        if (inside && !shapeTransparent.At(sx, sy)) return true;
    }
    return false;
}

}  // namespace

TColor TransparentColorOf(const TBitmap& bitmap) {
    // An empty bitmap has no bottom-left pixel to read. Rows count from the top, so in other
    // bitmaps the bottom one is Height() - 1.
    if (bitmap.Empty()) return clBlack;
    return FromQColor(bitmap.Image().pixelColor(0, bitmap.Height() - 1));
}

// PtInMask relies on this coding: black belongs to the shape, white does not.
std::unique_ptr<TBitmap> MakeMask(const TBitmap& image, TColor color) {
    const TColorMap transparent(RgbImageOf(image), ColorToRGB(color));
    QImage mask(image.Width(), image.Height(), QImage::Format_RGB32);
    for (int y = 0; y < mask.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(mask.scanLine(y));
        for (int x = 0; x < mask.width(); ++x) line[x] = transparent.At(x, y) ? 0xFFFFFFFF : 0xFF000000;
    }
    auto result = std::make_unique<TBitmap>();
    AssignImage(*result, mask);
    result->SetMonochrome(true);
    return result;
}

// Both checks that can throw while reading come before CreatePalette, so no new palette handle
// exists yet when they do.
HPALETTE CopyPalette(const TPalette* palette) {
    if (palette == nullptr) return nullptr;
    const std::optional<int> count = palette->EntryCount();
    if (!count || *count < 0) throw Exception(QStringLiteral("Invalid palette in CopyPalette"));
    if (*count == 0) return nullptr;
    TLogPalette logPalette;
    logPalette.palPalEntry.resize(static_cast<std::size_t>(*count));
    if (palette->GetEntries(0, *count, logPalette.palPalEntry.data()) != *count)
        throw Exception(QStringLiteral("Cannot get palette entries in CopyPalette"));
    HPALETTE copy = CreatePalette(logPalette);
    if (copy == nullptr) throw EOutOfResources(QStringLiteral("Cannot create palette in CopyPalette"));
    return copy;
}

// The accelerator calls back through DialogChar, which is virtual, so an override in a derived
// class receives the characters too. The size of 80 by 80 lasts until a bitmap arrives, because
// SetBounds adapts only to one that is not empty.
TPbShapeButton::TPbShapeButton(QWidget* parent)
    : TGuardedEvents(parent), FBitmap(std::make_unique<TBitmap>()), FBitmapUp(std::make_unique<TBitmap>()),
      FBitmapDown(std::make_unique<TBitmap>()),
      FAccelerator(*this, [this](QChar character) { return DialogChar(character); }) {
    setGeometry(0, 0, 80, 80);
    FAutoSize = true;
    // The cursor and hint change as the mouse crosses the shape's edge.
    setMouseTracking(true);
    // The baseline for SystemColorsMayHaveChanged: a later palette event rebuilds the images only
    // if the application's palette differs from this one.
    FSystemPaletteKey = QApplication::palette().cacheKey();
    AdoptParentFont();
}

TPbShapeButton::~TPbShapeButton() = default;

void TPbShapeButton::SetAutoSize(bool value) {
    if (value == FAutoSize) return;
    FAutoSize = value;
    // Switching on fits the control to the bitmap at once; switching off keeps the present size.
    SetBounds(x(), y(), width(), height());
}

void TPbShapeButton::SetBevelHighlightColor(TColor value) {
    if (value == FBevelHighlightColor) return;
    FBevelHighlightColor = value;
    BitmapChanged();
}

void TPbShapeButton::SetBevelShadowColor(TColor value) {
    if (value == FBevelShadowColor) return;
    FBevelShadowColor = value;
    BitmapChanged();
}

void TPbShapeButton::SetBevelWidth(int value) {
    // Clamped before the cast, since the type is an unsigned byte: -1 becomes 0 rather than 255,
    // and 7 becomes 2.
    const auto width = static_cast<TPbBevelWidth>(std::clamp(value, 0, 2));
    if (width == FBevelWidth) return;
    FBevelWidth = width;
    BitmapChanged();
}

void TPbShapeButton::SetBitmap(const TBitmap& value) {
    // A bitmap of full colour has no palette.
    FBitmapPalette = nullptr;
    FBitmap->Assign(value);
    BitmapChanged();
}

void TPbShapeButton::SetBitmapImage(const QImage& value) {
    // The steps that can throw on a bad palette or picture work on locals first, so a failure
    // there leaves the button's palette and bitmap as they were.
    HPALETTE palette = CopyPalette(PaletteOfImage(value).get());
    TBitmap picture;
    AssignImage(picture, value);
    FBitmapPalette = std::move(palette);
    FBitmap->Assign(picture);
    BitmapChanged();
}

// Replaces only the raised image. The mask stays as it is, and the next BitmapChanged outside
// loading draws over the image given here.
void TPbShapeButton::SetBitmapUpImage(const QImage& value) {
    AssignImage(*FBitmapUp, value);
    update();
}

void TPbShapeButton::SetBitmapDownImage(const QImage& value) {
    AssignImage(*FBitmapDown, value);
    update();
}

void TPbShapeButton::SetBitmapUp(const TBitmap& value) {
    FBitmapUp->Assign(value);
    update();
}

void TPbShapeButton::SetBitmapDown(const TBitmap& value) {
    FBitmapDown->Assign(value);
    update();
}

void TPbShapeButton::SetBorderStyle(TBorderStyle value) {
    if (value == FBorderStyle) return;
    FBorderStyle = value;
    BitmapChanged();
}

void TPbShapeButton::SetBorderColor(TColor value) {
    if (value == FBorderColor) return;
    FBorderColor = value;
    BitmapChanged();
}

void TPbShapeButton::SetCaptionPosition(TPbCaptionPosition value) {
    if (value == FCaptionPosition) return;
    FCaptionPosition = value;
    update();
}

// Moving the caption also switches the position to cpXY, and SetCaptionX and SetCaptionY do so
// through this method. Unchanged coordinates return first and leave the position alone.
void TPbShapeButton::SetCaptionXY(int x, int y) {
    if (x == FCaptionX && y == FCaptionY) return;
    FCaptionX = x;
    FCaptionY = y;
    FCaptionPosition = TPbCaptionPosition::cpXY;
    update();
}

void TPbShapeButton::SetCaption(const QString& value) {
    if (value == FCaption) return;
    FCaption = value;
    // The accelerator is told of each new text along with FCaption, as it is a separate object.
    FAccelerator.SetCaption(value);
    update();
}

// There is no early return for an equal font, because even then ParentFont has to become false.
void TPbShapeButton::SetFont(const TFont& value) {
    FFont = value;
    FParentFont = false;
    update();
}

// Switching on takes the parent's font at once; switching off keeps the font adopted last as the
// button's own.
void TPbShapeButton::SetParentFont(bool value) {
    if (value == FParentFont) return;
    FParentFont = value;
    AdoptParentFont();
}

void TPbShapeButton::AdoptParentFont() {
    if (!FParentFont) return;
    const std::optional<TFont> font = FontFromParent(*this, FFont.Color());
    // Without a font from the parent the present one stays.
    if (!font) return;
    FFont = *font;
    update();
}

void TPbShapeButton::SetShowHint(bool value) {
    FShowHint = value;
    FParentShowHint = false;
}

// With AutoSize and a bitmap, the width and height passed in are ignored: a bitmap of 32 by 20
// gives a control of 36 by 24. During loading the stored size is taken as given.
void TPbShapeButton::SetBounds(int left, int top, int width, int height) {
    if (!FLoading && FAutoSize && !FBitmap->Empty()) {
        width = FBitmap->Width() + 4;
        height = FBitmap->Height() + 4;
    }
    setGeometry(left, top, width, height);
}

// The mask has the bitmap's size, not the control's, so the extra pixels SetBounds adds at the
// right and bottom lie outside the shape.
bool TPbShapeButton::PtInMask(int x, int y) const {
    if (FHitTestMask == nullptr) return true;
    if (x < 0 || y < 0 || x >= FHitTestMask->Width() || y >= FHitTestMask->Height()) return false;
    return (FHitTestMask->Image().pixel(x, y) & 0xFFFFFF) == 0;
}

// Each setter that affects the bevel ends here. The size is settled first, even while loading; the
// return after it keeps stored raised and pressed images from being overwritten.
void TPbShapeButton::BitmapChanged() {
    SetBounds(x(), y(), width(), height());
    if (FLoading) return;
    if (FBitmap->Empty()) {
        FBitmapUp = std::make_unique<TBitmap>();
        FBitmapDown = std::make_unique<TBitmap>();
    } else {
        const TScreenCursorScope hourglass;
        BuildBevelImage(TBevelMode::bmUp, *FBitmapUp);
        BuildBevelImage(TBevelMode::bmDown, *FBitmapDown);
        // The mask comes from the raised image, so the bevel can be clicked too. The colour comes
        // from the original bitmap, because a ring may have covered the bottom-left pixel of the
        // raised one.
        FHitTestMask = MakeMask(*FBitmapUp, TransparentColorOf(*FBitmap));
    }
    update();
}

// Raised, the shadow lies on side 0 (lower and right) and the highlight on side 1; pressed, the
// two change places. The border has one colour on both sides.
TColor TPbShapeButton::BevelColor(TBevelMode mode, int side, bool borderRing) const {
    if (borderRing) return FBorderColor;
    const TColor transparent = TransparentColorOf(*FBitmap);
    // The highlight must never take the transparent colour and vanish.
    const TColor highlight = ColorToRGB(FBevelHighlightColor) == transparent ? DarkerColor(FBevelHighlightColor, 1)
                                                                              : FBevelHighlightColor;
    const bool shadowSide = (mode == TBevelMode::bmUp) == (side == 0);
    return shadowSide ? FBevelShadowColor : highlight;
}

// Works outward ring by ring. For a single solid pixel at (5, 5), ring 1 colours (6, 4), (6, 5),
// (6, 6), (5, 6) and (4, 6) as side 0, then (4, 5), (4, 4) and (5, 4) as side 1. The image keeps
// the bitmap's size, so a bevel shows only where the bitmap has a transparent margin.
void TPbShapeButton::BuildBevelImage(TBevelMode mode, TBitmap& destination) const {
    const TColor transparent = TransparentColorOf(*FBitmap);
    // Stays the map of the original shape for all rings, since the offsets of ring r are measured
    // from the shape and not from ring r - 1.
    const TColorMap shapeTransparent(RgbImageOf(*FBitmap), transparent);
    QImage image = RgbImageOf(*FBitmap);
    const bool bordered = FBorderStyle == TBorderStyle::bsSingle;
    // Bevel width 2 with a border gives 3 rings, the last in the border colour. Width 0 without a
    // border gives none, and the result is a plain copy.
    const int rings = FBevelWidth + (bordered ? 1 : 0);
    for (int ring = 1; ring <= rings; ++ring) {
        // Taken once per ring, before either side is drawn: pixels coloured by this ring still
        // count as free, so where both sides reach a pixel, side 1 wins.
        const TColorMap snapshot(image, transparent);
        const bool lastRing = ring == rings;
        for (int side = 0; side <= 1; ++side) {
            // The outermost ring of the pressed image has only its upper and left side, whether it
            // is border or bevel.
            if (side == 0 && lastRing && mode == TBevelMode::bmDown) continue;
            const QRgb color = ToQColor(BevelColor(mode, side, lastRing && bordered)).rgb();
            const std::span<const TOffset> offsets = RingOffsets(ring, side);
            for (int y = 0; y < image.height(); ++y) {
                // The non-const scanLine detaches the image from data it may share with FBitmap,
                // so the original picture is not drawn on.
                auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
                for (int x = 0; x < image.width(); ++x)
                    if (OnEdge(snapshot, shapeTransparent, offsets, x, y)) line[x] = color;
            }
        }
    }
    AssignImage(destination, image);
}

// Ends loading without redrawing the stored images or changing the size; without a bitmap no mask
// is made.
void TPbShapeButton::Loaded() {
    FLoading = false;
    if (FBitmap->Width() < 1 || FBitmap->Height() < 1) return;
    const TColor transparent = TransparentColorOf(*FBitmap);
    const TColorMap bitmapTransparent(RgbImageOf(*FBitmap), transparent);
    const TColorMap upTransparent(RgbImageOf(*FBitmapUp), transparent);
    // Solid where either image is solid.
    QImage mask(FBitmap->Width(), FBitmap->Height(), QImage::Format_RGB32);
    for (int y = 0; y < mask.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(mask.scanLine(y));
        for (int x = 0; x < mask.width(); ++x) {
            // The stored raised image may be smaller than the bitmap. Points beyond it must be
            // called transparent here, because At would answer false and make them solid.
            const bool upTransparentHere = x >= upTransparent.Width() || y >= upTransparent.Height() ||
                                           upTransparent.At(x, y);
            line[x] = bitmapTransparent.At(x, y) && upTransparentHere ? 0xFFFFFFFF : 0xFF000000;
        }
    }
    FHitTestMask = std::make_unique<TBitmap>();
    AssignImage(*FHitTestMask, mask);
    FHitTestMask->SetMonochrome(true);
    update();
}

void TPbShapeButton::Click() {
    if (FOnClick) FOnClick(this);
}

// Goes straight to Click, without the pressed state or the mouse events. False leaves the
// character untaken.
bool TPbShapeButton::DialogChar(QChar character) {
    if (!IsCaptionAccelerator(character, FCaption) || !isEnabled()) return false;
    Click();
    return true;
}

// ---- Mouse ----

void TPbShapeButton::SetStateAndRepaint(TButtonState state) {
    if (state == FState) return;
    FState = state;
    // Unlike update, repaint draws before it returns, so a released button is seen raised before
    // its click handler runs.
    repaint();
}

// The handler runs first and for every button; a false result from FireSurvived ends the method
// before a member is touched. Only a left press on an enabled button starts a drag, which
// MouseMove and MouseUp then follow.
void TPbShapeButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (!FireSurvived(this, FOnMouseDown, button, shift, x, y)) return;
    if (button != TMouseButton::mbLeft || !isEnabled()) return;
    if (!FPreciseClick || PtInMask(x, y)) SetStateAndRepaint(TButtonState::bsDown);
    FDragging = true;
}

void TPbShapeButton::MouseMove(TShiftState shift, int x, int y) {
    if (!FireSurvived(this, FOnMouseMove, shift, x, y)) return;
    HideHintAndCursorOutside(PtInMask(x, y));
    if (!FDragging) return;
    // While the button is held it rises when the pointer leaves the shape and sinks again when it
    // returns.
    SetStateAndRepaint(InsideForPress(x, y) ? TButtonState::bsDown : TButtonState::bsUp);
}

// A click needs a drag begun by MouseDown and a release inside. The drag ends and the raised image
// is drawn before Click, so the handler finds the button at rest.
void TPbShapeButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (!FireSurvived(this, FOnMouseUp, button, shift, x, y)) return;
    if (!FDragging) return;
    FDragging = false;
    const bool inside = InsideForPress(x, y);
    // Turns null if the button is destroyed during the repaint; Click must not be called then.
    const QPointer<TPbShapeButton> alive(this);
    SetStateAndRepaint(TButtonState::bsUp);
    if (alive && inside) Click();
}

void TPbShapeButton::HideHintAndCursorOutside(bool inside) {
    if (FPreciseShowHint && !inside) {
        // Only the first move outside saves the values. A second save would store the hidden state
        // as the one to restore.
        if (!FPrevShowHintSaved) {
            FPrevShowHint = FShowHint;
            FPrevParentShowHint = FParentShowHint;
            FPrevShowHintSaved = true;
            FShowHint = false;
            FParentShowHint = false;
        }
    } else if (FPreciseClick && !inside) {
        if (!FPrevCursorSaved) {
            // Records whether the button had a cursor of its own. If it was inherited, restoring
            // leaves it unset, as setCursor would turn it into an own one.
            FPrevCursorSet = testAttribute(Qt::WA_SetCursor);
            FPrevCursor = cursor();
            FPrevCursorSaved = true;
            unsetCursor();
        }
    } else {
        if (FPrevShowHintSaved) {
            FShowHint = FPrevShowHint;
            FParentShowHint = FPrevParentShowHint;
            FPrevShowHintSaved = false;
        }
        if (FPrevCursorSaved) {
            if (FPrevCursorSet) setCursor(FPrevCursor);
            FPrevCursorSaved = false;
        }
    }
}

// With ParentShowHint the parent is asked by property name, whatever its class. Without a parent,
// or if it has no such property, hints are shown.
bool TPbShapeButton::EffectiveShowHint() const {
    if (!FParentShowHint) return FShowHint;
    const QVariant parentShowHint = parentWidget() != nullptr ? parentWidget()->property("ShowHint") : QVariant();
    return !parentShowHint.isValid() || parentShowHint.toBool();
}

bool TPbShapeButton::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip && !EffectiveShowHint()) {
        // The return keeps the base class from showing this button's tip, and ignoring the event
        // lets Qt offer it to the parent widget.
        event->ignore();
        return true;
    }
    const bool handled = TGuardedEvents::event(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
        SystemColorsMayHaveChanged();
    return handled;
}

// Qt tells a child of new desktop colours only as a change of its own
// palette, which a parent's palette also changes; only the application's
// palette stands for the system colours.
void TPbShapeButton::SystemColorsMayHaveChanged() {
    const qint64 key = QApplication::palette().cacheKey();
    if (key == FSystemPaletteKey) return;
    // Stored before the rebuild, so a second palette event for the same change finds an equal key
    // and does nothing.
    FSystemPaletteKey = key;
    // The bevel colours may be system colours.
    BitmapChanged();
}

// FFont is kept apart from the widget's Qt font, so a new parent or font has to be carried over
// here. AdoptParentFont does nothing while ParentFont is off.
void TPbShapeButton::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Qt tells of a parent's new Qt font with FontChange.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::FontChange) AdoptParentFont();
}

void TPbShapeButton::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    // A press outside the shape belongs to what lies behind the button.
    if (!HitTest(p.x(), p.y())) {
        event->ignore();
        return;
    }
    const TMouseButton button = MouseButtonOf(event->button());
    MouseDown(button, ShiftStateFrom(event->modifiers(), event->buttons()), p.x(), p.y());
}

// No hit test here: moves outside the shape have to reach MouseMove, which hides the hint there
// and raises a held button.
void TPbShapeButton::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    MouseMove(ShiftStateFrom(event->modifiers(), event->buttons()), p.x(), p.y());
}

void TPbShapeButton::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    const TMouseButton button = MouseButtonOf(event->button());
    // A release outside the shape is passed on too, as it must end the drag. In Qt, buttons() no
    // longer contains the button just released.
    MouseUp(button, ShiftStateFrom(event->modifiers(), event->buttons()), p.x(), p.y());
}

// ---- Painting ----

void TPbShapeButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    TCanvas canvas(painter);
    try {
        Paint(canvas);
    } catch (const std::exception&) {
        // A failing paint leaves what was drawn; it must not end the program.
    }
}

// A centred caption gets the whole control. Otherwise DT_CALCRECT only measures the text, starting
// from the control's width, and the result is moved to the caption's coordinates. The canvas must
// already have the caption's font.
TRect TPbShapeButton::GetCaptionRect(TCanvas& canvas) const {
    if (FCaptionPosition == TPbCaptionPosition::cpCentered) return Rect(0, 0, width(), height());
    TRect rect = Rect(0, 0, width(), 0);
    DrawText(canvas, FCaption, rect, DT_CALCRECT);
    return rect.Offset(FCaptionX, FCaptionY);
}

void TPbShapeButton::Paint(TCanvas& canvas) {
    // Only up and down have an image, so the other two states fall back to up.
    if (FState == TButtonState::bsDisabled || FState == TButtonState::bsExclusive) FState = TButtonState::bsUp;
    const bool down = FState == TButtonState::bsDown;
    const TBitmap& image = down ? *FBitmapDown : *FBitmapUp;
    if (!image.Empty()) {
        // Drawn over what lies behind, without its transparent colour, one
        // pixel down and right while pressed.
        const int shift = down ? 1 : 0;
        // The transparent colour is that of the original bitmap, since the bevel may have covered
        // the corner pixel of the image drawn.
        DrawBitmapTransparent(canvas, image, Bounds(shift, shift, image.Width(), image.Height()),
                              TransparentColorOf(*FBitmap));
    }
    if (FCaption.isEmpty()) return;
    // Set before GetCaptionRect, which measures with it, and before the grey below, which this
    // assignment would overwrite.
    canvas.Font() = FFont;
    // The image stays as it is; a disabled button greys its caption as a
    // disabled edit greys its text.
    if (!isEnabled()) canvas.Font().SetColor(clGrayText);
    TRect rect = GetCaptionRect(canvas);
    // A clear brush leaves the image visible behind the letters.
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    // The caption moves by the same pixel as the pressed image.
    if (down) rect = rect.Offset(1, 1);
    DrawCenteredText(canvas, FCaption, rect);
}

}  // namespace qv8
