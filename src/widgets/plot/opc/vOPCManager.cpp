/*
 * Keeps an owned list of named OPC groups in step with the OPC library, reports the library's
 * group updates under the group's name, and streams the list as a collection. A group object holds
 * its settings and the handle the library gave it; that handle is the key for later library calls
 * and for finding the name in a callback. Reading a stream empties the list and sends each stored
 * record through GroupAdd, the same path a direct caller takes. The explorer window is shared by
 * all managers and filled from the library each time it is shown through ExplorerShow.
 */
#include "qv8/widgets/plot/opc/vOPCManager.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "qv8/platform/Canvas.h"
#include "qv8/platform/Exception.h"
#include "qv8/widgets/plot/base/vFiler.h"

namespace qv8::plot {

// ---- TvOPCGroupObject ----

TvOPCGroupObject::TvOPCGroupObject(QString name, QString computerName, QString opcServerName, int updateRate)
    : FName(std::move(name)),
      FComputerName(std::move(computerName)),
      FOPCServerName(std::move(opcServerName)),
      FUpdateRate(updateRate) {}

// An equal rate returns before the library call, so setting the current rate again does not raise
// even without the library.
void TvOPCGroupObject::SetUpdateRate(int value) {
    if (FUpdateRate == value) return;
    FUpdateRate = value;
    GroupSetUpdateRate(FHandle, value);
}

void TvOPCGroupObject::Resume() { GroupResume(FHandle); }

void TvOPCGroupObject::Suspend() { GroupSuspend(FHandle); }

// ---- TvOPCExplorerForm ----

TvOPCExplorerForm::TvOPCExplorerForm(QWidget* parent) : TGuardedEvents(parent), FTree(new QTreeWidget(this)) {
    setWindowTitle(QStringLiteral("Varnex OPC Explorer"));
    resize(256, 319);
    setMinimumSize(250, 300);
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FTree);
    FTree->setHeaderHidden(true);
    FTree->setSortingEnabled(true);
    FTree->sortByColumn(0, Qt::AscendingOrder);
    FTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void TvOPCExplorerForm::Refresh() {
    FTree->clear();
    auto* connections = new QTreeWidgetItem(FTree, QStringList{QStringLiteral("Servers Connections")});
    new QTreeWidgetItem(FTree, QStringList{QStringLiteral("Groups")});
    const int count = ServerConnectionGetCount();
    // The tree owns these items through their parent, so the clear at the next refresh frees them.
    for (int i = 0; i < count; ++i) new QTreeWidgetItem(connections, QStringList{ServerConnectionGetName(i)});
}

// ---- TvOPCManager ----

TvOPCManager::TvOPCManager(QWidget* parent) : TGuardedEvents(parent) {
    // The answer is kept for the destructor: only an instance that was told true calls
    // ManagerDestroyed.
    FFirstInstance = ManagerCreated();
    setGeometry(0, 0, 28, 28);
    setVisible(false);
}

// An exception leaving a destructor would end the program. The two library steps have separate try
// blocks so that a failure while deleting groups does not keep ManagerDestroyed from running.
TvOPCManager::~TvOPCManager() {
    try {
        GroupClear();
    } catch (const Exception&) {
        // The group that failed has already left the list; the rest are dropped here without
        // further library calls.
        FGroupList.clear();
    }
    try {
        if (FFirstInstance) ManagerDestroyed();
    } catch (const Exception&) {
        // Nothing can be done about a library that fails while the manager
        // goes away.
    }
}

TvOPCGroupObject* TvOPCManager::Group(int index) const {
    if (index < 0 || index >= GroupCount())
        throw Exception(QStringLiteral("List index out of bounds (%1)").arg(index));
    return FGroupList[static_cast<std::size_t>(index)].get();
}

// Without the library the group is still listed and keeps handle 0, which GroupDelete reads as
// nothing to release there.
int TvOPCManager::GroupAdd(const QString& name, const QString& computerName, const QString& opcServerName,
                           int updateRate) {
    auto group = std::make_unique<TvOPCGroupObject>(name, computerName, opcServerName, updateRate);
    // The reference stays valid after the move below, since only ownership passes to the list and
    // the object keeps its address.
    TvOPCGroupObject& added = *group;
    FGroupList.push_back(std::move(group));
    // The plot:: prefix is needed because the member of the same name hides the library function.
    // The manager passes itself as the receiver of the group's update callbacks.
    if (!OPCLibraryMissing()) added.SetHandle(plot::GroupAdd(name, computerName, opcServerName, updateRate, this));
    return GroupCount() - 1;
}

void TvOPCManager::GroupDelete(int index) {
    // A bad index raises here, before the list is changed.
    TvOPCGroupObject* group = Group(index);
    // The group leaves the list even when the library refuses to delete it.
    std::unique_ptr<TvOPCGroupObject> removed = std::move(FGroupList[static_cast<std::size_t>(index)]);
    FGroupList.erase(FGroupList.begin() + index);
    // The raw pointer is still good: the local owner keeps the object until the method returns.
    if (group->Handle() != 0) plot::GroupDelete(group->Handle());
}

void TvOPCManager::GroupClear() {
    while (!FGroupList.empty()) GroupDelete(0);
}

int TvOPCManager::GetGroupIndex(const QString& name) const {
    for (int i = 0; i < GroupCount(); ++i)
        if (Group(i)->Name().compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

void TvOPCManager::CloseAllServerConnections() { plot::CloseAllServerConnections(); }

TvOPCExplorerForm* TvOPCManager::Explorer() {
    static QPointer<TvOPCExplorerForm> explorer;
    // The guarded pointer turns null when the window is destroyed, for instance along with its
    // parent, and the next call then makes a new one.
    if (!explorer) explorer = new TvOPCExplorerForm(QApplication::activeWindow());
    return explorer;
}

void TvOPCManager::ExplorerShow() {
    TvOPCExplorerForm* explorer = Explorer();
    // Filling comes before showing, so a missing library raises without opening the window.
    explorer->Refresh();
    explorer->show();
}

// An unknown handle gives an empty name; the update events are still fired with it.
QString TvOPCManager::GroupName(std::int32_t handle) const {
    for (const auto& group : FGroupList)
        if (group->Handle() == handle) return group->Name();
    return QString();
}

void TvOPCManager::BeforeGroupUpdate(std::int32_t groupHandle) {
    if (FOnBeforeGroupUpdate) FOnBeforeGroupUpdate(this, GroupName(groupHandle));
}

void TvOPCManager::AfterGroupUpdate(std::int32_t groupHandle) {
    if (FOnAfterGroupUpdate) FOnAfterGroupUpdate(this, GroupName(groupHandle));
}

// ReadFromStream consumes the same sequence: collection mark, one bracketed object for each group,
// closing list end.
void TvOPCManager::WriteToStream(TvWriter& writer) const {
    writer.WriteCollection();
    for (const auto& group : FGroupList) {
        // The names of a group object are read-only properties, so this record with writable ones
        // carries them in both directions.
        TvOPCGroupStream stream;
        stream.Name = group->Name();
        stream.ComputerName = group->ComputerName();
        stream.OPCServerName = group->OPCServerName();
        stream.UpdateRate = group->UpdateRate();
        writer.WriteListBegin();
        writer.WriteObject(&stream);
        writer.WriteListEnd();
    }
    writer.WriteListEnd();
}

void TvOPCManager::ReadFromStream(TvReader& reader) {
    // The old groups go before the mark is read, so a stream without the collection leaves the
    // manager empty.
    GroupClear();
    if (!reader.ReadCollection()) return;
    while (!reader.EndOfList()) {
        TvOPCGroupStream stream;
        reader.ReadListBegin();
        reader.ReadObject(&stream);
        reader.ReadListEnd();
        GroupAdd(stream.Name, stream.ComputerName, stream.OPCServerName, stream.UpdateRate);
    }
    reader.ReadListEnd();
}

void TvOPCManager::SetBounds(int left, int top, int, int) { TPublishedWidget::SetBounds(left, top, 28, 28); }

void TvOPCManager::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    TCanvas canvas(painter);
    const int w = width();
    const int h = height();
    canvas.Pen().SetColor(clBtnHighlight);
    canvas.MoveTo(0, h - 1);
    canvas.LineTo(0, 0);
    canvas.LineTo(w - 1, 0);
    canvas.Pen().SetColor(clBtnShadow);
    canvas.MoveTo(w - 1, 1);
    canvas.LineTo(w - 1, h - 1);
    canvas.LineTo(0, h - 1);
    // The manager's picture: a server box linked to two items, drawn in
    // code since no picture file for it exists.
    canvas.Pen().SetColor(isEnabled() ? clWindowText : clGrayText);
    canvas.Brush().SetColor(isEnabled() ? clAqua : clBtnFace);
    // The figure spans 4 to 24 both ways, which leaves a margin of 4 pixels in the fixed 28 x 28
    // square.
    canvas.Rectangle(4, 4, 14, 24);
    canvas.Rectangle(18, 6, 24, 12);
    canvas.Rectangle(18, 16, 24, 22);
    canvas.MoveTo(14, 9);
    canvas.LineTo(18, 9);
    canvas.MoveTo(14, 19);
    canvas.LineTo(18, 19);
}

}  // namespace qv8::plot
