/*
 * Runs an equaliser panel that keeps each row's frequency, gain, Q and bypass in the row record
 * and uses the controls to show and edit them; the type alone lives in its combo box. Rows are
 * made on demand through Built, so code that touches a control goes through it unless the row is
 * known to exist. Setters and typed commits store a position, rewrite the edit and end in Change,
 * which repaints the bypass buttons and calls the owner. User actions also record the row as the
 * current one, which SetNowIndex later uses to move the highlight. Layout follows size changes
 * through RePaint.
 */
#include "controls/TMyPEQGain.h"

#include <QResizeEvent>

#include <algorithm>
#include <cmath>

#include "controls/PeqTextCommit.h"
#include "protocol/Constants.h"
#include "protocol/Scales.h"
#include "qv8/platform/ControlTag.h"
#include "qv8/platform/FocusRelease.h"
#include "qv8/platform/Font.h"
#include "qv8/platform/NumberText.h"
#include "qv8/platform/Rounding.h"
#include "qv8/platform/StdEdit.h"
#include "qv8/platform/VirtualKeys.h"
#include "qv8/widgets/panels/PbButton.h"
#include "qv8/widgets/panels/PbLabel.h"

namespace qv8 {

namespace {

constexpr int kGainConstructedWidth = 490;
constexpr int kGainConstructedHeight = 420;
constexpr int kGainNumberLeft = 12;
constexpr int kGainNumberWidth = 20;
constexpr int kGainEditsLeft = kGainNumberLeft + kGainNumberWidth;
constexpr int kTitleHeight = 13;
constexpr int kGainHiddenTop = 10000;
constexpr int kEditMaxLength = 7;
constexpr int kConstructedTopSpace = 15;

// The order is the type index, 0 for Peak up to 4 for High Cut. The names start off FEqTypeString
// and fill the box of each new row.
const std::array<QString, 5>& BuiltInTypeNames() {
    static const std::array<QString, 5> names = {QStringLiteral(" Peak       "), QStringLiteral(" Low Shelf  "),
                                                 QStringLiteral(" High Shelf "), QStringLiteral(" Low Cut    "),
                                                 QStringLiteral(" High Cut   ")};
    return names;
}

const QString& BuiltInBypassCaption() {
    static const QString caption = QStringLiteral("   BYPASS   ");
    return caption;
}

// Positions count steps from 1 kHz, so the index of 1 kHz on the full scale is added; position 0
// is 1 kHz.
double GainFrequencyOfPosition(int position) { return FreqIndexToHz(position + kFreqIndex1kHz); }

// The Q table entry of a position; a position beyond the table (a Q byte
// from a file or the device above 100) reads as its nearest end.
double GainQOfPosition(int position) { return kQTable[static_cast<std::size_t>(std::clamp(position, 0, kQPositionMax))]; }

std::string GainTextLatin(const QString& text) { return text.toStdString(); }

}  // namespace

TMyPEQGain::TMyPEQGain(QWidget* owner) : TPbGroupBox(owner) {
    SetCaption(QString());
    resize(kGainConstructedWidth, kGainConstructedHeight);
    // The constructed size counts as already laid out, so RePaint stays idle until the panel gets
    // another size. No row is made here.
    FLayoutWidth = kGainConstructedWidth;
    FLayoutHeight = kGainConstructedHeight;
    FEqTypeString = BuiltInTypeNames();
    FBypassString = BuiltInBypassCaption();
}

// A row's controls are made when the row is first used (Built): an owner
// shows a handful of the fifty rows, and making all of them is most of the
// cost of a window's start. A row made late is made exactly as the
// constructor would have made it, and then given what has happened to the
// rows it is not shown among since: the panel's font, and the hiding of the
// rows past the shown ones.
TMyPEQGain::Row& TMyPEQGain::Built(int index) {
    // Rows are built in order without gaps, so FBuiltRows alone tells which exist: with 2 built,
    // asking for row 4 builds 2, 3 and 4.
    for (; FBuiltRows <= index; ++FBuiltRows) BuildRow(FBuiltRows);
    return FRows[static_cast<std::size_t>(index)];
}

// Lets the const getters build a row they need; the row's values are not altered by that.
const TMyPEQGain::Row& TMyPEQGain::Built(int index) const { return const_cast<TMyPEQGain*>(this)->Built(index); }

// Runs while FBuiltRows still equals index. It and its helpers must therefore reach the row
// through FRows: a call of Built for this row would start building it again without end.
void TMyPEQGain::BuildRow(int index) {
    CreateRow(index);
    Row& row = FRows[static_cast<std::size_t>(index)];
    GiveRowFont(row, ToQFont(Font()));
    // The place every row has before the owner sizes the panel.
    const int columnWidth = Div(kGainConstructedWidth - 68, 5);
    // The constructed size shared out among all the rows: (490 - 68) / 5 = 84 for a column and
    // (420 - 15 - 16) / 50 = 7 for a row.
    const int rowHeight = Div(kGainConstructedHeight - kConstructedTopSpace - 16, kMaxRows);
    PlaceRowAt(row, index, kConstructedTopSpace, columnWidth, rowHeight);
    // Replaces the FBypassString that PlaceRowAt has just written; the next PlaceRow or
    // ChangeLanguage puts the owner's text in again.
    row.Bypass->SetCaption(BuiltInBypassCaption());
    // What window creation adds: the built-in type names, the second one selected.
    FillTypeBox(row, BuiltInTypeNames(), 1);
    // A layout could not hide this row before it existed, so the hiding is made up for here.
    if (index >= FHiddenFrom) {
        HideRow(index);
    } else if (isVisible()) {
        // Qt does not show a child added to a parent that is already visible, so a late row has to
        // be shown explicitly.
        for (QWidget* control : RowControls(row)) control->show();
    }
}

// An edit that still has the focus commits its text now, while the panel
// is whole, rather than from the widget base's teardown.
TMyPEQGain::~TMyPEQGain() { ReleaseFocusWithin(this); }

// Makes the controls of one row and connects them. The index is stored as a tag on each, which
// lets one handler per kind of control serve all the rows through RowOf.
void TMyPEQGain::CreateRow(int index) {
    Row& row = FRows[static_cast<std::size_t>(index)];
    row.Number = new TPbLabel(this);
    row.Number->setObjectName(QStringLiteral("lbNumber%1").arg(index));
    row.Number->SetTransparent(true);
    row.Number->SetAlignment(TAlignment::taCenter);
    row.Number->SetAutoSize(false);
    TFont numberFont = row.Number->Font();
    numberFont.SetSize(12);
    // Rows past the colour table continue its cycle.
    numberFont.SetColor(kBandColours[static_cast<std::size_t>(index) % kBandColours.size()]);
    row.Number->SetFont(numberFont);
    // As tall as its text, like a label that sizes itself, so that its
    // middle is the middle of the row's edits.
    row.Number->resize(kGainNumberWidth, TextMetricsOf(numberFont).Height);
    row.Number->SetCaption(QString::number(index + 1));
    SetTagOf(*row.Number, index);

    // One builder for the three edits: Return and loss of focus both call the given commit method,
    // and a mouse press makes the row the current one.
    auto makeEdit = [&](const QString& text, auto commit) {
        auto* edit = new TEdit(this);
        edit->SetMaxLength(kEditMaxLength);
        edit->SetAlignment(TAlignment::taCenter);
        edit->SetText(text);
        edit->SetTag(index);
        edit->SetOnKeyDown([this, commit](QObject* sender, int& key, TShiftState) {
            if (key == VK_RETURN) (this->*commit)(sender);
        });
        edit->SetOnExit([this, commit](QObject* sender) { (this->*commit)(sender); });
        edit->SetOnMouseDown([this](QObject* sender, TMouseButton button, TShiftState shift, int x, int y) {
            EditMouseDown(sender, button, shift, x, y);
        });
        return edit;
    };
    row.Frequency = makeEdit(QString::number(index), &TMyPEQGain::CommitFrequency);
    row.Q = makeEdit(QStringLiteral("0.40"), &TMyPEQGain::CommitQ);
    row.Gain = makeEdit(QStringLiteral("0dB"), &TMyPEQGain::CommitGain);

    row.Type = new TPbComboBox(this, TPbCustomComboBox::TComboBoxStyle::csDropDownList);
    SetTagOf(*row.Type, index);
    row.Type->SetOnChange([this](QObject* sender) { PeqTypeChange(sender); });
    row.Type->SetOnMouseWheel([this](QObject* sender, TShiftState shift, int delta, QPoint at, bool& handled) {
        PeqTypeMouseWheel(sender, shift, delta, at, handled);
    });

    row.Bypass = new TPbButton(this);
    row.Bypass->SetThemeAware(false);
    row.Bypass->SetCaption(FBypassString);
    SetTagOf(*row.Bypass, index);
    row.Bypass->SetOnClick([this](QObject* sender) { ByPassClick(sender); });
}

// ---- Properties ----

void TMyPEQGain::SetChannelNumber(int value) {
    if (value == FChannelNumber) return;
    // Limited at the top alone; a negative count is stored and becomes 0 in ShownRows, which the
    // loops over the rows use.
    FChannelNumber = std::min(value, kMaxRows);
    Change();
}

int TMyPEQGain::ShownRows() const { return std::clamp(FChannelNumber, 0, kMaxRows); }

void TMyPEQGain::SetUpdownVisable(bool value) {
    if (value == FUpdownVisable) return;
    FUpdownVisable = value;
    RePaint();
}

void TMyPEQGain::SetTitleVisable(bool value) {
    if (value == FTitleVisable) return;
    FTitleVisable = value;
    RePaint();
}

void TMyPEQGain::SetLabelColor(TColor value) {
    if (value == FLabelColor) return;
    FLabelColor = value;
    RePaint();
}

void TMyPEQGain::SetEditBackColor(TColor value) {
    if (value == FEditBackColor) return;
    FEditBackColor = value;
    // Covers the shown rows and builds those not made yet, so the cost follows the channel count
    // and not the fifty possible rows.
    for (int index = 0; index < ShownRows(); ++index) {
        Row& row = Built(index);
        row.Frequency->SetColor(value);
        row.Q->SetColor(value);
        row.Gain->SetColor(value);
        row.Type->SetColor(value);
    }
    RePaint();
}

void TMyPEQGain::SetBypassBackColor(TColor value) {
    if (value == FBypassBackColor) return;
    FBypassBackColor = value;
    for (int row = 0; row < ShownRows(); ++row) Built(row).Bypass->SetColor(value);
    RePaint();
}

// ---- Row values ----

double TMyPEQGain::GetFreqValue(int row) const {
    // Read from the row record, so asking does not build the row. A row out of range reads as 1
    // kHz.
    return IsRow(row) ? GainFrequencyOfPosition(FRows[row].FreqPosition) : GainFrequencyOfPosition(0);
}

// Positions are tenths of a decibel: 25 reads as 2.5 dB.
double TMyPEQGain::GetGainValue(int row) const { return IsRow(row) ? FRows[row].GainPosition * 0.1 : 0.0; }

double TMyPEQGain::GetQValue(int row) const { return GainQOfPosition(IsRow(row) ? FRows[row].QPosition : 0); }

// The type is not copied into the row record, so this getter has to build the row to read its box.
int TMyPEQGain::GetTypeValue(int row) const { return IsRow(row) ? Built(row).Type->ItemIndex() : -1; }

bool TMyPEQGain::GetBypassValue(int row) const { return IsRow(row) && FRows[row].Bypassed; }

// Counts the steps from 1 kHz and rounds them through a text of two decimals: a first decimal of 6
// or more moves the whole part one further from zero. 2.55 steps stay 2, while 2.597 is written
// 2.60 and becomes 3.
int TMyPEQGain::SnapFrequencyPosition(double hz) {
    // Steps from 1 kHz; a frequency of zero or less (the caller's error)
    // has no logarithm and, like any value far out of range, simply
    // lands on the far end of the range the text form can hold.
    double steps = hz > 0.0 ? std::log(hz * 0.001) / std::log(kFreqRatio) : -999.0;
    steps = std::clamp(steps, -999.0, 999.0);
    const QString text = FloatToStrF(steps, TFloatFormat::ffFixed, 3, 2);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    int position = text.left(point).toInt();
    const QChar firstDecimal = point >= 0 && point + 1 < text.size() ? text.at(point + 1) : QLatin1Char('0');
    // The sign comes from the text because toInt turns -0 into plain 0; -0.7 steps would otherwise
    // go up instead of to -1.
    if (firstDecimal > QLatin1Char('5')) position += text.startsWith(QLatin1Char('-')) ? -1 : 1;
    return position;
}

// Rounds decibels to tenths by way of whole hundredths, where a last digit of 5 still goes down:
// 2.55 gives 25 and 2.57 gives 26. The work is done on the magnitude, so -2.57 gives -26. The
// clamp keeps the hundredths within 1e8, which fits an int.
int TMyPEQGain::RoundGainPosition(double db) {
    const int hundredths = Trunc(std::clamp(db, -1.0e6, 1.0e6) * 100.0);
    const int magnitude = std::abs(hundredths);
    const int tenths = magnitude / 10 + (magnitude % 10 > 5 ? 1 : 0);
    return hundredths < 0 ? -tenths : tenths;
}

void TMyPEQGain::SetFreqValue(int row, double hz) {
    if (!IsRow(row)) return;
    // The row keeps the snapped step, and ShowFrequency displays that step's frequency rather than
    // hz.
    FRows[row].FreqPosition = SnapFrequencyPosition(hz);
    ShowFrequency(row);
    Change();
}

void TMyPEQGain::SetGainValue(int row, double db) {
    if (!IsRow(row)) return;
    // Cuts instead of rounding: 2.57 dB is stored as 25 here, but as 26 by SetEqParamValue. In
    // both, the edit shows db as given.
    FRows[row].GainPosition = Trunc(std::clamp(db, -1.0e6, 1.0e6) * 10.0);
    ShowGain(row, db);
    Change();
}

void TMyPEQGain::SetQValue(int row, double position) {
    if (!IsRow(row)) return;
    // Takes a table position, not a Q. A position beyond the table is stored as it is and limited
    // when the Q is looked up, so 120 stays 120 but reads as the last entry.
    FRows[row].QPosition = Trunc(std::clamp(position, -1.0e6, 1.0e6));
    ShowQ(row);
    Change();
}

void TMyPEQGain::SetTypeValue(int row, int type) {
    if (!IsRow(row)) return;
    Built(row).Type->SetItemIndex(type);
    // From here on PlaceRow keeps the selected type when it refills the box, instead of going back
    // to the first name.
    FRows[row].TypeChosen = true;
    Change();
}

void TMyPEQGain::SetBypassValue(int row, bool bypassed) {
    if (!IsRow(row)) return;
    // The button's colour is left to Change, which repaints the shown rows when a handler is set.
    FRows[row].Bypassed = bypassed;
    Change();
}

// Sets a whole band and raises a single Change at the end, so the handler sees the new values
// together and not a half-written band after each one.
void TMyPEQGain::SetEqParamValue(int row, double hz, double qPosition, double db, int type, bool bypassed) {
    if (!IsRow(row)) return;
    Row& r = Built(row);
    r.FreqPosition = SnapFrequencyPosition(hz);
    ShowFrequency(row);
    r.GainPosition = RoundGainPosition(db);
    ShowGain(row, db);
    r.Type->SetItemIndex(type);
    r.TypeChosen = true;
    r.Bypassed = bypassed;
    r.QPosition = Trunc(std::clamp(qPosition, -1.0e6, 1.0e6));
    ShowQ(row);
    Change();
}

// ---- Display ----

QString TMyPEQGain::FrequencyText(double hz) {
    // From 1000 Hz on, the value is shown in thousands with two decimals: 1500 gives 1.50KHz and
    // 250 gives 250.0Hz.
    if (hz >= 1000.0) return Format(QStringLiteral("%4.2f"), {hz * 0.001}) + QStringLiteral("KHz");
    return Format(QStringLiteral("%4.1f"), {hz}) + QStringLiteral("Hz");
}

QString TMyPEQGain::GainText(double db) { return FloatToStr(db) + QStringLiteral("dB"); }

QString TMyPEQGain::QText(double q) { return FloatToStrF(q, TFloatFormat::ffFixed, 3, 2); }

void TMyPEQGain::ShowFrequency(int row) {
    // Like the other Show methods it expects a row already checked by the caller, and builds it if
    // needed.
    Built(row).Frequency->SetText(FrequencyText(GainFrequencyOfPosition(FRows[row].FreqPosition)));
}

// Takes the decibels from the caller instead of the stored position, so that the setters can show
// the value before it was cut to tenths.
void TMyPEQGain::ShowGain(int row, double db) { Built(row).Gain->SetText(GainText(db)); }

void TMyPEQGain::ShowQ(int row) { Built(row).Q->SetText(QText(GainQOfPosition(FRows[row].QPosition))); }

void TMyPEQGain::PaintBypassButton(int row) {
    Built(row).Bypass->SetColor(FRows[row].Bypassed ? kBypassedColor : FBypassBackColor);
}

// ---- Current row and highlight ----

void TMyPEQGain::SetColor(int row, TColor colour) {
    // SetNowIndex passes recorded rows here, which may lie outside the shown ones; those are
    // ignored and not built for a colour.
    if (!IsShownRow(row)) return;
    Row& r = Built(row);
    r.Frequency->SetFontColor(colour);
    r.Q->SetFontColor(colour);
    r.Gain->SetFontColor(colour);
}

void TMyPEQGain::SetNowIndex(int row) {
    // -1 takes the highlight off but leaves FNowIndex as it is.
    if (row == -1) {
        SetColor(FNowIndex, FNormalEditColor);
        return;
    }
    // The row is already current because a click or commit recorded it without colouring. With row
    // 2 highlighted and a click in row 5, FLastIndex is 2 and FNowIndex 5: row 2 goes back to
    // normal, row 5 is highlighted and both become 5, so a repeated call returns at once.
    if (row == FNowIndex) {
        if (FNowIndex == FLastIndex) return;
        SetColor(FLastIndex, FNormalEditColor);
        FLastIndex = FNowIndex;
        SetColor(FNowIndex, kHighlightColor);
        return;
    }
    // A row chosen by the owner: the current one loses its highlight before FNowIndex is
    // overwritten.
    SetColor(FNowIndex, FNormalEditColor);
    FNowIndex = row;
    SetColor(row, kHighlightColor);
}

void TMyPEQGain::SetEqTypeString(const QString& text, int index) {
    // Stores the name without touching the boxes; they take it at the next ChangeLanguage or
    // layout. An index outside the five names is ignored.
    if (index >= 0 && index < static_cast<int>(FEqTypeString.size())) FEqTypeString[static_cast<std::size_t>(index)] = text;
}

void TMyPEQGain::FillTypeBox(Row& row, const std::array<QString, 5>& names, int selected) {
    // Emptying the box can lose its selection, so the caller passes in the index to select
    // afterwards.
    row.Type->ClearItems();
    for (const QString& name : names) row.Type->Add(name);
    row.Type->SetItemIndex(selected);
}

void TMyPEQGain::ChangeLanguage() {
    for (int index = 0; index < ShownRows(); ++index) {
        Row& row = Built(index);
        // The selected index is read as an argument, before FillTypeBox clears the list, so the
        // type survives the new names.
        FillTypeBox(row, FEqTypeString, row.Type->ItemIndex());
        row.Bypass->SetCaption(FBypassString);
    }
}

void TMyPEQGain::Change() {
    // Without a handler the button colours are not refreshed either, which is why ByPassClick
    // paints its own button.
    if (!FOnChange) return;
    for (int row = 0; row < ShownRows(); ++row) PaintBypassButton(row);
    FOnChange(this);
}

// ---- Layout ----

void TMyPEQGain::Paint() {
    TPbGroupBox::Paint();
    RePaint();
}

void TMyPEQGain::resizeEvent(QResizeEvent* event) {
    TPbGroupBox::resizeEvent(event);
    RePaint();
}

void TMyPEQGain::RePaint() {
    // Returns when the size is the one last laid out, or when a resize or paint event arrives
    // while the rows are being moved.
    if (FLayingOut || (width() == FLayoutWidth && height() == FLayoutHeight)) return;
    FLayingOut = true;
    // Must be settled before LayoutRows, which takes it off the height and adds it to the top of
    // the rows.
    FTitleHeight = FTitleVisable ? kTitleHeight : 0;
    FLayoutWidth = width();
    FLayoutHeight = height();
    LayoutRows(true);
    FLayingOut = false;
}

void TMyPEQGain::LayoutRows(bool fillTypes) {
    // Takes the edits' normal colour from the first row, for SetNowIndex to restore when a
    // highlight moves on. This builds row 0 even if no row is shown.
    FNormalEditColor = Built(0).Frequency->FontColor();
    const int rows = ShownRows();
    // No row is shown, and nothing is divided, for a count below 1.
    if (rows >= 1) {
        const int columnWidth = Div(width() - 68, 5);
        // The rows share what the top and bottom space, the titles and 16 pixels leave of the
        // height.
        const int rowHeight = Div(height() - FTopBottomSpace - FTitleHeight - 16, rows);
        for (int row = 0; row < rows; ++row) PlaceRow(row, columnWidth, rowHeight, fillTypes);
    }
    // Rows not built yet have no controls to hide; FHiddenFrom makes BuildRow hide them when they
    // are made.
    for (int row = rows; row < FBuiltRows; ++row) HideRow(row);
    // Goes down and not up again: after layouts with 10, 6 and 8 rows it is 6.
    FHiddenFrom = std::min(FHiddenFrom, std::max(rows, 0));
}

void TMyPEQGain::PlaceRow(int index, int columnWidth, int rowHeight, bool fillTypes) {
    Row& row = Built(index);
    // The place is worked out in PlaceRowAt, which BuildRow shares; the refill of the types
    // belongs to a real layout.
    PlaceRowAt(row, index, FTopBottomSpace + FTitleHeight, columnWidth, rowHeight);
    // The type names are put back, and a row keeps the type it was given:
    // resetting it to the first name would send that type with the next edit.
    if (fillTypes) FillTypeBox(row, FEqTypeString, row.TypeChosen ? row.Type->ItemIndex() : 0);
}

void TMyPEQGain::PlaceRowAt(Row& row, int index, int firstTop, int columnWidth, int rowHeight) {
    // The 8 pixels are the gap above the first row; the edits sit one pixel higher than the
    // number.
    const int top = firstTop + rowHeight * index + 8;
    // With the option on, each edit gives up 20 pixels at its right end.
    const int editWidth = FUpdownVisable ? columnWidth - 20 : columnWidth;
    row.Number->SetCaption(QString::number(index + 1));
    row.Number->setGeometry(kGainNumberLeft, top, kGainNumberWidth, row.Number->height());
    // The edits are as tall as their font needs, whatever rowHeight is; the type box does take
    // rowHeight.
    const int editHeight = row.Frequency->AutoSizeHeight();
    // With columns of 84 the edits start at 40, 132 and 224, which leaves 8 pixels between them at
    // full width; the type box follows at 316 and the button at 414.
    row.Frequency->setGeometry(kGainEditsLeft + 8, top - 1, editWidth, editHeight);
    row.Q->setGeometry(kGainEditsLeft + columnWidth + 16, top - 1, editWidth, editHeight);
    row.Gain->setGeometry(kGainEditsLeft + 2 * columnWidth + 24, top - 1, editWidth, editHeight);
    row.Type->setGeometry(kGainEditsLeft + 3 * columnWidth + 32, top - 1, columnWidth + 8, rowHeight);
    // Uses the height the gain edit has just been given, so it has to come after that edit is
    // placed.
    row.Bypass->setGeometry(kGainEditsLeft + 4 * columnWidth + 46, top - 1, columnWidth - 14, row.Gain->height());
    row.Bypass->SetCaption(FBypassString);
}

void TMyPEQGain::FontChanged() {
    TPbGroupBox::FontChanged();
    // The font goes out first, because FitRowHeights asks the edits for the height their new font
    // needs.
    GiveRowsFont();
    FitRowHeights();
}

void TMyPEQGain::GiveRowsFont() {
    const QFont font = ToQFont(Font());
    // Rows not made yet are left alone; BuildRow gives them the current font.
    for (int index = 0; index < FBuiltRows; ++index) GiveRowFont(FRows[static_cast<std::size_t>(index)], font);
}

void TMyPEQGain::GiveRowFont(Row& row, const QFont& font) {
    // The number label keeps the size and band colour from CreateRow, and the bypass button is not
    // given this font.
    for (QWidget* control : std::initializer_list<QWidget*>{row.Frequency, row.Q, row.Gain, row.Type})
        control->setFont(font);
}

// Heights only: the rows stay where the last layout put them.
void TMyPEQGain::FitRowHeights() {
    for (int index = 0; index < FBuiltRows; ++index) {
        Row& row = FRows[static_cast<std::size_t>(index)];
        const int editHeight = row.Frequency->AutoSizeHeight();
        for (QWidget* control : std::initializer_list<QWidget*>{row.Frequency, row.Q, row.Gain, row.Bypass})
            control->resize(control->width(), editHeight);
    }
}

// The one list of a row's controls, used for both showing and hiding, so a control added to the
// row has to be added here too.
std::array<QWidget*, 6> TMyPEQGain::RowControls(const Row& row) {
    return {row.Number, row.Frequency, row.Q, row.Gain, row.Type, row.Bypass};
}

void TMyPEQGain::HideRow(int index) {
    // Goes to FRows directly, since BuildRow calls this before the row counts as built. The
    // controls are moved far down as well as hidden.
    for (QWidget* control : RowControls(FRows[static_cast<std::size_t>(index)])) {
        control->hide();
        control->move(control->x(), kGainHiddenTop);
    }
}

// ---- Row controls ----

TPbLabel* TMyPEQGain::NumberLabel(int row) const { return IsRow(row) ? Built(row).Number : nullptr; }
// Asking for a control builds its row and the rows before it; a row out of range gives null.
TEdit* TMyPEQGain::FrequencyEdit(int row) const { return IsRow(row) ? Built(row).Frequency : nullptr; }
TEdit* TMyPEQGain::QEdit(int row) const { return IsRow(row) ? Built(row).Q : nullptr; }
TEdit* TMyPEQGain::GainEdit(int row) const { return IsRow(row) ? Built(row).Gain : nullptr; }
TPbComboBox* TMyPEQGain::TypeBox(int row) const { return IsRow(row) ? Built(row).Type : nullptr; }
TPbButton* TMyPEQGain::BypassButton(int row) const { return IsRow(row) ? Built(row).Bypass : nullptr; }

int TMyPEQGain::RowOf(QObject* control) const {
    const int row = control != nullptr ? TagOf(*control) : -1;
    return IsRow(row) ? row : -1;
}

void TMyPEQGain::Record(int row) {
    // The previous row is kept so that SetNowIndex can take its highlight off later; nothing is
    // recoloured here.
    FLastIndex = FNowIndex;
    FNowIndex = row;
}

void TMyPEQGain::RecordAndChange(int row) {
    // Recorded first, so the row is already the current one when the owner's handler runs.
    Record(row);
    Change();
}

// An invalid text is not reported: the edit shows the row's value again,
// with the caret after it.
void TMyPEQGain::CommitFrequency(QObject* sender) {
    const int index = RowOf(sender);
    if (index < 0) return;
    // The sender is a control of this row, so the row exists and FRows can be used without Built.
    Row& row = FRows[index];
    const auto step = CommitFrequencyText(GainTextLatin(row.Frequency->Text()));
    // The parser answers with an index on the full scale; the position counts from 1 kHz.
    if (step) row.FreqPosition = *step - kFreqIndex1kHz;
    ShowFrequency(index);
    if (!step) row.Frequency->SetSelStart(static_cast<int>(row.Frequency->Text().size()));
    RecordAndChange(index);
}

void TMyPEQGain::CommitGain(QObject* sender) {
    const int index = RowOf(sender);
    if (index < 0) return;
    Row& row = FRows[index];
    const auto gain = CommitGainText(GainTextLatin(row.Gain->Text()));
    if (gain) row.GainPosition = *gain;
    // Shows the stored tenths, the new ones or after a rejected text the old. Dividing gives the
    // double nearest to the decimal value: 3 / 10.0 is 0.3, while 3 * 0.1 comes out slightly above
    // it.
    ShowGain(index, row.GainPosition / 10.0);
    if (!gain) row.Gain->SetSelStart(static_cast<int>(row.Gain->Text().size()));
    RecordAndChange(index);
}

void TMyPEQGain::CommitQ(QObject* sender) {
    const int index = RowOf(sender);
    if (index < 0) return;
    Row& row = FRows[index];
    const auto q = CommitQText(GainTextLatin(row.Q->Text()));
    // The result is a table position; without one the old position stays and ShowQ restores its
    // text.
    if (q) row.QPosition = *q;
    ShowQ(index);
    if (!q) row.Q->SetSelStart(static_cast<int>(row.Q->Text().size()));
    RecordAndChange(index);
}

void TMyPEQGain::EditMouseDown(QObject* sender, TMouseButton button, TShiftState shift, int x, int y) {
    const int index = RowOf(sender);
    if (index < 0) return;
    // A press makes the row current without raising Change, as no value has changed.
    Record(index);
    // The panel is passed as the sender, not the edit, so a handler learns the row from the
    // recorded index.
    if (FOnEditMouseDown) FOnEditMouseDown(this, button, shift, x, y);
}

void TMyPEQGain::PeqTypeChange(QObject* sender) {
    const int index = RowOf(sender);
    if (index < 0) return;
    // A type picked by the user has to survive the refill at the next layout, just like one set by
    // SetTypeValue.
    FRows[index].TypeChosen = true;
    RecordAndChange(index);
}

void TMyPEQGain::PeqTypeMouseWheel(QObject* sender, TShiftState shift, int delta, QPoint at, bool& handled) {
    // Passed on with the original sender; without a handler, handled keeps the value it came with.
    if (FOnPeqTypeMouseWheel) FOnPeqTypeMouseWheel(sender, shift, delta, at, handled);
}

void TMyPEQGain::ByPassClick(QObject* sender) {
    const int index = RowOf(sender);
    if (index < 0) return;
    Record(index);
    // The button holds no state of its own: the flag in the row is flipped and the colour follows
    // from it.
    FRows[index].Bypassed = !FRows[index].Bypassed;
    PaintBypassButton(index);
    Change();
}

}  // namespace qv8
