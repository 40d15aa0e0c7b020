/*
 * Checks how one number is shown and edited as a time span, as a date and time, and as a price in
 * 32nds and 256ths. The first tests call the splitting and encoding functions directly. The next
 * group drives a form that is never shown, sending keys straight to an edit, while the last group
 * shows the form and sends clicks and keys through its window. A span commit sets the value and
 * refreshes the other pages, whereas a price commit leaves the span alone, and a refused field
 * leaves the value as it was.
 */
#include <gtest/gtest.h>

#include <QDateEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimeEdit>
#include <QWindow>

#include <cmath>
#include <limits>
#include <tuple>

#include "qv8/platform/Clock.h"
#include "qv8/platform/StdEdit.h"
#include "qv8/platform/StdUpDown.h"
#include "qv8/widgets/plot/editor/vValueConverter.h"
#include "qv8/widgets/plot/editor/vValueConverterEdit.h"
#include "support/ErrorBoxes.h"
#include "widgets/plot/ErrorOf.h"

namespace qv8::plot {
namespace {
using testing::ErrorOf;

// One input and the parts expected from it. Days is the whole day count and not what is left after
// the weeks, so 10.25 gives 1 week and 10 days.
struct SplitCase {
    double value;
    qint64 weeks, days;
    int hours, minutes, seconds, milliSeconds;
    qint64 priceInteger;
    int price32nds, price256ths;
};

// The fraction is read twice, once as a time and once as a price. For 100.40625 the fraction times
// 24 is 9.75, hence 9:45, and times 32 it is 13. Not a number gives zero in every part. Past 1e14
// the weeks and days are zero, but the price keeps its whole number.
TEST(ValueConverter, SplitsAValueIntoSpanDateAndPrice) {
    const SplitCase cases[] = {
        {1.5, 0, 1, 12, 0, 0, 0, 1, 16, 0},
        {10.25, 1, 10, 6, 0, 0, 0, 10, 8, 0},
        {100.40625, 14, 100, 9, 45, 0, 0, 100, 13, 0},
        {0.51171875, 0, 0, 12, 16, 52, 500, 0, 16, 3},  // 16/32 + 3/256
        {1e15 + 0.25, 0, 0, 6, 0, 0, 0, 1000000000000000, 8, 0},  // past 1e14: the span is the fraction
        {std::numeric_limits<double>::quiet_NaN(), 0, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const SplitCase& c : cases) {
        const TvValueConverterParts parts = SplitConverterValue(c.value);
        // Streaming the value names the failing row, since all rows share these lines.
        EXPECT_EQ(parts.Weeks, c.weeks) << c.value;
        EXPECT_EQ(parts.Days, c.days) << c.value;
        EXPECT_EQ(parts.Hours, c.hours) << c.value;
        EXPECT_EQ(parts.Minutes, c.minutes) << c.value;
        EXPECT_EQ(parts.Seconds, c.seconds) << c.value;
        EXPECT_EQ(parts.MilliSeconds, c.milliSeconds) << c.value;
        EXPECT_EQ(parts.PriceInteger, c.priceInteger) << c.value;
        EXPECT_EQ(parts.Price32nds, c.price32nds) << c.value;
        EXPECT_EQ(parts.Price256ths, c.price256ths) << c.value;
    }
}

// The parts are hours, minutes, seconds and milliseconds, and the result is a fraction of a day: 3
// hours is 3 / 24 = 0.125. The last millisecond of the day is 86399999 of 86400000, so the result
// stays below 1.
TEST(ValueConverter, EncodesOnlyTimesOfTheDay) {
    EXPECT_DOUBLE_EQ(EncodeConverterTime(3, 0, 0, 0), 0.125);
    EXPECT_DOUBLE_EQ(EncodeConverterTime(23, 59, 59, 999), 86399999 / 86400000.0);
    // Each tuple has a single part out of range, so no other part can be the cause of the error.
    // The first one is spelled out because the loop takes its element type from it.
    for (const auto& time : {std::tuple{24, 0, 0, 0}, {0, 60, 0, 0}, {0, 0, 60, 0}, {0, 0, 0, 1000}, {-1, 0, 0, 0}})
        EXPECT_EQ(ErrorOf([&] { std::apply(EncodeConverterTime, time); }), "Invalid argument to time encode");
}

class ValueConverterForm : public ::testing::Test {
protected:
    // Types a text and commits it as Enter does.
    static void Commit(TEdit* edit, const QString& text) {
        // Selecting everything first makes the typed text replace the old one instead of adding to
        // it.
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    TvValueConverterEditForm form;
};

// Day 0 is 30 December 1899, so 1.5 is noon on the 31st. The same half is 12 hours on the span
// page and 16 / 32 on the price page.
TEST_F(ValueConverterForm, AValueShowsOnEveryPage) {
    EXPECT_EQ(form.windowTitle(), "Value Converter");
    EXPECT_EQ(form.PageControl->tabText(2), "Price 32nds");
    form.SetValue(1.5);
    EXPECT_EQ(form.ValueEdit->text(), "1.5");
    EXPECT_EQ(form.DaysEdit->text(), "1");
    EXPECT_EQ(form.WeeksEdit->text(), "0");
    EXPECT_EQ(form.HoursEdit->text(), "12");
    EXPECT_EQ(form.MilliSecondsEdit->text(), "0");
    EXPECT_EQ(form.FDatePicker->date(), QDate(1899, 12, 31));
    EXPECT_EQ(form.FTimePicker->time(), QTime(12, 0));
    EXPECT_EQ(form.PriceIntegerEdit->text(), "1");
    EXPECT_EQ(form.Price32ndsEdit->text(), "16");
    EXPECT_EQ(form.Price256thsEdit->text(), "0");
    EXPECT_DOUBLE_EQ(form.Value(), 1.5);
}

// The steps build on each other. Two weeks give day 14, three hours add 0.125, and committing 2
// days replaces the day but keeps the time, which leaves 2.125. The fraction 0.125 is 4 / 32 on
// the price page.
TEST_F(ValueConverterForm, SpanCommitsSetTheValueAndEveryPageFollows) {
    form.SetValue(0);
    Commit(form.WeeksEdit, "2");
    EXPECT_EQ(form.DaysEdit->text(), "14");
    Commit(form.HoursEdit, "3");
    EXPECT_DOUBLE_EQ(form.Value(), 14.125);
    Commit(form.DaysEdit, "2");
    EXPECT_DOUBLE_EQ(form.Value(), 2.125);
    EXPECT_EQ(form.WeeksEdit->text(), "0");
    EXPECT_EQ(form.FDatePicker->date(), QDate(1900, 1, 1));
    EXPECT_EQ(form.FTimePicker->time(), QTime(3, 0));
    EXPECT_EQ(form.Price32ndsEdit->text(), "4");
}

// The error box is looked up as a child of the form, and the commit returns while the box still
// exists, so the test can read its text without closing it.
TEST_F(ValueConverterForm, AnHourOutsideTheDayKeepsTheValueAndSaysWhy) {
    form.SetValue(2.125);
    Commit(form.HoursEdit, "24");
    EXPECT_DOUBLE_EQ(form.Value(), 2.125);
    auto* message = form.findChild<QMessageBox*>();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text(), "Invalid argument to time encode");
}

// Picking a date changes the whole days and picking a time changes the fraction: day 10 and 18:00
// make 10.75. Ten days hold one full week.
TEST_F(ValueConverterForm, DatePickersNowAndSetAllToZero) {
    form.FDatePicker->setDate(QDate(1900, 1, 9));  // day 10
    EXPECT_DOUBLE_EQ(form.Value(), 10);
    form.FTimePicker->setTime(QTime(18, 0));
    EXPECT_DOUBLE_EQ(form.Value(), 10.75);
    EXPECT_EQ(form.WeeksEdit->text(), "1");

    // The Now button must read the replaced clock for its result to be predictable. The clock is
    // declared before the override and so outlives it.
    TManualClock clock;
    clock.SetNow(45000.5);
    const TClockOverride override(clock);
    form.SetNowButton->click();
    EXPECT_DOUBLE_EQ(form.Value(), 45000.5);
    EXPECT_EQ(form.HoursEdit->text(), "12");

    form.SetAllToZeroButton->click();
    for (const TEdit* edit : {form.ValueEdit, form.DaysEdit, form.WeeksEdit, form.HoursEdit, form.PriceIntegerEdit,
                              form.Price32ndsEdit})
        EXPECT_EQ(edit->text(), "0") << edit->objectName().toStdString();
    EXPECT_EQ(form.FDatePicker->date(), QDate(1899, 12, 30));
}

// Each price commit is combined with the other two price edits. After 100, 13 and 4 the value is
// 100.421875, and the days still show the 5 from 5.5. Text that is no number counts as 0, which
// takes the 4 / 256 away again.
TEST_F(ValueConverterForm, APriceCommitSetsOnlyTheValue) {
    form.SetValue(5.5);
    Commit(form.PriceIntegerEdit, "100");
    Commit(form.Price32ndsEdit, "13");
    Commit(form.Price256thsEdit, "4");
    EXPECT_DOUBLE_EQ(form.Value(), 100 + 13 / 32.0 + 4 / 256.0);
    EXPECT_EQ(form.DaysEdit->text(), "5");
    Commit(form.Price256thsEdit, "x");  // no number: 0
    EXPECT_DOUBLE_EQ(form.Value(), 100.40625);
}

// The days still show 1 after 7.25 is committed, because this edit does not update the pages.
TEST_F(ValueConverterForm, TypingIntoTheValueEditRefreshesNothing) {
    form.SetValue(1.5);
    Commit(form.ValueEdit, "7.25");
    EXPECT_DOUBLE_EQ(form.Value(), 7.25);
    EXPECT_EQ(form.DaysEdit->text(), "1");
    // No Return follows here: Value() reads the edit's text as it stands, and text that is no
    // number reads as 0.
    form.ValueEdit->setText("seven");
    EXPECT_EQ(form.Value(), 0);
}

// A click changes the edit and commits it in one go. Hours stop at 23, milliseconds move in steps
// of 100, and weeks may go below zero.
TEST_F(ValueConverterForm, UpDownsStepWithinTheirRangesAndCommit) {
    form.SetValue(2 + 23 / 24.0);
    auto* hours = form.findChild<TUpDown*>("HoursEditUpDown");
    auto* milliSeconds = form.findChild<TUpDown*>("MilliSecondsEditUpDown");
    auto* weeks = form.findChild<TUpDown*>("WeeksEditUpDown");
    ASSERT_TRUE(hours && milliSeconds && weeks);
    hours->Click(TUDBtnType::btNext);  // 23 is the last hour
    EXPECT_EQ(form.HoursEdit->text(), "23");
    hours->Click(TUDBtnType::btPrev);
    EXPECT_NEAR(form.Value(), 2 + 22 / 24.0, 1e-12);  // the value edit holds 15 digits
    milliSeconds->Click(TUDBtnType::btNext);
    EXPECT_EQ(form.MilliSecondsEdit->text(), "100");
    // A week commit drops the leftover days and keeps the time. Week -1 is day -7, and the time of
    // just over 22 hours brings it to about -6.08, so the days show -6 and the whole weeks in it
    // are 0.
    weeks->Click(TUDBtnType::btPrev);  // no lower limit
    EXPECT_EQ(form.WeeksEdit->text(), "0");
    EXPECT_EQ(form.DaysEdit->text(), "-6");
}

// Shown as the pickers show it, keys and clicks through the window.
class ValueConverterWindow : public ::testing::Test {
protected:
    // Clicks and keys sent to the window rely on it being active, hence the wait. A fatal
    // assertion cannot be used in a constructor, so this one only records the failure.
    ValueConverterWindow() {
        form.SetValue(1.5);
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    // Runs before the form is destroyed, so a box left open by one test does not reach the next.
    ~ValueConverterWindow() override { CloseErrorBoxes(); }

    // The click goes to the window at the widget's centre in form coordinates, so Qt itself finds
    // the target, as it does for a real mouse.
    void ClickOn(QWidget* widget) {
        QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, widget->mapTo(&form, widget->rect().center()));
    }
    // Replaces the field's text by typing and presses Return.
    void TypeAndReturn(TEdit* edit, const QString& text) {
        ClickOn(edit);
        // A fatal failure here leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(edit->hasFocus());
        QTest::keyClick(form.windowHandle(), Qt::Key_A, Qt::ControlModifier);
        for (const QChar c : text) QTest::keyClick(form.windowHandle(), c.toLatin1());
        QTest::keyClick(form.windowHandle(), Qt::Key_Return);
    }
    // The order is value, weeks, days, hours, minutes, and the expected lists must follow it.
    QStringList Fields() const {
        QStringList texts;
        for (const TEdit* edit : {form.ValueEdit, form.WeeksEdit, form.DaysEdit, form.HoursEdit, form.MinutesEdit})
            texts << edit->text();
        return texts;
    }

    TvValueConverterEditForm form;
};

// Return commits the field and goes no further: the window stays open with
// the value, and OK takes it.
TEST_F(ValueConverterWindow, ReturnInAFieldCommitsItAndOkTakesTheValue) {
    TypeAndReturn(form.DaysEdit, "6");
    EXPECT_TRUE(form.isVisible());
    // Day 6 replaces day 1 and the noon from 1.5 stays, hence 6.5 with 0 full weeks.
    EXPECT_EQ(Fields(), (QStringList{"6.5", "0", "6", "12", "0"}));
    ClickOn(form.OkButton);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(form.Value(), 6.5);
}

// A refused field is shown, and every field shows the value again.
TEST_F(ValueConverterWindow, ARefusedFieldLeavesTheFieldsAsTheyWere) {
    const QStringList before = Fields();
    TypeAndReturn(form.HoursEdit, "25");
    EXPECT_EQ(OpenErrorBoxTexts(), QStringList{"Invalid argument to time encode"});
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(Fields(), before);
    CloseErrorBoxes();
    // OK is pressed after the refusal to show that the rejected 25 left no trace in the accepted
    // value.
    ClickOn(form.OkButton);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(form.Value(), 1.5);
}

}  // namespace
}  // namespace qv8::plot
