/*
 * Checks what the curve view draws over its curve page, namely handles, read-outs, the shaded
 * fill, a text and a marker line, and how mouse drags change the axis limits. A recording subclass
 * notes the overlay texts on their way to the canvas, while pixel checks compare the screen image
 * with the curve page beneath it. What the Draw and Set calls store is looked at after the next
 * Update, so the tests set, update and then look. The mouse tests call the handlers directly, and
 * the last test turns to the phase view.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <cmath>
#include <vector>

#include "FFTDrawTestSupport.h"
#include "controls/LMyFFTDraw.h"
#include "controls/LMyFFTDrawPhase.h"
#include "qv8/platform/Rounding.h"

namespace qv8 {
namespace {

using testing::TViewOnHiddenPage;

// One written text with its position and the font colour in force at that moment; the colour tells
// the selected band's read-out from the others.
struct TOverlayText {
    int X;
    int Y;
    QString Text;
    TColor Color;
};

// A view that records the overlay texts it writes and shows its handles.
template <typename Base>
class TOverlayView : public Base {
public:
    using Base::Base;
    std::vector<TOverlayText> Texts;

    // The base depends on the template parameter, so the inherited member is found only through
    // this. The index is passed on unchecked and must name an existing handle.
    const typename Base::TBandHandle& Handle(int index) const { return this->FHandles[index]; }
    // Keeps the order of writing, which tests rely on when they pick a read-out's lines by index.
    std::vector<TOverlayText> TextsIn(TColor colour) const {
        std::vector<TOverlayText> found;
        for (const auto& t : Texts)
            if (t.Color == colour) found.push_back(t);
        return found;
    }
    // Compares whole texts, so looking for the handle label "5" is not satisfied by a read-out
    // such as " 5.0Hz".
    bool Wrote(const QString& text) const {
        for (const auto& t : Texts)
            if (t.Text == text) return true;
        return false;
    }
    // One overlay pass, recorded afresh.
    void Update() {
        Texts.clear();
        this->UpdateCurvePage();
    }

protected:
    void WriteOverlayText(TCanvas& canvas, int x, int y, const QString& text) override {
        // Noted first and then passed to the base, so the pixels are those of the plain view.
        Texts.push_back({x, y, text, canvas.Font().Color()});
        Base::WriteOverlayText(canvas, x, y, text);
    }
};

// The editor's 1030 x 231 view with its fixed limits.
template <typename Base = LMyFFTDraw>
class EditorView : public ::testing::Test {
protected:
    // Layout and one full drawing come first, so that ScreenX, ScreenY and the page's pixels can
    // be used from a test's first line.
    EditorView() {
        FPage.ConfigureAsEditorView(1030, 231);
        View().ResizePaintPage();
        View().Redraw();
    }
    TOverlayView<Base>& View() { return *FPage.Control; }

    // The screen pixel over curve-page pixel (x, y), and the page's own.
    QColor ScreenAt(int x, int y) {
        // Page coordinates count from the page's own corner and screen coordinates from the
        // control's, so the page's left and top are added.
        const TRect& dest = View().CurvePage().DestRect;
        return View().Screen().pixelColor(dest.Left + x, dest.Top + y);
    }
    QColor PageAt(int x, int y) { return View().CurvePage().Bitmap.Image().pixelColor(x, y); }

    TViewOnHiddenPage<TOverlayView<Base>> FPage;
};

using CurveOverlays = EditorView<>;

TEST_F(CurveOverlays, DrawBlockStoresYThenXAndLabelsTheCircleWithItsNumber) {
    // The arguments are Y, X, colour, index, hidden and kind; the vertical value comes before the
    // horizontal one.
    View().DrawBlock(-3.0, 2000.0, 0x0000FF, 4, false, 1);
    EXPECT_EQ(View().Handle(4).X, 2000.0);
    EXPECT_EQ(View().Handle(4).Y, -3.0);
    EXPECT_EQ(View().GetBlockPos(4), QPoint(Trunc(View().ScreenX(2000.0)), Trunc(View().ScreenY(-3.0))));
    View().Update();
    // Labels count from 1, so index 4 is shown as 5.
    EXPECT_TRUE(View().Wrote("5"));

    // Kind 9 is kept in the handle, yet index 7 gets no "8", so the number depends on the kind as
    // well.
    View().DrawBlock(0.0, 2500.0, 0x00FF00, 7, false, 9);
    View().Update();
    EXPECT_EQ(View().Handle(7).Kind, 9);
    EXPECT_FALSE(View().Wrote("8"));

    // Indices outside the handles are ignored; by the rule above these two would read 51 and 0.
    View().DrawBlock(0.0, 2500.0, 0x00FF00, 50, false, 1);
    View().DrawBlock(0.0, 2500.0, 0x00FF00, -1, false, 1);
    View().Update();
    EXPECT_FALSE(View().Wrote("51"));
    EXPECT_FALSE(View().Wrote("0"));
}

TEST_F(CurveOverlays, CutHandlesAreLabelledAndHiddenOnesSkipped) {
    // Index 32 with kind 3 reads HPF and index 33 with kind 2 reads LPF. The third handle is
    // hidden; shown, it would read 3, from index 2.
    View().DrawBlock(0.0, 1500.0, 0xFFFFFF, 32, false, 3);
    View().DrawBlock(0.0, 3500.0, 0xFFFFFF, 33, false, 2);
    View().DrawBlock(0.0, 2500.0, 0xFFFFFF, 2, true, 1);
    View().Update();
    EXPECT_TRUE(View().Wrote("HPF"));
    EXPECT_TRUE(View().Wrote("LPF"));
    EXPECT_FALSE(View().Wrote("3"));
}

TEST(ReadOutTexts, FormatFrequencyGainAndQ) {
    // From 1000 on the unit is KHz with two decimals, and 999 is still in Hz with one. Numbers
    // below 10 with one decimal get a leading space in the sign's place, so " 0.0dB" has as many
    // characters as "-3.0dB".
    EXPECT_EQ(LMyFFTDraw::ReadOutFrequencyText(1000), "1.00KHz");
    EXPECT_EQ(LMyFFTDraw::ReadOutFrequencyText(12000), "12.00KHz");
    EXPECT_EQ(LMyFFTDraw::ReadOutFrequencyText(999), "999.0Hz");
    EXPECT_EQ(LMyFFTDraw::ReadOutFrequencyText(5), " 5.0Hz");
    EXPECT_EQ(LMyFFTDraw::ReadOutGainText(0), " 0.0dB");
    EXPECT_EQ(LMyFFTDraw::ReadOutGainText(-12.5), "-12.5dB");
    EXPECT_EQ(LMyFFTDraw::ReadOutQText(0.4), "Q:0.40");
}

TEST_F(CurveOverlays, ReadOutLinesGoAboveTheAnchorUpToZeroAndBelowAboveIt) {
    const double x = 2000;
    const int column = Trunc(View().ScreenX(x) - 20);
    struct Case {
        int Kind;
        double Gain;
        std::vector<int> Offsets;
        std::vector<QString> Texts;
    };
    // Offsets are in pixels from the row of the gain, and lines lie 13 apart. A gain up to and
    // including 0 puts them above that row, a larger one below it; the cases 0.0 and 0.1 mark the
    // turn. Kind 0 shows Q, frequency and gain, kinds 1 and -1 leave out Q, and kinds 5 and 6 show
    // the frequency alone.
    const Case cases[] = {{0, 0.0, {-69, -56, -43}, {"Q:1.41", "1.00KHz", " 0.0dB"}},
                          {0, 0.1, {20, 33, 46}, {"Q:1.41", "1.00KHz", " 0.1dB"}},
                          {1, -3.0, {-46, -33}, {"1.00KHz", "-3.0dB"}},
                          {-1, 2.0, {20, 33}, {"1.00KHz", " 2.0dB"}},
                          {5, 0.0, {-43}, {"1.00KHz"}},
                          {6, 1.0, {20}, {"1.00KHz"}}};
    for (const Case& c : cases) {
        const auto lines = View().ReadOutLayout(c.Kind, c.Gain, x, 1000.0f, 1.41);
        // Stops on a wrong count, because the loop below uses one index for the lines and both
        // expected lists.
        ASSERT_EQ(lines.size(), c.Offsets.size()) << c.Kind;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].X, column);
            EXPECT_EQ(lines[i].Y, Trunc(View().ScreenY(c.Gain) + c.Offsets[i])) << c.Kind << " line " << i;
            EXPECT_EQ(lines[i].Text, c.Texts[i]);
        }
    }
}

// A read-out beside a handle at an edge of the view moves inside it whole:
// at 20 kHz it is not cut at the right edge, at the top of the gain scale
// not at the top.
TEST_F(CurveOverlays, AReadOutNearAnEdgeStaysInsideTheView) {
    const int width = View().GetPlotWidth();
    const int height = View().GetPlotHeight();
    struct Case {
        double Frequency;
        double Gain;
    };
    TCanvas& canvas = View().CurvePage().Canvas();
    canvas.Font().SetSize(8);  // the read-out's size
    // The frequency also serves as the X position. The axis runs from 966 to 3840, so 20000 lies
    // right of the view and 20 left of it, and the layout has to bring the lines back inside.
    // Gains of 18 and -18 are the ends of the vertical scale.
    for (const Case& c : {Case{20000, 0.0}, Case{20000, -18.0}, Case{20, 0.0}, Case{20000, 18.0}, Case{1000, 18.0}}) {
        const auto lines = View().ReadOutLayout(0, c.Gain, c.Frequency, static_cast<float>(c.Frequency), 1.41);
        ASSERT_EQ(lines.size(), 3u);
        for (const auto& line : lines) {
            EXPECT_GE(line.X, 0) << c.Frequency << " Hz " << c.Gain << " dB";
            EXPECT_LE(line.X + canvas.TextWidth(line.Text), width)
                << c.Frequency << " Hz " << c.Gain << " dB: " << line.Text.toStdString();
            EXPECT_GE(line.Y, 0) << c.Frequency << " Hz " << c.Gain << " dB";
            // The distance between two lines, 13, stands for the height of the last one.
            EXPECT_LE(line.Y + 13, height) << c.Frequency << " Hz " << c.Gain << " dB";
        }
    }
}

TEST_F(CurveOverlays, EveryCircleButTheSelectedOneGetsAWhiteReadOut) {
    const double xs[] = {1500, 2500, 3300};
    for (int band = 0; band < 3; ++band) {
        // Band 1 ends up at X 2500 with gain 2, the place that DrawParam selects below; the bands'
        // frequencies are 500, 1000 and 1500.
        View().DrawBlock(2.0 * band, xs[band], 0x0000FF, band, false, 1);
        View().SetBlockParameter(band, 500.0 * (band + 1), 2.0 * band, 1.0, 1);
    }
    View().DrawParam(0, 2.0, 2500, 1000.0f, 1.0, 0x00FFFF);
    View().SetParameterDisplay(true);
    View().Update();
    std::vector<QString> white;
    // Each read-out has one frequency line, and "KHz" ends in "Hz" too, so this yields one text
    // for each white read-out.
    for (const auto& t : View().TextsIn(0xFFFFFF))
        if (t.Text.endsWith("Hz")) white.push_back(t.Text);
    EXPECT_EQ(white, (std::vector<QString>{"500.0Hz", "1.50KHz"}));

    // The selected place is left out even with the selection switched off.
    const auto whiteQLines = [&] {
        int lines = 0;
        // The comparison adds 1 or 0. Each read-out here has one Q line, so the sum counts
        // read-outs: three bands less the selected one gives 2.
        for (const auto& t : View().TextsIn(0xFFFFFF)) lines += t.Text.startsWith("Q:");
        return lines;
    };
    View().SetCurveDisplay(false);
    View().Update();
    EXPECT_FALSE(View().Wrote("1.00KHz"));
    EXPECT_EQ(whiteQLines(), 2);

    View().SetParameterDisplay(false);
    View().Update();
    EXPECT_EQ(whiteQLines(), 0);
}

TEST_F(CurveOverlays, SelectedReadOutIsDrawnOnlyWhileTheCurveDisplayIsOn) {
    View().DrawParam(0, -2.0, 2000, 12000.0f, 0.4, 0x00FFFF);
    View().Update();
    EXPECT_FALSE(View().Wrote("12.00KHz"));
    // DrawParam has only stored the selection; this switch lets the next update show it.
    View().SetCurveDisplay(true);
    View().Update();
    const auto yellow = View().TextsIn(0x00FFFF);
    ASSERT_EQ(yellow.size(), 3u);
    EXPECT_EQ(yellow[0].Text, "Q:0.40");
    EXPECT_EQ(yellow[2].Text, "-2.0dB");
}

class CurveFill : public EditorView<> {
protected:
    // A +6 dB bump over the page's Column(), 0 dB at both ends of the sweep
    // as a band's response is, selected as storedKind, with count values.
    void SelectBump(int storedKind, int fillKind, int count = 4096) {
        // The axis limits are positions in the sweep: 966 + 2874 * 0.75 puts the centre at 3121.5.
        // At the last of 4096 values the bump has fallen to 6 * exp(-5.9), less than 0.02 dB, so
        // the curve ends practically at 0.
        const double centre = View().XMin() + (View().XMax() - View().XMin()) * 0.75;
        std::vector<double> values(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) values[i] = 6.0 * std::exp(-std::pow((i - centre) / 400.0, 2));
        // The selection and the fill values each bring a kind of their own; passing them
        // separately lets a test show which of the two decides the shading.
        View().DrawParam(storedKind, 6.0, 1200, 500.0f, 1.0, 0x00FFFF);
        View().DrawCurveFill(fillKind, values.data(), count);
        View().SetCurveDisplay(true);
        View().Update();
    }

    // The blend of the fill's grey at alpha 30 over the page pixel.
    static int Blend(int under) { return (128 * 30 + under * (255 - 30) + 127) / 255; }

    void ExpectFilled(int x, int y) {
        const QColor under = PageAt(x, y);
        const QColor shown = ScreenAt(x, y);
        // Blend adds 127 before its integer division: over black, (3840 + 127) / 255 gives 15. The
        // tolerance of 1 leaves room for a painter that rounds differently.
        EXPECT_NEAR(shown.red(), Blend(under.red()), 1) << x << "," << y;
        EXPECT_NEAR(shown.green(), Blend(under.green()), 1) << x << "," << y;
        EXPECT_NEAR(shown.blue(), Blend(under.blue()), 1) << x << "," << y;
    }
    void ExpectClear(int x, int y) { EXPECT_EQ(ScreenAt(x, y), PageAt(x, y)) << x << "," << y; }

    // Three quarters across, matching the 0.75 in SelectBump; the two must change together, or the
    // checks miss the bump's top.
    int Column() { return View().CurvePage().Width() * 3 / 4; }
};

TEST_F(CurveFill, ABandIsShadedDownToTheZeroLineByTheStoredKind) {
    // The two kinds disagree: shading that ends at the zero line follows the stored 0 and not the
    // 3 that came with the values.
    SelectBump(0, 3);
    ExpectFilled(Column(), Trunc(View().ScreenY(3.0)));
    ExpectClear(Column(), Trunc(View().ScreenY(-9.0)));
    // Over the black background (off the grid lines) the fill shows the grey
    // at alpha 30: 128 x 30 / 255.
    bool found = false;
    // The rows from 5 dB down to 1 dB lie under the bump's top of 6 dB. The flag ends both loops
    // at the first black pixel, and the check after them fails if there was none, so the colour
    // test cannot be skipped unnoticed.
    for (int row = Trunc(View().ScreenY(5.0)); row < Trunc(View().ScreenY(1.0)) && !found; ++row) {
        for (int column = Column(); column < Column() + 40 && !found; ++column) {
            if (PageAt(column, row) != QColor(Qt::black)) continue;
            found = true;
            EXPECT_EQ(ScreenAt(column, row), QColor(15, 15, 15)) << column << "," << row;
        }
    }
    EXPECT_TRUE(found);

}

TEST_F(CurveFill, ACutIsShadedDownToTheBottom) {
    // The kinds are swapped against the test before: now the stored 3 decides, and the shading
    // goes on below the zero line to -9 dB.
    SelectBump(3, 0);
    ExpectFilled(Column(), Trunc(View().ScreenY(3.0)));
    ExpectFilled(Column(), Trunc(View().ScreenY(-9.0)));
}

TEST_F(CurveFill, RepeatedUpdatesNeverDarkenTheFill) {
    SelectBump(0, 0);
    // Every update has to start from the page again. Blending over the previous result would add
    // up: a black pixel would show 15 after one pass and 28 after the next.
    const QColor once = ScreenAt(Column(), Trunc(View().ScreenY(3.0)));
    View().Update();
    View().Update();
    EXPECT_EQ(ScreenAt(Column(), Trunc(View().ScreenY(3.0))), once);
}

TEST_F(CurveFill, MoreThanTheSweepIsClippedToItsFirstPoints) {
    SelectBump(0, 0, 5000);
    // Of the 5000 values the first 4096 are kept. The bump's centre near 3121 is among them, so
    // the shading at Column() is still there.
    EXPECT_EQ(View().FillValues().size(), 4096u);
    ExpectFilled(Column(), Trunc(View().ScreenY(3.0)));
}

TEST_F(CurveFill, SwitchingTheDisplayOffRemovesTheFillAtTheNextUpdate) {
    SelectBump(0, 0);
    View().SetCurveDisplay(false);
    View().Update();
    ExpectClear(Column(), Trunc(View().ScreenY(3.0)));
}

TEST_F(CurveOverlays, TheTextIsRememberedUntilAnEmptyTextRemovesIt) {
    View().DrawTextA(400, 80, 20, 0x0000FF, "Times New Roman", "BYPASS");
    View().Update();
    EXPECT_TRUE(View().Wrote("BYPASS"));
    // No new DrawTextA before this pass, so the text has to come from what the view keeps.
    View().Update();
    EXPECT_TRUE(View().Wrote("BYPASS"));
    View().DrawTextA(400, 80, 20, 0x0000FF, "Times New Roman", "");
    View().Update();
    EXPECT_FALSE(View().Wrote("BYPASS"));
}

TEST_F(CurveOverlays, TheLineIsRedWhateverItsColourWithAYellowMark) {
    const double x = 2000;
    View().DrawLine(x, 0x00FF00, true);
    View().Update();
    const int column = Trunc(View().ScreenX(x));
    // The mark begins 4 pixels above -3 dB, so markTop + 4 is the row of -3 dB itself. The pixel 4
    // columns left of the line belongs to the mark and not to the line.
    const int markTop = Trunc(View().ScreenY(-3.0) - 4);
    EXPECT_EQ(ScreenAt(column - 4, markTop + 4), QColor(255, 255, 0));
    bool red = false;
    // One red pixel in the top eight rows is enough, so the test does not rely on a line without
    // gaps.
    for (int y = 0; y < 8; ++y) red = red || ScreenAt(column, y) == QColor(255, 0, 0);
    EXPECT_TRUE(red);
}

// ---- Mouse navigation ----

class CurveMouse : public EditorView<> {
protected:
    static constexpr TShiftState kCtrlLeft = TShiftStateItem::ssCtrl | TShiftStateItem::ssLeft;
    static constexpr TShiftState kAltLeft = TShiftStateItem::ssAlt | TShiftStateItem::ssLeft;
    static constexpr TShiftState kLeft = TShiftStateItem::ssLeft;
};

TEST_F(CurveMouse, ACtrlBoxDragZoomsToTheBox) {
    // Read before the drag, because the zoom changes the limits and the same pixels then stand for
    // other values.
    const double xMin = View().PlotX(60), xMax = View().PlotX(100);
    // Rows count downward while values grow upward, so the lower row 80 gives the minimum.
    const double yMin = View().PlotY(80), yMax = View().PlotY(50);
    View().MouseDown1(TMouseButton::mbLeft, kCtrlLeft, 100, 50);
    ASSERT_TRUE(View().BoxActive());
    // The drag runs left and down, yet the box comes out with Left below Right and Top below
    // Bottom: its corners are put in order whatever the direction.
    View().MouseMove1(kCtrlLeft, 60, 80);
    ASSERT_TRUE(View().BoxRect().has_value());
    EXPECT_EQ(View().BoxRect()->Left, 60);
    EXPECT_EQ(View().BoxRect()->Top, 50);
    EXPECT_EQ(View().BoxRect()->Right, 100);
    EXPECT_EQ(View().BoxRect()->Bottom, 80);
    View().MouseUp1(TMouseButton::mbLeft, kCtrlLeft, 60, 80);
    EXPECT_FALSE(View().BoxActive());
    EXPECT_FALSE(View().BoxRect().has_value());
    EXPECT_NEAR(View().XMin(), xMin, 1e-9);
    EXPECT_NEAR(View().XMax(), xMax, 1e-9);
    EXPECT_NEAR(View().YMin(), yMin, 1e-9);
    EXPECT_NEAR(View().YMax(), yMax, 1e-9);
}

TEST_F(CurveMouse, PanAndZoomMoveTheLimitsByTheDraggedShare) {
    TPaintPage& page = View().CurvePage();
    // A width of 800 makes the shares easy to follow: 8 pixels are a hundredth of it, and a
    // hundredth of 3840 - 966 = 2874 is 28.74.
    page.Resize(page.DestRect.Left, page.DestRect.Top, page.DestRect.Left + 800, page.DestRect.Bottom);
    View().MouseDown1(TMouseButton::mbLeft, TShiftState(TShiftStateItem::ssShift) | kLeft, 100, 50);
    EXPECT_TRUE(View().PanActive());
    // Shift is no longer in the state here; a pan that has begun goes on without it.
    View().MouseMove1(kLeft, 108, 50);
    // Both limits move down by the same amount when dragging to the right, so the range keeps its
    // width and the curve follows the pointer.
    EXPECT_NEAR(View().XMin(), 966 - 28.74, 1e-9);
    EXPECT_NEAR(View().XMax(), 3840 - 28.74, 1e-9);
    View().MouseUp1(TMouseButton::mbLeft, kLeft, 108, 50);

    // Back to the starting limits, so the zoom is worked out from the same numbers as the pan.
    View().SetXYMinMax(966, 3840, -18, 18);
    View().MouseDown1(TMouseButton::mbLeft, kAltLeft, 100, 50);
    EXPECT_TRUE(View().ZoomActive());
    View().MouseMove1(kAltLeft, 108, 50);
    // The zoom moves both limits inward by the dragged share, which leaves 2874 - 57.48 = 2816.52
    // of the range.
    EXPECT_NEAR(View().XMin(), 966 + 28.74, 1e-9);
    EXPECT_NEAR(View().XMax(), 3840 - 28.74, 1e-9);
}

TEST_F(CurveMouse, TheRightButtonStartsNothing) {
    View().MouseDown1(TMouseButton::mbRight, TShiftStateItem::ssRight, 100, 50);
    // Without this move a drag started by mistake would not yet have changed the limits checked
    // below.
    View().MouseMove1(TShiftStateItem::ssRight, 150, 90);
    EXPECT_FALSE(View().PanActive() || View().ZoomActive() || View().BoxActive());
    EXPECT_EQ(View().XMin(), 966);
    EXPECT_EQ(View().YMax(), 18);
}

TEST_F(CurveMouse, MovesTrackTheValueUnderThePointerEvenWithoutMouseControl) {
    // The switch governs dragging only; the position under the pointer is still followed.
    View().MouseControl = false;
    View().MouseMove1(TShiftState(), 300, 100);
    EXPECT_DOUBLE_EQ(View().MouseX(), View().PlotX(300));
    EXPECT_DOUBLE_EQ(View().MouseY(), View().PlotY(100));
}

TEST_F(CurveMouse, SwitchingMouseControlOnMidDragStartsNoBoxDragWithoutABox) {
    View().MouseControl = false;
    View().MouseDown1(TMouseButton::mbLeft, kCtrlLeft, 100, 50);
    // The press came while the control was off and left no starting corner, so the later move and
    // release must not zoom, even with the control on.
    EXPECT_FALSE(View().BoxActive());
    View().MouseControl = true;
    View().MouseMove1(kCtrlLeft, 60, 80);
    View().MouseUp1(TMouseButton::mbLeft, kCtrlLeft, 60, 80);
    EXPECT_EQ(View().XMin(), 966);
    EXPECT_EQ(View().XMax(), 3840);
}

TEST_F(CurveMouse, StandardEventsFireBeforeTheNavigation) {
    // The counters prove that the handlers ran; the checks inside them would go unnoticed if they
    // were never called.
    int downs = 0, clicks = 0;
    View().OnMouseDown = [&](QObject* sender, TMouseButton, TShiftState, int x, int) {
        EXPECT_EQ(sender, &View());
        EXPECT_EQ(x, 100);
        ++downs;
    };
    View().OnDblClick = [&](QObject*) { ++clicks; };
    // With the navigation off the events still have to arrive, while the limits stay as they are.
    View().MouseControl = false;
    View().MouseDown1(TMouseButton::mbLeft, kLeft, 100, 50);
    View().DblClick1();
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(View().XMin(), 966);
}

// ---- The phase view ----

using PhaseOverlays = EditorView<LMyFFTDrawPhase>;

TEST_F(PhaseOverlays, DrawsNoLMHHandlesAndReadsCutTypesAsCutKinds) {
    View().DrawBlock(0.0, 2000.0, 0xFFFFFF, 3, false, 5);
    View().DrawBlock(-1.0, 2500.0, 0xFFFFFF, 4, false, 1);
    // The type 7 given here still yields a frequency line without Q, whereas ReadOutLayout gives
    // nothing for kind 7 below; the two numberings are not the same.
    View().SetBlockParameter(4, 120.0, -1.0, 0.7, 7);
    View().SetParameterDisplay(true);
    View().Update();
    EXPECT_FALSE(View().Wrote("M"));
    EXPECT_TRUE(View().Wrote("5"));
    EXPECT_TRUE(View().Wrote("120.0Hz"));
    EXPECT_FALSE(View().Wrote("Q:0.70"));
    // Kind 4 is a cut in this view and has two lines, one fewer than a band with its Q.
    EXPECT_EQ(View().ReadOutLayout(4, 0.0, 2000, 1000.0f, 1.0).size(), 2u);
    EXPECT_TRUE(View().ReadOutLayout(7, 0.0, 2000, 1000.0f, 1.0).empty());
}

}  // namespace
}  // namespace qv8
