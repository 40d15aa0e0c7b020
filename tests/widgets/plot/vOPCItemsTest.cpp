/*
 * Checks how component properties are bound to OPC items and how the manager keeps its groups,
 * mostly against a fake library. An item is given a property name and an address, then activated,
 * which registers a signal; a delivered value passes through scaling and the handlers into the
 * property. In the other direction a setter reports its new value, which goes out as sent data.
 * Properties are found by name through Qt's meta-object, hence the moc include at the end.
 */
#include <gtest/gtest.h>

#include <QTreeWidget>

#include "FakeOPCLibrary.h"
#include "qv8/platform/Exception.h"
#include "qv8/widgets/plot/base/vComponent.h"
#include "qv8/widgets/plot/base/vFiler.h"
#include "qv8/widgets/plot/opc/vOPCItems.h"
#include "qv8/widgets/plot/opc/vOPCManager.h"

namespace qv8::plot {
namespace {

using testing::TFakeOPCScope;

// A component whose user-facing properties report to bound OPC items.
class TBoundComponent : public TvCustomComponent {
    Q_OBJECT
    Q_PROPERTY(int Level READ Level WRITE SetLevel)
    Q_PROPERTY(double Ratio READ Ratio WRITE SetRatio)
    Q_PROPERTY(QString Label READ Label WRITE SetLabel)
public:
    int Level() const { return FLevel; }
    void SetLevel(int value) {
        // Returning early keeps an unchanged value from being reported to the bound items.
        if (FLevel == value) return;
        FLevel = value;
        // Reported after the field is set. The two setters below do not report, so changes to
        // Ratio or Label send nothing out.
        OPCOutputData("Level", value);
    }
    double Ratio() const { return FRatio; }
    void SetRatio(double value) { FRatio = value; }
    const QString& Label() const { return FLabel; }
    void SetLabel(const QString& value) { FLabel = value; }
    void vPaintTo(TCanvas&) override {}

private:
    int FLevel = 0;
    double FRatio = 0;
    QString FLabel;
};

// Adds an item for the property and activates it last, because activation reads the names set
// before it. The returned handle is useful only with a fake library installed; without one the
// item stays inactive.
TvOPCItem* Bind(TBoundComponent& component, const QString& property) {
    TvOPCItem* item = component.OPCItems().Item(component.OPCItems().Add());
    item->SetPropertyName(property);
    item->SetServerName("Server");
    item->SetItemName("Item." + property);
    item->Activate();
    return item;
}

TEST(vOPCItemsTest, ANewItemHasTheClassicDefaults) {
    TBoundComponent component;
    TvOPCItem* item = component.OPCItems().Item(component.OPCItems().Add());
    EXPECT_EQ(item->ComputerName(), "Local");
    EXPECT_EQ(item->UpdateRate(), 500);
    EXPECT_TRUE(item->AutoConnect());
    EXPECT_FALSE(item->Active());  // no library
    // Without the library, activation fails quietly and leaves the handle at 0.
    item->Activate();
    EXPECT_EQ(item->SignalHandle(), 0);
}

TEST(vOPCItemsTest, TheComponentForwardsByIndex) {
    TBoundComponent component;
    EXPECT_EQ(component.OPCAddItem(), 0);
    component.SetOPCItemServerName(0, "Server");
    component.SetOPCItemUpdateRate(0, 100);
    EXPECT_EQ(component.GetOPCItemComputerName(0), "Local");
    EXPECT_EQ(component.GetOPCItemServerName(0), "Server");
    EXPECT_EQ(component.GetOPCItemUpdateRate(0), 100);
    // One item exists, at index 0, so 1 is just past the end. An index out of range raises,
    // whether too high or negative.
    EXPECT_THROW(component.GetOPCItemItemName(1), Exception);
    EXPECT_THROW(component.OPCDeleteItem(-1), Exception);
    component.OPCRemoveAllItems();
    EXPECT_EQ(component.OPCItemCount(), 0);
}

TEST(vOPCItemsTest, ActivationNeedsAnItemAndAGroupOrServer) {
    TFakeOPCScope scope;
    TBoundComponent component;
    TvOPCItem* item = component.OPCItems().Item(component.OPCItems().Add());
    item->SetPropertyName("Level");
    // The property name alone registers nothing.
    item->Activate();
    EXPECT_TRUE(scope.Library().Signals.empty());
    item->SetItemName("Item");
    // An item name without a group or a server is still not enough.
    item->Activate();
    EXPECT_TRUE(scope.Library().Signals.empty());
    // A group name completes the address; no server is set on the item.
    item->SetGroupName("Group");
    item->Activate();
    EXPECT_EQ(scope.Library().Signals.size(), 1u);
}

TEST(vOPCItemsTest, StringPropertiesAskForStringData) {
    TFakeOPCScope scope;
    TBoundComponent component;
    // The type of the bound property picks the data type requested, so the property name must be
    // set before activation.
    const TvOPCItem* label = Bind(component, "Label");
    const TvOPCItem* level = Bind(component, "Level");
    EXPECT_EQ(scope.Library().Signals.at(label->SignalHandle()).DataType, 8);
    EXPECT_EQ(scope.Library().Signals.at(level->SignalHandle()).DataType, 0);
}

TEST(vOPCItemsTest, ScalarAndOffsetApplyToGoodNumbers) {
    TFakeOPCScope scope;
    TBoundComponent component;
    TvOPCItem* level = Bind(component, "Level");
    level->SetScalar(2);
    level->SetOffset(1);
    // 3 * 2 + 1 = 7. The value arrives as a short and is stored as an int, so scaling widens it
    // but keeps a whole number whole.
    scope.Library().Deliver(level->SignalHandle(), QVariant::fromValue<short>(3));
    EXPECT_EQ(level->Data().metaType().id(), QMetaType::Int);
    EXPECT_EQ(level->Data().toInt(), 7);
    EXPECT_EQ(component.Level(), 7);
    TvOPCItem* ratio = Bind(component, "Ratio");
    ratio->SetScalar(2);
    ratio->SetOffset(1);
    // 1.5 * 2 + 1 = 4.0.
    scope.Library().Deliver(ratio->SignalHandle(), 1.5);
    EXPECT_EQ(component.Ratio(), 4.0);
    // A bad quality leaves the property alone.
    scope.Library().Deliver(ratio->SignalHandle(), 9.0, 0x40);
    EXPECT_EQ(component.Ratio(), 4.0);
}

TEST(vOPCItemsTest, QualityDecidesTheErrorStateUnderAutoError) {
    TFakeOPCScope scope;
    TBoundComponent component;
    TvOPCItem* item = Bind(component, "Level");
    item->SetAutoError(true);
    // The two top bits of the low byte decide: 0xC0 is good, and 0xD8 is too, being 0xC0 with
    // lower bits added. 0x40 and 0x80 are not. The good value at the end also shows that the error
    // state is cleared again.
    for (const auto& [quality, good] : {std::pair{0xC0, true}, {0x40, false}, {0x80, false}, {0xD8, true}}) {
        scope.Library().Deliver(item->SignalHandle(), 1, static_cast<std::uint16_t>(quality));
        EXPECT_EQ(item->QualityGood(), good) << quality;
        EXPECT_EQ(component.ErrorActive(), !good) << quality;
    }
}

TEST(vOPCItemsTest, IncomingValuesAreNotSentBackButUserChangesAre) {
    TFakeOPCScope scope;
    TBoundComponent component;
    TvOPCItem* item = Bind(component, "Level");
    std::vector<int> seen;
    // The handler may change the value before it reaches the property: 5 becomes 105. The second
    // handler adds 10 to its index, so one list shows that both ran and in which order.
    component.OPCItems().SetOnBeforeNewOPCData([&](int index, QVariant& data) {
        seen.push_back(index);
        data = data.toInt() + 100;
    });
    component.OPCItems().SetOnNewOPCData([&](int index) { seen.push_back(index + 10); });
    scope.Library().Deliver(item->SignalHandle(), 5);
    EXPECT_EQ(component.Level(), 105);
    EXPECT_EQ(seen, (std::vector<int>{0, 10}));
    // Delivery set Level through its setter, which reports the value, yet nothing goes back to the
    // server. Otherwise each incoming value would echo.
    EXPECT_TRUE(scope.Library().Signals.at(item->SignalHandle()).Sent.empty());
    component.SetLevel(6);
    EXPECT_EQ(scope.Library().Signals.at(item->SignalHandle()).Sent, std::vector<QVariant>{6});
    // The item keeps the delivered 5, neither the handler's 105 nor the 6 set afterwards.
    EXPECT_EQ(item->Data().toInt(), 5);
}

TEST(vOPCItemsTest, ItemsStreamAndReconnect) {
    TFakeOPCScope scope;
    TBoundComponent component;
    // An empty collection has nothing to store.
    EXPECT_FALSE(component.OPCItems().DoWriteToStream());
    Bind(component, "Level")->SetUpdateRate(250);
    TvMemoryFiler filer;
    component.OPCItems().WriteToStream(filer);
    TBoundComponent copy;
    copy.OPCItems().ReadFromStream(filer);
    ASSERT_EQ(copy.OPCItems().Count(), 1);
    const TvOPCItem* item = copy.OPCItems().Item(0);
    EXPECT_EQ(item->UpdateRate(), 250);
    EXPECT_EQ(item->ItemName(), "Item.Level");
    // Nothing activated the copy here: reading the items connects them again.
    EXPECT_TRUE(item->Active());
    EXPECT_THROW(copy.OPCItems().Item(1), Exception);
}

TEST(vOPCManagerTest, GroupsFollowTheLibraryAndAreFoundByName) {
    // Declared before the manager, so the manager is destroyed first and still finds the fake
    // library in place.
    TFakeOPCScope scope;
    TvOPCManager manager;
    EXPECT_TRUE(manager.FirstInstance());
    EXPECT_EQ(manager.size(), QSize(28, 28));
    // The manager keeps its fixed size whatever bounds it is given.
    manager.SetBounds(5, 5, 100, 100);
    EXPECT_EQ(manager.size(), QSize(28, 28));
    EXPECT_EQ(manager.GroupAdd("Tanks", "Local", "Server", 100), 0);
    // The lookup ignores case and gives -1 when no group matches.
    EXPECT_EQ(manager.GetGroupIndex("TANKS"), 0);
    EXPECT_EQ(manager.GetGroupIndex("Pumps"), -1);
    QString before;
    manager.SetOnBeforeGroupUpdate([&](QObject*, const QString& name) { before = name; });
    // The library knows a group by its handle only; the manager turns that into the name for the
    // handler.
    scope.Library().Groups.begin()->second.Callback->BeforeGroupUpdate(manager.Group(0)->Handle());
    EXPECT_EQ(before, "Tanks");
    manager.Group(0)->SetUpdateRate(300);
    EXPECT_EQ(scope.Library().Groups.begin()->second.UpdateRate, 300);
    manager.GroupDelete(0);
    EXPECT_TRUE(scope.Library().Groups.empty());
}

TEST(vOPCManagerTest, WithoutTheLibraryGroupsStayLocalAndTheirCallsRaise) {
    TvOPCManager manager;
    EXPECT_FALSE(manager.FirstInstance());
    // Adding a group does not raise here. It is kept with handle 0, and the calls that need the
    // library raise instead.
    manager.GroupAdd("Tanks", "Local", "Server", 100);
    EXPECT_EQ(manager.Group(0)->Handle(), 0);
    EXPECT_THROW(manager.Group(0)->Resume(), Exception);
    EXPECT_THROW(manager.Group(0)->SetUpdateRate(5), Exception);
    EXPECT_THROW(manager.ExplorerShow(), Exception);
}

TEST(vOPCManagerTest, AFailingLibraryNeverEscapesTheDestructor) {
    TFakeOPCScope scope;
    {
        TvOPCManager manager;
        manager.GroupAdd("Tanks", "Local", "Server", 100);
        // The error is waiting when the block ends and the manager is destroyed. An exception
        // leaving a destructor would end the program, so it must be caught inside, and the library
        // must still hear that the manager is gone.
        scope.Library().PendingError = "Server gone";
    }
    EXPECT_EQ(scope.Library().ManagersDestroyed, 1);
}

TEST(vOPCManagerTest, AGroupTheLibraryRefusesToDeleteStillLeavesTheList) {
    TFakeOPCScope scope;
    TvOPCManager manager;
    manager.GroupAdd("Tanks", "Local", "Server", 100);
    manager.GroupAdd("Pumps", "Local", "Server", 100);
    scope.Library().PendingError = "Refused";
    // The refused group leaves the list before the exception gets out, so one of the two remains
    // and a second call can finish the job.
    EXPECT_THROW(manager.GroupClear(), Exception);
    EXPECT_EQ(manager.GroupCount(), 1);
    manager.GroupClear();
    EXPECT_EQ(manager.GroupCount(), 0);
}

TEST(vOPCManagerTest, TheExplorerListsServerConnections) {
    TFakeOPCScope scope;
    // Given out of order on purpose: the tree shows Alpha first.
    scope.Library().Connections = {"Beta", "Alpha"};
    TvOPCManager manager;
    manager.ExplorerShow();
    QTreeWidget* tree = TvOPCManager::Explorer()->Tree();
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(tree->topLevelItem(1)->text(0), "Servers Connections");
    EXPECT_EQ(tree->topLevelItem(1)->childCount(), 2);
    EXPECT_EQ(tree->topLevelItem(1)->child(0)->text(0), "Alpha");
    // The explorer belongs to the class and not to this manager, so it is closed by hand.
    TvOPCManager::Explorer()->close();
}

TEST(vOPCManagerTest, GroupsStream) {
    TvOPCManager manager;
    // No library is installed, so this checks that a group's settings are stored and read back
    // without a connection.
    manager.GroupAdd("Tanks", "PC1", "Server", 100);
    TvMemoryFiler filer;
    manager.WriteToStream(filer);
    TvOPCManager copy;
    copy.ReadFromStream(filer);
    ASSERT_EQ(copy.GroupCount(), 1);
    EXPECT_EQ(copy.Group(0)->ComputerName(), "PC1");
    EXPECT_EQ(copy.Group(0)->UpdateRate(), 100);
}

}  // namespace
}  // namespace qv8::plot

#include "vOPCItemsTest.moc"
