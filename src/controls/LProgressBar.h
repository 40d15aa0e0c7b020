#pragma once

#include "qv8/platform/Color.h"
#include "qv8/platform/StdContainers.h"

namespace qv8 {

class TShape;

// The segmented three-colour level meter: N = FirstNum + SecondNum + ThirdNum
// rectangles stacked top to bottom on a black panel, the top zone red, the
// middle yellow, the bottom green. A level lights segments from the bottom
// up, each in its zone's bright colour instead of its dim one. Segment k
// (1 at the top) is the child shape named "shape" + k; whether it is lit is
// read from its fill colour, so two zones sharing a colour cannot be told
// apart.
class LProgressBar : public TPanel {
    Q_OBJECT
    Q_PROPERTY(qv8::TColor FirstColor READ GetFirstColor WRITE SetFirstColor)
    Q_PROPERTY(qv8::TColor SecondColor READ GetSecondColor WRITE SetSecondColor)
    Q_PROPERTY(qv8::TColor ThirdColor READ GetThirdColor WRITE SetThirdColor)
    Q_PROPERTY(int FirstNum READ GetFirstNum WRITE SetFirstNum)
    Q_PROPERTY(int SecondNum READ GetSecondNum WRITE SetSecondNum)
    Q_PROPERTY(int ThirdNum READ GetThirdNum WRITE SetThirdNum)
    Q_PROPERTY(int Position READ GetPosition WRITE SetPosition)
    Q_PROPERTY(int Max READ GetMax WRITE SetMax)
    Q_PROPERTY(int Min READ GetMin WRITE SetMin)
    Q_PROPERTY(qv8::TColor LFirstColor READ GetLFirstColor WRITE SetLFirstColor)
    Q_PROPERTY(qv8::TColor LSecondColor READ GetLSecondColor WRITE SetLSecondColor)
    Q_PROPERTY(qv8::TColor LThirdColor READ GetLThirdColor WRITE SetLThirdColor)
    Q_CLASSINFO("default FirstColor", "0x000080")
    Q_CLASSINFO("default SecondColor", "0x008080")
    Q_CLASSINFO("default ThirdColor", "0x008000")
    Q_CLASSINFO("default FirstNum", "1")
    Q_CLASSINFO("default SecondNum", "1")
    Q_CLASSINFO("default ThirdNum", "3")
    Q_CLASSINFO("default Position", "0")
    Q_CLASSINFO("default Max", "0")
    Q_CLASSINFO("default Min", "0")
    Q_CLASSINFO("default LFirstColor", "0x0000FF")
    Q_CLASSINFO("default LSecondColor", "0x00FFFF")
    Q_CLASSINFO("default LThirdColor", "0x00FF00")

public:
    explicit LProgressBar(QWidget* owner = nullptr);

    int GetPosition() const { return FPosition; }
    // Shows level value (limited to Min .. Max); the same level again does
    // nothing, even after a colour or count change.
    void SetPosition(int value);
    int GetMax() const { return FMax; }
    void SetMax(int value) { FMax = value; }
    int GetMin() const { return FMin; }
    void SetMin(int value) { FMin = value; }

    TColor GetFirstColor() const { return FFirstColor; }
    TColor GetSecondColor() const { return FSecondColor; }
    TColor GetThirdColor() const { return FThirdColor; }
    // A new dim colour fills every segment of its zone, lit or not.
    void SetFirstColor(TColor value);
    void SetSecondColor(TColor value);
    void SetThirdColor(TColor value);
    TColor GetLFirstColor() const { return FLFirstColor; }
    TColor GetLSecondColor() const { return FLSecondColor; }
    TColor GetLThirdColor() const { return FLThirdColor; }
    // A new bright colour recolours only the zone's lit segments.
    void SetLFirstColor(TColor value);
    void SetLSecondColor(TColor value);
    void SetLThirdColor(TColor value);

    int GetFirstNum() const { return FFirstNum; }
    int GetSecondNum() const { return FSecondNum; }
    int GetThirdNum() const { return FThirdNum; }
    // A new count rebuilds the segments, all dim; a negative count is 0.
    void SetFirstNum(int value);
    void SetSecondNum(int value);
    void SetThirdNum(int value);

    int SegmentCount() const { return FSegmentCount; }
    // Segment k, 1 at the top; nullptr outside 1 .. SegmentCount().
    TShape* Segment(int k) const;
    // How many segments the level value lights.
    int LitCount(int value) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    enum class Zone { First, Second, Third };

    Zone ZoneOf(int k) const;
    TColor DimColor(Zone zone) const;
    TColor BrightColor(Zone zone) const;
    void FillZone(Zone zone, TColor from, TColor to, bool onlyFrom);
    void SetCounts(int first, int second, int third);
    void LayoutSegments();

    TColor FFirstColor = 0x000080;
    TColor FSecondColor = 0x008080;
    TColor FThirdColor = 0x008000;
    TColor FLFirstColor = 0x0000FF;
    TColor FLSecondColor = 0x00FFFF;
    TColor FLThirdColor = 0x00FF00;
    int FFirstNum = 1;
    int FSecondNum = 1;
    int FThirdNum = 3;
    int FPosition = 0;
    int FMax = 100;
    int FMin = 0;
    int FSegmentCount = 0;
    int FLayoutWidth = 0;
    int FLayoutHeight = 0;
};

}  // namespace qv8
