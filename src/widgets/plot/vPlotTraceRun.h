#pragma once

#include <QPoint>

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "qv8/platform/Canvas.h"
#include "qv8/widgets/plot/vPlotChannel.h"

namespace qv8::plot {

// A trace's line width of 1 is drawn as the platform's thinnest pen.
inline int TracePenWidth(int width) { return width == 1 ? 0 : width; }

struct TTracePen {
    TColor Color = 0;
    TvPlotLineStyle Style = iplsSolid;
    int Width = 0;
    bool operator==(const TTracePen&) const = default;
};

// Where a pixel column of a trace stands as its vertices come in.
struct TTraceColumnState {
    static constexpr int kRawVertices = 4;

    // Past its first few vertices, a column keeps only its extremes.
    bool Reduced() const { return Count > kRawVertices; }

    int X = 0;
    int LowY = 0, HighY = 0, LastY = 0;
    // Vertices so far; above kRawVertices, the column is reduced.
    int Count = 0;
    bool LowFirst = true;
    // The last vertex's pixel lies on the column's lines before it (known
    // where a run ends on its last pixels; else false where the column
    // took points by their values).
    bool LastCovered = false;
};

// The vertices of one pixel column of a trace, in the order drawn. Up to
// four are kept as they come; beyond that only the first, the lowest and
// the highest (in their order) and the last: the lines between them cover
// the same pixels, whatever the pen, and the extremes are kept as they run.
// Every vertex of a column shares its X, so only the Ys are kept.
class TTraceColumn {
public:
    void Start(QPoint first) {
        FState = {first.x(), first.y(), first.y(), first.y(), 1, true, false};
        FFirstY = first.y();
        FRawY[0] = first.y();
    }
    int X() const { return FState.X; }
    QPoint Last() const { return {FState.X, FState.LastY}; }
    // The vertices that next gives while they lie in this column (a repeat
    // of the last vertex is none); false when next gives no more, true with
    // the first vertex of another column in point. The running state is
    // held in a local, its extremes kept without branches; next sees it,
    // and may take in points that change no more than the state shows.
    template <class TNext>
    bool AddWhileInColumn(TNext&& next, QPoint& point) {
        TTraceColumnState state = FState;
        bool more;
        while ((more = next(state, point)) && point.x() == state.X) Take(state, point.y());
        FState = state;
        return more;
    }
    // One vertex in this column.
    void Add(int y) { Take(FState, y); }
    // With lastPixel, where the run of thin solid lines ends with this
    // column, the last pixel comes back where a line of the column drew it
    // before and the reduced path ends on it (the second extreme), which
    // its last line leaves out.
    void AppendTo(std::vector<QPoint>& points, bool lastPixel = false) const {
        const int x = FState.X;
        if (!FState.Reduced()) {
            for (int i = 0; i < FState.Count; ++i) points.emplace_back(x, FRawY[static_cast<std::size_t>(i)]);
            return;
        }
        points.emplace_back(x, FFirstY);
        const bool lowFirst = FState.LowFirst;
        for (const int y : {lowFirst ? FState.LowY : FState.HighY, lowFirst ? FState.HighY : FState.LowY, FState.LastY})
            if (points.back().y() != y) points.emplace_back(x, y);
        const int secondExtreme = lowFirst ? FState.HighY : FState.LowY;
        if (lastPixel && FState.LastCovered && FState.LastY == secondExtreme && points.size() >= 2) {
            // One pixel back toward the vertex before: that line draws the
            // last pixel alone.
            const int before = points[points.size() - 2].y();
            points.emplace_back(x, FState.LastY + (before < FState.LastY ? -1 : 1));
        }
    }

private:
    void Take(TTraceColumnState& state, int y) {
        // A new lowest counts from its first pixel, a new highest from its
        // last; which of the two came last decides their order.
        const bool newLow = y < state.LowY;
        const bool newHigh = y >= state.HighY;
        // Every pixel between the extremes so far lies on a line, but for
        // the last vertex's when it was a new extreme; a repeat of the last
        // vertex draws nothing.
        if (y != state.LastY) state.LastCovered = y >= state.LowY && y <= state.HighY;
        state.LowFirst = (state.LowFirst && !newLow) || newHigh;
        state.LowY = std::min(state.LowY, y);
        state.HighY = std::max(state.HighY, y);
        // Past the first few vertices, mostly not taken.
        if (!state.Reduced() && y != state.LastY) FRawY[static_cast<std::size_t>(state.Count++)] = y;
        state.LastY = y;
    }

    TTraceColumnState FState;
    int FFirstY = 0;
    std::array<int, TTraceColumnState::kRawVertices + 1> FRawY{};
};

// Consecutive segments that join and share one pen go to the canvas as one
// polyline, each pixel column cut to at most four vertices: a dense trace
// costs its width in pixels rather than its point count, with a thin, a
// wide or a dashed pen alike (a dashed pen runs its pattern along the
// reduced path).
class TTraceRun {
public:
    // With lastPixels, a run of thin solid lines ends on the pixels that
    // drawing its lines one by one ends on (see TTraceColumn::AppendTo);
    // without, a reduced column may leave out its last pixel, as traces
    // have always been drawn.
    TTraceRun(TCanvas& canvas, const TTracePen& pen, bool lastPixels = false)
        : FCanvas(canvas), FPen(pen), FLastPixels(lastPixels) {}
    ~TTraceRun() { Flush(); }
    // Segments of another pen start a new polyline.
    void SetPen(const TTracePen& pen) {
        if (pen == FPen) return;
        Flush();
        FPen = pen;
    }
    // Kept small enough to inline into the point loop: the next point of a
    // dense trace mostly lands in the column at hand.
    void Add(QPoint from, QPoint to) {
        if (!FOpen || FColumn.Last() != from) [[unlikely]]
            Restart(from);
        // Many points share a pixel on a dense trace; a segment of no
        // length draws nothing.
        if (to.x() == FColumn.X()) [[likely]]
            FColumn.Add(to.y());
        else
            NextColumn(to);
    }
    // The segments from one point through each that next gives, while it
    // gives one, as Add takes them one by one.
    template <class TNext>
    void AddJoined(QPoint from, TNext&& next) {
        QPoint to;
        // The first point joins the column at hand only through Add.
        TTraceColumnState none;
        if (!next(none, to)) return;
        Add(from, to);
        while (FColumn.AddWhileInColumn(next, to)) NextColumn(to);
    }
    [[gnu::noinline]] void Flush() {
        if (!FOpen) return;
        FOpen = false;
        FColumn.AppendTo(FPoints, FLastPixels && FPen.Style == iplsSolid && TracePenWidth(FPen.Width) <= 1);
        if (FPoints.size() >= 2) {
            FCanvas.Pen().SetColor(FPen.Color);
            FCanvas.Pen().SetStyle(PenStyleOf(FPen.Style));
            FCanvas.Pen().SetWidth(TracePenWidth(FPen.Width));
            if (TracePenWidth(FPen.Width) > 1) DrawWidePolyline();
            else FCanvas.Polyline(FPoints);
        }
        FPoints.clear();
    }

private:
    [[gnu::noinline]] void Restart(QPoint from) {
        Flush();
        FOpen = true;
        FColumn.Start(from);
    }
    [[gnu::noinline]] void NextColumn(QPoint to) {
        FColumn.AppendTo(FPoints);
        FColumn.Start(to);
    }
    // A wide pen's outline is filled as one shape, and the painter's fill
    // slows down far beyond its size on a long outline that doubles back on
    // itself. With round ends and corners the stroke is the union of its
    // segments' strokes, so pieces of a few vertices, joined end to start,
    // cover the same pixels.
    void DrawWidePolyline() {
        constexpr std::size_t kPiece = 32;
        for (std::size_t start = 0; start + 1 < FPoints.size(); start += kPiece - 1) {
            const std::size_t count = std::min(kPiece, FPoints.size() - start);
            FCanvas.Polyline(std::span<const QPoint>(FPoints.data() + start, count));
        }
    }

    TCanvas& FCanvas;
    std::vector<QPoint> FPoints;
    TTraceColumn FColumn;
    bool FOpen = false;
    TTracePen FPen;
    const bool FLastPixels;
};

}  // namespace qv8::plot
