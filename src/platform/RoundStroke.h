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

// Visits the pixels of stroke inside visible, row by row (y, first, last),
// and answers whether they are all its pixels there. A centre too near the
// edge is no matter where one of the joining strokes (before, after; null
// when none) surely covers it, as the painter draws their union; any other
// ends the walk with false, and the painter must stroke the segment (which
// covers the rows visited so far too).
template <typename Visit>
bool VisitRoundStrokePixels(const TRoundStroke& stroke, const TRoundStroke* before, const TRoundStroke* after,
                            const QRect& visible, Visit&& visit) {
    const QPoint start = stroke.Start();
    const QPoint end = stroke.End();
    const double dx = end.x() - start.x();
    const double dy = end.y() - start.y();
    const int reach = static_cast<int>(std::ceil(stroke.Radius())) + 1;
    const int top = std::max(std::min(start.y(), end.y()) - reach, visible.top());
    const int bottom = std::min(std::max(start.y(), end.y()) + reach, visible.bottom());
    const int left = std::max(std::min(start.x(), end.x()) - reach, visible.left());
    const int right = std::min(std::max(start.x(), end.x()) + reach, visible.right());
    // Along a row only the centres within the pen's reach of the line through
    // the segment (a hair more, against rounding) need a look. Plain casts
    // find the bounds: the library's rounding calls cost more than the rest
    // of a row.
    const double rowReach =
        dy == 0 ? 0 : (stroke.Radius() + TRoundStroke::kEdgeMargin) * std::sqrt(dx * dx + dy * dy) / std::abs(dy) + 1e-6;
    const double slope = dy == 0 ? 0 : dx / dy;
    const auto firstCentreFrom = [&](double low) {  // the first centre at or after low
        low = std::max(low - 0.5, left - 1.0);
        const int x = static_cast<int>(low);
        return std::max(left, x < low ? x + 1 : x);
    };
    const auto lastCentreBefore = [&](double high) {  // the last centre at or before high
        high = std::min(high - 0.5, right + 1.0);
        const int x = static_cast<int>(high);
        return std::min(right, x > high ? x - 1 : x);
    };
    const auto coveredElsewhere = [&](int x, int y) {
        return (before != nullptr && before->At(x, y) == TRoundStroke::TCentre::In) ||
               (after != nullptr && after->At(x, y) == TRoundStroke::TCentre::In);
    };
    enum class TRow { Unsure, Empty, Found };
    bool rowHadDoubt = false;
    // Looks at centres from x on, a step at a time, for the first surely
    // inside; the stroke is convex, so only the ends of a row's run are
    // looked for.
    const auto seek = [&](int y, int x, int stop, int step, int& found) {
        for (; step > 0 ? x <= stop : x >= stop; x += step) {
            const TRoundStroke::TCentre at = stroke.At(x, y);
            if (at == TRoundStroke::TCentre::In) {
                found = x;
                return TRow::Found;
            }
            if (at == TRoundStroke::TCentre::Unsure) {
                if (!coveredElsewhere(x, y)) return TRow::Unsure;
                rowHadDoubt = true;
            }
        }
        return TRow::Empty;
    };
    const auto findRow = [&](int y, int& first, int& last) {
        rowHadDoubt = false;
        int from = left;
        int to = right;
        if (dy != 0) {
            const double middle = start.x() + slope * (y + 0.5 - start.y());
            from = firstCentreFrom(middle - rowReach);
            to = lastCentreBefore(middle + rowReach);
        }
        const TRow row = seek(y, from, to, 1, first);
        if (row != TRow::Found) return row;
        return seek(y, to, first, -1, last);
    };
    // Along a vertical segment every row whose centre lies between the ends
    // has the same pixels, unless a centre there was in doubt.
    const bool vertical = dx == 0;
    const int lowEnd = std::min(start.y(), end.y());
    const int highEnd = std::max(start.y(), end.y());
    bool reuse = false;
    TRow row = TRow::Empty;
    int first = 0;
    int last = 0;
    for (int y = top; y <= bottom; ++y) {
        const bool between = vertical && y >= lowEnd && y < highEnd;
        if (!between || !reuse) {
            row = findRow(y, first, last);
            reuse = between && !rowHadDoubt;
        }
        if (row == TRow::Unsure) return false;
        if (row == TRow::Found) visit(y, first, last);
    }
    return true;
}

}  // namespace qv8
