#pragma once

#include <array>

#include "qv8/platform/Color.h"
#include "qv8/platform/ControlEvents.h"
#include "qv8/platform/StdContainers.h"

namespace qv8 {

class TCheckBox;
class TComboBox;
class TEdit;
class TLabel;
class TUpDown;

// The simpler, single-precision equaliser panel: up to 15 rows of number,
// frequency, Q and gain edits with their spin buttons, a choice of three
// filter types and a bypass check box, under column titles, in a plain
// group box. Gain steps by 0.5 dB. Each edit's spin button holds the row's
// position within its range (frequency -170 .. 130, gain -24 .. 24, Q 0 ..
// 100). OnChange follows every value change but SetQValue.
class TMyPEQ : public TGroupBox {
    Q_OBJECT
    Q_PROPERTY(int ChannelNumber READ GetChannelNumber WRITE SetChannelNumber)
    Q_CLASSINFO("default ChannelNumber", "15")

public:
    static constexpr int kMaxRows = 15;

    explicit TMyPEQ(QWidget* owner = nullptr);
    ~TMyPEQ() override;

    int GetChannelNumber() const { return FChannelNumber; }
    // At most 15, below 1 no row; raises no OnChange.
    void SetChannelNumber(int value);
    void SetOnChange(TNotifyEvent value) { FOnChange = std::move(value); }

    // Rows outside 0 .. 14 read as a flat band and are not written.
    float GetFreqValue(int row) const;
    float GetQValue(int row) const;
    float GetGainValue(int row) const;
    int GetTypeValue(int row) const;
    bool GetBypassValue(int row) const;
    void SetFreqValue(int row, float hz);
    void SetGainValue(int row, float db);
    // Shows the Q of position without raising OnChange.
    void SetQValue(int row, float position);
    void SetTypeValue(int row, int type);
    // A changed check box raises OnChange itself, so a change raises it twice.
    void SetBypassValue(int row, bool bypassed);
    void SetColor(int row, TColor colour);
    // The layout check: lays the rows out when the size changed.
    void RePaint();
    virtual void Change();

    TLabel* NumberLabel(int row) const;
    TLabel* Title(int column) const;
    TEdit* FrequencyEdit(int row) const;
    TEdit* QEdit(int row) const;
    TEdit* GainEdit(int row) const;
    TUpDown* FrequencySpin(int row) const;
    TUpDown* GainSpin(int row) const;
    TUpDown* QSpin(int row) const;
    TComboBox* TypeBox(int row) const;
    TCheckBox* BypassBox(int row) const;

    // The frequency position SetFreqValue gives hz.
    static int SnapFrequencyPosition(float hz);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Row {
        TLabel* Number = nullptr;
        TEdit* Frequency = nullptr;
        TEdit* Q = nullptr;
        TEdit* Gain = nullptr;
        TUpDown* FrequencySpin = nullptr;
        TUpDown* QSpin = nullptr;
        TUpDown* GainSpin = nullptr;
        TComboBox* Type = nullptr;
        TCheckBox* Bypass = nullptr;
        bool TypeChosen = false;
    };

    static bool IsRow(int row) { return row >= 0 && row < kMaxRows; }
    void CreateRow(int row);
    void LayoutRows();
    void PlaceRow(int row, int columnWidth, int rowHeight);
    void HideRow(int row);
    void ShowFrequency(int row);
    void ShowGain(int row);
    void ShowQ(int row);
    int RowOf(QObject* control) const;
    void CommitFrequency(QObject* edit);
    void CommitGain(QObject* edit);
    void CommitQ(QObject* edit);

    std::array<Row, kMaxRows> FRows;
    std::array<TLabel*, 5> FTitles{};
    int FChannelNumber = kMaxRows;
    int FLayoutWidth = 0;
    int FLayoutHeight = 0;
    bool FLayingOut = false;
    TNotifyEvent FOnChange;
};

}  // namespace qv8
