#pragma once

#include <QWidget>

#include "qv8/platform/ControlEvents.h"
#include "qv8/platform/EventGuard.h"

namespace qv8 {

enum class TUDBtnType { btNext, btPrev };

// The classic up-down: two arrow halves that step Position by Increment
// within Min to Max. Setting Position from code clamps it into the range and
// fires nothing; a click steps it and fires OnClick with the half clicked.
class TUpDown : public TGuardedEvents<QWidget> {
    Q_OBJECT
    Q_PROPERTY(int Min READ Min WRITE SetMin)
    Q_PROPERTY(int Max READ Max WRITE SetMax)
    Q_PROPERTY(int Position READ Position WRITE SetPosition)
    Q_PROPERTY(int Increment READ Increment WRITE SetIncrement)
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
    Q_CLASSINFO("default Min", "0")
    Q_CLASSINFO("default Max", "100")
    Q_CLASSINFO("default Position", "0")
    Q_CLASSINFO("default Increment", "1")
    Q_CLASSINFO("default Tag", "0")

public:
    using TUDClickEvent = std::function<void(QObject* sender, TUDBtnType button)>;

    explicit TUpDown(QWidget* parent = nullptr);

    int Min() const { return FMin; }
    void SetMin(int value);
    int Max() const { return FMax; }
    void SetMax(int value);
    int Position() const { return FPosition; }
    void SetPosition(int value);
    int Increment() const { return FIncrement; }
    void SetIncrement(int value) { FIncrement = value; }
    int Tag() const { return FTag; }
    void SetTag(int value) { FTag = value; }
    void SetOnClick(TUDClickEvent value) { FOnClick = std::move(value); }

    // What a click on one half does.
    void Click(TUDBtnType button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int FMin = 0;
    int FMax = 100;
    int FPosition = 0;
    int FIncrement = 1;
    int FTag = 0;
    TUDClickEvent FOnClick;
};

}  // namespace qv8
