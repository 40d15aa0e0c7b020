#pragma once

#include <cstdint>
#include <memory>

#include <QPointer>
#include <QWidget>

#include "qv8/platform/EventGuard.h"
#include "qv8/platform/IntervalTimer.h"
#include "qv8/platform/Rect.h"
#include "qv8/widgets/plot/editor/vEditorEdit.h"

namespace qv8::plot {

// A two-button spinner bound to an editor edit. A press steps the edit's
// value by Increment and, held, repeats after 500 ms every 50 ms; the
// direction follows the half under the pointer. Steps made with the mouse
// reach the edit as user changes (it commits and fires OnUpdate); AsInteger
// written by code is silent. Min and Max both 0 mean no limit.
class TvUpDown : public TGuardedEvents<QWidget> {
    Q_OBJECT
    Q_PROPERTY(qv8::plot::TvComponentEditorEdit* Associate READ Associate WRITE SetAssociate)
    Q_PROPERTY(int Min READ Min WRITE SetMin)
    Q_PROPERTY(int Max READ Max WRITE SetMax)
    Q_PROPERTY(int Increment READ Increment WRITE SetIncrement)
    Q_CLASSINFO("default Min", "0")
    Q_CLASSINFO("default Max", "100")
    Q_CLASSINFO("default Increment", "1")

public:
    static constexpr int kDefaultWidth = 15;
    static constexpr int kDefaultHeight = 21;
    static constexpr int kFirstRepeatDelay = 500;
    static constexpr int kRepeatInterval = 50;

    explicit TvUpDown(QWidget* parent = nullptr);
    ~TvUpDown() override;

    // Binds the edit and moves the up-down to its right edge, at its height.
    TvComponentEditorEdit* Associate() const { return FAssociate; }
    void SetAssociate(TvComponentEditorEdit* value);
    int Min() const { return FMin; }
    void SetMin(int value) { FMin = static_cast<std::int16_t>(value); }
    int Max() const { return FMax; }
    void SetMax(int value) { FMax = static_cast<std::int16_t>(value); }
    int Increment() const { return FIncrement; }
    void SetIncrement(int value) { FIncrement = value; }

    // The associate's value; 0 without one.
    int AsInteger() const;
    void SetAsInteger(int value);

    void Disable();
    void Enable();

    TRect UpButtonRect() const { return FUpButtonRect; }
    TRect DownButtonRect() const { return FDownButtonRect; }
    bool UpButtonPressed() const { return FUpButtonPressed; }
    bool DownButtonPressed() const { return FDownButtonPressed; }
    bool RepeatTimerActive() const { return FTimer->IsActive(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void ComputeButtons();
    void StepAsUser();
    void TimerTick();

    QPointer<TvComponentEditorEdit> FAssociate;
    std::int16_t FMin = 0;
    std::int16_t FMax = 100;
    int FIncrement = 1;
    std::unique_ptr<TIntervalTimer> FTimer;
    bool FFirstTimerMessage = false;
    bool FMouseDown = false;
    int FMouseDownX = 0;
    int FMouseDownY = 0;
    bool FUpButtonPressed = false;
    bool FDownButtonPressed = false;
    TRect FUpButtonRect;
    TRect FDownButtonRect;
    bool FUserGenerated = false;
};

}  // namespace qv8::plot
