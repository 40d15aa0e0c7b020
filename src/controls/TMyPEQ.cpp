/*
 * Runs an equaliser panel whose values live in its child controls: the spin buttons hold
 * frequency, Q and gain as whole positions, the combo box the type and the check box the bypass. A
 * typed text is parsed into a position, stored in the spin button and written back from there, so
 * edit and position agree after a commit. Every control carries its row index as a tag, and the
 * shared handlers get back to the row through RowOf. Layout is driven by size: resize and paint
 * events both go through RePaint, which does its work when the size differs from the last one laid
 * out.
 */
#include "controls/TMyPEQ.h"

#include <QResizeEvent>

#include <algorithm>
#include <cmath>

#include "controls/PeqTextCommit.h"
#include "controls/TMyPEQGain.h"
#include "protocol/Constants.h"
#include "protocol/Scales.h"
#include "qv8/platform/ControlTag.h"
#include "qv8/platform/FocusRelease.h"
#include "qv8/platform/NumberText.h"
#include "qv8/platform/Rounding.h"
#include "qv8/platform/StdChoices.h"
#include "qv8/platform/StdEdit.h"
#include "qv8/platform/StdLabel.h"
#include "qv8/platform/StdUpDown.h"
#include "qv8/platform/VirtualKeys.h"

namespace qv8 {

namespace {

constexpr int kConstructedWidth = 490;
constexpr int kConstructedHeight = 220;
constexpr int kNumberLeft = 8;
constexpr int kNumberWidth = 20;
constexpr int kEditsLeft = kNumberLeft + kNumberWidth;
constexpr int kHiddenTop = 10000;
constexpr int kNumberColours = 10;
constexpr TPeqTextRules kTypedRules{false};

// The panel's own single-precision copy of the Q table.
float QOfPosition(int position) {
    // The clamp keeps the index inside the table: a position of 120 reads the last entry, a
    // negative one the first.
    return static_cast<float>(kQTable[static_cast<std::size_t>(std::clamp(position, 0, kQPositionMax))]);
}

float FrequencyOfPosition(int position) {
    // Positions count from 1 kHz, while FreqIndexToHz counts from the start of the scale, hence
    // the shift; position 0 is 1 kHz.
    return static_cast<float>(FreqIndexToHz(position + kFreqIndex1kHz));
}

std::string Latin(const QString& text) { return text.toStdString(); }

}  // namespace

TMyPEQ::TMyPEQ(QWidget* owner) : TGroupBox(owner) {
    resize(kConstructedWidth, kConstructedHeight);
    const QString titles[] = {QStringLiteral("EQ"), QStringLiteral("Frequency"), QStringLiteral("Q"),
                              QStringLiteral("Gain"), QStringLiteral("Type")};
    for (std::size_t i = 0; i < FTitles.size(); ++i) {
        FTitles[i] = new TLabel(this);
        FTitles[i]->SetCaption(titles[i]);
    }
    for (int row = 0; row < kMaxRows; ++row) CreateRow(row);
    LayoutRows();
    // Recording the size just laid out lets RePaint return early until the panel is resized.
    FLayoutWidth = width();
    FLayoutHeight = height();
    // What window creation adds: the type names, the second one selected.
    for (int row = 0; row < FChannelNumber; ++row) {
        FRows[row].Type->SetItems({QStringLiteral("Peak"), QStringLiteral("Low Shelf"), QStringLiteral("High Shelf")});
        // This comes after LayoutRows and does not set TypeChosen itself, so it does not count as
        // a type the row was given.
        FRows[row].Type->SetItemIndex(1);
    }
}

// An edit that still has the focus commits its text now, while the panel
// is whole, rather than from the widget base's teardown.
TMyPEQ::~TMyPEQ() { ReleaseFocusWithin(this); }

// Makes the controls of one row without placing them; the geometry comes from PlaceRow. The index
// goes into each tag, which is what RowOf reads when an event arrives.
void TMyPEQ::CreateRow(int index) {
    Row& row = FRows[index];
    row.Number = new TLabel(this);
    row.Number->SetAutoSize(false);
    row.Number->SetAlignment(TAlignment::taCenter);
    // Ten colours, repeated for the rows past them.
    row.Number->SetColor(kBandColours[static_cast<std::size_t>(index % kNumberColours)]);
    row.Number->SetCaption(QString::number(index + 1));
    row.Number->SetTag(index);

    // One builder serves the three edits, with the commit method passed in. Return and leaving the
    // edit both commit, so Return followed by a focus change commits twice; the second pass parses
    // the text the first one wrote back.
    auto makeEdit = [&](const QString& text, void (TMyPEQ::*commit)(QObject*)) {
        auto* edit = new TEdit(this);
        edit->SetAlignment(TAlignment::taCenter);
        edit->SetText(text);
        edit->SetTag(index);
        edit->SetOnKeyDown([this, commit](QObject* sender, int& key, TShiftState) {
            if (key == VK_RETURN) (this->*commit)(sender);
        });
        edit->SetOnExit([this, commit](QObject* sender) { (this->*commit)(sender); });
        return edit;
    };
    auto makeSpin = [&](int min, int max, int start, void (TMyPEQ::*showValue)(int)) {
        auto* spin = new TUpDown(this);
        spin->SetMin(min);
        spin->SetMax(max);
        spin->SetPosition(start);
        spin->SetTag(index);
        // The spin button holds the value itself, so a click needs no more than rewriting the edit
        // from the position and raising the change.
        spin->SetOnClick([this, showValue](QObject* sender, TUDBtnType) {
            const int clicked = RowOf(sender);
            if (clicked < 0) return;
            (this->*showValue)(clicked);
            Change();
        });
        return spin;
    };
    row.Frequency = makeEdit(QStringLiteral("1.00KHz"), &TMyPEQ::CommitFrequency);
    // The scale index shifted so that 1 kHz is 0: the range runs from -kFreqIndex1kHz up to what
    // is left above 1 kHz, and the start position 0 matches the text 1.00KHz.
    row.FrequencySpin = makeSpin(-kFreqIndex1kHz, kFreqIndexMax - kFreqIndex1kHz, 0, &TMyPEQ::ShowFrequency);
    row.Q = makeEdit(QStringLiteral("1.26"), &TMyPEQ::CommitQ);
    row.QSpin = makeSpin(0, kQPositionMax, 20, &TMyPEQ::ShowQ);
    row.Gain = makeEdit(QStringLiteral("0dB"), &TMyPEQ::CommitGain);
    // Gain positions are half decibels, so -24 .. 24 covers -12 to +12 dB.
    row.GainSpin = makeSpin(-24, 24, 0, &TMyPEQ::ShowGain);

    row.Type = new TComboBox(this);
    row.Type->SetTag(index);
    row.Type->SetOnChange([this](QObject* sender) {
        const int r = RowOf(sender);
        if (r < 0) return;
        // Marks the type as chosen before the change is raised; PlaceRow would otherwise select
        // the first name again at the next layout.
        FRows[r].TypeChosen = true;
        Change();
    });

    row.Bypass = new TCheckBox(this);
    row.Bypass->SetCaption(QStringLiteral("ByPass"));
    row.Bypass->SetTag(index);
    row.Bypass->SetOnClick([this](QObject* sender) {
        if (RowOf(sender) >= 0) Change();
    });
}

void TMyPEQ::SetChannelNumber(int value) {
    if (value == FChannelNumber) return;
    // Limited at the top alone: a negative count is stored as given, and LayoutRows clamps it to 0
    // before using it.
    FChannelNumber = std::min(value, kMaxRows);
    RePaint();
}

// ---- Values ----

float TMyPEQ::GetFreqValue(int row) const {
    // A row out of range reads as position 0, which is 1 kHz.
    return FrequencyOfPosition(IsRow(row) ? FRows[row].FrequencySpin->Position() : 0);
}

float TMyPEQ::GetQValue(int row) const { return QOfPosition(IsRow(row) ? FRows[row].QSpin->Position() : 0); }

// Half-decibel positions: 5 reads as 2.5 dB.
float TMyPEQ::GetGainValue(int row) const { return IsRow(row) ? static_cast<float>(FRows[row].GainSpin->Position()) * 0.5f : 0.0f; }

int TMyPEQ::GetTypeValue(int row) const { return IsRow(row) ? FRows[row].Type->ItemIndex() : -1; }

bool TMyPEQ::GetBypassValue(int row) const { return IsRow(row) && FRows[row].Bypass->Checked(); }

// Turns a frequency into steps from 1 kHz, log(hz / 1000) / log(kFreqRatio), and rounds them
// through their text. The whole part is taken first, and a first decimal of 6 or more moves it one
// further from zero: 2.59 steps stay 2, 2.7 become 3 and -2.7 become -3.
int TMyPEQ::SnapFrequencyPosition(float hz) {
    // As the double panel's snap, but the step distance is written in full
    // (shortest form) before its first decimal is looked at.
    double steps = hz > 0 ? std::log(hz * 0.001) / std::log(kFreqRatio) : -999.0;
    // Bounds the result for extreme frequencies, and so the length of the whole part that toInt
    // has to read.
    steps = std::clamp(steps, -999.0, 999.0);
    const QString text = FloatToStrF(steps, TFloatFormat::ffFixed, 15, 15);
    // Without a decimal point this is -1, and left(-1) returns the whole text, so a plain integer
    // still converts.
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    int position = text.left(point).toInt();
    // The sign is read from the text because the whole part loses it: -0.7 gives 0 from toInt and
    // must become -1.
    if (point >= 0 && point + 1 < text.size() && text.at(point + 1) > QLatin1Char('5'))
        position += text.startsWith(QLatin1Char('-')) ? -1 : 1;
    return position;
}

void TMyPEQ::SetFreqValue(int row, float hz) {
    if (!IsRow(row)) return;
    // The position has to be set first, since ShowFrequency reads it back; the edit then shows the
    // frequency of the snapped step, not hz itself.
    FRows[row].FrequencySpin->SetPosition(SnapFrequencyPosition(hz));
    ShowFrequency(row);
    Change();
}

void TMyPEQ::SetGainValue(int row, float db) {
    if (!IsRow(row)) return;
    // Cut to a half-decibel step, while the edit shows db as given: 1.7 dB is stored as position
    // 3, shown as 1.7dB and read back as 1.5. The clamp keeps the value within the range of int.
    FRows[row].GainSpin->SetPosition(Trunc(std::clamp(db * 2.0, -1.0e6, 1.0e6)));
    FRows[row].Gain->SetText(FloatToStrF(db, TFloatFormat::ffGeneral, 7, 0) + QStringLiteral("dB"));
    Change();
}

void TMyPEQ::SetQValue(int row, float position) {
    if (!IsRow(row)) return;
    // The argument is a position in the Q table, not a Q; its fraction is cut, so 20.9 selects
    // entry 20.
    FRows[row].QSpin->SetPosition(Trunc(std::clamp(static_cast<double>(position), -1.0e6, 1.0e6)));
    ShowQ(row);
}

void TMyPEQ::SetTypeValue(int row, int type) {
    if (!IsRow(row)) return;
    FRows[row].Type->SetItemIndex(type);
    FRows[row].TypeChosen = true;
    Change();
}

void TMyPEQ::SetBypassValue(int row, bool bypassed) {
    if (!IsRow(row)) return;
    FRows[row].Bypass->SetChecked(bypassed);
    Change();
}

void TMyPEQ::SetColor(int row, TColor colour) {
    // The number label and the type box keep their colours.
    if (!IsRow(row)) return;
    FRows[row].Frequency->SetFontColor(colour);
    FRows[row].Q->SetFontColor(colour);
    FRows[row].Gain->SetFontColor(colour);
    FRows[row].Bypass->SetFontColor(colour);
}

void TMyPEQ::Change() {
    if (FOnChange) FOnChange(this);
}

void TMyPEQ::ShowFrequency(int row) {
    // Formats with the static helpers of TMyPEQGain, so both panels write a value alike. Like
    // ShowGain and ShowQ it does not check the row; the callers have done that.
    FRows[row].Frequency->SetText(TMyPEQGain::FrequencyText(FrequencyOfPosition(FRows[row].FrequencySpin->Position())));
}

void TMyPEQ::ShowGain(int row) {
    FRows[row].Gain->SetText(TMyPEQGain::GainText(FRows[row].GainSpin->Position() * 0.5));
}

void TMyPEQ::ShowQ(int row) { FRows[row].Q->SetText(TMyPEQGain::QText(QOfPosition(FRows[row].QSpin->Position()))); }

// ---- Typed values ----

int TMyPEQ::RowOf(QObject* control) const {
    // Gives -1 for a null control or a tag outside the rows, which the handlers take as nothing to
    // do.
    const int row = control != nullptr ? TagOf(*control) : -1;
    return IsRow(row) ? row : -1;
}

void TMyPEQ::CommitFrequency(QObject* sender) {
    const int row = RowOf(sender);
    if (row < 0) return;
    // The parser answers with an index on the full scale, so the offset of 1 kHz comes off before
    // it goes into the spin button. Without a result the position stays, and ShowFrequency puts
    // the previous value back over the rejected text.
    const auto step = CommitFrequencyText(Latin(FRows[row].Frequency->Text()), kTypedRules);
    if (step) FRows[row].FrequencySpin->SetPosition(*step - kFreqIndex1kHz);
    ShowFrequency(row);
    // Done after ShowFrequency, because the caret goes behind the restored text, whose length may
    // differ from the typed one.
    if (!step) FRows[row].Frequency->SetSelStart(static_cast<int>(FRows[row].Frequency->Text().size()));
    Change();
}

void TMyPEQ::CommitGain(QObject* sender) {
    const int row = RowOf(sender);
    if (row < 0) return;
    const auto gain = CommitGainText(Latin(FRows[row].Gain->Text()), 2, kTypedRules);
    // The result goes into the spin button unchanged, so it has to be in half decibels: 3 for 1.5
    // dB.
    if (gain) FRows[row].GainSpin->SetPosition(*gain);
    ShowGain(row);
    if (!gain) FRows[row].Gain->SetSelStart(static_cast<int>(FRows[row].Gain->Text().size()));
    Change();
}

void TMyPEQ::CommitQ(QObject* sender) {
    const int row = RowOf(sender);
    if (row < 0) return;
    const auto q = CommitQText(Latin(FRows[row].Q->Text()), kTypedRules);
    // The parser's result is a table position, not a Q value; ShowQ looks up the Q to display.
    if (q) FRows[row].QSpin->SetPosition(*q);
    ShowQ(row);
    if (!q) FRows[row].Q->SetSelStart(static_cast<int>(FRows[row].Q->Text().size()));
    Change();
}

// ---- Layout ----

void TMyPEQ::resizeEvent(QResizeEvent* event) {
    TGroupBox::resizeEvent(event);
    RePaint();
}

void TMyPEQ::paintEvent(QPaintEvent* event) {
    TGroupBox::paintEvent(event);
    RePaint();
}

void TMyPEQ::RePaint() {
    // FLayingOut stops a resize or paint event that arrives while the children are being moved
    // from starting a second layout.
    if (FLayingOut || (width() == FLayoutWidth && height() == FLayoutHeight)) return;
    FLayingOut = true;
    FLayoutWidth = width();
    FLayoutHeight = height();
    LayoutRows();
    FLayingOut = false;
}

void TMyPEQ::LayoutRows() {
    const int rows = std::clamp(FChannelNumber, 0, kMaxRows);
    // No row is shown, and nothing is divided, for a count below 1.
    if (rows >= 1) {
        // At the constructed 490 by 220 with 15 rows, a column is (490 - 84) / 5 = 81 wide and a
        // row (220 - 15 - 30) / 16 = 10 high. The divisor is rows + 1 because the titles take a
        // line of their own.
        const int columnWidth = Div(width() - 84, 5);
        const int rowHeight = Div(height() - rows - 30, rows + 1);
        FTitles[0]->setGeometry(8, 15, 20, rowHeight);
        for (int i = 1; i < static_cast<int>(FTitles.size()); ++i)
            FTitles[static_cast<std::size_t>(i)]->setGeometry(12 * i + (i - 1) * columnWidth + 33, 15, columnWidth,
                                                              rowHeight);
        for (int row = 0; row < rows; ++row) PlaceRow(row, columnWidth, rowHeight);
    }
    for (int row = rows; row < kMaxRows; ++row) HideRow(row);
}

void TMyPEQ::PlaceRow(int index, int columnWidth, int rowHeight) {
    Row& row = FRows[index];
    // Rows follow each other at rowHeight + 2: with a height of 10 the first is at 27 and the
    // second at 39.
    const int top = rowHeight * (index + 1) + 2 * index + 17;
    const int numberHeight = FChannelNumber <= 4 ? 18 : rowHeight - 2;
    row.Number->setGeometry(kNumberLeft, top, kNumberWidth, numberHeight);
    row.Frequency->setGeometry(kEditsLeft + 12, top, columnWidth, rowHeight);
    row.Q->setGeometry(kEditsLeft + columnWidth + 24, top - 1, columnWidth, rowHeight);
    row.Gain->setGeometry(kEditsLeft + 2 * columnWidth + 36, top - 1, columnWidth, rowHeight);
    // Each spin button lies over the right end of its edit, 20 wide with 2 to spare. It is placed
    // from the edit's geometry, so the edits must be placed before this loop.
    for (auto [edit, spin] : {std::pair{row.Frequency, row.FrequencySpin}, std::pair{row.Q, row.QSpin},
                              std::pair{row.Gain, row.GainSpin}})
        spin->setGeometry(edit->x() + edit->width() - 22, edit->y() + 2, 20, rowHeight - 1);
    row.Type->setGeometry(kEditsLeft + 3 * columnWidth + 48, top - 1, columnWidth, rowHeight);
    // A row keeps the type it was given; one never given a type shows the first.
    if (!row.TypeChosen) row.Type->SetItemIndex(0);
    row.Bypass->setGeometry(kEditsLeft + 4 * columnWidth + 60, top - 1, columnWidth - 20, rowHeight);
}

void TMyPEQ::HideRow(int index) {
    Row& row = FRows[index];
    // Hidden and also moved far down, so a control that is shown again does not land on the
    // visible rows.
    for (QWidget* control : std::initializer_list<QWidget*>{row.Number, row.Frequency, row.Q, row.Gain,
                                                            row.FrequencySpin, row.QSpin, row.GainSpin, row.Type,
                                                            row.Bypass}) {
        control->hide();
        control->move(control->x(), kHiddenTop);
    }
}

// ---- Controls ----

TLabel* TMyPEQ::NumberLabel(int row) const { return IsRow(row) ? FRows[row].Number : nullptr; }
TLabel* TMyPEQ::Title(int column) const {
    return column >= 0 && column < static_cast<int>(FTitles.size()) ? FTitles[static_cast<std::size_t>(column)] : nullptr;
}
// This and the accessors below return null for a row out of range. The panel is the Qt parent of
// the controls and deletes them, so callers must not.
TEdit* TMyPEQ::FrequencyEdit(int row) const { return IsRow(row) ? FRows[row].Frequency : nullptr; }
TEdit* TMyPEQ::QEdit(int row) const { return IsRow(row) ? FRows[row].Q : nullptr; }
TEdit* TMyPEQ::GainEdit(int row) const { return IsRow(row) ? FRows[row].Gain : nullptr; }
TUpDown* TMyPEQ::FrequencySpin(int row) const { return IsRow(row) ? FRows[row].FrequencySpin : nullptr; }
TUpDown* TMyPEQ::GainSpin(int row) const { return IsRow(row) ? FRows[row].GainSpin : nullptr; }
TUpDown* TMyPEQ::QSpin(int row) const { return IsRow(row) ? FRows[row].QSpin : nullptr; }
TComboBox* TMyPEQ::TypeBox(int row) const { return IsRow(row) ? FRows[row].Type : nullptr; }
TCheckBox* TMyPEQ::BypassBox(int row) const { return IsRow(row) ? FRows[row].Bypass : nullptr; }

}  // namespace qv8
