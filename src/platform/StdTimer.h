#pragma once

#include <QObject>
#include <QTimer>

#include "qv8/platform/ControlEvents.h"

namespace qv8 {

// The classic timer component: OnTimer fires every Interval ms while Enabled.
// Enabling a running timer does not restart its period; setting the interval
// (even to the same value) does. Interval 0 stops the ticks but keeps Enabled.
class TTimer : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(int Interval READ Interval WRITE SetInterval)
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
    Q_CLASSINFO("default Enabled", "True")
    Q_CLASSINFO("default Interval", "1000")
    Q_CLASSINFO("default Tag", "0")

public:
    explicit TTimer(QObject* owner = nullptr);

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);
    int Interval() const { return FInterval; }
    void SetInterval(int value);
    int Tag() const { return FTag; }
    void SetTag(int value) { FTag = value; }

    void SetOnTimer(TNotifyEvent value);
    // True while ticks are scheduled.
    bool IsTicking() const { return FTimer->isActive(); }

private:
    void UpdateTimer();

    QTimer* FTimer;  // a child, so it goes with the component
    bool FEnabled = true;
    int FInterval = 1000;
    int FTag = 0;
    TNotifyEvent FOnTimer;
};

}  // namespace qv8
