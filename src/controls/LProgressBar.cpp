/*
 * Shows a level as a column of coloured segments, numbered from 1 at the top and divided into
 * three zones. SetCounts creates, names and colours the segments, and the other methods find them
 * again by those names. No lit flag is stored: a segment's brush colour is its state, dim or
 * bright, so level and colour changes work by comparing colours. A change of counts or of size
 * places the segments anew.
 */
#include "controls/LProgressBar.h"

#include <QResizeEvent>

#include <algorithm>

#include "qv8/platform/ComponentLookup.h"
#include "qv8/platform/Rounding.h"
#include "qv8/platform/StdGraphics.h"

namespace qv8 {

namespace {
QString SegmentName(int k) { return QStringLiteral("shape%1").arg(k); }
}  // namespace

LProgressBar::LProgressBar(QWidget* owner) : TPanel(owner) {
    resize(14, 132);
    SetColor(clBlack);
    SetBevelInner(TPanelBevel::bvLowered);
    SetBevelOuter(TPanelBevel::bvLowered);
    // Recorded before the segments are made, so resizeEvent lays them out again only when the size
    // really differs from this one.
    FLayoutWidth = width();
    FLayoutHeight = height();
    SetCounts(FFirstNum, FSecondNum, FThirdNum);
}

TShape* LProgressBar::Segment(int k) const {
    // Callers must be ready for null, which also comes back when no child shape bears the name.
    if (k < 1 || k > FSegmentCount) return nullptr;
    return FindComponentAs<TShape>(*this, SegmentName(k));
}

// With counts 2, 3 and 5, segments 1 and 2 are in the first zone, 3 to 5 in the second and the
// rest in the third.
LProgressBar::Zone LProgressBar::ZoneOf(int k) const {
    if (k <= FFirstNum) return Zone::First;
    if (k <= FFirstNum + FSecondNum) return Zone::Second;
    return Zone::Third;
}

TColor LProgressBar::DimColor(Zone zone) const {
    switch (zone) {
        case Zone::First: return FFirstColor;
        case Zone::Second: return FSecondColor;
        default: return FThirdColor;
    }
}

TColor LProgressBar::BrightColor(Zone zone) const {
    switch (zone) {
        case Zone::First: return FLFirstColor;
        case Zone::Second: return FLSecondColor;
        default: return FLThirdColor;
    }
}

int LProgressBar::LitCount(int value) const {
    const int count = FSegmentCount;
    // No segments light nothing; a scale without a positive maximum has no
    // steps, so only a level at the maximum lights the meter, all of it.
    if (count <= 0) return 0;
    if (FMax <= 0) return value >= FMax ? count : 0;
    // FMin only bounds the level; the steps are counted from zero. With a maximum of 100 and 20
    // segments the step is 5, so level 42 gives 8.4 and lights 8.
    const int position = value > FMax ? FMax : (value < FMin ? FMin : value);
    // The step is kept in single precision, as the meter always did: 10 / (10 / 9)
    // then falls just below 9, and the full-scale rule lights the last one.
    const float step = static_cast<float>(static_cast<double>(FMax) / count);
    int lit = static_cast<int>(Trunc(position / static_cast<double>(step)));
    // A negative level within the range gives a negative quotient, which must light nothing.
    lit = std::clamp(lit, 0, count);
    if (value >= FMax && lit < count) ++lit;
    return lit;
}

void LProgressBar::SetPosition(int value) {
    // The stored position is the clamped one, so a repeated level beyond the range is worked
    // through again, while a repeated level inside it ends here.
    if (value == FPosition) return;
    FPosition = value > FMax ? FMax : (value < FMin ? FMin : value);
    const int lit = LitCount(value);
    for (int k = 1; k <= FSegmentCount; ++k) {
        TShape* segment = Segment(k);
        if (segment == nullptr) continue;
        const TColor fill = segment->Brush().Color();
        // The meter fills from the bottom: with 20 segments and 8 lit, numbers 13 to 20 are on.
        const bool on = k > FSegmentCount - lit;
        // Looks for the colour of the opposite state and swaps it for its partner, so a segment
        // already in the right state is left alone.
        for (const Zone zone : {Zone::First, Zone::Second, Zone::Third}) {
            const TColor from = on ? DimColor(zone) : BrightColor(zone);
            if (fill == from) {
                segment->SetBrushColor(on ? BrightColor(zone) : DimColor(zone));
                // Without this stop the new colour could match a later zone's colour and be
                // swapped a second time.
                break;
            }
        }
    }
}

// With onlyFrom set, only segments that now have the colour from are painted, which singles out
// the lit or the dim ones; otherwise from is ignored and the whole zone is painted.
void LProgressBar::FillZone(Zone zone, TColor from, TColor to, bool onlyFrom) {
    for (int k = 1; k <= FSegmentCount; ++k) {
        if (ZoneOf(k) != zone) continue;
        TShape* segment = Segment(k);
        if (segment != nullptr && (!onlyFrom || segment->Brush().Color() == from)) segment->SetBrushColor(to);
    }
}

void LProgressBar::SetFirstColor(TColor value) {
    if (value == FFirstColor) return;
    FFirstColor = value;
    // A new dim colour goes to the whole zone, lit segments included; they light up again when
    // SetPosition next gets a level other than the stored one.
    FillZone(Zone::First, value, value, false);
}

void LProgressBar::SetSecondColor(TColor value) {
    if (value == FSecondColor) return;
    FSecondColor = value;
    FillZone(Zone::Second, value, value, false);
}

void LProgressBar::SetThirdColor(TColor value) {
    if (value == FThirdColor) return;
    FThirdColor = value;
    FillZone(Zone::Third, value, value, false);
}

void LProgressBar::SetLFirstColor(TColor value) {
    if (value == FLFirstColor) return;
    // The old bright colour marks the lit segments, so they are repainted before the field is
    // overwritten; the other way round the search would be for the new colour.
    FillZone(Zone::First, FLFirstColor, value, true);
    FLFirstColor = value;
}

void LProgressBar::SetLSecondColor(TColor value) {
    if (value == FLSecondColor) return;
    FillZone(Zone::Second, FLSecondColor, value, true);
    FLSecondColor = value;
}

void LProgressBar::SetLThirdColor(TColor value) {
    if (value == FLThirdColor) return;
    FillZone(Zone::Third, FLThirdColor, value, true);
    FLThirdColor = value;
}

void LProgressBar::SetFirstNum(int value) {
    // SetCounts repaints everything dim, so an unchanged count must not reach it, or the lit
    // segments would go out.
    if (value != FFirstNum) SetCounts(value, FSecondNum, FThirdNum);
}

void LProgressBar::SetSecondNum(int value) {
    if (value != FSecondNum) SetCounts(FFirstNum, value, FThirdNum);
}

void LProgressBar::SetThirdNum(int value) {
    if (value != FThirdNum) SetCounts(FFirstNum, FSecondNum, value);
}

// The segments are alike but for their number and colour, so a count change
// adds or frees segments at the bottom and renumbers them all from the top;
// every segment then takes its zone's dim colour, as after any count change.
void LProgressBar::SetCounts(int first, int second, int third) {
    FFirstNum = std::max(first, 0);
    FSecondNum = std::max(second, 0);
    FThirdNum = std::max(third, 0);
    const int total = FFirstNum + FSecondNum + FThirdNum;

    // Gathered into a separate list first, because deleting a child also removes it from
    // children() and would upset a loop over that.
    std::vector<TShape*> segments;
    for (QObject* child : children())
        if (auto* shape = qobject_cast<TShape*>(child)) segments.push_back(shape);
    while (static_cast<int>(segments.size()) > total) {
        delete segments.back();
        segments.pop_back();
    }
    while (static_cast<int>(segments.size()) < total) {
        auto* shape = new TShape(this);
        // Qt keeps a child hidden when it is added to a parent already on screen, so it is shown
        // explicitly.
        shape->show();
        segments.push_back(shape);
    }
    // The count and the names must be set before LayoutSegments, which finds each segment through
    // Segment.
    FSegmentCount = total;
    for (int k = 1; k <= total; ++k) {
        segments[k - 1]->setObjectName(SegmentName(k));
        segments[k - 1]->SetBrushColor(DimColor(ZoneOf(k)));
    }
    LayoutSegments();
}

void LProgressBar::LayoutSegments() {
    const int count = FSegmentCount;
    if (count <= 0) return;
    const int w = width();
    const int h = height();
    for (int i = 0; i < count; ++i) {
        TShape* segment = Segment(i + 1);
        if (segment == nullptr) continue;
        // The top comes from the exact fraction, so rounding does not build up down the column,
        // and the two extra pixels of height close the gaps. At height 132 with 20 segments each
        // is 8 high with tops at -1, 5, 12 and so on, and the last ends at 132.
        const int top = static_cast<int>(Trunc(static_cast<double>(h) / count * i)) - 1;
        segment->setGeometry(0, top, w, h / count + 2);
    }
}

void LProgressBar::resizeEvent(QResizeEvent* event) {
    TPanel::resizeEvent(event);
    // A zero width means no layout has been recorded yet, and an unchanged size needs none.
    if (FLayoutWidth == 0 || (width() == FLayoutWidth && height() == FLayoutHeight)) return;
    FLayoutWidth = width();
    FLayoutHeight = height();
    LayoutSegments();
}

}  // namespace qv8
