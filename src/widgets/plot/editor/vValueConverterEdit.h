#pragma once

#include <QDialog>
#include "qv8/platform/EventGuard.h"

class QDateEdit;
class QPushButton;
class QTabWidget;
class QTimeEdit;

namespace qv8 {
class TEdit;
}

namespace qv8::plot {

// The dialog behind the value converter pickers: one value shown at once as
// a span (weeks, days, time of day), as a date and time, and as a price in
// 32nds and 256ths. A commit on one page writes the value, and the span and
// date pages follow it; a price commit sets only the value. A commit that is
// refused is shown and leaves every field as it was.
//
// A dialog of its own for now: the editor windows' form base takes its
// place when the editor widget kit joins the library.
class TvValueConverterEditForm : public TGuardedEvents<QDialog> {
    Q_OBJECT
public:
    explicit TvValueConverterEditForm(QWidget* parent = nullptr);

    // The number in the value edit (0 when it is none).
    double Value() const;
    // Writes every page silently.
    void SetValue(double value);

    QTabWidget* PageControl = nullptr;
    TEdit* WeeksEdit = nullptr;
    TEdit* DaysEdit = nullptr;
    TEdit* HoursEdit = nullptr;
    TEdit* MinutesEdit = nullptr;
    TEdit* SecondsEdit = nullptr;
    TEdit* MilliSecondsEdit = nullptr;
    QPushButton* SetAllToZeroButton = nullptr;
    QDateEdit* FDatePicker = nullptr;
    QTimeEdit* FTimePicker = nullptr;
    QPushButton* SetNowButton = nullptr;
    TEdit* PriceIntegerEdit = nullptr;
    TEdit* Price32ndsEdit = nullptr;
    TEdit* Price256thsEdit = nullptr;
    TEdit* ValueEdit = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;

    void TimeChange();
    void WeeksChange();
    void DateTimePickerChange();
    void SetNowButtonClick();
    void vComponentEditorButton1Click();
    void Price32Change();

protected:
    // Return or Enter in a field commits that field and goes no further:
    // passed on, it would press the window's default button.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* MakeIntervalPage();
    QWidget* MakeDateTimePage();
    QWidget* MakePricePage();
    TEdit* MakeEdit(const QString& name, void (TvValueConverterEditForm::*commit)());
    QWidget* WithUpDown(TEdit* edit, int min, int max, int step);
    // The time of day of the span page; raises the time encoding's error.
    double SpanTime() const;
    // Shows the fields of the value again, and why the commit was refused.
    void RefuseCommit(const QString& message);
    void ShowError(const QString& message);
};

}  // namespace qv8::plot
