/*
 * Shows one number as text and, on three tabs, as a time span, a date with time, and a price. When
 * a field is committed by Enter, by leaving it or by its up-down, its handler builds a new number
 * from the fields of that tab. The span and date handlers pass it to SetValue, which rewrites the
 * text and all three tabs with signals blocked, so a refresh starts no further commit. The price
 * handler writes the text alone. Value reads that text, which makes it the result of the dialog.
 */
#include "qv8/widgets/plot/editor/vValueConverterEdit.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

#include "qv8/platform/Clock.h"
#include "qv8/platform/EventGuard.h"
#include "qv8/platform/Exception.h"
#include "qv8/platform/NumberText.h"
#include "qv8/platform/StdEdit.h"
#include "qv8/platform/StdUpDown.h"
#include "qv8/widgets/plot/editor/vValueConverter.h"

namespace qv8::plot {
namespace {

constexpr int kPickerWidth = 137;
// Weeks and days have no natural limit, so stepping is bounded by what the int parameters of
// WithUpDown can hold. Typed numbers are read as 64 bits.
constexpr int kLowest = std::numeric_limits<int>::min();
constexpr int kHighest = std::numeric_limits<int>::max();

// A text that is no whole number reads as 0.
qint64 IntegerOf(const TEdit* edit) {
    bool ok = false;
    const qint64 value = edit->text().trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

// Besides staying silent, setText clears the edit's modified flag, so a field refreshed by code
// does not commit when it later loses the focus.
void SetTextSilently(TEdit* edit, const QString& text) {
    const QSignalBlocker blocker(edit);
    edit->setText(text);
}

void SetNumberSilently(TEdit* edit, qint64 value) { SetTextSilently(edit, QString::number(value)); }

}  // namespace

TvValueConverterEditForm::TvValueConverterEditForm(QWidget* parent) : TGuardedEvents(parent) {
    setObjectName(QStringLiteral("vValueConverterEditForm"));
    setWindowTitle(QStringLiteral("Value Converter"));
    auto* layout = new QVBoxLayout(this);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->addTab(MakeIntervalPage(), QStringLiteral("Interval"));
    PageControl->addTab(MakeDateTimePage(), QStringLiteral("Date/Time"));
    PageControl->addTab(MakePricePage(), QStringLiteral("Price 32nds"));
    layout->addWidget(PageControl);
    // Made without MakeEdit, so it has no commit handler: typing here leaves the tabs as they are,
    // and the text is parsed when Value is called.
    ValueEdit = new TEdit(this);
    ValueEdit->setObjectName(QStringLiteral("ValueEdit"));
    layout->addWidget(ValueEdit);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    OkButton = new QPushButton(QStringLiteral("OK"), this);
    OkButton->setObjectName(QStringLiteral("OkButton"));
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    layout->addLayout(buttons);
    // Has to come after the three pages and ValueEdit exist, because it writes into their widgets.
    SetValue(0);
}

// The commit handler is passed as a member pointer, so several edits can share one. The event
// filter adds the Enter key to the ways of committing.
TEdit* TvValueConverterEditForm::MakeEdit(const QString& name, void (TvValueConverterEditForm::*commit)()) {
    auto* edit = new TEdit(this);
    edit->setObjectName(name);
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::editingFinished, this, Guarded(this, [this, edit, commit] {
        // Leaving a field emits editingFinished even if nothing was typed. Without this test,
        // tabbing through the span fields would rebuild the value from whole milliseconds and lose
        // any finer fraction.
        if (!edit->isModified()) return;
        // Cleared before the commit runs, since Price32Change does not rewrite the edit and would
        // leave it marked as modified.
        edit->setModified(false);
        (this->*commit)();
    }));
    return edit;
}

// The edit with its up-down, which steps the edit's number within the range
// and commits it.
QWidget* TvValueConverterEditForm::WithUpDown(TEdit* edit, int min, int max, int step) {
    // The row takes over the edit and owns the up-down too, so the plain edit pointer held by the
    // click handler lasts as long as the button that uses it.
    auto* row = new QWidget(edit->parentWidget());
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    edit->setParent(row);
    auto* upDown = new TUpDown(row);
    upDown->setObjectName(edit->objectName() + QStringLiteral("UpDown"));
    upDown->SetMin(min);
    upDown->SetMax(max);
    upDown->SetIncrement(step);
    upDown->setFixedWidth(17);
    upDown->SetOnClick([edit, min, max, step](QObject*, TUDBtnType button) {
        const qint64 current = IntegerOf(edit);
        // Computed in 64 bits, so a step up from the highest int does not wrap before it is
        // clamped.
        const qint64 next = current + (button == TUDBtnType::btNext ? step : -step);
        // A typed number outside the range is pulled in by the next click: 75 minutes stepped up
        // becomes 59.
        edit->setText(QString::number(std::clamp<qint64>(next, min, max)));
        // Must follow setText, which resets the flag; otherwise the handler connected in MakeEdit
        // would take the edit as untouched and ignore the signal emitted next.
        edit->setModified(true);
        emit edit->editingFinished();
    });
    layout->addWidget(edit);
    layout->addWidget(upDown);
    return row;
}

QWidget* TvValueConverterEditForm::MakeIntervalPage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("IntervalTabSheet"));
    auto* layout = new QFormLayout(page);
    // Weeks needs a handler of its own: weeks and days count the same span, so one of them has to
    // give way to the other. The remaining span fields share TimeChange, which builds on the days.
    WeeksEdit = MakeEdit(QStringLiteral("WeeksEdit"), &TvValueConverterEditForm::WeeksChange);
    DaysEdit = MakeEdit(QStringLiteral("DaysEdit"), &TvValueConverterEditForm::TimeChange);
    HoursEdit = MakeEdit(QStringLiteral("HoursEdit"), &TvValueConverterEditForm::TimeChange);
    MinutesEdit = MakeEdit(QStringLiteral("MinutesEdit"), &TvValueConverterEditForm::TimeChange);
    SecondsEdit = MakeEdit(QStringLiteral("SecondsEdit"), &TvValueConverterEditForm::TimeChange);
    MilliSecondsEdit = MakeEdit(QStringLiteral("MilliSecondsEdit"), &TvValueConverterEditForm::TimeChange);
    layout->addRow(new QLabel(QStringLiteral("Weeks"), page), WithUpDown(WeeksEdit, kLowest, kHighest, 1));
    layout->addRow(new QLabel(QStringLiteral("Days"), page), WithUpDown(DaysEdit, kLowest, kHighest, 1));
    layout->addRow(new QLabel(QStringLiteral("Hours"), page), WithUpDown(HoursEdit, 0, 23, 1));
    layout->addRow(new QLabel(QStringLiteral("Minutes"), page), WithUpDown(MinutesEdit, 0, 59, 1));
    layout->addRow(new QLabel(QStringLiteral("Seconds"), page), WithUpDown(SecondsEdit, 0, 59, 1));
    // The clamp can shift the steps of 100: from 950 the next step up gives 999, and the one down
    // from there 899.
    layout->addRow(new QLabel(QStringLiteral("mSec"), page), WithUpDown(MilliSecondsEdit, 0, 999, 100));
    SetAllToZeroButton = new QPushButton(QStringLiteral("Set All To 0"), page);
    // Buttons in a QDialog are auto-default, so without this the Enter key could press this one
    // and wipe the value.
    SetAllToZeroButton->setAutoDefault(false);
    connect(SetAllToZeroButton, &QPushButton::clicked, this, Guarded(this, [this] { vComponentEditorButton1Click(); }));
    layout->addRow(SetAllToZeroButton);
    return page;
}

QWidget* TvValueConverterEditForm::MakeDateTimePage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("DateTimeTabSheet"));
    auto* layout = new QFormLayout(page);
    FDatePicker = new QDateEdit(page);
    FDatePicker->setCalendarPopup(true);
    // QDateEdit by itself starts in September 1752; this opens the earlier years.
    FDatePicker->setMinimumDate(QDate(100, 1, 1));
    FDatePicker->setFixedWidth(kPickerWidth);
    FTimePicker = new QTimeEdit(page);
    FTimePicker->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    FTimePicker->setFixedWidth(kPickerWidth);
    // Both pickers report to one handler because the new value needs the date and the time
    // together.
    connect(FDatePicker, &QDateEdit::dateChanged, this, Guarded(this, [this] { DateTimePickerChange(); }));
    connect(FTimePicker, &QTimeEdit::timeChanged, this, Guarded(this, [this] { DateTimePickerChange(); }));
    layout->addRow(new QLabel(QStringLiteral("Date"), page), FDatePicker);
    layout->addRow(new QLabel(QStringLiteral("Time"), page), FTimePicker);
    SetNowButton = new QPushButton(QStringLiteral("Now"), page);
    SetNowButton->setObjectName(QStringLiteral("SetNowButton"));
    SetNowButton->setAutoDefault(false);
    connect(SetNowButton, &QPushButton::clicked, this, Guarded(this, [this] { SetNowButtonClick(); }));
    layout->addRow(SetNowButton);
    return page;
}

QWidget* TvValueConverterEditForm::MakePricePage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("Price32TabSheet"));
    auto* layout = new QFormLayout(page);
    PriceIntegerEdit = MakeEdit(QStringLiteral("PriceIntegerEdit"), &TvValueConverterEditForm::Price32Change);
    Price32ndsEdit = MakeEdit(QStringLiteral("Price32ndsEdit"), &TvValueConverterEditForm::Price32Change);
    Price256thsEdit = MakeEdit(QStringLiteral("Price256thsEdit"), &TvValueConverterEditForm::Price32Change);
    layout->addRow(new QLabel(QStringLiteral("Integer"), page), WithUpDown(PriceIntegerEdit, 0, 10000, 1));
    layout->addRow(new QLabel(QStringLiteral("32nds"), page), WithUpDown(Price32ndsEdit, 0, 31, 1));
    // Eight 256ths make one 32nd, so 7 is the highest remainder.
    layout->addRow(new QLabel(QStringLiteral("256ths"), page), WithUpDown(Price256thsEdit, 0, 7, 1));
    return page;
}

double TvValueConverterEditForm::Value() const {
    double value = 0;
    return TryStrToFloat(ValueEdit->text().trimmed(), value) ? value : 0;
}

void TvValueConverterEditForm::SetValue(double value) {
    // The text keeps the number as given, while the fields below show parts cut or rounded to
    // their own units.
    const TvValueConverterParts parts = SplitConverterValue(value);
    SetTextSilently(ValueEdit, FloatToStr(value));
    {
        // Without the blockers, setting the date would run DateTimePickerChange while the time
        // picker still holds the old time, and the value would be rebuilt from that mixture.
        const QSignalBlocker date(FDatePicker);
        const QSignalBlocker time(FTimePicker);
        FDatePicker->setDate(DateOf(parts.Date));
        FTimePicker->setTime(TimeOf(parts.Time));
    }
    SetNumberSilently(DaysEdit, parts.Days);
    SetNumberSilently(WeeksEdit, parts.Weeks);
    SetNumberSilently(HoursEdit, parts.Hours);
    SetNumberSilently(MinutesEdit, parts.Minutes);
    SetNumberSilently(SecondsEdit, parts.Seconds);
    SetNumberSilently(MilliSecondsEdit, parts.MilliSeconds);
    SetNumberSilently(PriceIntegerEdit, parts.PriceInteger);
    SetNumberSilently(Price32ndsEdit, parts.Price32nds);
    SetNumberSilently(Price256thsEdit, parts.Price256ths);
}

// Lets the exception of EncodeConverterTime pass to the caller, for example for 25 typed hours.
// Valid fields give a fraction of a day: 12 hours are 0.5.
double TvValueConverterEditForm::SpanTime() const {
    return EncodeConverterTime(int(IntegerOf(HoursEdit)), int(IntegerOf(MinutesEdit)), int(IntegerOf(SecondsEdit)),
                               int(IntegerOf(MilliSecondsEdit)));
}

bool TvValueConverterEditForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        auto* edit = qobject_cast<TEdit*>(watched);
        if (edit && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            // Enter commits the field and is then swallowed, so the same key press does not reach
            // the dialog and trigger its default button.
            emit edit->editingFinished();
            return true;
        }
    }
    return TGuardedEvents::eventFilter(watched, event);
}

// A time outside the day keeps the value as it was and says why.
void TvValueConverterEditForm::TimeChange() {
    try {
        // The sum is complete before SetValue starts, so a refused time has changed no widget yet.
        // One day and 6 hours give 1.25.
        SetValue(double(IntegerOf(DaysEdit)) + SpanTime());
    } catch (const Exception& error) {
        RefuseCommit(error.Message());
    }
}

void TvValueConverterEditForm::WeeksChange() {
    try {
        // The days field is ignored and rewritten: with 17 days shown, changing the weeks from 2
        // to 3 gives 21 days plus the time.
        SetValue(double(IntegerOf(WeeksEdit)) * 7 + SpanTime());
    } catch (const Exception& error) {
        RefuseCommit(error.Message());
    }
}

void TvValueConverterEditForm::RefuseCommit(const QString& message) {
    // ValueEdit has not been touched by the failed commit, so reading it back restores the fields
    // to the last accepted value before the message appears.
    SetValue(Value());
    ShowError(message);
}

void TvValueConverterEditForm::DateTimePickerChange() {
    const double days = std::trunc(EncodeDateTime(FDatePicker->date(), QTime(0, 0)));
    // The date used here is day zero of TDateTime, and cutting off the whole part leaves just the
    // time. January 1, 1900 is day 2, so with 12:00 picked the value is 2.5.
    const double time = EncodeDateTime(QDate(1899, 12, 30), FTimePicker->time());
    SetValue(days + (time - std::trunc(time)));
}

void TvValueConverterEditForm::SetNowButtonClick() { SetValue(Now()); }

void TvValueConverterEditForm::vComponentEditorButton1Click() { SetValue(0); }

// The parts are added without a range check, and the fields stay as typed: 10 with 40 32nds writes
// 11.25 while the field still shows 40. The span and date tabs keep their earlier contents.
void TvValueConverterEditForm::Price32Change() {
    SetTextSilently(ValueEdit, FloatToStr(ConverterPrice(IntegerOf(PriceIntegerEdit), int(IntegerOf(Price32ndsEdit)),
                                                         int(IntegerOf(Price256thsEdit)))));
}

void TvValueConverterEditForm::ShowError(const QString& message) {
    auto* box = new QMessageBox(QMessageBox::Critical, windowTitle(), message, QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Returns at once, so the commit handler that reported the error finishes while the message is
    // still showing.
    box->open();
}

}  // namespace qv8::plot
