#pragma once

#include <QString>

#include <array>

#include "qv8/platform/Color.h"
#include "qv8/platform/ControlEvents.h"
#include "qv8/widgets/panels/PbCmboBx.h"
#include "qv8/widgets/panels/PbGroupBox.h"

namespace qv8 {

class TEdit;
class TPbButton;
class TPbComboBox;
class TPbLabel;

// The parametric-equaliser parameter panel: one row per band (up to 50),
// each with its number, frequency, Q and gain edits, a type box and a bypass
// button. It holds integer positions on the shared scales (frequency in
// 1/30-octave steps from 1 kHz, gain in 0.1 dB, Q as an index of the Q
// table) and reports every value change through OnChange; the row last
// touched by the user is GetNowIndex.
//
// A layout runs when the panel's size differs from the last layout's (on a
// resize, on a paint, and from the colour and visibility setters). The
// never-displayed spin buttons and column titles of the classic panel are
// plain values here: UpdownVisable only narrows the edits, TitleVisable only
// moves the rows down (by a title height each panel keeps for itself),
// LabelColor is only stored.
//
// The edits size themselves to their font as the classic edits do, and the
// type boxes keep the height of their closed field, so a row is as tall as
// its font needs even where the row height a layout computes is larger.
class TMyPEQGain : public TPbGroupBox {
    Q_OBJECT
    Q_PROPERTY(int ChannelNumber READ GetChannelNumber WRITE SetChannelNumber)
    Q_PROPERTY(int TopBottomSpace READ TopBottomSpace WRITE SetTopBottomSpace)
    Q_PROPERTY(bool UpdownVisable READ UpdownVisable WRITE SetUpdownVisable)
    Q_PROPERTY(bool TitleVisable READ TitleVisable WRITE SetTitleVisable)
    Q_PROPERTY(qv8::TColor LabelColor READ LabelColor WRITE SetLabelColor)
    Q_PROPERTY(qv8::TColor EditBackColor READ EditBackColor WRITE SetEditBackColor)
    Q_PROPERTY(qv8::TColor BypassBackColor READ BypassBackColor WRITE SetBypassBackColor)
    Q_CLASSINFO("default ChannelNumber", "50")
    Q_CLASSINFO("default TopBottomSpace", "15")
    Q_CLASSINFO("default UpdownVisable", "True")
    Q_CLASSINFO("default TitleVisable", "False")
    Q_CLASSINFO("default LabelColor", "0")
    Q_CLASSINFO("default EditBackColor", "0xFF000005")
    Q_CLASSINFO("default BypassBackColor", "0xFF000005")

public:
    static constexpr int kMaxRows = 50;
    static constexpr TColor kHighlightColor = 0x00B000;
    static constexpr TColor kBypassedColor = 0x8080FF;

    using TMouseWheelEvent = TPbCustomComboBox::TMouseWheelEvent;

    explicit TMyPEQGain(QWidget* owner = nullptr);
    ~TMyPEQGain() override;

    int GetChannelNumber() const { return FChannelNumber; }
    // At most 50; a count below 1 shows no row. Raises Change.
    void SetChannelNumber(int value);
    int TopBottomSpace() const { return FTopBottomSpace; }
    void SetTopBottomSpace(int value) { FTopBottomSpace = value; }
    bool UpdownVisable() const { return FUpdownVisable; }
    void SetUpdownVisable(bool value);
    bool TitleVisable() const { return FTitleVisable; }
    void SetTitleVisable(bool value);
    TColor LabelColor() const { return FLabelColor; }
    void SetLabelColor(TColor value);
    TColor EditBackColor() const { return FEditBackColor; }
    void SetEditBackColor(TColor value);
    TColor BypassBackColor() const { return FBypassBackColor; }
    void SetBypassBackColor(TColor value);

    void SetOnChange(TNotifyEvent value) { FOnChange = std::move(value); }
    void SetOnEditMouseDown(TMouseEvent value) { FOnEditMouseDown = std::move(value); }
    void SetOnPeqTypeMouseWheel(TMouseWheelEvent value) { FOnPeqTypeMouseWheel = std::move(value); }

    // Row values; rows outside 0 .. 49 read as a flat band and are not
    // written.
    double GetFreqValue(int row) const;
    double GetGainValue(int row) const;
    // A Q position above 100 (from a file or the device) reads as 100.
    double GetQValue(int row) const;
    // -1 when the row's type box selects nothing.
    int GetTypeValue(int row) const;
    bool GetBypassValue(int row) const;
    // Snaps to the frequency step whose 3-digit distance from 1 kHz shows
    // a first decimal above 5 away from zero.
    void SetFreqValue(int row, double hz);
    // Truncates dB x 10.
    void SetGainValue(int row, double db);
    void SetQValue(int row, double position);
    // A type outside the list selects nothing.
    void SetTypeValue(int row, int type);
    void SetBypassValue(int row, bool bypassed);
    // All of a row at once, with one Change; the gain is rounded (above .5
    // of a step up) where SetGainValue truncates.
    void SetEqParamValue(int row, double hz, double qPosition, double db, int type, bool bypassed);

    int GetNowIndex() const { return FNowIndex; }
    // Moves the highlight; -1 only clears it.
    void SetNowIndex(int row);
    void SetColor(int row, TColor colour);
    void SetEqTypeString(const QString& text, int index);
    void SetBypassString(const QString& text) { FBypassString = text; }
    // Puts the type names and bypass caption on the shown rows, keeping each
    // row's selected type.
    void ChangeLanguage();
    // The layout check: lays the rows out when the size changed.
    void RePaint();
    virtual void Change();

    // The controls of a row, for the owner's layout and for tests.
    TPbLabel* NumberLabel(int row) const;
    TEdit* FrequencyEdit(int row) const;
    TEdit* QEdit(int row) const;
    TEdit* GainEdit(int row) const;
    TPbComboBox* TypeBox(int row) const;
    TPbButton* BypassButton(int row) const;

    // The panel's display of values.
    static QString FrequencyText(double hz);
    static QString GainText(double db);
    static QString QText(double q);
    // The frequency position SetFreqValue gives hz.
    static int SnapFrequencyPosition(double hz);
    // The gain position SetEqParamValue gives db.
    static int RoundGainPosition(double db);

protected:
    void Paint() override;
    void resizeEvent(QResizeEvent* event) override;
    // The edits and type boxes follow the panel's font, and the edits (with
    // the bypass buttons beside them) take the height that font gives.
    void FontChanged() override;

private:
    struct Row {
        TPbLabel* Number = nullptr;
        TEdit* Frequency = nullptr;
        TEdit* Q = nullptr;
        TEdit* Gain = nullptr;
        TPbComboBox* Type = nullptr;
        TPbButton* Bypass = nullptr;
        int FreqPosition = 0;
        int GainPosition = 0;
        int QPosition = 0;
        bool Bypassed = false;
        // Set once code or the user chose a type: a layout keeps it.
        bool TypeChosen = false;
    };

    static bool IsRow(int row) { return row >= 0 && row < kMaxRows; }
    bool IsShownRow(int row) const { return row >= 0 && row < FChannelNumber; }
    int ShownRows() const;
    Row& Built(int row);
    const Row& Built(int row) const;
    void BuildRow(int row);
    void CreateRow(int row);
    static std::array<QWidget*, 6> RowControls(const Row& row);
    void LayoutRows(bool fillTypes);
    void PlaceRow(int row, int columnWidth, int rowHeight, bool fillTypes);
    void PlaceRowAt(Row& row, int index, int firstTop, int columnWidth, int rowHeight);
    void HideRow(int row);
    void GiveRowsFont();
    static void GiveRowFont(Row& row, const QFont& font);
    void FitRowHeights();
    static void FillTypeBox(Row& row, const std::array<QString, 5>& names, int selected);
    void ShowFrequency(int row);
    void ShowGain(int row, double db);
    void ShowQ(int row);
    void PaintBypassButton(int row);
    void Record(int row);
    void RecordAndChange(int row);
    int RowOf(QObject* control) const;

    void CommitFrequency(QObject* edit);
    void CommitGain(QObject* edit);
    void CommitQ(QObject* edit);
    void EditMouseDown(QObject* edit, TMouseButton button, TShiftState shift, int x, int y);
    void PeqTypeChange(QObject* box);
    void PeqTypeMouseWheel(QObject* box, TShiftState shift, int delta, QPoint at, bool& handled);
    void ByPassClick(QObject* button);

    std::array<Row, kMaxRows> FRows;
    int FBuiltRows = 0;               // rows 0 .. FBuiltRows - 1 have their controls
    int FHiddenFrom = kMaxRows;       // the first row a layout has hidden
    int FChannelNumber = kMaxRows;
    int FTopBottomSpace = 15;
    bool FUpdownVisable = false;
    bool FTitleVisable = false;
    TColor FLabelColor = 0;
    TColor FEditBackColor = 0;
    TColor FBypassBackColor = 0;
    int FNowIndex = 0;
    int FLastIndex = 0;
    std::array<QString, 5> FEqTypeString;
    QString FBypassString;
    TColor FNormalEditColor = clWindowText;
    int FLayoutWidth = 0;
    int FLayoutHeight = 0;
    int FTitleHeight = 0;
    bool FLayingOut = false;
    TNotifyEvent FOnChange;
    TMouseEvent FOnEditMouseDown;
    TMouseWheelEvent FOnPeqTypeMouseWheel;
};

}  // namespace qv8
