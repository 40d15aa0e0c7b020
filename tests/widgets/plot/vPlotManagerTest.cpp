/*
 * Drives a whole plot component, and in places its managers, and checks the names, colours,
 * events, layout and stored data that come out. The BarePlot fixture gives a test a fresh plot
 * that starts without axes or channels, so a test first adds what it needs and then reads the
 * result back by index or by name. Channels find their axes by name, which is why axes come before
 * channels in most tests and why several tests rename or delete an axis afterwards. Other tests
 * build an object manager on a fake host, or write a stored collection token by token and let a
 * manager read it. Expected failures are compared by their message text through ErrorOf.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include <QDir>
#include <QFile>

#include "ErrorOf.h"
#include "FakePlotHost.h"
#include "qv8/widgets/plot/base/vFiler.h"
#include "qv8/widgets/plot/vPlotComponent.h"
#include "qv8/widgets/plot/vPlotXYChannel.h"

namespace qv8::plot {
namespace {
using testing::ErrorOf;

// Installs the factory through which the plot makes its channels, passing the owner and the four
// handlers on to an XY channel. It has to run before the first AddChannel or load on that plot.
void UseXYChannels(TvPlotComponent& plot) {
    plot.Master().SetChannelClass([](IvPlotHost* owner, TNotifyEvent c, TNotifyEvent i, TNotifyEvent r,
                                     TNotifyEvent n) -> TvPlotChannelCustom* {
        return new TvXYPlotChannel(owner, std::move(c), std::move(i), std::move(r), std::move(n));
    });
}

// A plot component with no default objects, making XY channels.
class BarePlot : public ::testing::Test {
protected:
    BarePlot() { UseXYChannels(plot); }
    // Kept out of the constructor because the label, layout and stored-axis tests need a plot
    // without these axes. On a fresh plot the two get the names "X-Axis 1" and "Y-Axis 1", which
    // the channel tests expect.
    void AddAxes() {
        plot.AddXAxis();
        plot.AddYAxis();
    }
    TvPlotComponent plot;
};

TEST_F(BarePlot, NewChannelsAreNamedColouredAndBoundToTheFirstAxes) {
    AddAxes();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(plot.AddChannel(), i);
    // Red stands in the lowest byte, so these are red, yellow and blue, the first three colours
    // handed out.
    const TColor colors[] = {0x0000FF, 0x00FFFF, 0xFF0000};
    for (int i = 0; i < 3; ++i) {
        TvPlotChannelCustom* channel = plot.GetChannel(i);
        EXPECT_EQ(channel->Name(), QStringLiteral("Channel %1").arg(i + 1));
        EXPECT_EQ(channel->TitleText(), channel->Name());
        EXPECT_EQ(channel->Color(), colors[i]);
        EXPECT_EQ(channel->XAxisName(), "X-Axis 1");
        EXPECT_EQ(channel->YAxisName(), "Y-Axis 1");
        EXPECT_EQ(channel->XAxis(), plot.GetXAxis(0));
    }
    // Channels 1 and 3 remain. The next name follows the highest number, giving "Channel 4" rather
    // than the free 2, while the colour goes back to yellow, which no channel uses any more. The
    // new channel lands at index 2.
    plot.DeleteChannel(1);
    EXPECT_EQ(plot.GetChannel(plot.AddChannel())->Name(), "Channel 4");
    EXPECT_EQ(plot.GetChannel(2)->Color(), 0x00FFFFu);
}

TEST_F(BarePlot, TheLeastUsedColourComesFirst) {
    AddAxes();
    const std::vector<TColor>& sequence = TvPlotChannelManager::ColorSequence();
    ASSERT_EQ(sequence.size(), 30u);
    // Afterwards each of the 30 colours has one user. The next new channel starts out red and so
    // makes red count two, which leaves yellow, second in the sequence, as the first colour with a
    // single user.
    for (TColor color : sequence) plot.GetChannel(plot.AddChannel())->SetColor(color);
    // The new channel's own constructor red counts too.
    EXPECT_EQ(plot.GetChannel(plot.AddChannel())->Color(), 0x00FFFFu);
    // A colour changed away is used again before colours further down.
    plot.GetChannel(5)->SetColor(0x123456);
    // sequence[5] now has no user, red and yellow have two each and the others one, so the lowest
    // count decides before the position in the sequence does.
    EXPECT_EQ(plot.GetChannel(plot.AddChannel())->Color(), sequence[5]);
}

TEST_F(BarePlot, DefaultNamesFollowTheHighestNumber) {
    AddAxes();
    for (int i = 0; i < 3; ++i) plot.AddChannel();
    // The lower-case prefix still counts as a numbered name, so 7 is the highest number and 8
    // comes next. "Channel B" and "Main" carry no number and are passed over.
    plot.GetChannel(1)->SetName(QStringLiteral("channel 7"));
    plot.GetChannel(2)->SetName(QStringLiteral("Channel B"));
    plot.GetChannel(0)->SetName(QStringLiteral("Main"));
    EXPECT_EQ(plot.Master().ChannelManager()->GetNextName(), "Channel 8");
    EXPECT_EQ(plot.GetChannelByName(QStringLiteral("CHANNEL 7")), plot.GetChannel(1));
    EXPECT_EQ(plot.GetChannelIndexByName(QStringLiteral("nothing")), -1);
}

TEST_F(BarePlot, AStoredNameAtTheIntegerLimitCannotOverflowTheNextName) {
    AddAxes();
    plot.AddChannel();
    plot.AddChannel();
    // One more than 2147483647 does not fit an int, and the twenty-digit number below does not fit
    // at all. Both names are left out of the count, so numbering starts at 1.
    plot.GetChannel(0)->SetName(QStringLiteral("Channel 2147483647"));
    plot.GetChannel(1)->SetName(QStringLiteral("Channel 99999999999999999999"));
    EXPECT_EQ(plot.Master().ChannelManager()->GetNextName(), "Channel 1");
    // This is the largest number that still has a successor, so it counts and gives 2147483647 as
    // the next one.
    plot.GetChannel(1)->SetName(QStringLiteral("Channel 2147483646"));
    EXPECT_EQ(plot.Master().ChannelManager()->GetNextName(), "Channel 2147483647");
}

TEST_F(BarePlot, AxesAreNamedAndTitledByTheirManager) {
    AddAxes();
    // The returned index counts from zero while the number in the name counts from one, so index 1
    // is "X-Axis 2".
    EXPECT_EQ(plot.AddXAxis(), 1);
    EXPECT_EQ(plot.GetXAxis(1)->Name(), "X-Axis 2");
    EXPECT_EQ(plot.GetXAxis(1)->Title(), "X-Axis 2");
    // Look-up by name ignores letter case.
    EXPECT_EQ(plot.GetXAxisByName(QStringLiteral("x-axis 1")), plot.GetXAxis(0));
    EXPECT_EQ(ErrorOf([&] { plot.GetYAxis(3); }), "List index out of bounds (3)");
}

TEST_F(BarePlot, FreeingAnAxisClearsTheCachedAxisButKeepsItsName) {
    AddAxes();
    plot.AddChannel();
    TvPlotChannelCustom* channel = plot.GetChannel(0);
    ASSERT_EQ(channel->XAxis(), plot.GetXAxis(0));
    // The channel holds the axis both as a name and as a pointer. The pointer has to go with the
    // axis or it would dangle; the name stays so that the channel can find an axis again.
    plot.DeleteXAxis(0);
    EXPECT_EQ(plot.XAxisCount(), 0);
    EXPECT_EQ(channel->XAxisName(), "X-Axis 1");
    EXPECT_EQ(channel->XAxis(), nullptr);
    // With no X axis left, numbering starts over and the new axis gets the old name. The channel
    // then resolves its kept name to the new object without being told to.
    plot.AddXAxis();
    EXPECT_EQ(plot.GetXAxis(0)->Name(), "X-Axis 1");
    EXPECT_EQ(channel->XAxis(), plot.GetXAxis(0));
}

TEST_F(BarePlot, ReversingTheAxesReachesEveryObjectAndRepaintsAtOnce) {
    AddAxes();
    plot.AddChannel();
    plot.AddDataView();
    plot.AddLegend();
    EXPECT_FALSE(plot.GetXAxis(0)->XYAxesReversed());
    EXPECT_TRUE(plot.GetXAxis(0)->Horizontal());
    plot.SetXYAxesReverse(true);
    EXPECT_TRUE(plot.XYAxesReverse());
    for (TvPlotObject* object : plot.Master().ObjectManager()->Objects()) {
        // The data view's layout object sits in the same list, but this test makes no claim about
        // it.
        if (dynamic_cast<TvPlotDataViewLayout*>(object)) continue;
        EXPECT_TRUE(object->XYAxesReversed()) << object->Name().toStdString();
    }
    // Reversal swaps the directions: the X axis now runs vertically and the Y axis horizontally.
    EXPECT_FALSE(plot.GetXAxis(0)->Horizontal());
    EXPECT_TRUE(plot.GetYAxis(0)->Horizontal());
    // No repaint is pending, because the setter has already painted by the time it returns.
    EXPECT_FALSE(plot.NeedsRepaint());
    // A channel added later follows too.
    plot.AddChannel();
    EXPECT_TRUE(plot.GetChannel(1)->XYAxesReversed());
}

TEST_F(BarePlot, ClearAllDataKeepsNamesAndColours) {
    AddAxes();
    plot.AddChannel();
    plot.AddChannel();
    plot.GetChannel(0)->AddXY(1, 2);
    plot.GetChannel(1)->AddXY(3, 4);
    plot.ClearAllData();
    EXPECT_EQ(plot.GetChannel(0)->Count(), 0);
    EXPECT_EQ(plot.GetChannel(1)->Count(), 0);
    EXPECT_EQ(plot.GetChannel(1)->Name(), "Channel 2");
    EXPECT_EQ(plot.GetChannel(1)->Color(), 0x00FFFFu);
    EXPECT_EQ(plot.XAxisCount(), 1);
}

TEST_F(BarePlot, LabelZeroIsTheTitle) {
    // A bare plot has no labels, so the first of these three becomes label 0, the one that serves
    // as the title.
    for (int i = 0; i < 3; ++i) plot.AddLabel();
    EXPECT_EQ(plot.GetLabel(1)->Caption(), "Label 2");
    EXPECT_EQ(ErrorOf([&] { plot.DeleteLabel(0); }), "Label Index 0 can not be Deleted (Resevered for Title)");
    // Removing all labels spares label 0, so one is left and the title text below still has a
    // place to go.
    plot.RemoveAllLabels();
    EXPECT_EQ(plot.LabelCount(), 1);
    plot.SetTitleText(QStringLiteral("Gain"));
    EXPECT_EQ(plot.GetLabel(0)->Caption(), "Gain");
}

// The title properties work on label 0. Without it the setter does nothing and the getters answer
// with an empty text and false instead of raising an index error.
TEST_F(BarePlot, TitlePropertiesWithoutALabelAreIgnored) {
    plot.SetTitleText(QStringLiteral("x"));
    EXPECT_EQ(plot.TitleText(), "");
    EXPECT_FALSE(plot.TitleVisible());
}

TEST_F(BarePlot, AddAndRemoveEventsNameTheObjectsIndex) {
    AddAxes();
    std::vector<std::string> log;
    plot.EventsOf(ipokChannel).OnAdd = [&](QObject*, int index) { log.push_back("add " + std::to_string(index)); };
    // Both handlers hold the local log by reference and outlive it, since the fixture destroys the
    // plot after the test body. That works because a plot being destroyed does not call OnRemove,
    // as PlotDestruction checks for an axis.
    plot.EventsOf(ipokChannel).OnRemove = [&](QObject*, int index) {
        log.push_back("remove " + std::to_string(index));
    };
    plot.AddChannel();
    plot.AddChannel();
    // The event reports the index the channel had before the list closed up, hence "remove 0".
    plot.DeleteChannel(0);
    EXPECT_EQ(log, (std::vector<std::string>{"add 0", "add 1", "remove 0"}));
}

TEST_F(BarePlot, TheNextNameFollowsRenamesAndRemovals) {
    AddAxes();
    TvPlotChannelManager& channels = *plot.Master().ChannelManager();
    for (int i = 0; i < 3; ++i) plot.AddChannel();
    // The highest number drops from 3 to 2, so "Channel 3" is free again.
    plot.DeleteChannel(2);
    EXPECT_EQ(channels.GetNextName(), "Channel 3");
    plot.GetChannel(0)->SetName(QStringLiteral("Channel 9"));
    EXPECT_EQ(channels.GetNextName(), "Channel 10");
    // With the 9 renamed away, "Channel 2" holds the highest number again. The next name has to
    // fall back as well as rise, so a highest number that is only ever raised would fail here.
    plot.GetChannel(0)->SetName(QStringLiteral("Main"));
    EXPECT_EQ(channels.GetNextName(), "Channel 3");
    // An entry taken out of the list without freeing its object counts no
    // more; the object is then the test's to free.
    const std::unique_ptr<TvPlotChannelCustom> taken(plot.GetChannel(1));
    // The pointer is fetched first, since index 1 is gone after this call. Only "Main" stays
    // listed and it has no number, so the next name is "Channel 1".
    channels.Delete(1);
    EXPECT_EQ(channels.GetNextName(), "Channel 1");
}

// An XY channel that counts the rename notifications it receives.
// Counts the renames it hears, and the removals all such channels hear.
class TNotificationCountingChannel : public TvXYPlotChannel {
public:
    using TvXYPlotChannel::TvXYPlotChannel;
    // Counts first, then lets the base class act. Without that call the channel would not take
    // over the new name of a renamed axis.
    void NotificationRename(TvPlotObject* sender) override {
        ++Renames;
        TvXYPlotChannel::NotificationRename(sender);
    }
    // The base call makes the channel drop an axis that is going away; the count alone would leave
    // its pointer behind.
    void NotificationRemove(TvPlotObject* sender) override {
        ++Removals;
        TvXYPlotChannel::NotificationRemove(sender);
    }
    // Kept per channel and summed by RenamesReceived.
    int Renames = 0;
    // Shared by all channels because it must still be readable after they have been freed. It
    // keeps its value between tests, so a test sets it to zero just before the step it measures.
    static inline int Removals = 0;
};

// The cast is unchecked: every channel of the plot must have been made by a factory that creates
// TNotificationCountingChannel.
int RenamesReceived(TvPlotComponent& plot) {
    int renames = 0;
    for (int i = 0; i < plot.ChannelCount(); ++i)
        renames += static_cast<TNotificationCountingChannel*>(plot.GetChannel(i))->Renames;
    return renames;
}

// Each new object is named as it joins the plot; none of the others can
// refer to it yet, so loading n channels must not tell each of them of every
// later one (n * n / 2 notifications, which made loading quadratic).
TEST_F(BarePlot, LoadingManyChannelsSendsNoRenameToTheOthersButARenameReachesEach) {
    constexpr int kChannels = 200;
    AddAxes();
    for (int i = 0; i < kChannels; ++i) plot.AddChannel();
    const QStringList lines = plot.PropertiesFileLines();

    // The counting factory has to be in place before the load, as the load creates the channels.
    TvPlotComponent loaded;
    loaded.Master().SetChannelClass([](IvPlotHost* owner, TNotifyEvent c, TNotifyEvent i, TNotifyEvent r,
                                       TNotifyEvent n) -> TvPlotChannelCustom* {
        return new TNotificationCountingChannel(owner, std::move(c), std::move(i), std::move(r), std::move(n));
    });
    loaded.LoadPropertiesFromLines(lines);
    ASSERT_EQ(loaded.ChannelCount(), kChannels);
    // Telling the earlier channels of each later one would give 200 * 199 / 2 = 19900
    // notifications. The bound of 200 leaves room for a few without pinning an exact number.
    EXPECT_LT(RenamesReceived(loaded), kChannels);
    for (int i = 0; i < kChannels; ++i) {
        EXPECT_EQ(loaded.GetChannel(i)->Name(), plot.GetChannel(i)->Name());
        EXPECT_EQ(loaded.GetChannel(i)->Color(), plot.GetChannel(i)->Color());
    }

    // Makes sure the last channel really refers to the axis before the rename is measured.
    ASSERT_EQ(loaded.GetChannel(kChannels - 1)->XAxis(), loaded.GetXAxis(0));
    // The count so far is subtracted because the load itself may have sent some renames.
    const int before = RenamesReceived(loaded);
    loaded.GetXAxis(0)->SetName(QStringLiteral("Time"));
    EXPECT_EQ(RenamesReceived(loaded) - before, kChannels);
    EXPECT_EQ(loaded.GetChannel(kChannels - 1)->XAxisName(), "Time");
    // After the load new channels are coloured by use again.
    EXPECT_EQ(loaded.GetChannel(loaded.AddChannel())->Name(), QStringLiteral("Channel %1").arg(kChannels + 1));
    // Both plots now receive their 201st channel with the same colours in use, so they must pick
    // the same one. The loaded plot got its channel in the line above, at index 200.
    EXPECT_EQ(loaded.GetChannel(kChannels)->Color(), plot.GetChannel(plot.AddChannel())->Color());
}

// An object going is told only to the kinds that can refer to it: every
// channel hears of an axis (and drops it), no channel of another channel.
// Removing n channels told each of every other (n * n / 2 notifications,
// each copying the list), which made reloading a plot of 30,000 channels
// take seconds. Names are found through renames, in any letter case.
TEST_F(BarePlot, RemovalsReachOnlyTheKindsThatReferToTheObject) {
    constexpr int kChannels = 500;
    // Replaces the fixture's factory while the plot has no channels yet, so that all 500 count.
    plot.Master().SetChannelClass([](IvPlotHost* owner, TNotifyEvent c, TNotifyEvent i, TNotifyEvent r,
                                     TNotifyEvent n) -> TvPlotChannelCustom* {
        return new TNotificationCountingChannel(owner, std::move(c), std::move(i), std::move(r), std::move(n));
    });
    AddAxes();
    for (int i = 0; i < kChannels; ++i) plot.AddChannel();
    TvPlotAxis* axis = plot.GetXAxis(0);
    // Each channel must have resolved the axis beforehand, or the null pointers checked after the
    // removal would prove nothing.
    for (int i = 0; i < kChannels; ++i) ASSERT_EQ(plot.GetChannel(i)->XAxis(), axis);
    // The look-up by name has to follow at once: the new name finds the axis in another letter
    // case, and the old one finds nothing.
    axis->SetName(QStringLiteral("Time"));
    EXPECT_EQ(plot.GetXAxisByName(QStringLiteral("TIME")), axis);
    EXPECT_EQ(plot.GetXAxisByName(QStringLiteral("X-Axis 1")), nullptr);
    EXPECT_EQ(plot.GetChannelByName(QStringLiteral("channel 500")), plot.GetChannel(kChannels - 1));
    EXPECT_EQ(plot.GetChannel(kChannels - 1)->XAxisName(), "Time");

    TNotificationCountingChannel::Removals = 0;
    // The axis pointer taken above is invalid from here on and is not used again.
    plot.DeleteXAxis(0);
    EXPECT_EQ(TNotificationCountingChannel::Removals, kChannels);
    for (int i = 0; i < kChannels; ++i) EXPECT_EQ(plot.GetChannel(i)->XAxis(), nullptr) << i;

    TNotificationCountingChannel::Removals = 0;
    // Deletes one channel from the middle, then the other 499 in one go, so both ways of removal
    // are held to zero notifications.
    plot.DeleteChannel(kChannels / 2);
    plot.RemoveAllChannels();
    EXPECT_EQ(TNotificationCountingChannel::Removals, 0);
    EXPECT_EQ(plot.ChannelCount(), 0);
    EXPECT_EQ(plot.GetChannelByName(QStringLiteral("Channel 1")), nullptr);
}

TEST(PlotDestruction, FreesItsObjectsWithoutTellingItsHandlers) {
    int removes = 0;
    {
        // The inner block destroys the plot before the counter is read. The handler is still set
        // at that moment, so a call from the destructor would show.
        TvPlotComponent plot;
        plot.EventsOf(ipokXAxis).OnRemove = [&](QObject*, int) { ++removes; };
        plot.AddXAxis();
        plot.AddLegend();
    }
    EXPECT_EQ(removes, 0);
}

TEST(ObjectManagers, CheckTheirOwnerAndHandlersInOrder) {
    testing::TFakePlotHost host;
    // An empty handler. Each call below fills in one more argument than the one before, so the
    // message shows which check comes first: owner, change, insert, remove, rename.
    const TNotifyEvent none;
    const TNotifyEvent some = [](QObject*) {};
    EXPECT_EQ(ErrorOf([&] { TvPlotObjectManager(nullptr, none, none, none, none); }), "Owner must be Assigned");
    EXPECT_EQ(ErrorOf([&] { TvPlotObjectManager(&host, none, none, none, none); }),
              "OnChange event handler can not be null");
    EXPECT_EQ(ErrorOf([&] { TvPlotObjectManager(&host, some, none, none, none); }),
              "OnInsert event handler can not be null");
    EXPECT_EQ(ErrorOf([&] { TvPlotObjectManager(&host, some, some, none, none); }),
              "OnRemove event handler can not be null");
    EXPECT_EQ(ErrorOf([&] { TvPlotObjectManager(&host, some, some, some, none); }),
              "AOnRename event handler can not be null");
    TvPlotObjectManager manager(&host, some, some, some, some);
    // The plain manager can be built and can hold objects, but it refuses to create one itself.
    EXPECT_EQ(ErrorOf([&] { manager.CreateObject(); }), "Object Manager does not support creation of objects");
}

// An object that takes the wheel and logs it.
class TWheelObject : public TvPlotObject {
public:
    // The log is held by reference and must outlive the object. Unlike the manager, the object
    // takes a null owner and empty handlers.
    TWheelObject(std::vector<int>& log, int id) : TvPlotObject(nullptr, {}, {}, {}, {}), FLog(log), FId(id) {}
    // Answers that the wheel was handled. The manager must carry on to the next selected object
    // all the same, or only the first would be logged.
    bool DoMouseWheel(int, TShiftState, int, int) override {
        FLog.push_back(FId);
        return true;
    }

private:
    std::vector<int>& FLog;
    int FId;
};

TEST(ObjectManagers, EverySelectedObjectGetsTheWheel) {
    testing::TFakePlotHost host;
    const TNotifyEvent some = [](QObject*) {};
    TvPlotObjectManager manager(&host, some, some, some, some);
    std::vector<int> log;
    TWheelObject first(log, 1), second(log, 2), unselected(log, 3);
    // The unselected object is inserted between the other two, so the manager has to step over it
    // and still reach the last one.
    for (TvPlotObject* object : {static_cast<TvPlotObject*>(&first), static_cast<TvPlotObject*>(&unselected),
                                 static_cast<TvPlotObject*>(&second)})
        manager.NotificationInsert(object);
    first.SetUserSelected(true);
    second.SetUserSelected(true);
    EXPECT_TRUE(manager.MouseWheelFocusObjects(120, TShiftState(), QPoint()));
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
    manager.ClearAllUserSelections();
    EXPECT_FALSE(manager.MouseWheelFocusObjects(120, TShiftState(), QPoint()));
}

// ---- Layout manager ----

TEST_F(BarePlot, LegendsSharingAZOrderShareOneBand) {
    TvPlotLayoutManager& layout = *plot.Master().LayoutManager();
    plot.AddLegend();
    plot.AddLegend();
    TvPlotLegend* a = plot.GetLegend(0);
    TvPlotLegend* b = plot.GetLegend(1);
    // Inserting the second legend pushed the first and the data view's
    // placeholder outwards; they are put in place by hand.
    layout.SetEnabled(false);
    // The placeholder takes z-order 1 and both legends take 2. Their ranges 0..50 and 50..100 meet
    // at 50 without overlapping, which lets them share one band: two objects, one distinct
    // z-order.
    plot.SetDataViewZVert(1);
    a->SetZOrder(2);
    a->SetPercentRange(0, 50);
    b->SetZOrder(2);
    b->SetPercentRange(50, 100);
    layout.SetEnabled(true);
    EXPECT_EQ(layout.RightList().size(), 2u);
    EXPECT_EQ(layout.RightUniqueCount(), 1);
    // A third over 25..75 does not fit beside them and pushes them out.
    plot.AddLegend();
    TvPlotLegend* c = plot.GetLegend(2);
    layout.SetEnabled(false);
    c->SetPercentRange(25, 75);
    layout.SetEnabled(true);
    // The merge asks to share z-order 2, but 25..75 overlaps both ranges. The new legend therefore
    // gets 2 to itself and the other two move on to 3 together.
    layout.InsertZOrder(c, 2, iidMerge);
    EXPECT_EQ(c->ZOrder(), 2);
    EXPECT_EQ(a->ZOrder(), 3);
    EXPECT_EQ(b->ZOrder(), 3);
    EXPECT_EQ(layout.RightUniqueCount(), 2);
    // Removing the only object of a z-order closes the gap.
    plot.DeleteLegend(2);
    // The deleted legend was alone at 2, so the pair moves back from 3.
    EXPECT_EQ(a->ZOrder(), 2);
    EXPECT_EQ(b->ZOrder(), 2);
    // Removing one of two that share a z-order changes none.
    plot.DeleteLegend(1);
    EXPECT_EQ(a->ZOrder(), 2);
}

TEST_F(BarePlot, ALoneBottomAxisWithoutBorderOrMargins) {
    plot.SetBorderStyle(ibsNone);
    plot.SetOuterMarginLeft(0);
    plot.SetOuterMarginTop(0);
    plot.SetOuterMarginRight(0);
    plot.SetOuterMarginBottom(0);
    plot.AddXAxis();
    plot.AddDataView();
    plot.AddToolBar();
    plot.AddLegend();
    // The tool bar and the legend exist but are hidden, and must take no room from the axis or the
    // data view.
    plot.GetToolBar(0)->SetVisible(false);
    plot.GetLegend(0)->SetVisible(false);
    TvPlotXAxis* axis = plot.GetXAxis(0);
    axis->SetStackingEndsMargin(0);
    plot.ReCalcLayout();
    // The size is measured rather than written down, because it depends on the fonts at hand. With
    // a height of 300 and a size of 40, the axis would start at 259 and the data view would end at
    // 259.
    const int size = axis->GetRequiredSize(plot.MeasureCanvas());
    EXPECT_EQ(axis->DrawRect().Top, plot.height() - size - 1);
    EXPECT_EQ(plot.GetDataView(0)->DrawRect().Bottom, plot.height() - size - 1);
}

TEST_F(BarePlot, APlotWithoutALegendDrawsNothing) {
    plot.AddToolBar();
    plot.AddDataView();
    QImage image(plot.width(), plot.height(), QImage::Format_RGB32);
    // An unusual colour, so that a pixel which still has it was not painted over.
    image.fill(qRgb(1, 2, 3));
    TCanvas canvas(image);
    plot.vPaintTo(canvas);
    canvas.Release();
    EXPECT_EQ(image.pixel(100, 100), qRgb(1, 2, 3));
}


// ---- Data operations spanning channels ----

TEST_F(BarePlot, AddDataArrayFeedsOneValuePerChannel) {
    AddAxes();
    for (int i = 0; i < 3; ++i) plot.AddChannel();
    // Each value goes to the channel at its own index, all at X 7. 5e-301 marks a null point and
    // 5e-302 an empty one, while 1e-300, though also tiny, is ordinary data.
    plot.AddDataArray(7, QVariantList{5e-301, 5e-302, 1e-300});
    EXPECT_TRUE(plot.GetChannel(0)->GetDataNull(0));
    EXPECT_TRUE(plot.GetChannel(1)->GetDataEmpty(0));
    EXPECT_TRUE(plot.GetChannel(2)->GetDataValid(0));
    EXPECT_EQ(plot.GetChannel(2)->GetXValue(0), 7);
    EXPECT_EQ(plot.GetChannel(2)->GetYValue(0), 1e-300);
}

TEST_F(BarePlot, AddDataArrayOfRowsStepsXOnPerChannel) {
    AddAxes();
    plot.AddChannel();
    plot.AddChannel();
    plot.GetChannel(1)->AddXY(10, 0);
    // Each inner list is a row with one value per channel, and 0.5 is the step from a channel's
    // own last X. The empty channel 0 gets 0.5 and 1.0; channel 1, which stands at 10, gets 10.5
    // and 11.0.
    plot.AddDataArray(0.5, QVariantList{QVariantList{1, 2}, QVariantList{3, 4}});
    EXPECT_EQ(plot.GetChannel(0)->Count(), 2);
    EXPECT_EQ(plot.GetChannel(0)->GetXValue(0), 0.5);
    EXPECT_EQ(plot.GetChannel(0)->GetXValue(1), 1.0);
    EXPECT_EQ(plot.GetChannel(1)->GetXValue(2), 11.0);
    EXPECT_EQ(plot.GetChannel(1)->GetYValue(2), 4.0);
    const QString message = "Data Array must be 1 or 2 Dimensions";
    EXPECT_EQ(ErrorOf([&] { plot.AddDataArray(0, QVariant(3.0)); }), message);
    // Built step by step: a braced list of one list would copy it.
    QVariantList threeDimensions;
    // The first cell of the first row is itself a list, which makes a third dimension.
    threeDimensions.append(QVariant(QVariantList{QVariant(QVariantList{1, 2}), 3}));
    EXPECT_EQ(ErrorOf([&] { plot.AddDataArray(0, threeDimensions); }), message);
}

TEST_F(BarePlot, TransferChannelDataCopiesPointsAndFlags) {
    AddAxes();
    plot.AddChannel();
    plot.AddChannel();
    TvPlotChannelCustom* source = plot.GetChannel(0);
    for (int i = 0; i < 4; ++i) source->AddXY(i, i * 10);
    source->SetDataNull(2, true);
    // The range includes both ends, so points 1 to 3 give three points. The null flag moves with
    // its point, from index 2 in the source to index 1 in the destination.
    plot.TransferChannelData(0, 1, 1, 3);
    TvPlotChannelCustom* destination = plot.GetChannel(1);
    ASSERT_EQ(destination->Count(), 3);
    EXPECT_EQ(destination->GetXValue(0), 1);
    EXPECT_TRUE(destination->GetDataNull(1));
    // A start beyond the stop copies nothing and leaves the earlier three points alone; it is not
    // an error.
    plot.TransferChannelData(0, 1, 3, 2);
    EXPECT_EQ(destination->Count(), 3);
    EXPECT_EQ(ErrorOf([&] { plot.TransferChannelData(0, 1, -1, 2); }), "Start Index Must be 0 or Greater");
    // With four points the last valid stop index is 3.
    EXPECT_EQ(ErrorOf([&] { plot.TransferChannelData(0, 1, 0, 4); }), "StopIndex Must Out Of Range");
}

TEST_F(BarePlot, AxisLabelsCanBeCustomisedThroughTheEventOrTheSetter) {
    AddAxes();
    // The handler can change the label in two ways: through the setter, which acts on the label
    // being asked for, or by writing to the reference it is given.
    plot.Events().OnXAxisCustomizeLabel = [&](QObject*, int index, double value, QString& label) {
        EXPECT_EQ(index, 0);
        if (value == 50) plot.SetCustomizeLabelText(QStringLiteral("half"));
        else label = label + "!";
    };
    EXPECT_EQ(plot.GetXAxis(0)->GetLabelText(50), "half");
    EXPECT_EQ(plot.GetXAxis(0)->GetLabelText(20), "20!");
    // No label is being asked for here, so the call has nothing to act on and must simply return.
    plot.SetCustomizeLabelText(QStringLiteral("ignored outside the event"));
}

TEST_F(BarePlot, ImageListsTakePicturesOfOneSizeOrSmallerOnesCentred) {
    TBitmap first(16, 16);
    first.Canvas().Brush().SetColor(clRed);
    first.Canvas().FillRect({0, 0, 16, 16});
    // The first picture fixes the size of the list at 16 by 16, and later ones are measured
    // against it.
    plot.ImageListAdd(1, first);
    EXPECT_EQ(plot.ImageListCount(1), 1);
    EXPECT_EQ(plot.ImageListWidth(1), 16);
    plot.ImageListAdd(1, TBitmap(8, 8));
    EXPECT_EQ(plot.ImageListCount(1), 2);
    const QString sizeMessage =
        "Image Width and Height must be the same as other images, or both smaller, or both larger";
    // 8 is narrower than 16 but 20 is taller, so the picture neither matches nor fits inside.
    EXPECT_EQ(ErrorOf([&] { plot.ImageListAdd(1, TBitmap(8, 20)); }), sizeMessage);
    EXPECT_EQ(ErrorOf([&] { plot.ImageListAdd(1, TBitmap(20, 24)); }), sizeMessage);
    EXPECT_EQ(ErrorOf([&] { plot.ImageListAdd(3, first); }), "ImageList Index must be 0-2");
    EXPECT_EQ(ErrorOf([&] { plot.ImageListClear(-1); }), "ImageList Index must be 0-2");
    plot.ImageListClear(1);
    EXPECT_EQ(plot.ImageListCount(1), 0);
}

// Pictures compiled into the program stand under ":/<instance>/"; a
// numbered one under its number.
TEST_F(BarePlot, ImageListsLoadPicturesFromTheProgramsResources) {
    plot.ImageListLoadFromResourceName(2, QStringLiteral("plot/toolbar"), QStringLiteral("PAUSE.bmp"));
    EXPECT_EQ(plot.ImageListCount(2), 1);
    // A picture that cannot be found raises an error and leaves the list as it was, with one
    // entry.
    EXPECT_FALSE(ErrorOf([&] { plot.ImageListLoadFromResourceID(2, QStringLiteral("plot/toolbar"), 404); }).isEmpty());
    EXPECT_EQ(plot.ImageListCount(2), 1);
    // The picture exists, so the error can only come from the list index.
    EXPECT_EQ(ErrorOf([&] {
                  plot.ImageListLoadFromResourceName(5, QStringLiteral("plot/toolbar"), QStringLiteral("PAUSE.bmp"));
              }),
              "ImageList Index must be 0-2");
}

TEST_F(BarePlot, TranslationsSurviveSavingAndLoadingTheirFile) {
    const QString file = QDir::temp().filePath(QStringLiteral("qv8-plot-translations.txt"));
    plot.AddTranslation(QStringLiteral("Plot"), QStringLiteral("Diagramm"));
    plot.SaveTranslationsToFile(file);
    // Emptied first, so that what is counted below can only have come from the file.
    plot.RemoveAllTranslations();
    plot.LoadTranslationsFromFile(file);
    ASSERT_EQ(plot.TranslationCount(), 1);
    EXPECT_EQ(plot.GetTranslationReplacementString(0), "Diagramm");
    QFile::remove(file);
}

TEST_F(BarePlot, StoredChannelsKeepTheirNamesColoursAndAxesUnnamedOnesGetDefaults) {
    AddAxes();
    plot.AddChannel();
    plot.AddChannel();
    plot.GetChannel(0)->SetName(QStringLiteral("Main"));
    plot.GetChannel(1)->SetColor(0x123456);
    plot.GetChannel(1)->SetYAxisName(QStringLiteral("Elsewhere"));
    TvMemoryFiler filer;
    plot.Master().ChannelManager()->WriteToStream(filer);
    // A third entry stored without any property.
    filer.WriteListBegin();
    filer.WriteListEnd();
    // The tokens now finish with end, begin, end, end: the collection's first end, the extra
    // entry, and this one. Erasing the fourth from last puts the entry inside the collection,
    // which this end then closes.
    filer.WriteListEnd();
    std::vector<TvMemoryFiler::TItem> items = filer.Items();
    items.erase(items.end() - 4);  // the collection's first end, now before the extra entry

    // The edited tokens are written again one by one, which gives a filer that can be read from
    // its start.
    TvMemoryFiler stored;
    for (const TvMemoryFiler::TItem& item : items) {
        switch (item.Token) {
        case TvMemoryFiler::TToken::Collection: stored.WriteCollection(); break;
        case TvMemoryFiler::TToken::ListBegin: stored.WriteListBegin(); break;
        case TvMemoryFiler::TToken::ListEnd: stored.WriteListEnd(); break;
        case TvMemoryFiler::TToken::Property: stored.WriteProperty(item.Name, item.Value); break;
        case TvMemoryFiler::TToken::Value: stored.WriteValue(item.Value); break;
        }
    }
    TvPlotComponent other;
    UseXYChannels(other);
    other.AddXAxis();
    other.AddYAxis();
    // Reading must replace this channel and not add to it: the count below is 3, not 4.
    other.AddChannel();
    other.Master().ChannelManager()->ReadFromStream(stored);
    ASSERT_EQ(other.ChannelCount(), 3);
    EXPECT_EQ(other.GetChannel(0)->Name(), "Main");
    EXPECT_EQ(other.GetChannel(1)->Name(), "Channel 2");
    EXPECT_EQ(other.GetChannel(1)->Color(), 0x123456u);
    // The other plot has no axis of this name, yet the stored name is kept and not replaced by a
    // default.
    EXPECT_EQ(other.GetChannel(1)->YAxisName(), "Elsewhere");
    // The entry without properties is named after the highest number read so far, the 2 of
    // "Channel 2".
    EXPECT_EQ(other.GetChannel(2)->Name(), "Channel 3");
    EXPECT_EQ(other.GetChannel(2)->XAxisName(), "X-Axis 1");
    EXPECT_TRUE(stored.AtEnd());
}

// An axis stored under the old name of its span gets that span.
TEST_F(BarePlot, StoredAxesHandTheirOldSpanNameToTheAxis) {
    TvMemoryFiler stored;
    // A collection opens with this token alone, and each entry is a list with its own begin and
    // end. One further end closes the collection.
    stored.WriteCollection();
    stored.WriteListBegin();
    stored.WriteProperty(QStringLiteral("Name"), QStringLiteral("Time"));
    stored.WriteProperty(QStringLiteral("Span_2"), 42.0);
    // An unknown property must be passed over without disturbing the ones that are known.
    stored.WriteProperty(QStringLiteral("NoSuchProperty"), 1);
    stored.WriteListEnd();
    stored.WriteListEnd();
    plot.Master().XAxisManager()->ReadFromStream(stored);
    ASSERT_EQ(plot.XAxisCount(), 1);
    EXPECT_EQ(plot.GetXAxis(0)->Name(), "Time");
    EXPECT_EQ(plot.GetXAxis(0)->Span(), 42.0);
    // Being at the end shows that the value of the unknown property and the closing end were both
    // consumed.
    EXPECT_TRUE(stored.AtEnd());
}
}  // namespace
}  // namespace qv8::plot
