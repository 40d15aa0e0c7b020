/*
 * Declares a progress bar in two parts: a description that holds settings and can paint itself on
 * a surface, and a widget that adds timing and events. The widget owns its description and listens
 * to its OnChange, so editing the description is enough to update the widget. The range, step,
 * position and animation flags exist in both, and the widget's copies are the ones it paints and
 * animates with. Assigning a description copies its values; the two objects stay separate.
 */
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <memory>

#include "qv8/platform/EventGuard.h"
#include "qv8/platform/Font.h"
#include "qv8/platform/Rect.h"
#include "qv8/widgets/gdiplus/GDIPFill.h"
#include "qv8/widgets/gdiplus/GpHintInfo.h"

// The splash screen's progress bar: its description, which can draw a bar
// on a GDI+ surface, and the control that shows one with an animated
// approach to a new position and a moving glow.
namespace qv8::gdiplus {

namespace SplashProgressEnums {
// Together with Q_ENUM_NS this makes the enumerations and their value names known to Qt's
// meta-object system.
Q_NAMESPACE
enum TGDIPProgressValueType { vtPercentage, vtAbsolute };
Q_ENUM_NS(TGDIPProgressValueType)
enum TGDIPProgressValuePosition { vpProgressCenter, vpProgressRight, vpCenter, vpLeft, vpRight, vpCustom };
Q_ENUM_NS(TGDIPProgressValuePosition)
}  // namespace SplashProgressEnums
using namespace SplashProgressEnums;

// Holds fills, fonts, text settings, geometry, range and animation flags. Most setters go through
// Set and notify on a real change; the exceptions matter, because a listener learns of a silently
// stored value at the next notification.
class TGDIPSplashProgress : public QObject {
    Q_OBJECT
public:
    explicit TGDIPSplashProgress(QObject* parent = nullptr);

    // The fill stays owned by this object. It may be changed in place, and its change callback
    // leads to OnChange.
    TGDIPFill* BackGroundFill() const { return FBackGroundFill.get(); }
    void SetBackGroundFill(const TGDIPFill* value);
    TGDIPFill* ProgressFill() const { return FProgressFill.get(); }
    void SetProgressFill(const TGDIPFill* value);
    TFont& Font() { return FFont; }
    const TFont& Font() const { return FFont; }
    void SetFont(const TFont& value) { FFont = value; }
    TFont& ProgressFont() { return FProgressFont; }
    const TFont& ProgressFont() const { return FProgressFont; }
    void SetProgressFont(const TFont& value) { FProgressFont = value; }

    const QString& ValueFormat() const { return FValueFormat; }
    void SetValueFormat(const QString& value) { Set(FValueFormat, value); }
    TGDIPProgressValueType ValueType() const { return FValueType; }
    void SetValueType(TGDIPProgressValueType value) { Set(FValueType, value); }
    TGDIPProgressValuePosition ValuePosition() const { return FValuePosition; }
    void SetValuePosition(TGDIPProgressValuePosition value) { Set(FValuePosition, value); }
    int ValuePositionLeft() const { return FValuePositionLeft; }
    void SetValuePositionLeft(int value) { Set(FValuePositionLeft, value); }
    int ValuePositionTop() const { return FValuePositionTop; }
    void SetValuePositionTop(int value) { Set(FValuePositionTop, value); }
    bool ValueVisible() const { return FValueVisible; }
    void SetValueVisible(bool value) { Set(FValueVisible, value); }
    bool Visible() const { return FVisible; }
    // Always notifies.
    void SetVisible(bool value) {
        FVisible = value;
        NotifyChange();
    }
    int Left() const { return FLeft; }
    void SetLeft(int value) { Set(FLeft, value); }
    int Top() const { return FTop; }
    void SetTop(int value) { Set(FTop, value); }
    int Width() const { return FWidth; }
    void SetWidth(int value) { Set(FWidth, value); }
    int Height() const { return FHeight; }
    void SetHeight(int value) { Set(FHeight, value); }
    double Step() const { return FStep; }
    // Stores without notifying.
    void SetStep(double value) { FStep = value; }
    // The position holds to the range as the progress bar's does: it is
    // clamped when set, and follows a bound moved past it.
    double Minimum() const { return FMinimum; }
    void SetMinimum(double value);
    double Maximum() const { return FMaximum; }
    void SetMaximum(double value);
    double Position() const { return FPosition; }
    // The comparison in Set sees the clamped value, so asking for 150 while already at a maximum
    // of 100 notifies nobody.
    void SetPosition(double value) { Set(FPosition, std::min(FMaximum, std::max(value, FMinimum))); }
    bool GlowAnimation() const { return FGlowAnimation; }
    // Stores without notifying, as SetProgressAnimation does. A listening bar picks the flag up
    // when some other change is reported.
    void SetGlowAnimation(bool value) { FGlowAnimation = value; }
    bool ProgressAnimation() const { return FProgressAnimation; }
    void SetProgressAnimation(bool value) { FProgressAnimation = value; }

    // There is one slot, so setting it replaces the earlier listener.
    std::function<void(QObject*)> OnChange;

    void Assign(const QObject* source);
    void Draw(TGPGraphics& g, const TRect& r, double min, double max, double position);
    // Public because the widget needs the filled area to move and clip its glow.
    TGPRectF CalculateProgressRectangle(const TRect& r, double min, double max, double pos) const;
    TGPRectF GetInsideRectF(const TRect& r) const;
    // The value text for position (clamped to the range).
    QString ValueText(double min, double max, double position) const;

private:
    // Stores first and notifies second, so the listener reads the new value. An unchanged value
    // causes no call, which spares needless repaints.
    template <typename T>
    void Set(T& field, const T& value) {
        if (field == value) return;
        field = value;
        NotifyChange();
    }
    void NotifyChange() {
        if (OnChange) OnChange(this);
    }
    TRect InsideRect(const TRect& r) const;
    void DrawValue(TGPGraphics& g, const TRect& r, double min, double max, double position);

    // Created in the constructor and not replaced afterwards; setters copy into them, which keeps
    // pointers from the accessors valid.
    std::unique_ptr<TGDIPFill> FBackGroundFill;
    std::unique_ptr<TGDIPFill> FProgressFill;
    TFont FFont;
    TFont FProgressFont;
    QString FValueFormat = QStringLiteral("%.0f%%");
    // In the default range of 0 to 100 the absolute value and the percentage are the same number;
    // in other ranges they differ.
    TGDIPProgressValueType FValueType = vtAbsolute;
    TGDIPProgressValuePosition FValuePosition = vpCenter;
    // Drawing uses these two offsets for vpCustom alone.
    int FValuePositionLeft = 0;
    int FValuePositionTop = 0;
    bool FValueVisible = false;
    // Off by default, so a bar given an untouched description is hidden.
    bool FVisible = false;
    int FLeft = 50;
    int FTop = 100;
    int FWidth = 300;
    int FHeight = 17;
    double FStep = 10;
    double FMinimum = 0;
    double FMaximum = 100;
    double FPosition = 0;
    bool FGlowAnimation = false;
    bool FProgressAnimation = false;
};

// Moves value toward target by the larger of step and tolerance; when value
// already lies within tolerance of target it becomes target and the answer
// is false.
bool StepTowards(double& value, double target, double tolerance, double step);

// Shows a description as a widget and animates it. A single timer drives both the approach to a
// new position and the glow, and UpdateTimer decides after each relevant change whether it is
// needed.
class TGpSplashProgressBar : public TGuardedEvents<QWidget>, public IComponentStyle {
    Q_OBJECT
public:
    explicit TGpSplashProgressBar(QWidget* parent = nullptr);
    ~TGpSplashProgressBar() override;

    double Step() const { return FStep; }
    void SetStep(double value);
    double Minimum() const { return FMinimum; }
    void SetMinimum(double value);
    double Maximum() const { return FMaximum; }
    void SetMaximum(double value);
    double Position() const { return FPosition; }
    void SetPosition(double value);
    bool GlowAnimation() const { return FGlowAnimation; }
    void SetGlowAnimation(bool value);
    bool ProgressAnimation() const { return FProgressAnimation; }
    void SetProgressAnimation(bool value);
    // The bar itself occupies this object's OnChange; replacing that callback would cut the bar
    // off from further changes.
    TGDIPSplashProgress* Appearance() const { return FAppearance.get(); }
    void SetAppearance(const TGDIPSplashProgress* value) { FAppearance->Assign(value); }
    QString Version() const { return QStringLiteral("1.2.0.0"); }

    void GoToStart() { SetPosition(FMinimum); }
    void GoToEnd() { SetPosition(FMaximum); }
    void GoToValue(double value) { SetPosition(value); }
    // Counts from FPosition, which during an animated approach is the value reached so far.
    // SetPosition clamps the result, so stepping past an end stops there.
    void Next() { SetPosition(FPosition + FStep); }
    void Next(double step) { SetPosition(FPosition + step); }
    void Previous() { SetPosition(FPosition - FStep); }
    void Previous(double step) { SetPosition(FPosition - step); }
    bool AnimationInProgress() const;
    void SetComponentStyle(TStylePreset style) override;
    // One step of the animations (the 10 ms timer's tick).
    void AnimationTick();
    bool AnimationTimerActive() const { return FAnimationTimer.isActive(); }

    std::function<void(QObject*)> OnChange;
    // Receives the current position, which during an animated approach means the in-between value
    // of each tick.
    std::function<void(QObject*, double)> OnPositionChanged;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ApplyAppearance();
    bool ProgressAnimating() const { return FProgressAnimation; }
    bool GlowAnimating() const { return FGlowAnimation; }
    void UpdateTimer();
    void FirePositionChanged();

    double FStep = 10;
    double FMinimum = 0;
    double FMaximum = 100;
    double FPosition = 0;
    bool FGlowAnimation = false;
    bool FProgressAnimation = false;
    std::unique_ptr<TGDIPSplashProgress> FAppearance;
    // The target of the approach, while FPositionTemp is the value on the way to it. FPosition is
    // what gets painted and reported; at rest all three are equal.
    double FPositionTo = 0;
    double FPositionTemp = 0;
    TRect FRect;
    // Starts above the 1500 that the glow waits for, so the first sweep begins without the pause
    // that precedes later ones.
    int FGlowCount = 3000;
    // Centre of the glow. At -40 the band reaches from -70 to -10 and is still out of view.
    double FGlowPos = -40.0;
    QTimer FAnimationTimer;
};

}  // namespace qv8::gdiplus
