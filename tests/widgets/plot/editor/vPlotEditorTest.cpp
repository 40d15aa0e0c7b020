/*
 * Opens a plot's property editor and checks its pages, lists, buttons, menus and file pages
 * against the plot behind it. The fixture makes a fresh plot per test, opens the form through the
 * plot and reads it back from the plot's master, so both sides can be changed and compared. A
 * closed form lives on until deferred deletes are processed, and tests that wait for its end must
 * flush them first. Some tests call the form's methods or send events straight to a widget, while
 * others click through the native window, which needs it to be exposed. Popup menus go to a
 * recording presenter and file dialogs to runners with a fixed answer, so the tests go on without
 * input.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QWindow>

#include <memory>
#include <string>

#include "qv8/platform/Exception.h"
#include "qv8/platform/PopupMenu.h"
#include "qv8/widgets/plot/base/vDialogs.h"
#include "qv8/widgets/plot/editor/vEditorChoices.h"
#include "qv8/widgets/plot/editor/vEditorColorPicker.h"
#include "qv8/widgets/plot/editor/vEditorComboBox.h"
#include "qv8/widgets/plot/editor/vPlotEditor.h"
#include "qv8/widgets/plot/vPlotAxis.h"
#include "qv8/widgets/plot/vPlotChannel.h"
#include "qv8/widgets/plot/vPlotLabel.h"
#include "qv8/widgets/plot/vPlotLegend.h"
#include "qv8/widgets/plot/vPlotLimit.h"
#include "qv8/widgets/plot/vPlotToolBar.h"
#include "qv8/widgets/plot/vPlotTranslation.h"
#include "qv8/widgets/plot/vXYPlot.h"

namespace qv8::plot {
namespace {

// Goes by index up to count(), which includes tabs hidden with setTabVisible(false), so hidden
// pages appear in the result too.
QStringList TabCaptions(const QTabWidget& pages) {
    QStringList captions;
    for (int i = 0; i < pages.count(); ++i) captions << pages.tabText(i);
    return captions;
}

// deleteLater() only posts an event, and processEvents() called from a test body does not carry it
// out. The null receiver delivers the pending deletions of all objects at once.
void ProcessDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Takes popup menus instead of opening them.
class TTakingPresenter : public TPopupMenuPresenter {
public:
    // Keeps the address of the caller's own menu, not a copy, so a test can choose an item after
    // the right click has returned.
    void Popup(QMenu& menu, QPoint) override { Shown = &menu; }
    // Null until the first menu pops up, then the latest one. The menu is not owned and must still
    // exist when a test reads it.
    QMenu* Shown = nullptr;
};

// A plot whose editor the test opens; dialogs and menus never wait for a
// person.
class PlotEditor : public ::testing::Test {
protected:
    PlotEditor() {
        plot = std::make_unique<TvXYPlot>();
        plot->resize(480, 320);
    }
    // The plot is destroyed while the presenter override is still installed, since members go only
    // after this body. The flush then frees forms still awaiting deletion, so that none lives on
    // into the next test.
    ~PlotEditor() override {
        plot.reset();
        ProcessDeferredDeletes();
    }

    // Takes the same way in as the program does and then asks the master for the form. The
    // reference holds until the form is deleted, so it must not be used after Close().
    TvPlotEditorForm& Open() {
        plot->EditProperties();
        TvPlotEditorForm* form = plot->Master().EditorForm();
        EXPECT_NE(form, nullptr);
        return *form;
    }
    // close() alone leaves the form object alive; the flush carries out its deletion. The
    // reference passed in is dangling afterwards, which is why tests that reopen the editor bind a
    // new one.
    void Close(TvPlotEditorForm& form) {
        form.close();
        ProcessDeferredDeletes();
    }
    // Gives null for an unknown name and also for a widget of another class, so a null check on
    // the result covers the type as well.
    template <class T>
    T* Find(const TvPlotEditorForm& form, const char* name) {
        return qobject_cast<T*>(form.FindWidget(QString::fromLatin1(name)));
    }
    // The event goes straight to the widget, so its page need not be the current one. A null
    // widget records a failure and ends only this helper; the calling test goes on.
    void Click(QWidget* widget) {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }

    std::unique_ptr<TvXYPlot> plot;
    TTakingPresenter presenter;
    // Declared after the presenter it refers to. Members are destroyed in reverse order, so the
    // override is gone before the presenter is.
    TPopupMenuOverride presenterOverride{presenter};
};

// ---- The window and its pages ----

TEST_F(PlotEditor, TheWindowHoldsTheTopLevelAndNestedPagesInTheirOrder) {
    TvPlotEditorForm& form = Open();
    EXPECT_EQ(form.windowTitle(), "Plot");
    // The test for the modal editor computes the centred position from this same width and height;
    // a new default size has to be changed in both.
    EXPECT_EQ(form.size(), QSize(576, 272));
    EXPECT_EQ(TabCaptions(*form.PageControl),
              (QStringList{"Control", "Layout", "Channels", "Cursors", "Limits", "Labels", "X-Axes", "Y-Axes", "Legend",
                           "Tables", "ToolBar", "Data View"}));
    // The captions include pages that are hidden on this plot, because they are read by index. The
    // order matters: the visibility checks further down, and other tests, address these pages by
    // number.
    const std::pair<const char*, QStringList> nested[] = {
        {"ControlPageControl",
         {"General", "Title", "Background", "Print", "Hints", "File I/O", "Annotation Defaults"}},
        {"ChannelPageControl",
         {"General", "Trace", "Marker", "Bar", "High/Low", "Fill", "Digital", "File I/O", "Stats"}},
        {"DataCursorPageControl", {"General", "Channel", "Hint"}},
        {"LimitPageControl", {"General"}},
        {"LabelPageControl", {"General"}},
        {"XAxisPageControl", {"General", "Title", "Labels", "Tracking", "Cursor", "Scroll", "Scale", "Cartesian"}},
        {"XAxisLabelsPageControl", {"(Default)", "Cursor", "Legend"}},
        {"YAxisLabelsPageControl", {"(Default)", "Cursor", "Legend"}},
        {"LegendPageControl", {"General", "Columns", "Wrap", "Name"}},
        {"TablePageControl", {"General", "Grid", "Layout"}},
        {"DataViewPageControl", {"General", "Grid Lines", "Name"}},
        {"DataViewGridLinesCustomPageControl", {"X-Majors", "X-Minors", "Y-Majors", "Y-Minors"}},
    };
    for (const auto& [name, captions] : nested) {
        auto* pages = Find<QTabWidget>(form, name);
        ASSERT_NE(pages, nullptr) << name;
        EXPECT_EQ(TabCaptions(*pages), captions) << name;
    }
    // The legend's and the data view's own lists are never shown; nor are
    // the time-based channel's pages on an XY plot.
    auto* legend = Find<QTabWidget>(form, "LegendPageControl");
    // Index 3 is "Name", the last of the legend's four captions in the table above.
    EXPECT_FALSE(legend->isTabVisible(3));
    auto* channel = Find<QTabWidget>(form, "ChannelPageControl");
    // Counted from 0 in the channel captions, 3 to 6 are "Bar", "High/Low", "Fill" and "Digital".
    // Index 1, "Trace", is checked as a page that stays visible.
    for (int i : {3, 4, 5, 6}) EXPECT_FALSE(channel->isTabVisible(i)) << channel->tabText(i).toStdString();
    EXPECT_TRUE(channel->isTabVisible(1));
    for (auto* pages : form.PageControls()) EXPECT_NE(pages, nullptr);
}

// Widgets are found by name in any case, and a widget gone, renamed or
// added after the first search is found as it is now.
TEST_F(PlotEditor, WidgetsAreFoundByTheirNamesAsTheyAreNow) {
    TvPlotEditorForm& form = Open();
    QWidget* pages = form.FindWidget("channelpagecontrol");
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->objectName(), "ChannelPageControl");
    // The search within one area's pages must ignore case as well and lead to the same widget as
    // the search over the whole form.
    EXPECT_EQ(form.AreaPages(TvPlotEditorArea::Channel)->Widget("channeltitletextedit"),
              form.FindWidget("ChannelTitleTextEdit"));

    // The rename comes after a successful search on purpose: an answer remembered from that search
    // would still be found under the old name.
    pages->setObjectName("RenamedPageControl");
    EXPECT_EQ(form.FindWidget("ChannelPageControl"), nullptr);
    EXPECT_EQ(form.FindWidget("RenamedPageControl"), pages);
    auto* added = new QWidget(&form);
    added->setObjectName("ChannelPageControl");
    EXPECT_EQ(form.FindWidget("ChannelPageControl"), added);
    // Deleted directly rather than with deleteLater(), so the widget is gone before the next
    // search. That search must give null and not the address just freed.
    delete added;
    EXPECT_EQ(form.FindWidget("ChannelPageControl"), nullptr);
}

// Every "Add" and "Remove" caption keeps the style's margin inside its
// button's frame, and the buttons keep to the list's width.
TEST_F(PlotEditor, AddAndRemoveCaptionsKeepClearOfTheirButtonsEdges) {
    TvPlotEditorForm& form = Open();
    for (TvPlotEditorArea kind : {TvPlotEditorArea::Channel, TvPlotEditorArea::DataCursor, TvPlotEditorArea::Limit,
                                  TvPlotEditorArea::Label, TvPlotEditorArea::XAxis, TvPlotEditorArea::YAxis,
                                  TvPlotEditorArea::Table}) {
        for (QPushButton* button : {static_cast<QPushButton*>(form.AddButton(kind)),
                                    static_cast<QPushButton*>(form.RemoveButton(kind))}) {
            // initFrom() takes the rectangle, state and font metrics from the button but knows
            // nothing of its caption, so the text is set by hand.
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
            const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, &option, button);
            // The margin counts on both sides: with a caption 40 pixels wide and a margin of 4,
            // the contents rectangle must be at least 48 wide.
            EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()) + 2 * margin, contents.width())
                << button->objectName().toStdString();
        }
        QWidget* list = form.findChild<QWidget*>(PlotEditorAreaPrefix(kind) + "ListBox");
        ASSERT_NE(list, nullptr);
        // The united rectangle runs from the outer edge of one button to that of the other, so a
        // gap between them counts towards the width too.
        const QRect buttons = form.AddButton(kind)->geometry().united(form.RemoveButton(kind)->geometry());
        EXPECT_LE(buttons.width(), list->width());
    }
    Close(form);
}

TEST_F(PlotEditor, ListsHoldThePlotsObjectsWithTheFirstSelectedAndTheirColourBoxes) {
    plot->AddChannel();
    // Colours the second channel, not the first, so that the drawing check below depends on the
    // row asked for. Green is the middle byte and reads the same whether red or blue comes first.
    plot->GetChannel(1)->SetColor(0x00FF00);
    TvPlotEditorForm& form = Open();
    TvComponentEditorListBox* channels = form.ListBox(TvPlotEditorArea::Channel);
    ASSERT_EQ(channels->count(), 2);
    EXPECT_EQ(channels->Object(0), plot->GetChannel(0));
    EXPECT_EQ(channels->Object(1), plot->GetChannel(1));
    EXPECT_EQ(channels->ItemIndex(), 0);
    // A new plot has no limits, and an empty list reports -1 as its selection.
    EXPECT_EQ(form.ListBox(TvPlotEditorArea::Limit)->ItemIndex(), -1);
    EXPECT_EQ(form.ListBox(TvPlotEditorArea::XAxis)->Object(0), plot->GetXAxis(0));

    // The colour box shows the channel's colour; the label list has none.
    QImage picture(120, 16, QImage::Format_RGB32);
    TCanvas canvas(picture);
    // The picture is just one row high, so row 1 is drawn into it at the top. The point (10, 8)
    // then lies inside that row's colour box.
    channels->DrawItem(canvas, 1, TRect{0, 0, 120, 16}, false);
    EXPECT_EQ(picture.pixelColor(10, 8), ToQColor(0x00FF00));
    // Wiped between the two drawings, or the channel's box would still be in the picture when the
    // label's row is checked.
    picture.fill(Qt::white);
    form.ListBox(TvPlotEditorArea::Label)->DrawItem(canvas, 0, TRect{0, 0, 120, 16}, false);
    EXPECT_EQ(picture.pixelColor(10, 1), ToQColor(clWindow));  // no box outline
}

TEST_F(PlotEditor, APlotWithoutLimitsOffersOnlyAddAndAnAddedLimitIsSelectedAndEnabled) {
    TvPlotEditorForm& form = Open();
    TvComponentEditorButton* add = form.AddButton(TvPlotEditorArea::Limit);
    TvComponentEditorButton* remove = form.RemoveButton(TvPlotEditorArea::Limit);
    EXPECT_TRUE(add->isEnabled());
    EXPECT_FALSE(remove->isEnabled());
    EXPECT_FALSE(form.ListBox(TvPlotEditorArea::Limit)->isEnabled());
    Click(add);
    ASSERT_EQ(plot->Master().LimitManager()->Count(), 1);
    EXPECT_EQ(form.ListBox(TvPlotEditorArea::Limit)->ItemIndex(), 0);
    // The row holds the limit object itself, not a copy or its name, so comparing pointers shows
    // that list and manager agree.
    EXPECT_EQ(form.ListBox(TvPlotEditorArea::Limit)->Object(0), plot->Master().LimitManager()->GetObject(0));
    EXPECT_TRUE(remove->isEnabled());
    EXPECT_TRUE(form.ListBox(TvPlotEditorArea::Limit)->isEnabled());
    // Removes the selected row, which is the limit just added, and so takes the page back to its
    // empty state with "Remove" disabled.
    Click(remove);
    EXPECT_EQ(plot->Master().LimitManager()->Count(), 0);
    EXPECT_FALSE(remove->isEnabled());
}

// Tables are added and removed from their page, through the window as a
// user clicks.
TEST_F(PlotEditor, TheTablesPageAddsAndRemovesTables) {
    TvPlotEditorForm& form = Open();
    form.show();
    // The clicks below go to the native window, so there must be a window handle and a finished
    // layout before any position is worked out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // A button on a page that is not current is hidden, and a click on the window at its position
    // would land on whatever page is in front.
    form.PageControl->setCurrentWidget(form.KindSheet(TvPlotEditorArea::Table));
    TvComponentEditorButton* add = form.AddButton(TvPlotEditorArea::Table);
    TvComponentEditorButton* remove = form.RemoveButton(TvPlotEditorArea::Table);
    ASSERT_NE(add, nullptr);
    ASSERT_NE(remove, nullptr);
    // The two names do not follow one pattern: the add button's begins with a "v" and the remove
    // button's does not. Lookups by name depend on exactly these spellings.
    EXPECT_EQ(add->objectName(), "vTableAddButton");
    EXPECT_EQ(remove->objectName(), "TableRemoveButton");
    ASSERT_TRUE(add->isVisible());
    EXPECT_TRUE(add->isEnabled());
    EXPECT_FALSE(remove->isEnabled());
    // Unlike Click(), this leaves it to Qt to find the widget under the point, so a covered or
    // misplaced button would not receive the click. The button's centre is mapped to the form's
    // coordinates for that.
    const auto click = [&](QWidget* button) {
        QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, button->mapTo(&form, button->rect().center()));
    };
    click(add);
    click(add);
    ASSERT_EQ(plot->Master().TableManager()->Count(), 2);
    TvComponentEditorListBox* tables = form.ListBox(TvPlotEditorArea::Table);
    // After two additions the newest table, row 1, is the selected one.
    EXPECT_EQ(tables->ItemIndex(), 1);
    EXPECT_EQ(tables->Object(1), plot->Master().TableManager()->GetObject(1));
    EXPECT_TRUE(remove->isEnabled());
    EXPECT_TRUE(form.FindWidget("TableNameEdit")->isEnabled());
    // The second click works only if the first leaves the remaining table selected and the button
    // enabled.
    click(remove);
    click(remove);
    EXPECT_EQ(plot->Master().TableManager()->Count(), 0);
    EXPECT_EQ(tables->count(), 0);
    EXPECT_FALSE(remove->isEnabled());
    EXPECT_FALSE(form.FindWidget("TableNameEdit")->isEnabled());
    EXPECT_TRUE(add->isEnabled());
}

TEST_F(PlotEditor, TheFirstLabelCannotBeRemovedAnotherCan) {
    TvPlotEditorForm& form = Open();
    TvComponentEditorListBox* labels = form.ListBox(TvPlotEditorArea::Label);
    // A new plot already has one label, in row 0, so this list starts with a selection where the
    // limits list does not.
    EXPECT_EQ(labels->ItemIndex(), 0);
    EXPECT_FALSE(form.RemoveButton(TvPlotEditorArea::Label)->isEnabled());
    Click(form.AddButton(TvPlotEditorArea::Label));
    EXPECT_EQ(labels->ItemIndex(), 1);
    EXPECT_TRUE(form.RemoveButton(TvPlotEditorArea::Label)->isEnabled());
    // Setting the index from code does not refresh the buttons; the ListBoxClick() that follows
    // does what a user's click on the row would.
    labels->SetItemIndex(0);
    form.ListBoxClick(TvPlotEditorArea::Label);
    EXPECT_FALSE(form.RemoveButton(TvPlotEditorArea::Label)->isEnabled());
}

TEST_F(PlotEditor, ChannelsGetAddAndRemoveOnlyWhenTheUserMayAddThem) {
    plot->SetUserCanAddRemoveChannels(false);
    TvPlotEditorForm& form = Open();
    // isVisibleTo() also takes into account the parents up to the form, so the page has to be
    // current. Otherwise the buttons would count as hidden whatever the plot's setting.
    form.PageControl->setCurrentWidget(form.KindSheet(TvPlotEditorArea::Channel));
    EXPECT_FALSE(form.AddButton(TvPlotEditorArea::Channel)->isVisibleTo(&form));
    EXPECT_FALSE(form.RemoveButton(TvPlotEditorArea::Channel)->isVisibleTo(&form));
    // The form must be gone before the setting changes, so that the second Open() builds a new
    // editor and shows the setting as read on opening.
    Close(form);
    plot->SetUserCanAddRemoveChannels(true);
    TvPlotEditorForm& again = Open();
    again.PageControl->setCurrentWidget(again.KindSheet(TvPlotEditorArea::Channel));
    EXPECT_TRUE(again.AddButton(TvPlotEditorArea::Channel)->isVisibleTo(&again));
    EXPECT_TRUE(again.RemoveButton(TvPlotEditorArea::Channel)->isVisibleTo(&again));
}

TEST_F(PlotEditor, ReopeningShowsThePagesLastLookedAt) {
    TvPlotEditorForm& form = Open();
    form.PageControl->setCurrentIndex(6);  // X-Axes
    // Index 8 is "Stats", the last channel page. The two settings below pick "Legend" (2) among
    // the axis label pages and "Y-Minors" (3) among the grid line pages, so none of them is the
    // first page.
    Find<QTabWidget>(form, "ChannelPageControl")->setCurrentIndex(8);
    Find<QTabWidget>(form, "XAxisLabelsPageControl")->setCurrentIndex(2);
    Find<QTabWidget>(form, "DataViewGridLinesCustomPageControl")->setCurrentIndex(3);
    Close(form);
    // The old form is really gone, so the page numbers checked below must have been kept somewhere
    // outside it.
    EXPECT_EQ(plot->Master().EditorForm(), nullptr);
    TvPlotEditorForm& again = Open();
    EXPECT_EQ(again.PageControl->currentIndex(), 6);
    EXPECT_EQ(Find<QTabWidget>(again, "ChannelPageControl")->currentIndex(), 8);
    EXPECT_EQ(Find<QTabWidget>(again, "XAxisLabelsPageControl")->currentIndex(), 2);
    EXPECT_EQ(Find<QTabWidget>(again, "DataViewGridLinesCustomPageControl")->currentIndex(), 3);
}

// ---- Lifecycles ----

TEST_F(PlotEditor, AModalEditorIsCentredBlocksOtherWindowsAndIsFreedWhenClosed) {
    std::vector<QString> events;
    // The handlers capture local variables by reference, so the editor has to be closed before the
    // test returns. The close handler could otherwise write to a vector that no longer exists.
    plot->Events().OnAfterOpenEditor = [&](QObject* sender) {
        events.push_back(sender == &plot->Master() ? "open by master" : "open");
        // The event comes when the form already exists and can be reached through the master, but
        // before it is shown.
        EXPECT_FALSE(plot->Master().EditorForm()->isVisible());
    };
    plot->Events().OnAfterCloseEditor = [&](QObject* sender) {
        events.push_back(qobject_cast<TvPlotEditorForm*>(sender) ? "close by form" : "close");
    };
    // A QPointer turns null when the form is destroyed, so it can still be asked after Close(),
    // where a reference could not.
    QPointer<TvPlotEditorForm> form = &Open();
    EXPECT_TRUE(form->isVisible());
    // The editor blocks input to other windows through its modality alone. EditProperties() has
    // already returned, so no nested event loop is running.
    EXPECT_EQ(form->windowModality(), Qt::ApplicationModal);
    EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // On a screen of 1280 by 800 the form stands at x = 640 - 288 = 352 and y = 400 - 136 = 264.
    // The halves are taken before subtracting, in integers.
    EXPECT_EQ(form->x(), screen.width() / 2 - 576 / 2);
    EXPECT_EQ(form->y(), screen.height() / 2 - 272 / 2);
    Close(*form);
    EXPECT_TRUE(form.isNull());
    // One entry for opening and one for closing: the first event is sent by the plot's master, the
    // second by the form itself.
    EXPECT_EQ(events, (std::vector<QString>{"open by master", "close by form"}));
}

TEST_F(PlotEditor, AStayOnTopEditorIsReusedAndShowsThePlotAsItIsWhenActivated) {
    plot->SetEditorFormStyle(ipfsStayOnTop);
    TvPlotEditorForm& form = Open();
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(form.windowModality(), Qt::NonModal);
    // While a stay-on-top editor is open, a second request must give back the same form and not
    // make another.
    EXPECT_EQ(&Open(), &form);
    // A limit added while its page shows nothing selected: activation
    // shows the list's selection again.
    TvComponentEditorListBox* limits = form.ListBox(TvPlotEditorArea::Limit);
    plot->AddLimit();
    // Update() runs while nothing is selected and so disables the page's "Remove" button. Setting
    // the index back to 0 does not refresh it, which leaves the page out of step with its list on
    // purpose.
    limits->SetItemIndex(-1);
    form.Update(TvPlotEditorArea::Limit);
    limits->SetItemIndex(0);
    ASSERT_FALSE(form.RemoveButton(TvPlotEditorArea::Limit)->isEnabled());
    // ActivationChange is sent both when a window gains and when it loses activation. The form is
    // therefore made the active window before the event is sent by hand, without relying on the
    // window system to do it.
    QEvent activation(QEvent::ActivationChange);
    form.activateWindow();
    QApplication::setActiveWindow(&form);
    QApplication::sendEvent(&form, &activation);
    EXPECT_TRUE(form.RemoveButton(TvPlotEditorArea::Limit)->isEnabled());
}

TEST_F(PlotEditor, AnEditorClosesWithItsPlot) {
    bool closed = false;
    plot->Events().OnAfterCloseEditor = [&](QObject*) { closed = true; };
    QPointer<TvPlotEditorForm> form = &Open();
    // No deferred deletes are processed after this, so the form must be destroyed together with
    // the plot and not left for the event loop. The close event has to be reported before that.
    plot.reset();
    EXPECT_TRUE(form.isNull());
    EXPECT_TRUE(closed);
}

TEST_F(PlotEditor, AClosedEditorAwaitingDeletionGoesWithItsPlotAndReportsItsClose) {
    int closed = 0;
    plot->Events().OnAfterCloseEditor = [&](QObject*) { ++closed; };
    QPointer<TvPlotEditorForm> form = &Open();
    // Calls close() on the form itself rather than the helper, which would flush the deletion this
    // test needs to be still pending.
    form->close();
    ASSERT_FALSE(form.isNull());  // its deletion is still to come
    plot.reset();
    EXPECT_TRUE(form.isNull());
    // Exactly one report: destroying the plot must not announce the close a second time.
    EXPECT_EQ(closed, 1);
}

TEST_F(PlotEditor, AnObjectsEditItemOpensTheEditorOnItsPage) {
    // The new axis comes after the default one, so its row is not the one a freshly opened editor
    // selects by itself.
    const int added = plot->AddYAxis();
    plot->Master().EditObject(plot->GetYAxis(added));
    TvPlotEditorForm* form = plot->Master().EditorForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->PageControl->currentWidget(), form->KindSheet(TvPlotEditorArea::YAxis));
    EXPECT_EQ(form->ListBox(TvPlotEditorArea::YAxis)->ItemIndex(), added);
}

// ---- Lists kept in step with the plot ----

TEST_F(PlotEditor, ObjectsAddedOrFreedFromCodeLeaveTheListsOnAValidSelection) {
    plot->AddChannel();
    TvPlotEditorForm& form = Open();
    TvComponentEditorListBox* channels = form.ListBox(TvPlotEditorArea::Channel);
    // Added while the editor is open. With the default channel and the one added before opening,
    // this is the third, and its row 2 becomes the selection.
    const int added = plot->AddChannel();
    ASSERT_EQ(channels->count(), 3);
    EXPECT_EQ(channels->ItemIndex(), 2);
    EXPECT_EQ(channels->Object(2), plot->GetChannel(added));

    // Deletes the selected channel in the last row, so the selection must step back from 2 to 1
    // and not point past the end.
    delete plot->GetChannel(2);
    ASSERT_EQ(channels->count(), 2);
    EXPECT_EQ(channels->ItemIndex(), 1);
    EXPECT_EQ(channels->Object(1), plot->GetChannel(1));
    // A channel is selected but its figures have not been worked out, which shows as the prompt.
    // With no channel at all the field is empty, as checked at the end.
    EXPECT_EQ(form.FindWidget("ChannelStatsCountEdit")->property("text").toString(), "Click Refresh");

    // Index 0 twice is right: after the first deletion the remaining channel moves up to index 0.
    delete plot->GetChannel(0);
    delete plot->GetChannel(0);
    EXPECT_EQ(channels->count(), 0);
    EXPECT_EQ(channels->ItemIndex(), -1);
    EXPECT_FALSE(form.FindWidget("ChannelStatsRefreshButton")->isEnabled());
    EXPECT_EQ(form.FindWidget("ChannelStatsCountEdit")->property("text").toString(), "");
}

TEST_F(PlotEditor, RemovingAnAxisTakesItOutOfItsList) {
    plot->AddXAxis();
    TvPlotEditorForm& form = Open();
    TvComponentEditorListBox* axes = form.ListBox(TvPlotEditorArea::XAxis);
    // Selects the last row, so after the removal the index 1 no longer exists and the selection
    // has to fall back to 0.
    axes->SetItemIndex(1);
    Click(form.RemoveButton(TvPlotEditorArea::XAxis));
    EXPECT_EQ(plot->Master().XAxisManager()->Count(), 1);
    EXPECT_EQ(axes->count(), 1);
    EXPECT_EQ(axes->ItemIndex(), 0);
}

// ---- Name lists, statistics, files ----

TEST_F(PlotEditor, NameListsOfferNoneOrAllThroughTheTranslationAndKeepTheirChoice) {
    plot->AddTranslation("<None>", "<Keine>");
    plot->AddXAxis();
    TvPlotEditorForm& form = Open();
    // The box is a child of the form but lives on the stack. It is destroyed at the end of the
    // test, before the fixture deletes the plot and its editor, and so takes itself out of the
    // form in time.
    TvComponentEditorComboBox box(&form);
    form.XAxisNameComboBoxDropDown(&box);
    // One entry for no axis plus the two axes.
    EXPECT_EQ(box.count(), 3);
    EXPECT_EQ(box.itemText(0), "<Keine>");
    EXPECT_EQ(box.itemText(2), plot->GetXAxis(1)->Name());
    box.SetAsString(plot->GetXAxis(1)->Name());
    // Deleting the first axis moves the chosen one from index 1 to 0. The refill must therefore
    // keep the choice by name, not by position in the list.
    delete plot->GetXAxis(0);
    form.XAxisNameComboBoxDropDown(&box);
    EXPECT_EQ(box.AsString(), plot->GetXAxis(0)->Name());  // the chosen one stays chosen
    // The same box is filled anew by another list. Its last entry stays "<All>" because only
    // "<None>" was given a translation.
    form.DataViewGridXAxisNameComboBoxDropDown(&box);
    EXPECT_EQ(box.itemText(box.count() - 1), "<All>");
    // This list puts "<All>" first and has no entry for none, hence one more entry than there are
    // channels.
    form.DataCursorChannelNameComboBoxDropDown(&box);
    EXPECT_EQ(box.itemText(0), "<All>");
    EXPECT_EQ(box.count(), 1 + plot->Master().ChannelManager()->Count());
    EXPECT_EQ(box.AsInteger(), -1);  // the axis name is no channel's
}

TEST_F(PlotEditor, StatsShowClickRefreshUntilRefreshedThenTheChannelsFigures) {
    // The points are (1, 10), (2, 20), (3, 30) and (4, 40), so the count is 4 and the mean of Y is
    // 100 / 4 = 25.
    for (int i = 1; i <= 4; ++i) plot->GetChannel(0)->AddXY(i, i * 10);
    TvPlotEditorForm& form = Open();
    const auto text = [&](const char* name) { return Find<TvComponentEditorEdit>(form, name)->AsString(); };
    EXPECT_EQ(text("ChannelStatsCountEdit"), "Click Refresh");
    form.ChannelStatsRefreshButtonClick();
    EXPECT_EQ(text("ChannelStatsCountEdit"), "4");
    EXPECT_TRUE(text("ChannelStatsMemoryEdit").endsWith(" Bytes"));
    // The figure is written in the Y axis's own label format, so the expected text is asked of the
    // axis and not spelled out.
    EXPECT_EQ(text("ChannelStatsYMeanEdit"), plot->GetChannel(0)->YAxis()->GetLabelText(25));
    // Clicking the list drops the figures even though the same channel stays selected.
    form.ListBoxClick(TvPlotEditorArea::Channel);
    EXPECT_EQ(text("ChannelStatsYMaxEdit"), "Click Refresh");
}

TEST_F(PlotEditor, FilePickersFilterTheirKindsAndAnnotationsAreSavedAsAno) {
    plot->SetDefaultAnnotationDirectory("/tmp/notes");
    TvPlotEditorForm& form = Open();
    const auto open = [&](const char* name) { return Find<TvComponentEditorOpenPicker>(form, name); };
    const auto save = [&](const char* name) { return Find<TvComponentEditorSavePicker>(form, name); };
    // A filter is a row of captions and patterns in turn, separated by "|": this one offers
    // "*.cfg" first and then all files.
    EXPECT_EQ(open("ControlPropertiesOpenPicker")->Filter(), "Config (*.cfg)|*.cfg|All Files (*.*)|*.*");
    EXPECT_EQ(open("ChannelDataOpenPicker")->Filter(),
              "Data (*.dat)|*.dat|Log (*.log)|*.log|All Files (*.*)|*.*");
    EXPECT_EQ(save("ControlDataSavePicker")->Filter(), "Data (*.dat)|*.dat|All Files (*.*)|*.*");
    EXPECT_EQ(save("ChannelLogFileNamePicker")->DefaultExt(), "log");
    EXPECT_EQ(save("ChannelLogFileNamePicker")->text(), "...");
    // Saved under the extension their own filter shows.
    EXPECT_EQ(save("ControlAnnotationSavePicker")->DefaultExt(), "ano");
    EXPECT_EQ(save("ControlAnnotationSavePicker")->DefaultDir(), "/tmp/notes");
    EXPECT_EQ(open("ControlAnnotationOpenPicker")->DefaultDir(), "/tmp/notes");
}

// Answers each save dialog at once with Name, whatever the request says, as if the user had picked
// that file.
class TSaveAs : public TvDialogRunner {
public:
    std::optional<TvFileAnswer> RunSave(QWidget*, const TvFileRequest&) override { return TvFileAnswer{Name}; }
    // Read when a dialog is run, so a test may set it after the override has been installed.
    QString Name;
};

// The counterpart for open dialogs; the request's filter and folder are ignored here too.
class TOpen : public TvDialogRunner {
public:
    std::optional<TvFileAnswer> RunOpen(QWidget*, const TvFileRequest&) override { return TvFileAnswer{Name}; }
    QString Name;
};

// The general settings show what a loaded properties file set, so the next
// general change does not write the old ones back.
TEST_F(PlotEditor, ALoadedPropertiesFileShowsOnTheControlPages) {
    TOpen answer;
    TvDialogRunnerOverride answerOverride(answer);
    answer.Name = QDir::temp().filePath("qv8-editor-plot.cfg");
    plot->SetTitleText("Loaded");
    plot->SavePropertiesToFile(answer.Name);
    // The file holds "Loaded" while the plot now says "Changed", so the editor opens with a value
    // the load has to replace.
    plot->SetTitleText("Changed");
    TvPlotEditorForm& form = Open();
    // Searches the control area by text, not by widget name, and so finds the title whichever edit
    // field shows it.
    const auto shown = [&](const QString& text) {
        for (QWidget* widget : form.AreaPages(TvPlotEditorArea::Control)->Widgets())
            if (auto* edit = qobject_cast<TvComponentEditorEdit*>(widget); edit && edit->AsString() == text)
                return true;
        return false;
    };
    ASSERT_TRUE(shown("Changed"));
    // The click runs the open dialog, which the override answers with the file's name, and the
    // picker then loads that file into the plot.
    Click(form.FindWidget("ControlPropertiesOpenPicker"));
    EXPECT_EQ(plot->TitleText(), "Loaded");
    EXPECT_TRUE(shown("Loaded"));
    EXPECT_FALSE(shown("Changed"));
    QFile::remove(answer.Name);
}

// A program that loads a properties file while the editor is open sees
// each page show its selected object as read from the file.
TEST_F(PlotEditor, PropertiesLoadedWithTheEditorOpenShowOnEveryPage) {
    plot->AddChannel();
    plot->GetChannel(1)->SetTitleText("Second");
    plot->GetChannel(1)->SetColor(0x00FF00);
    plot->AddLimit();
    auto* limit = dynamic_cast<TvPlotLimit*>(plot->Master().LimitManager()->GetObject(0));
    ASSERT_NE(limit, nullptr);
    limit->SetColor(0x0000FF);
    // Taken after the colours and titles are set but before the title is changed, so loading these
    // lines has to bring "Second" back.
    const QStringList file = plot->PropertiesFileLines();
    plot->GetChannel(1)->SetTitleText("Changed");
    TvPlotEditorForm& form = Open();

    plot->LoadPropertiesFromLines(file);
    // The channel is fetched from the list after the load, because the load replaces the channel
    // objects and an earlier pointer would be dangling. The list must hold the new object, the
    // same one the plot returns.
    const auto* channel = dynamic_cast<TvPlotChannelCustom*>(
        form.ListBox(TvPlotEditorArea::Channel)->Object(form.ListBox(TvPlotEditorArea::Channel)->ItemIndex()));
    ASSERT_EQ(channel, plot->GetChannel(1));
    EXPECT_EQ(Find<TvComponentEditorEdit>(form, "ChannelTitleTextEdit")->AsString(), "Second");
    EXPECT_EQ(Find<TvComponentEditorColorPicker>(form, "ChannelColorColorPicker")->Color(), TColor(0x00FF00));
    ASSERT_EQ(form.ListBox(TvPlotEditorArea::Limit)->ItemIndex(), 0);
    EXPECT_EQ(Find<TvComponentEditorColorPicker>(form, "LimitColorColorPicker")->Color(), TColor(0x0000FF));
    EXPECT_TRUE(Find<TvComponentEditorColorPicker>(form, "LimitColorColorPicker")->isEnabled());
}

// A load removes every channel before it makes the file's: the statistics
// end up as for the channel then selected, figures of a removed channel
// gone.
TEST_F(PlotEditor, ChannelStatisticsAfterALoadWithTheEditorOpenAreThoseOfTheLoadedChannels) {
    for (int i = 1; i <= 4; ++i) plot->GetChannel(0)->AddXY(i, i * 10);
    const QStringList withChannels = plot->PropertiesFileLines();
    QStringList withoutChannels;
    // Leaves out each line that begins with "Channel", which gives a properties file that loads
    // without any channel.
    for (const QString& line : withChannels)
        if (!line.startsWith(QStringLiteral("Channel"))) withoutChannels << line;
    TvPlotEditorForm& form = Open();
    const auto count = [&] { return Find<TvComponentEditorEdit>(form, "ChannelStatsCountEdit")->AsString(); };
    form.ChannelStatsRefreshButtonClick();
    // Makes sure real figures are showing before the load; otherwise the prompt expected
    // afterwards would prove nothing.
    ASSERT_EQ(count(), "4");

    plot->LoadPropertiesFromLines(withChannels);
    EXPECT_EQ(count(), "Click Refresh");
    plot->LoadPropertiesFromLines(withoutChannels);
    EXPECT_EQ(plot->ChannelCount(), 0);
    EXPECT_EQ(count(), "");
    // Goes from no channel back to one, so the field must change from empty to the prompt again.
    plot->LoadPropertiesFromLines(withChannels);
    EXPECT_EQ(count(), "Click Refresh");
}

// A file refused part way through leaves the editor showing changes at
// once, as before the load.
TEST_F(PlotEditor, AFailedLoadLeavesTheEditorShowingLaterChanges) {
    TvPlotEditorForm& form = Open();
    QStringList file = plot->PropertiesFileLines();
    // Raises the number of limits to 100000, which the load refuses by throwing partway through
    // the lines.
    for (QString& line : file)
        if (line.startsWith(QStringLiteral("LimitCount"))) line = QStringLiteral("LimitCount = 100000");
    EXPECT_THROW(plot->LoadPropertiesFromLines(file), Exception);
    // If the load held back updates of the editor and the exception skipped their release, this
    // new limit would not show and its name field would stay disabled.
    plot->AddLimit();
    auto* name = Find<TvComponentEditorEdit>(form, "LimitNameEdit");
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(name->isEnabled());
    EXPECT_EQ(name->AsString(), plot->Master().LimitManager()->GetObject(0)->Name());
}

TEST_F(PlotEditor, ALoggingChannelCannotChangeItsLogFileAndOnlyDeactivates) {
    TSaveAs answer;
    TvDialogRunnerOverride answerOverride(answer);
    answer.Name = QDir::temp().filePath("qv8-editor-channel.log");
    TvPlotEditorForm& form = Open();
    TvPlotChannelCustom& channel = *plot->GetChannel(0);
    channel.SetLogFileName(answer.Name);
    // The log file name was set on the channel from code, so the page is refreshed by hand before
    // the buttons' states are read.
    form.UpdateChannelEdit();
    auto* activate = form.FindWidget("ChannelLogActivateButton");
    auto* deactivate = form.FindWidget("ChannelLogDeactivateButton");
    EXPECT_TRUE(activate->isEnabled());
    EXPECT_FALSE(deactivate->isEnabled());
    Click(activate);
    EXPECT_TRUE(channel.LoggingActive());
    EXPECT_FALSE(activate->isEnabled());
    EXPECT_TRUE(deactivate->isEnabled());
    // While the channel is logging, the picker is disabled along with the activate button, so the
    // file cannot be switched under a running log.
    EXPECT_FALSE(form.FindWidget("ChannelLogFileNamePicker")->isEnabled());
    Click(deactivate);
    EXPECT_FALSE(channel.LoggingActive());
    EXPECT_TRUE(activate->isEnabled());
    // Removed only after logging has been stopped and the file is no longer in use.
    QFile::remove(answer.Name);
}

// The plot's log buttons share the "Log" frame with its file name and
// buffer size, and start and stop the plot's logging from there.
TEST_F(PlotEditor, ThePlotsLogButtonsStandInTheLogFrameAndLog) {
    const QString name = QDir::temp().filePath("qv8-editor-plot.log");
    // Set before the editor opens, so the page already shows the name and, unlike in the channel's
    // test, needs no refresh.
    plot->SetLogFileName(name);
    TvPlotEditorForm& form = Open();
    auto* group = Find<QGroupBox>(form, "LogGroupBox");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->title(), "Log");
    // isAncestorOf() looks through any depth of nesting, so the widgets may sit in layout
    // containers inside the frame.
    for (const char* inside : {"ControlLogFileNameEdit", "ControlLogBufferSizeEdit", "ControlLogFileNamePicker",
                               "ControlLogActivateButton", "ControlLogDeactivateButton"})
        EXPECT_TRUE(group->isAncestorOf(form.FindWidget(QString::fromLatin1(inside)))) << inside;
    int logFrames = 0;
    // The search starts two parents above the frame, so a second frame titled "Log" elsewhere
    // around it would be counted as well. Each match adds 1, and the sum must be exactly 1.
    for (QGroupBox* frame : group->parentWidget()->parentWidget()->findChildren<QGroupBox*>())
        logFrames += frame->title() == "Log";
    EXPECT_EQ(logFrames, 1);
    auto* activate = form.FindWidget("ControlLogActivateButton");
    auto* deactivate = form.FindWidget("ControlLogDeactivateButton");
    Click(activate);
    EXPECT_TRUE(plot->LoggingActive());
    EXPECT_FALSE(activate->isEnabled());
    EXPECT_FALSE(form.FindWidget("ControlLogFileNameEdit")->isEnabled());
    Click(deactivate);
    EXPECT_FALSE(plot->LoggingActive());
    EXPECT_TRUE(activate->isEnabled());
    QFile::remove(name);
}

// At the editor's size both file pages show the log's fields beside the
// file buttons, each whole and apart.
TEST_F(PlotEditor, TheFilePagesShowTheLogFieldsAndEveryButtonWhole) {
    TvPlotEditorForm& form = Open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The numbers are top-level pages: 0 is "Control", 2 is "Channels". The last entry is put
    // before the widget names, so "Channel" and "DataOpenPicker" give "ChannelDataOpenPicker".
    const std::tuple<int, const char*, QString> areas[] = {{0, "ControlPageControl", "Control"},
                                                           {2, "ChannelPageControl", "Channel"}};
    for (const auto& [top, pagesName, prefix] : areas) {
        SCOPED_TRACE(pagesName);
        form.PageControl->setCurrentIndex(top);
        auto* pages = Find<QTabWidget>(form, pagesName);
        ASSERT_NE(pages, nullptr);
        QWidget* sheet = nullptr;
        // The page is found by its caption because its position differs: index 5 among the control
        // pages, 7 among the channel pages.
        for (int i = 0; i < pages->count(); ++i)
            if (pages->tabText(i) == "File I/O") {
                pages->setCurrentIndex(i);
                sheet = pages->widget(i);
            }
        ASSERT_NE(sheet, nullptr);
        // The page has just become visible; pending layout events must run before its widgets'
        // positions mean anything.
        QCoreApplication::processEvents();
        QStringList names{"LogFileNameEdit",   "LogBufferSizeEdit", "LogFileNamePicker",   "LogActivateButton",
                          "LogDeactivateButton", "PropertiesOpenPicker", "PropertiesSavePicker", "DataOpenPicker",
                          "DataSavePicker"};
        if (prefix == "Control") names << "AnnotationOpenPicker" << "AnnotationSavePicker";
        std::vector<std::pair<QString, QRect>> placed;
        for (const QString& name : names) {
            QWidget* widget = form.FindWidget(prefix + name);
            ASSERT_NE(widget, nullptr) << name.toStdString();
            EXPECT_TRUE(widget->isVisible()) << name.toStdString();
            // Each rectangle is mapped to the sheet, since widgets inside a frame and those
            // outside have different parents and their own geometries could not be compared.
            const QRect onSheet(widget->mapTo(sheet, QPoint(0, 0)), widget->size());
            EXPECT_TRUE(sheet->rect().contains(onSheet)) << name.toStdString();
            // Compares a widget with those placed before it, so each pair is tested once: 36 pairs
            // for the channel's 9 widgets, 55 for the control area's 11.
            for (const auto& [other, rect] : placed)
                EXPECT_FALSE(rect.intersects(onSheet)) << name.toStdString() << " " << other.toStdString();
            placed.emplace_back(name, onSheet);
        }
    }
}

// ---- Layout page ----

TEST_F(PlotEditor, TheLayoutMenuOffersWhatTheObjectUnderThePointerAllows) {
    TvPlotEditorForm& form = Open();
    form.PageControl->setCurrentIndex(1);
    TvPlotLayoutViewer* viewer = form.LayoutViewer();
    form.show();
    // The block rectangles are read below to aim the clicks, so they are worked out first for the
    // plot and the viewer as they now are.
    viewer->Recalculate();
    const auto centre = [&](const TvPlotLayoutObject* object) {
        const TRect r = viewer->BlockRect(object);
        return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    };
    QTest::mouseClick(viewer, Qt::RightButton, {}, centre(plot->GetLabel(0)));
    ASSERT_EQ(presenter.Shown, form.LayoutPopupMenu());
    TMenuModel menu(*presenter.Shown);
    EXPECT_EQ(menu.Captions(), (std::vector<QString>{"XY-Axes Reverse", "-", "Add X-Axis", "Add Y-Axis", "Add Label",
                                                     "-", "Delete", "Visible", "Edit"}));
    EXPECT_FALSE(menu.Find("Delete")->Enabled);  // the title label stays
    EXPECT_TRUE(menu.Find("Visible")->Checked);
    EXPECT_TRUE(menu.Click("Visible"));
    EXPECT_FALSE(plot->GetLabel(0)->Visible());

    QTest::mouseClick(viewer, Qt::RightButton, {}, centre(plot->GetYAxis(0)));
    // The model is built anew from the menu last shown, since the states of its items depend on
    // the object under the latest right click.
    EXPECT_TRUE(TMenuModel(*presenter.Shown).Find("Delete")->Enabled);
    EXPECT_TRUE(TMenuModel(*presenter.Shown).Click("Edit"));
    EXPECT_EQ(form.PageControl->currentWidget(), form.KindSheet(TvPlotEditorArea::YAxis));
    // Chosen from the same menu after "Edit" has switched pages: the object that was clicked must
    // still be remembered, or nothing would be deleted.
    EXPECT_TRUE(TMenuModel(*presenter.Shown).Click("Delete"));
    EXPECT_EQ(plot->Master().YAxisManager()->Count(), 0);
    EXPECT_EQ(form.ListBox(TvPlotEditorArea::YAxis)->count(), 0);

    // A point in the corner, outside any object's block. The items that need an object are
    // disabled, but reversing the axes concerns the whole plot and still works.
    QTest::mouseClick(viewer, Qt::RightButton, {}, QPoint(2, 2));
    TMenuModel empty(*presenter.Shown);
    EXPECT_FALSE(empty.Find("Delete")->Enabled);
    EXPECT_FALSE(empty.Find("Edit")->Enabled);
    EXPECT_TRUE(empty.Click("XY-Axes Reverse"));
    EXPECT_TRUE(plot->Master().XYAxesReverse());
}

TEST_F(PlotEditor, AMenuObjectFreedBeforeTheItemIsChosenIsLeftAlone) {
    // The test needs a label of its own, because "Delete" is disabled for the first one.
    const int added = plot->AddLabel();
    TvPlotEditorForm& form = Open();
    TvPlotLayoutViewer* viewer = form.LayoutViewer();
    form.PageControl->setCurrentIndex(1);
    form.show();
    viewer->Recalculate();
    const TRect r = viewer->BlockRect(plot->GetLabel(added));
    QTest::mouseClick(viewer, Qt::RightButton, {}, QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    ASSERT_TRUE(TMenuModel(*presenter.Shown).Find("Delete")->Enabled);
    delete plot->GetLabel(added);
    // The form must forget a freed object by itself; a kept address would be dangling when the
    // item is chosen below.
    EXPECT_EQ(form.RightClickObject(), nullptr);
    // The menu was filled while the label existed, so its items are still enabled and can be
    // chosen. They must do nothing, and above all not fall on the label that remains.
    EXPECT_TRUE(TMenuModel(*presenter.Shown).Click("Delete"));
    EXPECT_TRUE(TMenuModel(*presenter.Shown).Click("Visible"));
    EXPECT_EQ(plot->Master().LabelManager()->Count(), 1);
}

// ---- Translation ----

TEST_F(PlotEditor, TranslatingAFormCoversCaptionsItemsAndMenusButNotAClosingEditor) {
    plot->AddTranslation("Plot", "Diagramm");
    plot->AddTranslation("Add", "Neu");
    plot->AddTranslation("Visible", "Sichtbar");
    plot->AddTranslation("Portrait", "Hochformat");
    plot->AddTranslation("Delete", "Löschen");
    // Opened after the translations are in place, so the form's captions and its menu come up
    // translated without a further call.
    TvPlotEditorForm& form = Open();
    EXPECT_EQ(form.windowTitle(), "Diagramm");
    EXPECT_EQ(form.AddButton(TvPlotEditorArea::Limit)->text(), "Neu");
    EXPECT_EQ(TMenuModel(*form.LayoutPopupMenu()).Find("Löschen")->Caption, "Löschen");

    // A plain widget that has nothing to do with the editor: translating works on whatever form is
    // passed in, including the items of a radio group.
    QWidget dialog;
    auto* check = new TvComponentEditorCheckBox(&dialog);
    check->SetCaption("Visible");
    auto* group = new TvComponentEditorRadioGroup(&dialog);
    group->SetItems({"Portrait", "Landscape"});
    plot->Master().TranslateForm(&dialog);
    EXPECT_EQ(check->Caption(), "Sichtbar");
    // "Landscape" has no translation and stays as it is.
    EXPECT_EQ(group->Items(), (QStringList{"Hochformat", "Landscape"}));

    // Puts the form into its closing state without destroying it. The caption is then set back to
    // "Plot", so that a translation still taking place would show as "Diagramm".
    form.vCustomEditorFormClose();
    form.SetCaption("Plot");
    plot->Master().TranslateForm(&form);
    EXPECT_EQ(form.windowTitle(), "Plot");
}

// ---- With the pages' bindings ----

TEST_F(PlotEditor, AnAddedLimitsWidgetsAreFilledFromIt) {
    TvPlotEditorForm& form = Open();
    auto* name = Find<TvComponentEditorEdit>(form, "LimitNameEdit");
    ASSERT_NE(name, nullptr);
    // The field is disabled and empty without a limit, so what it shows after the click must come
    // from the new one.
    EXPECT_FALSE(name->isEnabled());
    EXPECT_EQ(name->AsString(), "");
    Click(form.AddButton(TvPlotEditorArea::Limit));
    EXPECT_TRUE(name->isEnabled());
    EXPECT_EQ(name->AsString(), plot->Master().LimitManager()->GetObject(0)->Name());
}

TEST_F(PlotEditor, EditingTheLegendWithoutChannelsStillReachesTheLegend) {
    while (plot->Master().ChannelManager()->Count() > 0) delete plot->GetChannel(0);
    TvPlotEditorForm& form = Open();
    auto* margin = Find<TvComponentEditorEdit>(form, "LegendMarginLeftEdit");
    ASSERT_NE(margin, nullptr);
    // Nothing else in the test writes the margin, so the value can reach the legend only through
    // the edit's change handling. That must work although there is no channel to select.
    margin->SetDoubleWithEvent(7);
    EXPECT_DOUBLE_EQ(plot->GetLegend(0)->MarginLeft(), 7);
}

TEST_F(PlotEditor, AChannelsAxisSetToNoneLeavesItWithoutAnAxis) {
    TvPlotEditorForm& form = Open();
    auto* axis = Find<TvComponentEditorComboBox>(form, "ChannelXAxisNameComboBox");
    ASSERT_NE(axis, nullptr);
    EXPECT_EQ(axis->AsString(), plot->GetXAxis(0)->Name());
    axis->setCurrentIndex(0);
    // setCurrentIndex() does not emit activated(), which Qt keeps for a user's choice, so the
    // signal the page reacts to is sent by hand.
    emit axis->activated(0);
    // The channel keeps the entry's text as its axis name while the axis itself becomes null; code
    // using XAxis() has to allow for that.
    EXPECT_EQ(plot->GetChannel(0)->XAxisName(), "<None>");
    EXPECT_EQ(plot->GetChannel(0)->XAxis(), nullptr);
}

TEST_F(PlotEditor, AModelessEditorBroughtToTheFrontShowsValuesChangedElsewhere) {
    plot->SetEditorFormStyle(ipfsStayOnTop);
    TvPlotEditorForm& form = Open();
    auto* title = Find<TvComponentEditorEdit>(form, "ChannelTitleTextEdit");
    ASSERT_NE(title, nullptr);
    plot->GetChannel(0)->SetTitleText("Gain");
    // A title changed from code does not reach the open page by itself. This makes sure the
    // activation below is what brings it there.
    EXPECT_NE(title->AsString(), "Gain");
    QEvent activation(QEvent::ActivationChange);
    QApplication::setActiveWindow(&form);
    QApplication::sendEvent(&form, &activation);
    EXPECT_EQ(title->AsString(), "Gain");
}

// ---- Through the window, as a user ----

TEST_F(PlotEditor, TheToolBarsPropertiesButtonOpensTheEditorModally) {
    plot->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(plot.get()));
    // The button's rectangle is read only after the plot has been painted once; an empty one would
    // put the click in the wrong place.
    plot->PaintedImage();
    const TRect button = plot->GetToolBar(0)->Button(iptbbtEdit).DrawRect();
    ASSERT_FALSE(button.IsEmpty());
    const QPoint at((button.Left + button.Right) / 2, (button.Top + button.Bottom) / 2);
    QTest::mouseMove(plot->windowHandle(), at);
    QTest::mouseClick(plot->windowHandle(), Qt::LeftButton, {}, at);
    TvPlotEditorForm* form = plot->Master().EditorForm();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    // Checks the window Qt really treats as modal, not just the flag on the form.
    EXPECT_EQ(QApplication::activeModalWidget(), form);

    // Typed into the channel's name on the editor, the plot's legend shows
    // the new name at once.
    form->PageControl->setCurrentWidget(form->KindSheet(TvPlotEditorArea::Channel));
    auto* name = Find<TvComponentEditorEdit>(*form, "ChannelNameEdit");
    ASSERT_NE(name, nullptr);
    ASSERT_TRUE(name->isVisible());
    QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, name->mapTo(form, name->rect().center()));
    ASSERT_TRUE(name->hasFocus());
    // Selects the old name, so that the typed letters replace it and are not added to it.
    QTest::keyClick(form->windowHandle(), Qt::Key_A, Qt::ControlModifier);
    for (const char key : std::string("Main")) QTest::keyClick(form->windowHandle(), key);
    EXPECT_EQ(plot->GetChannel(0)->Name(), "Channel 1");  // nothing until committed
    QTest::keyClick(form->windowHandle(), Qt::Key_Return);
    EXPECT_EQ(plot->GetChannel(0)->Name(), "Main");
    // Renaming must update the channel's row in place and not add a second one.
    EXPECT_EQ(form->ListBox(TvPlotEditorArea::Channel)->count(), 1);

    // The layout page's menu adds an axis the plot shows at once.
    form->PageControl->setCurrentIndex(1);
    form->LayoutViewer()->Recalculate();
    // Sent to the form's window at the viewer's point (2, 2), so the click also depends on the
    // layout page being in front and the viewer being reachable.
    QTest::mouseClick(form->windowHandle(), Qt::RightButton, {},
                      form->LayoutViewer()->mapTo(form, QPoint(2, 2)));
    ASSERT_EQ(presenter.Shown, form->LayoutPopupMenu());
    TMenuModel(*presenter.Shown).Click("Add X-Axis");
    EXPECT_EQ(plot->Master().XAxisManager()->Count(), 2);
    EXPECT_EQ(form->ListBox(TvPlotEditorArea::XAxis)->count(), 2);
    form->close();
    ProcessDeferredDeletes();
    EXPECT_EQ(plot->Master().EditorForm(), nullptr);
}

// ---- Pictures ----

TEST_F(PlotEditor, ScreenshotsOfEveryTopLevelPageAndTheLayoutDiagram) {
    // Without the environment variable the pictures go to a folder relative to the working
    // directory.
    const QString folder = qEnvironmentVariable("QV8_SCREENSHOT_DIR", QStringLiteral("plot-editor-screenshots"));
    QDir().mkpath(folder);
    // Gives the limits page an object to show; without one its widgets would be pictured empty and
    // disabled.
    plot->AddLimit();
    TvPlotEditorForm& form = Open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    for (int i = 0; i < form.PageControl->count(); ++i) {
        form.PageControl->setCurrentIndex(i);
        QString name = form.PageControl->tabText(i).toLower();
        // Each run of characters other than a to z becomes one hyphen: "X-Axes" at index 6 gives
        // "plot-editor-06-x-axes.png", and "Data View" at 11 gives "plot-editor-11-data-view.png".
        name.replace(QRegularExpression("[^a-z]+"), "-");
        const QString file = QStringLiteral("%1/plot-editor-%2-%3.png").arg(folder).arg(i, 2, 10, QChar('0')).arg(name);
        EXPECT_TRUE(form.grab().save(file)) << file.toStdString();
    }
    // The control area's file page, with the log's fields and buttons in
    // one frame.
    form.PageControl->setCurrentIndex(0);
    auto* control = Find<QTabWidget>(form, "ControlPageControl");
    // "File I/O" is the last page but one in both areas: 7 - 2 = 5 here and 9 - 2 = 7 for the
    // channels. A page added at the end would shift both pictures to another page.
    control->setCurrentIndex(control->count() - 2);
    EXPECT_TRUE(form.grab().save(folder + "/plot-editor-00-control-file-io.png"));
    form.PageControl->setCurrentIndex(2);
    auto* channel = Find<QTabWidget>(form, "ChannelPageControl");
    channel->setCurrentIndex(channel->count() - 2);
    EXPECT_TRUE(form.grab().save(folder + "/plot-editor-02-channels-file-io.png"));
    TvPlotLayoutViewer* viewer = form.LayoutViewer();
    // Makes the diagram taller than the editor window itself, which is 272 high. The picture is
    // therefore taken from the viewer's own painting and not by grabbing the form.
    viewer->resize(560, 360);
    EXPECT_TRUE(viewer->PaintedImage().save(folder + "/plot-editor-layout-diagram.png"));
}

}  // namespace
}  // namespace qv8::plot
