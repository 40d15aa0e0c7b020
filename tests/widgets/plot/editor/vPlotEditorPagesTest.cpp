/*
 * Checks the plot editor's property pages against real plot objects. The page tables drive most of
 * it: each binding names a property and a widget kind, and the helpers at the top use that kind to
 * read the widget, choose a different value and commit it as a user would. A commit makes the
 * pages call OnChange or OnTitleChange, the test's handler calls Apply on the chosen object, and
 * the property is read back through Qt's property system; Refresh carries values the other way.
 * Later tests cover single fields, saving and loading, captions and the layout of the pages.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMetaProperty>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <deque>

#include "PlotEditorPagesFixture.h"
#include "qv8/widgets/plot/base/vDialogs.h"
#include "qv8/widgets/plot/editor/vEditorChoices.h"
#include "qv8/widgets/plot/editor/vEditorColorPicker.h"
#include "qv8/widgets/plot/editor/vEditorComboBox.h"
#include "qv8/widgets/plot/editor/vEditorEdit.h"
#include "qv8/widgets/plot/editor/vEditorPickers.h"
#include "qv8/widgets/plot/editor/vPlotEditorPageTables.h"
#include "qv8/widgets/plot/editor/vUpDown.h"
#include "qv8/widgets/plot/editor/vValueConverterEdit.h"
#include "qv8/widgets/plot/editor/vValueConverterPicker.h"
#include "qv8/widgets/plot/vPlot.h"
#include "qv8/widgets/plot/vPlotAxis.h"
#include "qv8/widgets/plot/vPlotLabel.h"
#include "qv8/widgets/plot/vXYPlot.h"

namespace qv8::plot {
namespace {

// The sweeps over all areas take their list from here, and so do the instances of EveryBinding. An
// area left out of this array is skipped by them without any failure.
constexpr TvPlotEditorArea kAreas[] = {
    TvPlotEditorArea::Control, TvPlotEditorArea::ToolBar,  TvPlotEditorArea::Legend,     TvPlotEditorArea::Table,
    TvPlotEditorArea::XAxis,   TvPlotEditorArea::YAxis,    TvPlotEditorArea::DataView,   TvPlotEditorArea::Channel,
    TvPlotEditorArea::DataCursor, TvPlotEditorArea::Limit, TvPlotEditorArea::Label,
};

// Colour and font dialogs answer what the test put in.
class ScriptedDialogs : public TvDialogRunner {
public:
    // Never returns an empty answer, so a colour dialog run through this class always counts as
    // confirmed. The same holds for the font dialog below.
    std::optional<TColor> RunColor(QWidget*, TColor) override { return NextColor; }
    std::optional<TFont> RunFont(QWidget*, const TFont&) override { return NextFont; }
    TColor NextColor = 0;
    TFont NextFont;
};

// The control area is the plot itself, so it ignores the index; the other areas look up their
// object by it. The switch has no default case, which lets a compiler that warns about unhandled
// enumerators point at a newly added area.
QObject* ObjectOf(TvPlotComponent& plot, TvPlotEditorArea area, int index) {
    switch (area) {
        case TvPlotEditorArea::Control: return &plot;
        case TvPlotEditorArea::ToolBar: return plot.GetToolBar(index);
        case TvPlotEditorArea::Legend: return plot.GetLegend(index);
        case TvPlotEditorArea::Table: return plot.GetTable(index);
        case TvPlotEditorArea::XAxis: return plot.GetXAxis(index);
        case TvPlotEditorArea::YAxis: return plot.GetYAxis(index);
        case TvPlotEditorArea::DataView: return plot.GetDataView(index);
        case TvPlotEditorArea::Channel: return plot.GetChannel(index);
        case TvPlotEditorArea::DataCursor: return plot.GetDataCursor(index);
        case TvPlotEditorArea::Limit: return plot.GetLimit(index);
        case TvPlotEditorArea::Label: return plot.GetLabel(index);
    }
    return nullptr;
}

// A time plot with two objects of every kind, so a page can be moved from
// one object to the next.
class TwoOfEach {
public:
    // Each loop tops up to two instead of adding two, so objects the plot already has on
    // construction are counted and no kind ends up with more than the tests expect.
    TwoOfEach() {
        while (Plot.ChannelCount() < 2) Plot.AddChannel();
        while (Plot.XAxisCount() < 2) Plot.AddXAxis();
        while (Plot.YAxisCount() < 2) Plot.AddYAxis();
        while (Plot.LegendCount() < 2) Plot.AddLegend();
        while (Plot.TableCount() < 2) Plot.AddTable();
        while (Plot.ToolBarCount() < 2) Plot.AddToolBar();
        while (Plot.DataViewCount() < 2) Plot.AddDataView();
        while (Plot.DataCursorCount() < 2) Plot.AddDataCursor();
        while (Plot.LimitCount() < 2) Plot.AddLimit();
        while (Plot.LabelCount() < 2) Plot.AddLabel();
    }

    QObject* Object(TvPlotEditorArea area, int index) { return ObjectOf(Plot, area, index); }

    TvPlot Plot;
};

// Types the text key by key into the window's focus widget.
void TypeText(QWindow* window, const char* text) {
    // Each char is sent as one key, so the texts have to be plain ASCII. An empty text sends
    // nothing, and the caller must have set the focus beforehand.
    for (const char* c = text; *c; ++c) QTest::keyClick(window, *c);
}

// Gives an invalid QVariant when the object has no property of that name, which the tests use to
// tell a missing property from an empty value.
QVariant PropertyOf(const QObject* object, const QString& name) { return object->property(name.toLatin1()); }

// What the widget of a binding shows, in the property's terms.
QVariant Shown(const TvPageBinding& binding, QWidget* widget) {
    // The binding's kind picks the cast and the result is used unchecked, so the widget passed in
    // must be the one the pages made for this very binding.
    switch (binding.Widget) {
        case TvBindingWidget::Edit: return qobject_cast<TvComponentEditorEdit*>(widget)->AsString();
        case TvBindingWidget::IntegerEdit: return qobject_cast<TvComponentEditorEdit*>(widget)->AsInteger();
        case TvBindingWidget::NumberEdit: return qobject_cast<TvComponentEditorEdit*>(widget)->AsFloat();
        case TvBindingWidget::CheckBox: return qobject_cast<TvComponentEditorCheckBox*>(widget)->AsBoolean();
        case TvBindingWidget::RadioGroup: return qobject_cast<TvComponentEditorRadioGroup*>(widget)->AsInteger();
        case TvBindingWidget::List: return qobject_cast<TvComponentEditorComboBox*>(widget)->AsInteger();
        case TvBindingWidget::EditableList:
        case TvBindingWidget::NameList: return qobject_cast<TvComponentEditorComboBox*>(widget)->AsString();
        // Wrapped as a TColor here and in AsShown, so that the two variants hold the same type
        // when Same compares them.
        case TvBindingWidget::ColorPicker:
            return QVariant::fromValue(qobject_cast<TvComponentEditorColorPicker*>(widget)->Color());
        case TvBindingWidget::FontPicker:
            return QVariant::fromValue(qobject_cast<TvComponentEditorFontPicker*>(widget)->Font());
    }
    return {};
}

// A property's value in the widget's terms (an enumeration as its ordinal).
QVariant AsShown(const TvPageBinding& binding, const QVariant& value) {
    // Converts to the same type that Shown returns for the kind, since the two results are
    // compared with each other. An enumeration property holding its third value becomes the int 2,
    // which is what a radio group or list reports.
    switch (binding.Widget) {
        case TvBindingWidget::Edit:
        case TvBindingWidget::EditableList:
        case TvBindingWidget::NameList: return value.toString();
        case TvBindingWidget::IntegerEdit:
        case TvBindingWidget::RadioGroup:
        case TvBindingWidget::List: return value.toInt();
        case TvBindingWidget::NumberEdit: return value.toDouble();
        case TvBindingWidget::CheckBox: return value.toBool();
        case TvBindingWidget::ColorPicker: return QVariant::fromValue(value.value<TColor>());
        case TvBindingWidget::FontPicker: return value;
    }
    return {};
}

// Fonts are unwrapped so that TFont's own comparison decides. Numbers are compared exactly,
// without a tolerance, so a value that loses digits on its way through a widget counts as
// different.
bool Same(const TvPageBinding& binding, const QVariant& a, const QVariant& b) {
    if (binding.Widget == TvBindingWidget::FontPicker) return a.value<TFont>() == b.value<TFont>();
    if (binding.Widget == TvBindingWidget::NumberEdit) return a.toDouble() == b.toDouble();
    return a == b;
}

// A value the property does not hold, within the widget's range.
QVariant Another(const TvPageBinding& binding, const QVariant& current) {
    // Takes the current value in the widget's terms, as Shown or AsShown gives it, and must return
    // something that differs from it; otherwise a commit that writes nothing would look like a
    // success.
    switch (binding.Widget) {
        case TvBindingWidget::Edit: return current.toString() + QStringLiteral("x");
        case TvBindingWidget::IntegerEdit: {
            const int value = current.toInt();
            // At the top of the range the value steps down instead: with a Max of 20000, 20000
            // becomes 19999 while 19999 becomes 20000. A Max of 0 is taken as no upper limit.
            if (binding.UpDown && binding.UpDown->Max != 0 && value >= binding.UpDown->Max) return value - 1;
            return value + 1;
        }
        case TvBindingWidget::NumberEdit: {
            const double value = current.toDouble();
            // Moves by a half towards the middle of small positive numbers, so a value that is not
            // negative never becomes negative: 0 gives 0.5, 1 gives 0.5 and 1.5 gives 1.
            return value >= 1 ? value - 0.5 : value + 0.5;
        }
        case TvBindingWidget::CheckBox: return !current.toBool();
        case TvBindingWidget::RadioGroup:
        // Steps to the next item and wraps at the end: with three items, 1 becomes 2 and 2 becomes
        // 0. It needs at least two items, since with a single one the result would be the current
        // value again.
        case TvBindingWidget::List: return (current.toInt() + 1) % static_cast<int>(binding.Items.size());
        case TvBindingWidget::EditableList:
            // Two fixed texts are enough: whichever one the property holds, the other is returned.
            return current.toString() == QLatin1String("nn:ss") ? QStringLiteral("yy hh") : QStringLiteral("nn:ss");
        // Relies on FillNameLists having put "Target" into the list, because the commit looks the
        // entry up by its text.
        case TvBindingWidget::NameList: return QStringLiteral("Target");
        case TvBindingWidget::ColorPicker:
            return QVariant::fromValue<TColor>(current.value<TColor>() == 0x123456 ? 0x654321 : 0x123456);
        case TvBindingWidget::FontPicker: {
            TFont font = current.value<TFont>();
            // The height always drops by 3 and the name switches between two faces, so the result
            // differs from the current font whatever that font is.
            font.SetHeight(font.Height() - 3);
            font.SetName(font.Name() == QLatin1String("Arial") ? QStringLiteral("Courier New") : QStringLiteral("Arial"));
            return QVariant::fromValue(font);
        }
    }
    return {};
}

// Commits a value through the widget the way the user's action does (the
// widget's own user path: its commit, pick or dialog).
void CommitAsUser(const TvPageBinding& binding, QWidget* widget, const QVariant& value, ScriptedDialogs& dialogs) {
    // Each kind needs its own trigger, because setting a value from code is not the same to these
    // widgets as a user's change. A new widget kind needs a case here as well as in Shown, AsShown
    // and Another.
    switch (binding.Widget) {
        case TvBindingWidget::Edit:
        case TvBindingWidget::IntegerEdit:
        case TvBindingWidget::NumberEdit: {
            auto* edit = qobject_cast<TvComponentEditorEdit*>(widget);
            // A number goes in as a double, so the test does not turn it into text itself and
            // cannot lose digits before the widget sees it. Integers and plain texts go in as
            // strings.
            if (binding.Widget == TvBindingWidget::NumberEdit)
                edit->SetDoubleWithEvent(value.toDouble());
            else
                edit->SetStringWithEvent(value.toString());
            break;
        }
        case TvBindingWidget::CheckBox: qobject_cast<TvComponentEditorCheckBox*>(widget)->SetChecked(value.toBool()); break;
        case TvBindingWidget::RadioGroup: {
            // Only the mouse makes a radio group's change the user's.
            auto* group = qobject_cast<TvComponentEditorRadioGroup*>(widget);
            // Paints the group at once, before its item positions are asked for. The click is then
            // sent to the top-level window in that window's coordinates, so the group has to be on
            // the page currently shown.
            group->repaint();
            QWidget* window = group->window();
            const QPoint at = group->mapTo(window, group->ItemCenter(value.toInt()));
            QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
            break;
        }
        case TvBindingWidget::List:
        case TvBindingWidget::NameList: {
            auto* list = qobject_cast<TvComponentEditorComboBox*>(widget);
            // A plain list is chosen by ordinal, a name list by its text. findText gives -1 when
            // the text is not among the entries, which would clear the selection.
            const int index = binding.Widget == TvBindingWidget::List ? value.toInt() : list->findText(value.toString());
            list->setCurrentIndex(index);
            // Qt emits activated only when the user picks an entry, not on setCurrentIndex, so the
            // signal is sent by hand after the index is in place.
            emit list->activated(index);
            break;
        }
        case TvBindingWidget::EditableList: {
            auto* list = qobject_cast<TvComponentEditorComboBox*>(widget);
            list->lineEdit()->setText(value.toString());
            // setText does not emit editingFinished; Qt sends that on Enter or when the field
            // loses the focus. Emitting it here stands for the user finishing the entry.
            emit list->lineEdit()->editingFinished();
            break;
        }
        case TvBindingWidget::ColorPicker:
            // The answer has to be in place before the dialog is run, because the runner hands it
            // back during that call. The font case below follows the same order.
            dialogs.NextColor = value.value<TColor>();
            qobject_cast<TvComponentEditorColorPicker*>(widget)->RunDialog();
            break;
        case TvBindingWidget::FontPicker:
            dialogs.NextFont = value.value<TFont>();
            // A click is the font picker's way into its dialog, which the installed runner answers
            // at once with NextFont.
            qobject_cast<TvComponentEditorFontPicker*>(widget)->click();
            break;
    }
}

// Name lists hold what the editor fills them with: here both objects'
// names and one more.
void FillNameLists(TvPlotEditorArea area, const TvPlotEditorAreaPages& pages, QObject* first, QObject* second) {
    // Has to run before the first Refresh of a name list, since a refresh can only select an entry
    // that is already there.
    for (const TvEditorPage& page : PlotEditorPages(area))
        for (const TvPageBinding& binding : page.Bindings) {
            if (binding.Widget != TvBindingWidget::NameList) continue;
            auto* list = qobject_cast<TvComponentEditorComboBox*>(pages.Widget(BindingWidgetName(area, binding)));
            // When both objects are the same one, its name is passed twice. That does no harm to
            // the lookup, as findText takes the first match.
            list->SetItems({QStringLiteral("<None>"), PropertyOf(first, binding.Property).toString(),
                            PropertyOf(second, binding.Property).toString(), QStringLiteral("Target")});
        }
}

// One test instance runs per plot area. The override is declared after the dialogs it refers to,
// so it is destroyed before them.
class EveryBinding : public ::testing::TestWithParam<TvPlotEditorArea> {
protected:
    ScriptedDialogs FDialogs;
    TvDialogRunnerOverride FOverride{FDialogs};
};

// Every binding of every page: the refresh shows the selected object's
// value, a change committed through the widget reaches the property, and
// the next object selected shows its own value again.
TEST_P(EveryBinding, RefreshShowsCommitWritesAndTheNextObjectShowsItsOwn) {
    const TvPlotEditorArea area = GetParam();
    TwoOfEach objects;
    PlotEditorPagesFixture editor(area);
    QObject* first = objects.Object(area, 0);
    // There is only one plot, so for the control area both pointers name the same object, and the
    // last check of each round then simply reads that object once more.
    QObject* second = objects.Object(area, area == TvPlotEditorArea::Control ? 0 : 1);
    // The pages only report that something was changed; the property is written when this handler
    // calls Apply. Without the handler each commit would end in the widget.
    editor.Pages->OnChange = [&](QObject*) { editor.Pages->Apply(first); };
    // The title page reports through its own callback, so without this line the title's bindings
    // would never be written.
    editor.Pages->OnTitleChange = editor.Pages->OnChange;
    FillNameLists(area, *editor.Pages, first, second);
    editor.Form.show();
    // The radio group clicks go through the native window, so it has to be on the screen before
    // the first of them.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor.Form));

    int bindings = 0;
    for (const TvEditorPage& page : PlotEditorPages(area)) {
        // Brings the page to the front, since a mouse click can reach only what is shown.
        editor.ShowPage(page.Path);
        for (const TvPageBinding& binding : page.Bindings) {
            SCOPED_TRACE(binding.Property.toStdString());
            ++bindings;
            QWidget* widget = editor.Pages->Widget(BindingWidgetName(area, binding));
            ASSERT_NE(widget, nullptr);
            // Needed in every round, because the round before ended with the second object's
            // values in the widgets.
            editor.Pages->Refresh(first);
            const QVariant before = PropertyOf(first, binding.Property);
            // Stops here on a misspelt or missing property. Two invalid values could otherwise
            // convert to equal defaults, such as 0 or an empty text, and pass as a match.
            ASSERT_TRUE(before.isValid()) << "no such property";
            EXPECT_TRUE(Same(binding, Shown(binding, widget), AsShown(binding, before)));

            // The new value is derived from the property and not from the widget, so it differs
            // from what the object really holds.
            const QVariant wanted = Another(binding, AsShown(binding, before));
            CommitAsUser(binding, widget, wanted, FDialogs);
            EXPECT_TRUE(Same(binding, AsShown(binding, PropertyOf(first, binding.Property)), wanted))
                << "wrote " << wanted.toString().toStdString() << ", reads "
                << PropertyOf(first, binding.Property).toString().toStdString();

            // The widget still shows the value just committed for the first object. Only a refresh
            // that really reads the second object replaces it.
            editor.Pages->Refresh(second);
            EXPECT_TRUE(Same(binding, Shown(binding, widget), AsShown(binding, PropertyOf(second, binding.Property))));
        }
    }
    // Guards against an area with an empty table, for which the loops above would check nothing
    // and still pass.
    EXPECT_GT(bindings, 0);
}

INSTANTIATE_TEST_SUITE_P(PlotEditorPages, EveryBinding, ::testing::ValuesIn(kAreas),
                         [](const ::testing::TestParamInfo<TvPlotEditorArea>& param) {
                             // The control area's prefix is empty and a test instance cannot have
                             // an empty name, so it gets "Control" instead.
                             const QString prefix = PlotEditorAreaPrefix(param.param);
                             return (prefix.isEmpty() ? QStringLiteral("Control") : prefix).toStdString();
                         });

// The number of bindings per area, as the pages list them.
TEST(PlotEditorPageTables, EveryAreaHasItsPagesAndUniqueWidgetNames) {
    // Adding or removing a binding in a page table means changing the area's count here too.
    const std::pair<TvPlotEditorArea, int> counts[] = {
        {TvPlotEditorArea::Control, 43},  {TvPlotEditorArea::ToolBar, 20}, {TvPlotEditorArea::Legend, 39},
        {TvPlotEditorArea::Table, 20},    {TvPlotEditorArea::XAxis, 71},   {TvPlotEditorArea::YAxis, 71},
        {TvPlotEditorArea::DataView, 40}, {TvPlotEditorArea::Channel, 70}, {TvPlotEditorArea::DataCursor, 17},
        {TvPlotEditorArea::Limit, 15},    {TvPlotEditorArea::Label, 11},
    };
    for (const auto& [area, count] : counts) {
        QStringList names;
        for (const TvEditorPage& page : PlotEditorPages(area))
            for (const TvPageBinding& binding : page.Bindings) {
                const QString name = BindingWidgetName(area, binding);
                // Compared without regard to case, so two names that differ only in capitals count
                // as a clash. The name joins the list after the check, or it would find itself.
                EXPECT_FALSE(names.contains(name, Qt::CaseInsensitive)) << name.toStdString();
                // For the control area the prefix is empty and this holds for any name; it says
                // something only about the other areas.
                EXPECT_TRUE(name.startsWith(PlotEditorAreaPrefix(area))) << name.toStdString();
                names << name;
            }
        EXPECT_EQ(names.size(), count) << PlotEditorAreaPrefix(area).toStdString();
    }
}

// Shows the X axis pages for the first X axis of an XY plot and writes changes straight into that
// axis. FChanges counts what the pages report, FEditor.Form.UserChanges what the form is told, and
// tests compare them separately.
class AxisPage : public ::testing::Test {
protected:
    AxisPage() {
        FEditor.Pages->OnChange = [this](QObject*) {
            ++FChanges;
            FEditor.Pages->Apply(FAxis);
        };
        FEditor.Form.show();
        // An EXPECT, because the ASSERT macros return from the function and cannot be used in a
        // constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&FEditor.Form));
        // Fills the widgets from the axis. A refresh is not a change, so FChanges is still 0 when
        // a test body begins.
        FEditor.Pages->Refresh(FAxis);
    }

    QWindow* Window() { return FEditor.Form.windowHandle(); }
    // Turns a point inside a widget into the form's coordinates, as the simulated clicks are sent
    // to the window and not to the widget.
    QPoint InWindow(QWidget* widget, QPoint at) { return widget->mapTo(&FEditor.Form, at); }

    TvXYPlot FPlot;
    // Initialised from FPlot, so it has to stay below it in the class. The plot owns the axis;
    // this is only a pointer to it.
    TvPlotAxis* FAxis = FPlot.GetXAxis(0);
    PlotEditorPagesFixture FEditor{TvPlotEditorArea::XAxis};
    int FChanges = 0;
};

TEST_F(AxisPage, ChoosingLog10WritesScaleTypeOneAndLinearZero) {
    // Moves the lower end of the axis above 0, where a logarithm exists, before the scale is
    // switched. The refresh then brings the widgets in line.
    FAxis->SetMin(1);
    FEditor.Pages->Refresh(FAxis);
    auto* scaleType = FEditor.Find<TvComponentEditorRadioGroup>("XAxisScaleTypeRadioGroup");
    ASSERT_NE(scaleType, nullptr);
    EXPECT_EQ(scaleType->Items(), QStringList({"Linear", "Log10"}));
    scaleType->repaint();
    // Item 1 is "Log10" and item 0 "Linear", and the item's position is also the number the
    // property stores.
    QTest::mouseClick(Window(), Qt::LeftButton, {}, InWindow(scaleType, scaleType->ItemCenter(1)));
    EXPECT_EQ(FAxis->property("ScaleType").toInt(), 1);
    EXPECT_EQ(FAxis->ScaleType(), ipstLog10);
    QTest::mouseClick(Window(), Qt::LeftButton, {}, InWindow(scaleType, scaleType->ItemCenter(0)));
    EXPECT_EQ(FAxis->ScaleType(), ipstLinear);
    // Each of the two clicks reports exactly once, to the pages' handler and to the form alike.
    EXPECT_EQ(FChanges, 2);
    EXPECT_EQ(FEditor.Form.UserChanges, 2);
    EXPECT_TRUE(FEditor.Form.grab().save(QDir::temp().filePath("plot-editor-axis-log.png")));
}

// A number field commits what is typed on Enter; an empty one commits 0,
// and text that is no number is refused with a message naming it, the
// property keeping its value and the field showing it again.
TEST_F(AxisPage, TypedTextsCommitOnEnterAndTextThatIsNoNumberIsRefused) {
    struct Case {
        const char* edit;
        const char* typed;
        const char* property;
        QVariant expected;
        const char* refusal;
    };
    // The order matters: a refused text expects the value that the accepted case before it left
    // behind. "12a" is refused and MajorLength stays at the 12 typed just before, so moving a row
    // can break its neighbours.
    const Case cases[] = {
        {"XAxisMajorLengthEdit", "12", "MajorLength", 12, ""},
        {"XAxisMajorLengthEdit", "12a", "MajorLength", 12, "'12a' is not a valid integer value"},
        {"XAxisMinorLengthEdit", "", "MinorLength", 0, ""},
        {"XAxisTitleMarginEdit", "1.5", "TitleMargin", 1.5, ""},
        {"XAxisTitleMarginEdit", "1,5x", "TitleMargin", 1.5, "'1,5x' is not a valid floating point value"},
        {"XAxisSpanEdit", "250", "Span", 250.0, ""},
        {"XAxisSpanEdit", "abc", "Span", 250.0, "'abc' is not a valid floating point value"},
        {"XAxisTitleEdit", "Time (s)", "Title", "Time (s)", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        auto* edit = FEditor.Find<TvComponentEditorEdit>(c.edit);
        ASSERT_NE(edit, nullptr);
        const QString name = QString::fromLatin1(c.edit);
        // Derives the page from the widget's name. "Title" is tested first and covers the title
        // margin as well; a name with neither word belongs to the "Scale" page.
        FEditor.ShowPage(name.contains("Title")  ? QStringList{"Title"}
                         : name.contains("Span") ? QStringList{"General"}
                                                 : QStringList{"Scale"});
        edit->setFocus();
        edit->selectAll();
        // Clears the selected text explicitly. For the case with an empty text no key follows, so
        // the old value would otherwise remain and be committed again.
        QTest::keyClick(Window(), Qt::Key_Backspace);
        TypeText(Window(), c.typed);
        QTest::keyClick(Window(), Qt::Key_Return);
        EXPECT_EQ(FAxis->property(c.property), c.expected);
        // The message box is looked up as a child of the form. It does not block: the key click
        // has already returned while the box is still there.
        auto* message = FEditor.Form.findChild<QMessageBox*>();
        if (*c.refusal) {
            ASSERT_NE(message, nullptr);
            EXPECT_EQ(message->text(), c.refusal);
            // The field must have dropped the refused text and show the property's value again.
            EXPECT_EQ(edit->AsString(), FAxis->property(c.property).toString());
            // Removed at once, since the lookup in the next case would find this box again and
            // take it for a new refusal.
            delete message;
        } else {
            EXPECT_EQ(message, nullptr);
        }
    }
}

TEST_F(AxisPage, ATypedDateTimeFormatIsStoredAsTyped) {
    FEditor.ShowPage({"Labels", "(Default)"});
    auto* format = FEditor.Find<TvComponentEditorComboBox>("XAxisDateTimeFormatComboBox");
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->AsString(), "hh:nn:ss");
    EXPECT_EQ(format->count(), 6);
    format->lineEdit()->setFocus();
    format->lineEdit()->selectAll();
    TypeText(Window(), "yyyy/mm hh");
    QTest::keyClick(Window(), Qt::Key_Return);
    EXPECT_EQ(FAxis->DateTimeFormat(), "yyyy/mm hh");
    // Enter commits once. The count is taken before the focus moves, so a second commit on leaving
    // the field would show up as 2.
    EXPECT_EQ(FChanges, 1);
    // Leaving the field again without typing commits nothing more.
    QTest::keyClick(Window(), Qt::Key_Tab);
    EXPECT_EQ(FChanges, 1);
}

TEST_F(AxisPage, TheValueConverterOpensOnTheNamedPageAndWritesItsResultAsAUserChange) {
    struct Case {
        const char* picker;
        int page;
        const char* property;
    };
    // The page is the tab the converter has to open on: 1 for the axis minimum, 0 for the three
    // others.
    const Case cases[] = {
        {"XAxisMinValueConverterPicker", 1, "Min"},
        {"XAxisSpanValueConverterPicker", 0, "Span"},
        {"XAxisDesiredIncrementValueConverterPicker", 0, "DesiredIncrement"},
        {"XAxisCartesianChildRefValueValueConverterPicker", 0, "CartesianChildRefValue"},
    };
    // Grows by 1 after each case, 45000.5, 45001.5 and so on, so a value left over from an earlier
    // case cannot pass for the new one.
    double value = 45000.5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picker);
        FEditor.ShowPage(QString::fromLatin1(c.picker).contains("Cartesian") ? QStringList{"Cartesian"}
                                                                              : QStringList{"General"});
        auto* picker = FEditor.Find<TvComponentEditorValueConverterPicker>(c.picker);
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->text(), "...");
        EXPECT_EQ(picker->toolTip(), "Date/Time Editor");
        // Both counters keep running through the cases, so each case compares with the numbers
        // taken just before its click.
        const int userChanges = FEditor.Form.UserChanges;
        const int changes = FChanges;
        QTest::mouseClick(Window(), Qt::LeftButton, {}, InWindow(picker, picker->rect().center()));
        // The converter does not block: the click returns with the window open, and the test can
        // work on it and close it itself.
        TvValueConverterEditForm* converter = picker->OpenForm();
        ASSERT_NE(converter, nullptr);
        EXPECT_EQ(converter->PageControl->currentIndex(), c.page);
        EXPECT_EQ(converter->Value(), FAxis->property(c.property).toDouble());
        converter->SetValue(value);
        QTest::mouseClick(converter->OkButton, Qt::LeftButton);
        EXPECT_EQ(picker->OpenForm(), nullptr);
        EXPECT_EQ(FAxis->property(c.property).toDouble(), value);
        // Only growth is asked of the form's count, while the pages must report the finished
        // change exactly once.
        EXPECT_GT(FEditor.Form.UserChanges, userChanges);
        EXPECT_EQ(FChanges, changes + 1);
        value += 1;
    }
}

TEST_F(AxisPage, ACancelledValueConverterChangesNothing) {
    auto* picker = FEditor.Find<TvComponentEditorValueConverterPicker>("XAxisMinValueConverterPicker");
    QTest::mouseClick(Window(), Qt::LeftButton, {}, InWindow(picker, picker->rect().center()));
    ASSERT_NE(picker->OpenForm(), nullptr);
    // Changes the value inside the converter first, so that the cancel has something to throw
    // away.
    picker->OpenForm()->SetValue(99);
    QTest::mouseClick(picker->OpenForm()->CancelButton, Qt::LeftButton);
    // 0 is the minimum the axis had from the start; a leaked edit would leave 99 here.
    EXPECT_EQ(FAxis->Min(), 0);
    EXPECT_EQ(FChanges, 0);
}

// A commit writes what the user changed, not the other widgets' values
// from the last refresh: a tracking axis that moved on stays where it is.
TEST_F(AxisPage, ACommitLeavesPropertiesTheUserDidNotChange) {
    FAxis->SetMin(10.25);
    // One third has no finite decimal form, so writing it back from a field's text would be likely
    // to change its last digits. The exact comparison at the end would notice that.
    FAxis->SetSpan(1.0 / 3.0);
    FEditor.Pages->Refresh(FAxis);
    // Moves the axis without a refresh, so the Min field still shows 10.25. A commit that wrote
    // every widget would set the axis back from 20 to 10.25.
    FAxis->SetMin(20);
    auto* visible = FEditor.Find<TvComponentEditorCheckBox>("XAxisVisibleCheckBox");
    visible->SetChecked(false);
    EXPECT_FALSE(FAxis->Visible());
    EXPECT_EQ(FAxis->Min(), 20);
    EXPECT_EQ(FAxis->Span(), 1.0 / 3.0);
}

// Shows the channel pages with the marker page in front. The handler asks the plot for its first
// channel on every change, so no channel pointer is kept in the fixture.
class MarkerPage : public ::testing::Test {
protected:
    MarkerPage() {
        FEditor.Pages->OnChange = [this](QObject*) { FEditor.Pages->Apply(FPlot.GetChannel(0)); };
        FEditor.Form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&FEditor.Form));
        FEditor.ShowPage({"Marker"});
    }

    // Presses and releases the mouse on the up or down half of the up-down.
    void Step(TvUpDown* upDown, bool up) {
        // The points lie 3 pixels from the top and 3 from the bottom edge, so each falls well
        // within its own half as long as the control is clearly higher than 6 pixels.
        const QPoint at = upDown->mapTo(&FEditor.Form, up ? QPoint(7, 3) : QPoint(7, upDown->height() - 3));
        QTest::mousePress(FEditor.Form.windowHandle(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(FEditor.Form.windowHandle(), Qt::LeftButton, {}, at);
    }

    TvPlot FPlot;
    PlotEditorPagesFixture FEditor{TvPlotEditorArea::Channel};
};

TEST_F(MarkerPage, TheTurnOffLimitStepsByAHundredAndStopsAtItsEnds) {
    auto* upDown = FEditor.Find<TvUpDown>("ChannelMarkersTurnOffLimitUpDown");
    ASSERT_NE(upDown, nullptr);
    EXPECT_EQ(upDown->Min(), 0);
    EXPECT_EQ(upDown->Max(), 20000);
    EXPECT_EQ(upDown->Increment(), 100);
    TvPlotChannel* channel = FPlot.GetChannel(0);
    // Half a step below the end: 19950 + 100 would be 20050 and has to stop at 20000. At the lower
    // end 50 - 100 would be -50 and has to stop at 0.
    channel->setProperty("MarkersTurnOffLimit", 19950);
    // The property was set behind the widgets' back, and the up-down steps from the value it was
    // last given, so it has to be refreshed first.
    FEditor.Pages->Refresh(channel);
    Step(upDown, true);
    EXPECT_EQ(channel->property("MarkersTurnOffLimit").toInt(), 20000);
    // A step taken at the very end leaves the value alone; it neither passes the limit nor wraps
    // to the other end.
    Step(upDown, true);
    EXPECT_EQ(channel->property("MarkersTurnOffLimit").toInt(), 20000);
    channel->setProperty("MarkersTurnOffLimit", 50);
    FEditor.Pages->Refresh(channel);
    Step(upDown, false);
    EXPECT_EQ(channel->property("MarkersTurnOffLimit").toInt(), 0);
    Step(upDown, false);
    EXPECT_EQ(channel->property("MarkersTurnOffLimit").toInt(), 0);
}

TEST(PlotEditorNameLists, TheEntryEqualToThePropertyIsSelectedOrNone) {
    TvPlot plot;
    PlotEditorPagesFixture editor(TvPlotEditorArea::Channel);
    auto* xAxisName = editor.Find<TvComponentEditorComboBox>("ChannelXAxisNameComboBox");
    ASSERT_NE(xAxisName, nullptr);
    // The entries are in the order the indexes below refer to: 0 for "<None>", 1 for "X-Axis 1"
    // and 2 for "Time".
    xAxisName->SetItems({"<None>", "X-Axis 1", "Time"});
    TvPlotChannel* channel = plot.GetChannel(0);
    channel->SetXAxisName("Time");
    editor.Pages->Refresh(channel);
    EXPECT_EQ(xAxisName->ItemIndex(), 2);
    channel->SetXAxisName("Gone");
    editor.Pages->Refresh(channel);
    // A name that is not in the list selects nothing. It does not fall back to "<None>", which
    // would suggest that the property holds that text.
    EXPECT_EQ(xAxisName->ItemIndex(), -1);
    // Choosing "<None>" stores that text.
    editor.Pages->OnChange = [&](QObject*) { editor.Pages->Apply(channel); };
    xAxisName->setCurrentIndex(0);
    emit xAxisName->activated(0);
    EXPECT_EQ(channel->XAxisName(), "<None>");
}

// The XY channel lacks the time-based channel's settings: they are neither
// shown nor written.
TEST(PlotEditorChannelPages, AnXYChannelLeavesTheTimeChannelSettingsAlone) {
    TvXYPlot plot;
    PlotEditorPagesFixture editor(TvPlotEditorArea::Channel);
    auto* interpolation = editor.Find<TvComponentEditorComboBox>("ChannelInterpolationStyleComboBox");
    auto* fastDraw = editor.Find<TvComponentEditorCheckBox>("ChannelFastDrawEnabledCheckBox");
    ASSERT_NE(interpolation, nullptr);
    ASSERT_NE(fastDraw, nullptr);
    QObject* channel = plot.GetChannel(0);
    // The precondition of the whole test: this kind of channel has no such property at all.
    ASSERT_FALSE(channel->property("InterpolationStyle").isValid());
    // Puts recognisable values into the widgets, so that a refresh which reset them for a missing
    // property would be noticed below.
    interpolation->SetAsInteger(3);
    fastDraw->SetAsBoolean(true);
    editor.Pages->Refresh(channel);
    EXPECT_EQ(interpolation->ItemIndex(), 3);
    EXPECT_TRUE(fastDraw->AsBoolean());
    editor.Pages->OnChange = [&](QObject*) { editor.Pages->Apply(channel); };
    interpolation->setCurrentIndex(2);
    emit interpolation->activated(2);
    // Writing an undeclared name with Qt's setProperty adds it to the object as a dynamic
    // property, after which reading it would give a valid value. The check therefore shows that
    // Apply did not even try.
    EXPECT_FALSE(channel->property("InterpolationStyle").isValid());
}

TEST(PlotEditorControlPages, TheTitlePageWritesIntoTheFirstLabelAndReportsItself) {
    TvXYPlot plot;
    PlotEditorPagesFixture editor(TvPlotEditorArea::Control);
    // Separate counters for the two callbacks, so the test can tell which one a page used and that
    // the other stayed silent.
    int general = 0;
    int title = 0;
    editor.Pages->OnChange = [&](QObject*) {
        ++general;
        editor.Pages->Apply(&plot);
    };
    editor.Pages->OnTitleChange = [&](QObject*) {
        ++title;
        editor.Pages->Apply(&plot);
    };
    editor.Pages->Refresh(&plot);
    editor.Form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor.Form));
    editor.ShowPage({"Title"});
    auto* text = editor.Find<TvComponentEditorEdit>("TitleTextEdit");
    ASSERT_NE(text, nullptr);
    text->setFocus();
    text->selectAll();
    // Typed through the window and confirmed with Enter, so the whole way from key to label is
    // covered and not only the commit function.
    TypeText(editor.Form.windowHandle(), "Transfer Curve");
    QTest::keyClick(editor.Form.windowHandle(), Qt::Key_Return);
    // The title is not kept by the plot itself: it ends up as the caption of the plot's first
    // label, though Apply is given the plot.
    EXPECT_EQ(plot.GetLabel(0)->Caption(), "Transfer Curve");
    EXPECT_EQ(title, 1);
    EXPECT_EQ(general, 0);

    editor.ShowPage({"General"});
    auto* frameRate = editor.Find<TvComponentEditorEdit>("UpdateFrameRateEdit");
    ASSERT_NE(frameRate, nullptr);
    // A change on another page of the same area has to go to the general callback, leaving the
    // title's count at 1.
    frameRate->SetIntegerWithEvent(25);
    EXPECT_EQ(plot.UpdateFrameRate(), 25);
    EXPECT_EQ(general, 1);
    EXPECT_NE(editor.Pages->Widget("FileColumnSeparatorComboBox"), nullptr);
    EXPECT_NE(editor.Pages->Widget("ControlLogFileNameEdit"), nullptr);
}

// Every editable property set away from its default through the pages
// survives the plot's properties file.
TEST(PlotEditorRoundTrip, EveryEditedPropertySurvivesThePropertiesFile) {
    ScriptedDialogs dialogs;
    TvDialogRunnerOverride useDialogs(dialogs);
    TwoOfEach source;
    // The handlers keep references to the editors. A deque does not move its elements when one is
    // added at the end, whereas a growing vector would leave those references dangling.
    std::deque<PlotEditorPagesFixture> editors;
    for (TvPlotEditorArea area : kAreas) {
        PlotEditorPagesFixture& editor = editors.emplace_back(area);
        // The second object of each kind, so the file has to carry more than the first one. The
        // control area is the plot itself and ignores the index.
        QObject* object = source.Object(area, 1);
        // The object is captured by value, because that variable ends with each round of the loop
        // while the handler lives on with its editor.
        editor.Pages->OnChange = [&editor, object](QObject*) { editor.Pages->Apply(object); };
        editor.Pages->OnTitleChange = editor.Pages->OnChange;
        // The same object is passed twice, as only one per area is edited here; what matters is
        // its own name and the "Target" entry that the commit chooses.
        FillNameLists(area, *editor.Pages, object, object);
        editor.Form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor.Form));
        for (const TvEditorPage& page : PlotEditorPages(area)) {
            editor.ShowPage(page.Path);
            for (const TvPageBinding& binding : page.Bindings) {
                // Refreshed before each binding, so the new value is worked out from the object's
                // present state and not from what an earlier commit left in the widgets.
                editor.Pages->Refresh(object);
                QWidget* widget = editor.Pages->Widget(BindingWidgetName(area, binding));
                CommitAsUser(binding, widget, Another(binding, Shown(binding, widget)), dialogs);
            }
        }
    }
    // The folder and the file in it are removed when this object goes out of scope, so it has to
    // outlive the load.
    QTemporaryDir folder;
    const QString file = folder.filePath("plot.txt");
    source.Plot.SavePropertiesToFile(file);
    // A plot nobody has touched: whatever it holds beyond its defaults after the load came from
    // the file.
    TvPlot target;
    target.LoadPropertiesFromFile(file);

    for (TvPlotEditorArea area : kAreas) {
        QObject* saved = source.Object(area, 1);
        // Every toolbar section is loaded into the one toolbar.
        QObject* loaded = ObjectOf(target, area, area == TvPlotEditorArea::ToolBar ? 0 : 1);
        // The second object of a kind exists in the new plot only if it had one from the start or
        // the load created it, so a missing one fails here before its properties are read.
        ASSERT_NE(loaded, nullptr);
        for (const TvEditorPage& page : PlotEditorPages(area))
            for (const TvPageBinding& binding : page.Bindings) {
                SCOPED_TRACE(PlotEditorAreaPrefix(area).toStdString() + binding.Property.toStdString());
                // Compared with what the source holds now, not with the values once committed, so
                // a property that a later edit also altered is still judged correctly.
                EXPECT_TRUE(Same(binding, AsShown(binding, PropertyOf(loaded, binding.Property)),
                                 AsShown(binding, PropertyOf(saved, binding.Property))));
            }
    }
}


// The sheet a binding's row stands on: the page of the nearest page control
// round it.
QWidget* SheetOfRow(QWidget* row) {
    // Climbs until the parent is a QStackedWidget, in which Qt's tab widget keeps its pages. With
    // nested page controls the innermost page is found first. Without any page control the climb
    // ends at the top-level window.
    QWidget* widget = row;
    while (widget->parentWidget() && !qobject_cast<QStackedWidget*>(widget->parentWidget()))
        widget = widget->parentWidget();
    return widget;
}

// The widget's rectangle in the sheet's coordinates, so rows with different parents can be
// compared. mapTo needs the sheet to be an ancestor of the widget.
QRect OnSheet(QWidget* widget, QWidget* sheet) { return {widget->mapTo(sheet, QPoint(0, 0)), widget->size()}; }

// The label beside a binding's widget; null for a check box or radio group,
// which carry their own captions.
QLabel* CaptionLabel(const PlotEditorPagesFixture& editor, QWidget* field) {
    // A label belongs to a field when it names it as its buddy, so its position and text play no
    // part in the match.
    for (QLabel* label : editor.Form.findChildren<QLabel*>())
        if (label->buddy() == field) return label;
    return nullptr;
}

// The frames of the control area, each round exactly its group's rows:
// every other row of the page lies outside it.
TEST(PlotEditorControlPages, GroupFramesHoldExactlyTheirRows) {
    struct GroupCase {
        const char* Page;
        const char* Group;
        QStringList Properties;
    };
    // The property names have to be spelled exactly as in the bindings. One that matches none
    // would make its row count as outside the frame and fail the test.
    const GroupCase groups[] = {
        {"General", "Outer Margin", {"OuterMarginLeft", "OuterMarginTop", "OuterMarginRight", "OuterMarginBottom"}},
        {"Background",
         "Gradient",
         {"BackGroundGradientEnabled", "BackGroundGradientStartColor", "BackGroundGradientStopColor",
          "BackGroundGradientDirection"}},
        {"Print", "Margin", {"PrintMarginLeft", "PrintMarginTop", "PrintMarginRight", "PrintMarginBottom"}},
        {"File I/O", "Log", {"LogFileName", "LogBufferSize"}},
        {"Annotation Defaults", "Brush", {"AnnotationDefaultBrushColor", "AnnotationDefaultBrushStlye"}},
        {"Annotation Defaults",
         "Pen",
         {"AnnotationDefaultPenColor", "AnnotationDefaultPenStlye", "AnnotationDefaultPenWidth"}},
    };
    TvPlot plot;
    PlotEditorPagesFixture editor(TvPlotEditorArea::Control);
    editor.Pages->Refresh(&plot);
    editor.Form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor.Form));
    // Ties the table to the pages: a frame added to the control area without a row here changes
    // the count and fails.
    EXPECT_EQ(editor.Form.findChildren<TvComponentEditorGroupBox*>().size(), std::size(groups));
    for (const GroupCase& expected : groups) {
        SCOPED_TRACE(expected.Group);
        const QString caption = QString::fromLatin1(expected.Group);
        editor.ShowPage({QString::fromLatin1(expected.Page)});
        // Lets pending layout work finish, as the geometry is read right after the page switch.
        QCoreApplication::processEvents();
        TvComponentEditorGroupBox* group = editor.Pages->GroupBox(caption);
        ASSERT_NE(group, nullptr);
        // The frame must be found both by its caption and by its object name, which is built from
        // the area, the page and the caption.
        EXPECT_EQ(group, editor.Form.findChild<QWidget*>(GroupBoxName(TvPlotEditorArea::Control, {QString::fromLatin1(expected.Page)}, caption)));
        EXPECT_EQ(group->title(), caption);
        ASSERT_TRUE(group->isVisible());
        QWidget* sheet = SheetOfRow(group);
        const QRect frame = OnSheet(group, sheet);
        EXPECT_TRUE(sheet->rect().contains(frame));
        // A frame's few rows stand in one column, top to bottom.
        int lastTop = -1;
        // Goes through all rows of the tab, not just the group's, because the rows that do not
        // belong must be proved to lie outside.
        for (const TvEditorPage& page : PlotEditorPages(TvPlotEditorArea::Control)) {
            if (page.Path.first() != QLatin1String(expected.Page)) continue;
            for (const TvPageBinding& binding : page.Bindings) {
                QWidget* field = editor.Pages->Widget(BindingWidgetName(TvPlotEditorArea::Control, binding));
                const QRect row = OnSheet(field->parentWidget(), sheet);
                const bool inGroup = expected.Properties.contains(binding.Property);
                // Both tests have to give the same answer. A row inside the frame is contained and
                // intersects; one outside does neither; one that crosses the border intersects
                // without being contained and fails either way.
                EXPECT_EQ(frame.contains(row), inGroup) << binding.Property.toStdString();
                EXPECT_EQ(frame.intersects(row), inGroup) << binding.Property.toStdString();
                if (inGroup) {
                    // Starting from -1, a first row at top 0 passes. Each later one has to begin
                    // strictly lower, so two rows side by side fail.
                    EXPECT_GT(row.top(), lastTop) << binding.Property.toStdString();
                    lastTop = row.top();
                }
                if (QLabel* label = CaptionLabel(editor, field)) {
                    // A caption has to be on the same side of the frame as its field. Fields that
                    // carry their own caption have no label and skip this.
                    EXPECT_EQ(frame.contains(OnSheet(label, sheet)), inGroup) << binding.Property.toStdString();
                }
            }
        }
    }
}

// Labels read as words, compounds written as one ("Background",
// "Clipboard") and axes as "X-Axis"; in a group's frame without the
// group's words. Check boxes and radio groups show their own captions.
TEST(PlotEditorPageCaptions, LabelsAndCaptionsReadAsTheEditorWritesThem) {
    struct CaptionCase {
        TvPlotEditorArea Area;
        const char* Property;
        const char* Caption;
    };
    // The area is part of the key, because the same property can read differently elsewhere:
    // BackGroundColor is "Color" among the control's pages but "Background Color" among the
    // legend's.
    const CaptionCase cases[] = {
        {TvPlotEditorArea::Control, "UpdateFrameRate", "Update Frame Rate"},
        {TvPlotEditorArea::Control, "CopyToClipBoardFormat", "Copy To Clipboard Format"},
        {TvPlotEditorArea::Control, "BorderStyle", "Border Style"},
        {TvPlotEditorArea::Control, "OuterMarginLeft", "Left"},
        {TvPlotEditorArea::Control, "OuterMarginBottom", "Bottom"},
        {TvPlotEditorArea::Control, "BackGroundColor", "Color"},
        {TvPlotEditorArea::Control, "BackGroundGradientEnabled", "Enabled"},
        {TvPlotEditorArea::Control, "BackGroundGradientStartColor", "Start Color"},
        {TvPlotEditorArea::Control, "BackGroundGradientDirection", "Direction"},
        {TvPlotEditorArea::Control, "PrintMarginTop", "Top"},
        {TvPlotEditorArea::Control, "PrintOrientation", "Orientation"},
        {TvPlotEditorArea::Control, "PrintDocumentName", "Document Name"},
        {TvPlotEditorArea::Control, "HintsHidePause", "Hide Pause"},
        {TvPlotEditorArea::Control, "LogFileName", "File Name"},
        {TvPlotEditorArea::Control, "LogBufferSize", "Buffer Size"},
        {TvPlotEditorArea::Control, "AnnotationDefaultFont", "Font"},
        {TvPlotEditorArea::Control, "AnnotationDefaultBrushStlye", "Style"},
        {TvPlotEditorArea::Control, "AnnotationDefaultPenWidth", "Width"},
        {TvPlotEditorArea::Legend, "BackGroundColor", "Background Color"},
        {TvPlotEditorArea::Legend, "SelectedItemBackGroundColor", "Selected Item Background Color"},
        {TvPlotEditorArea::Legend, "BackGroundTransparent", "Transparent"},
        {TvPlotEditorArea::Table, "GridBackGroundColor", "Grid Background Color"},
        {TvPlotEditorArea::DataView, "BackgroundColor", "Background Color"},
        {TvPlotEditorArea::DataView, "GridXAxisName", "X-Axis Name"},
        {TvPlotEditorArea::Channel, "YAxisName", "Y-Axis Name"},
        {TvPlotEditorArea::Channel, "XAxisTrackingEnabled", "X-Axis Tracking Enabled"},
        {TvPlotEditorArea::DataCursor, "Pointer1Position", "Pointer 1 Position"},
        {TvPlotEditorArea::Limit, "Line2Position", "Line 2 Position"},
    };
    for (TvPlotEditorArea area : kAreas) {
        // One editor per area serves all of its cases. No object is selected, as the captions do
        // not depend on a value.
        PlotEditorPagesFixture editor(area);
        for (const CaptionCase& expected : cases) {
            if (expected.Area != area) continue;
            SCOPED_TRACE(expected.Property);
            QWidget* field = nullptr;
            for (const TvEditorPage& page : PlotEditorPages(area))
                for (const TvPageBinding& binding : page.Bindings)
                    if (binding.Property == QLatin1String(expected.Property))
                        field = editor.Pages->Widget(BindingWidgetName(area, binding));
            // Fails when no binding of the area has that property, so a misspelt case cannot pass
            // unnoticed.
            ASSERT_NE(field, nullptr);
            QString shown;
            // Check boxes and radio groups are asked for their own caption first; anything else
            // uses the label beside it. With none of these the text stays empty and the comparison
            // fails.
            if (auto* box = qobject_cast<TvComponentEditorCheckBox*>(field)) shown = box->Caption();
            else if (auto* group = qobject_cast<TvComponentEditorRadioGroup*>(field)) shown = group->Caption();
            else if (QLabel* label = CaptionLabel(editor, field)) shown = label->text();
            EXPECT_EQ(shown, QString::fromLatin1(expected.Caption));
        }
        // No label anywhere splits a word the property names write as two.
        for (QLabel* label : editor.Form.findChildren<QLabel*>())
            for (const char* split : {"Back Ground", "Clip Board", "X Axis", "Y Axis"})
                EXPECT_FALSE(label->text().contains(QLatin1String(split))) << label->text().toStdString();
    }
}

// At the editor's size every page shows its widgets whole, without
// overlapping; the control, channel, axis and legend pages are saved as
// pictures.
TEST(PlotEditorLayout, EveryPageFitsTheEditorWindow) {
    // The environment variable chooses where the pictures go. Without it they land in a folder
    // below the current working directory, which mkpath creates if needed.
    const QString folder = qEnvironmentVariable("QV8_SCREENSHOT_DIR", QStringLiteral("plot-editor-screenshots"));
    QDir().mkpath(folder);
    TvPlot plot;
    // The refresh below asks for object 0 of every area, so a limit and a table have to exist.
    plot.AddLimit();
    plot.AddTable();
    for (TvPlotEditorArea area : kAreas) {
        PlotEditorPagesFixture editor(area);
        editor.Pages->Refresh(ObjectOf(plot, area, 0));
        editor.Form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor.Form));
        for (const TvEditorPage& page : PlotEditorPages(area)) {
            QString pageName = PlotEditorAreaPrefix(area) + page.Path.join('-');
            SCOPED_TRACE(pageName.toStdString());
            editor.ShowPage(page.Path);
            QCoreApplication::processEvents();
            // Collects the rows of this page that were already checked. Each new row is compared
            // with all of them, which covers every pair once.
            std::vector<QRect> rows;
            for (const TvPageBinding& binding : page.Bindings) {
                if (binding.Hidden) continue;
                // The row is the widget's parent, so what is measured is the whole row and not
                // just the field in it.
                QWidget* row = editor.Pages->Widget(BindingWidgetName(area, binding))->parentWidget();
                QWidget* sheet = SheetOfRow(row);
                ASSERT_TRUE(row->isVisible()) << binding.Property.toStdString();
                const QRect onSheet = OnSheet(row, sheet);
                EXPECT_TRUE(sheet->rect().contains(onSheet)) << binding.Property.toStdString();
                for (const QRect& other : rows) EXPECT_FALSE(other.intersects(onSheet)) << binding.Property.toStdString();
                rows.push_back(onSheet);
                // A nested page control on the same sheet stands below the rows.
                if (auto* nested = sheet->findChild<QTabWidget*>()) {
                    EXPECT_LE(onSheet.bottom(), nested->geometry().top());
                }
            }
            const bool pictured = area == TvPlotEditorArea::Control || area == TvPlotEditorArea::Channel ||
                                  area == TvPlotEditorArea::XAxis || area == TvPlotEditorArea::Legend;
            if (pictured) {
                // The control area has no prefix of its own, so its pictures get one here, to be
                // told apart from those of the other areas.
                if (area == TvPlotEditorArea::Control) pageName.prepend(QStringLiteral("Control-"));
                // A slash would be read as a folder boundary in the file name: "Control-File I/O"
                // becomes "Control-File-I-O".
                pageName.replace('/', '-').replace(' ', '-');
                EXPECT_TRUE(editor.Form.grab().save(
                    QDir(folder).filePath(QStringLiteral("plot-editor-%1.png").arg(pageName))));
            }
        }
    }
}

}  // namespace
}  // namespace qv8::plot
