#pragma once

#include <QPoint>
#include <QRect>

#include <algorithm>
#include <cmath>

namespace qv8 {

// The stroke of one line segment by a wide pen with round ends and corners:
// the points within half the pen's width of the segment. The painter fills
// such a stroke with the pixels whose centres lie inside it, after rounding
// its outline to a 64th of a pixel, so a centre nearer the edge than
// kEdgeMargin could go either way.
class TRoundStroke {
public:
    static constexpr double kEdgeMargin = 0.02;
    enum class TCentre { Out, In, Unsure };

    TRoundStroke(QPoint start, QPoint end, int width)
        : FStart(start),
          FEnd(end),
          FDx(end.x() - start.x()),
          FDy(end.y() - start.y()),
          FLength2(FDx * FDx + FDy * FDy),
          FRadius(width / 2.0),
          FSurelyIn((FRadius - kEdgeMargin) * (FRadius - kEdgeMargin)),
          FSurelyOut((FRadius + kEdgeMargin) * (FRadius + kEdgeMargin)) {}

    QPoint Start() const { return FStart; }
    QPoint End() const { return FEnd; }
    double Radius() const { return FRadius; }

    // Where the centre of pixel (x, y) lies. Beside the segment the squared
    // distance is compared times the squared length, sparing a division.
    TCentre At(int x, int y) const {
        const double px = x + 0.5 - FStart.x();
        const double py = y + 0.5 - FStart.y();
        const double along = px * FDx + py * FDy;
        if (along <= 0 || FLength2 == 0) return Classify(px * px + py * py, 1);
        if (along >= FLength2) return Classify((px - FDx) * (px - FDx) + (py - FDy) * (py - FDy), 1);
        // Beside a column or a row an odd width puts centres exactly on the
        // edge: the painter takes those on the right and bottom edges.
        if (FDx == 0 && std::abs(px) == FRadius) return px > 0 ? TCentre::In : TCentre::Out;
        if (FDy == 0 && std::abs(py) == FRadius) return py > 0 ? TCentre::In : TCentre::Out;
        const double across = px * FDy - py * FDx;
        return Classify(across * across, FLength2);
    }

private:
    TCentre Classify(double squared, double scale) const {
        if (squared > FSurelyOut * scale) return TCentre::Out;
        return squared < FSurelyIn * scale ? TCentre::In : TCentre::Unsure;
    }

    QPoint FStart;
    QPoint FEnd;
    double FDx;
    double FDy;
    double FLength2;
    double FRadius;
    double FSurelyIn;
    double FSurelyOut;
};

// The pixels of a round stroke inside visible, row by row. A centre too
// near the edge is no matter where one of the joining strokes (before,
// after; null when none) surely covers it, as the painter draws their union.
class TRoundStrokePixels {
public:
    TRoundStrokePixels(const TRoundStroke& stroke, const TRoundStroke* before, const TRoundStroke* after,
                       const QRect& visible)
        : FStroke(stroke), FBefore(before), FAfter(after) {
        const QPoint start = stroke.Start();
        const QPoint end = stroke.End();
        const int reach = static_cast<int>(std::ceil(stroke.Radius())) + 1;
        FTop = std::max(std::min(start.y(), end.y()) - reach, visible.top());
        FBottom = std::min(std::max(start.y(), end.y()) + reach, visible.bottom());
        FLeft = std::max(std::min(start.x(), end.x()) - reach, visible.left());
        FRight = std::min(std::max(start.x(), end.x()) + reach, visible.right());
        const double dx = end.x() - start.x();
        const double dy = end.y() - start.y();
        if (dy != 0) {
            FSlope = dx / dy;
            FRowReach = (stroke.Radius() + TRoundStroke::kEdgeMargin) * std::sqrt(dx * dx + dy * dy) / std::abs(dy) + 1e-6;
        }
    }

    // Gives visit(y, first, last) the pixels of each row, and answers
    // whether they are all the stroke's pixels there: false when a centre in
    // doubt ends the walk, and the painter must stroke the segment (which
    // covers the rows visited so far too).
    template <typename Visit>
    bool VisitRows(Visit&& visit) {
        // Along a column every row whose centre lies between the ends has the
        // same pixels, unless a centre there was in doubt.
        const QPoint start = FStroke.Start();
        const QPoint end = FStroke.End();
        const bool vertical = start.x() == end.x();
        const int lowEnd = std::min(start.y(), end.y());
        const int highEnd = std::max(start.y(), end.y());
        bool reuse = false;
        TRow row = TRow::Empty;
        int first = 0;
        int last = 0;
        for (int y = FTop; y <= FBottom; ++y) {
            const bool between = vertical && y >= lowEnd && y < highEnd;
            if (!between || !reuse) {
                row = FindRow(y, first, last);
                reuse = between && !FRowHadDoubt;
            }
            if (row == TRow::Unsure) return false;
            if (row == TRow::Found) visit(y, first, last);
        }
        return true;
    }

private:
    enum class TRow { Unsure, Empty, Found };

    // The stroke is convex, so only the ends of a row's run are looked for,
    // among the centres within the pen's reach of the line through the
    // segment (a hair more, against rounding).
    TRow FindRow(int y, int& first, int& last) {
        FRowHadDoubt = false;
        int from = FLeft;
        int to = FRight;
        if (FRowReach > 0) {
            const double middle = FStroke.Start().x() + FSlope * (y + 0.5 - FStroke.Start().y());
            from = FirstCentreFrom(middle - FRowReach);
            to = LastCentreBefore(middle + FRowReach);
        }
        const TRow row = Seek(y, from, to, 1, first);
        if (row != TRow::Found) return row;
        return Seek(y, to, first, -1, last);
    }

    // Looks at centres from x on towards stop for the first surely inside.
    TRow Seek(int y, int x, int stop, int step, int& found) {
        for (; step > 0 ? x <= stop : x >= stop; x += step) {
            const TRoundStroke::TCentre at = FStroke.At(x, y);
            if (at == TRoundStroke::TCentre::In) {
                found = x;
                return TRow::Found;
            }
            if (at == TRoundStroke::TCentre::Unsure) {
                if (!CoveredElsewhere(x, y)) return TRow::Unsure;
                FRowHadDoubt = true;
            }
        }
        return TRow::Empty;
    }

    bool CoveredElsewhere(int x, int y) const {
        return (FBefore != nullptr && FBefore->At(x, y) == TRoundStroke::TCentre::In) ||
               (FAfter != nullptr && FAfter->At(x, y) == TRoundStroke::TCentre::In);
    }

    // The first column whose centre lies at or after low, and the last whose
    // centre lies at or before high, kept to the segment's columns. Plain
    // casts: the library's rounding calls cost more than the rest of a row.
    int FirstCentreFrom(double low) const {
        low = std::max(low - 0.5, FLeft - 1.0);
        const int x = static_cast<int>(low);
        return std::max(FLeft, x < low ? x + 1 : x);
    }
    int LastCentreBefore(double high) const {
        high = std::min(high - 0.5, FRight + 1.0);
        const int x = static_cast<int>(high);
        return std::min(FRight, x > high ? x - 1 : x);
    }

    const TRoundStroke& FStroke;
    const TRoundStroke* FBefore;
    const TRoundStroke* FAfter;
    int FTop = 0;
    int FBottom = 0;
    int FLeft = 0;
    int FRight = 0;
    double FSlope = 0;
    double FRowReach = 0;  // none along a row
    bool FRowHadDoubt = false;
};

}  // namespace qv8
