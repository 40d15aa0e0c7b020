/*
 * Plays the plot for axes and other plot objects, turning most of their callbacks into text lines
 * in Log and answering their queries from public fields that a test sets beforehand. MakeAxis
 * builds an axis wired to the log and registers it in Axes, where FindAxis and AxesOfKind look it
 * up. Lines pass through Add(), which drops them while Loading is set. Cursor, label and collision
 * callbacks leave no line; they change their argument or fill Collisions instead.
 */
#pragma once

#include <QImage>
#include <QMenu>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "qv8/platform/Canvas.h"
#include "qv8/widgets/plot/vPlotAxis.h"
#include "qv8/widgets/plot/vPlotHost.h"
#include "qv8/widgets/plot/vPlotObjects.h"

namespace qv8::plot::testing {

// A channel's data range as the axes see it.
struct TFakeChannel : IvPlotChannelData {
    QString XName = QStringLiteral("X-Axis 1");
    QString YName = QStringLiteral("Y-Axis 1");
    double XMin = 0, XMax = 0, YMin = 0, YMax = 0;
    // Set independently of the plain ranges; nothing here derives one from the other or checks
    // that a minimum lies below its maximum.
    double RunXMin = 0, RunXMax = 0, RunYMin = 0, RunYMax = 0;
    QString XAxisName() const override { return XName; }
    QString YAxisName() const override { return YName; }
    double GetXMin() const override { return XMin; }
    double GetXMax() const override { return XMax; }
    double GetYMin() const override { return YMin; }
    double GetYMax() const override { return YMax; }
    double RunningXMin() const override { return RunXMin; }
    double RunningXMax() const override { return RunXMax; }
    double RunningYMin() const override { return RunYMin; }
    double RunningYMax() const override { return RunYMax; }
};

// The plot as a recorder: every event it is asked to fire is logged as one
// line ("MinChange -40 -30").
class TFakePlotHost : public IvPlotHost {
public:
    TFakePlotHost() : FImage(400, 300, QImage::Format_RGB32), FCanvas(FImage) {}

    std::vector<std::string> Log;
    // Also mutes the log, as Add() drops lines while it is true.
    bool Loading = false;
    bool StripChart = false;
    bool Designing = false;
    bool CancelPopup = false;
    QString Translation;  // replaces "Edit..." when set
    // Not owned: an axis destroyed by its holder leaves a dangling pointer here, so take it out
    // before the next lookup.
    std::vector<TvPlotAxis*> Axes;
    std::vector<IvPlotChannelData*> ChannelList;
    std::vector<TRect> Collisions;
    // The address of the caller's menu, valid only while that menu lives.
    QMenu* ShownMenu = nullptr;
    QPoint ShownAt;
    TCursor CursorOverride = 0;
    QString LabelOverride;
    std::function<void(TvPlotAxis*, QString&)> OnCustomizeLabel;

    void Clear() { Log.clear(); }
    // The log without the repaint requests.
    std::vector<std::string> Events() const {
        std::vector<std::string> events;
        for (const std::string& line : Log)
            if (line != "Change") events.push_back(line);
        return events;
    }
    // Compares whole lines, so "MouseWheel" doesn't count a logged "MouseWheel 120".
    int Count(const std::string& line) const { return static_cast<int>(std::count(Log.begin(), Log.end(), line)); }

    bool IsLoading() const override { return Loading; }
    bool IsStripChart() const override { return StripChart; }
    bool IsDesigning() const override { return Designing; }
    QString TranslateString(const QString& text) const override {
        return !Translation.isEmpty() && text == QLatin1String("Edit...") ? Translation : text;
    }
    TCanvas& MeasureCanvas() override { return FCanvas; }

    void DoObjectMouseDown(TvPlotObject*, TMouseButton, TShiftState, int x, int y) override {
        Add("MouseDown " + std::to_string(x) + " " + std::to_string(y));
    }
    void DoObjectMouseMove(TvPlotObject*, TShiftState, int, int) override { Add("MouseMove"); }
    void DoObjectMouseUp(TvPlotObject*, TMouseButton, TShiftState, int, int) override { Add("MouseUp"); }
    void DoObjectMouseWheel(TvPlotObject*, int delta, TShiftState, int, int) override {
        Add("MouseWheel " + std::to_string(delta));
    }
    void DoObjectPopupMenu(TvPlotObject*, bool& cancel, int, int) override {
        Add("PopupMenu");
        // Overwrites whatever the caller had in cancel, with false as well as with true.
        cancel = CancelPopup;
    }
    void DoObjectGotFocus(TvPlotObject*) override { Add("GotFocus"); }
    void DoObjectLostFocus(TvPlotObject*) override { Add("LostFocus"); }
    void DoObjectGetMouseCursor(TvPlotObject*, TCursor& cursor) override {
        // Zero means no override and leaves the caller's cursor alone.
        if (CursorOverride != 0) cursor = CursorOverride;
    }
    void DoObjectCustomizeHint(TvPlotObject*, TvHintData&) override { Add("CustomizeHint"); }
    void DoObjectClick(TvPlotObject*) override { Add("Click"); }
    // A fixed offset that keeps the two coordinate systems apart: client (5, 7) becomes screen
    // (1005, 2007), so a mix-up shows in the logged position.
    QPoint ClientToScreen(QPoint client) const override { return client + QPoint(1000, 2000); }
    void PopupMenu(QMenu& menu, QPoint screen) override {
        // The menu is noted but not run, so the call returns at once and a test can trigger its
        // actions itself.
        ShownMenu = &menu;
        ShownAt = screen;
        Add("Popup " + std::to_string(screen.x()) + " " + std::to_string(screen.y()));
    }

    void DoAxisMinChange(TvPlotAxis*, double oldValue, double newValue) override {
        Add("MinChange " + Num(oldValue) + " " + Num(newValue));
    }
    void DoAxisSpanChange(TvPlotAxis*, double oldValue, double newValue) override {
        Add("SpanChange " + Num(oldValue) + " " + Num(newValue));
    }
    void DoAxisMinSpanChange(TvPlotAxis*, double oldMin, double oldSpan, double newMin, double newSpan) override {
        Add("MinSpanChange " + Num(oldMin) + " " + Num(oldSpan) + " " + Num(newMin) + " " + Num(newSpan));
    }
    // Old pair first, then new: going from minimum 0, span 100 to minimum 20, span 50 logs
    // "Finished 0 100 20 50".
    void DoAxisMinSpanChangeFinished(TvPlotAxis*, double oldMin, double oldSpan, double newMin,
                                     double newSpan) override {
        Add("Finished " + Num(oldMin) + " " + Num(oldSpan) + " " + Num(newMin) + " " + Num(newSpan));
    }
    void DoAxisCustomizeLabel(TvPlotAxis* axis, double, QString& label) override {
        if (!LabelOverride.isEmpty()) label = LabelOverride;
        // Runs after LabelOverride is applied, so the function sees the replaced label and has the
        // last word.
        if (OnCustomizeLabel) OnCustomizeLabel(axis, label);
    }
    // An X and a Y axis may share a name, as the kind is compared too. Case is ignored, the
    // earliest match in Axes wins, and no match gives null.
    TvPlotAxis* FindAxis(const QString& name, bool xAxis) const override {
        for (TvPlotAxis* axis : Axes)
            if (axis->IsXAxis() == xAxis && axis->Name().compare(name, Qt::CaseInsensitive) == 0) return axis;
        return nullptr;
    }
    std::vector<TvPlotAxis*> AxesOfKind(bool xAxis) const override {
        std::vector<TvPlotAxis*> result;
        for (TvPlotAxis* axis : Axes)
            if (axis->IsXAxis() == xAxis) result.push_back(axis);
        return result;
    }
    std::vector<IvPlotChannelData*> Channels() const override { return ChannelList; }
    void RepeatAxisMouseLeft(TvPlotAxis*, const TvPlotMouseData&) override { Add("RepeatLeft"); }
    void RepeatAxisMouseMove(TvPlotAxis*, const TvPlotMouseData&) override { Add("RepeatMove"); }
    void RepeatAxisMouseUp(TvPlotAxis*, const TvPlotMouseData&) override { Add("RepeatUp"); }
    void RepeatAxisMouseWheel(TvPlotAxis*, int, TShiftState, int, int) override { Add("RepeatWheel"); }
    void RepeatAxisKeyDown(TvPlotAxis*, int, TShiftState) override { Add("RepeatKey"); }
    void AddAxesCollision(const TRect& rect) override { Collisions.push_back(rect); }
    // Logs to the same list as AddAxesCollision, so Collisions doesn't show which of the two a
    // rectangle came from. The answer is true for any rectangle.
    bool CheckAxesCollision(const TRect& rect) override {
        Collisions.push_back(rect);
        return true;
    }

    // Twelve significant digits hide binary rounding: 0.1 + 0.2 becomes "0.3", and -40.0 becomes
    // "-40".
    static std::string Num(double value) { return QString::number(value, 'g', 12).toStdString(); }

    // Owner callbacks that log what they are told.
    TNotifyEvent Recorder(const std::string& what) {
        return [this, what](QObject*) { Add(what); };
    }

    // An axis with logging callbacks, kept by the host.
    template <typename TAxis>
    std::unique_ptr<TAxis> MakeAxis(const QString& name) {
        // The callbacks hold the host's address, so the host must outlive the axis and stay where
        // it is. The caller owns the returned axis; the host keeps a bare pointer.
        auto axis = std::make_unique<TAxis>(this, Recorder("Change"), Recorder("Insert"), Recorder("Remove"),
                                            Recorder("Rename"));
        axis->SetName(name);
        Axes.push_back(axis.get());
        // Drops lines logged while the axis was built and named, along with everything logged
        // before, so make the axes before the events to be checked.
        Log.clear();
        return axis;
    }

private:
    void Add(std::string line) {
        if (!Loading) Log.push_back(std::move(line));
    }

    // Must be declared before FCanvas, which is constructed on this image.
    QImage FImage;
    TCanvas FCanvas;
};

}  // namespace qv8::plot::testing
