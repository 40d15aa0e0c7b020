#pragma once

#include <QObject>
#include <QString>
#include <QWidget>

#include "qv8/platform/Canvas.h"
#include "qv8/platform/Color.h"
#include "qv8/platform/ControlEvents.h"
#include "qv8/platform/EventGuard.h"
#include "qv8/platform/Font.h"
#include "qv8/platform/Rect.h"

class QTimer;

namespace qv8::gdiplus {

namespace ProgressBarEnums {
Q_NAMESPACE
enum class TGaugeOrientation { goHorizontal, goVertical };
Q_ENUM_NS(TGaugeOrientation)
}  // namespace ProgressBarEnums

using namespace ProgressBarEnums;

// Everything one drawing of the gauge needs. Percentage is the filled share
// 0..100; Value the raw position.
struct TGaugeSettings {
    TColor Level0Color = 0x00FF00;
    TColor Level0ColorTo = 0xE1FFE1;
    TColor Level1Color = 0x00FFFF;
    TColor Level1ColorTo = 0xCAFFFF;
    TColor Level2Color = 0x53A9FF;
    TColor Level2ColorTo = 0xA8D3FF;
    TColor Level3Color = 0x0000FF;
    TColor Level3ColorTo = 0xCACAFF;
    int Level1Perc = 70;
    int Level2Perc = 90;
    TColor BorderColor = 0x808080;
    TColor Level0BkColor = clNone;
    TColor Level1BkColor = clNone;
    TColor Level2BkColor = clNone;
    bool ShowBorder = true;
    bool Stacked = false;
    bool ShowPercentage = true;
    bool ShowPosition = true;
    TFont Font;
    bool CompletionSmooth = false;
    bool ShowGradient = true;
    int Steps = 8;
    int Percentage = 0;
    int Value = 0;
    int Max = 100;
    TColor BackgroundColor = clWhite;
    TGaugeOrientation Orientation = TGaugeOrientation::goHorizontal;
    bool Rounded = true;
    QString Format;
    bool Infinite = false;
    int InfinitePos = 0;
};

// Draws the whole gauge into rect: frame, zone backgrounds, the filled part
// (blocks, one smooth bar or stacked level segments, each a mirrored
// gradient or solid), the moving window of the infinite mode and the text.
// With Rounded the corners outside the frame are fuchsia (0xFF00FF), to be
// left out as the key colour.
void RenderGauge(TCanvas& canvas, const TRect& rect, const TGaugeSettings& settings);

// The text centred on the bar: the percentage and "%", or the raw value,
// or Format applied to the raw value and Max.
QString GaugeText(const TGaugeSettings& settings);

// Bands from `from` to `to` across x (or y), n bands (0 counts as 1).
void DrawBandedGradient(TCanvas& canvas, TColor from, TColor to, bool acrossX, const TRect& rect, int bands);

// The progress bar of the progress window: a value between Min and Max
// shown as level-coloured blocks in a frame, with its percentage.
//
// Departures from the classic control, each a fault mended:
// - the percentage is taken from Position - Min and kept within 0..100, so
//   a range that does not start at 0 fills the frame and no more;
// - a value outside the range is stored clamped and the bar repainted;
//   with Max below Min every value stores Min; setting Min or Max clamps
//   the stored Position into the new range the same way;
// - a disabled bar shows its level colours washed out to greys and its
//   text in the grey text colour, as a disabled edit shows its text;
// - Max - Min and the percentage products are computed in 64 bits;
// - Format goes through the safe format routine, so a stored pattern can
//   never read arguments it was not given.
class TGpProgressBar : public TGuardedEvents<QWidget> {
    Q_OBJECT
    Q_PROPERTY(int Min READ Min WRITE SetMin)
    Q_PROPERTY(int Max READ Max WRITE SetMax)
    Q_PROPERTY(int Position READ Position WRITE SetPosition)
    Q_PROPERTY(QString Version READ Version WRITE SetVersion)
public:
    explicit TGpProgressBar(QWidget* parent = nullptr);
    ~TGpProgressBar() override;

    int Min() const { return FMin; }
    void SetMin(int value);
    int Max() const { return FMax; }
    void SetMax(int value);
    int Position() const { return FPosition; }
    void SetPosition(int value);
    // The share of the range reached, 0..100.
    int Percentage() const;
    QString Version() const { return QStringLiteral("1.2.0.1"); }
    void SetVersion(const QString&) {}

    bool Animated() const { return FAnimated; }
    void SetAnimated(bool value);
    bool Infinite() const { return FInfinite; }
    void SetInfinite(bool value);
    int InfiniteInterval() const { return FInfiniteInterval; }
    void SetInfiniteInterval(int value);
    int InfinitePos() const { return FInfinitePos; }
    // The timer's handler, public so that a test can play the timer.
    void InfiniteTimerTick();
    QTimer* InfiniteTimer() const { return FTimer; }

    TFont& Font() { return FSettings.Font; }
    void SetFont(const TFont& value) { FSettings.Font = value; }

    // The plain properties: stored, then the bar is invalidated.
#define QV8_GAUGE_PROPERTY(Type, Name) \
    Type Name() const { return FSettings.Name; } \
    void Set##Name(Type value) { \
        FSettings.Name = value; \
        update(); \
    }
    QV8_GAUGE_PROPERTY(TColor, BackgroundColor)
    QV8_GAUGE_PROPERTY(TColor, BorderColor)
    QV8_GAUGE_PROPERTY(bool, CompletionSmooth)
    QV8_GAUGE_PROPERTY(TColor, Level0Color)
    QV8_GAUGE_PROPERTY(TColor, Level0ColorTo)
    QV8_GAUGE_PROPERTY(TColor, Level1Color)
    QV8_GAUGE_PROPERTY(TColor, Level1ColorTo)
    QV8_GAUGE_PROPERTY(TColor, Level2Color)
    QV8_GAUGE_PROPERTY(TColor, Level2ColorTo)
    QV8_GAUGE_PROPERTY(TColor, Level3Color)
    QV8_GAUGE_PROPERTY(TColor, Level3ColorTo)
    QV8_GAUGE_PROPERTY(int, Level1Perc)
    QV8_GAUGE_PROPERTY(int, Level2Perc)
    QV8_GAUGE_PROPERTY(TGaugeOrientation, Orientation)
    QV8_GAUGE_PROPERTY(bool, Rounded)
    QV8_GAUGE_PROPERTY(bool, ShowBorder)
    QV8_GAUGE_PROPERTY(bool, ShowGradient)
    QV8_GAUGE_PROPERTY(bool, ShowPercentage)
    QV8_GAUGE_PROPERTY(bool, ShowPosition)
    QV8_GAUGE_PROPERTY(bool, Stacked)
    QV8_GAUGE_PROPERTY(int, Steps)
    QV8_GAUGE_PROPERTY(QString, Format)
#undef QV8_GAUGE_PROPERTY
    TColor Level0BkColor() const { return FSettings.Level0BkColor; }
    void SetLevel0BkColor(TColor value) { SetIfDifferent(FSettings.Level0BkColor, value); }
    TColor Level1BkColor() const { return FSettings.Level1BkColor; }
    void SetLevel1BkColor(TColor value) { SetIfDifferent(FSettings.Level1BkColor, value); }
    TColor Level2BkColor() const { return FSettings.Level2BkColor; }
    void SetLevel2BkColor(TColor value) { SetIfDifferent(FSettings.Level2BkColor, value); }

    // The settings one drawing would use now.
    TGaugeSettings Settings() const;

    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;

protected:
    // Paints at once (the setter of Position does not wait for the event
    // loop); does nothing while the bar is hidden.
    virtual void PaintNow();
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void SetIfDifferent(TColor& field, TColor value) {
        if (field == value) return;
        field = value;
        update();
    }
    void UpdateUnit();
    void UpdateTimer();
    void KeepPositionInRange();
    static void Grey(TGaugeSettings& settings);

    int FMin = 0;
    int FMax = 100;
    int FPosition = 50;
    long long FMaxIncrement = 1;
    int FOldPos = 0;
    long long FOldBlockPos = 0;
    bool FAnimated = false;
    bool FInfinite = false;
    int FInfiniteInterval = 50;
    int FInfinitePos = 0;
    bool FInfiniteInc = false;
    QTimer* FTimer = nullptr;
    TGaugeSettings FSettings;
};

}  // namespace qv8::gdiplus
