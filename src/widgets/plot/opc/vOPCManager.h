#pragma once

#include <QDialog>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include "qv8/platform/EventGuard.h"
#include "qv8/platform/PropertyWalker.h"
#include "qv8/widgets/plot/opc/vOPCBinding.h"

class QTreeWidget;

namespace qv8::plot {

class TvReader;
class TvWriter;

// A named OPC group as the library holds it.
class TvOPCGroupObject : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name)
    Q_PROPERTY(QString ComputerName READ ComputerName)
    Q_PROPERTY(QString OPCServerName READ OPCServerName)
    Q_PROPERTY(int UpdateRate READ UpdateRate WRITE SetUpdateRate)
public:
    TvOPCGroupObject(QString name, QString computerName, QString opcServerName, int updateRate);

    const QString& Name() const { return FName; }
    const QString& ComputerName() const { return FComputerName; }
    const QString& OPCServerName() const { return FOPCServerName; }
    int UpdateRate() const { return FUpdateRate; }
    // Passed to the library when it changes; raises without the library.
    void SetUpdateRate(int value);
    std::int32_t Handle() const { return FHandle; }
    void SetHandle(std::int32_t value) { FHandle = value; }
    // Raise without the library.
    void Resume();
    void Suspend();

private:
    QString FName;
    QString FComputerName;
    QString FOPCServerName;
    int FUpdateRate;
    std::int32_t FHandle = 0;
};

// A group as it is streamed.
class TvOPCGroupStream : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Name MEMBER Name)
    Q_PROPERTY(QString ComputerName MEMBER ComputerName)
    Q_PROPERTY(QString OPCServerName MEMBER OPCServerName)
    Q_PROPERTY(int UpdateRate MEMBER UpdateRate)
public:
    QString Name;
    QString ComputerName;
    QString OPCServerName;
    int UpdateRate = 0;
};

using TGroupUpdateEvent = std::function<void(QObject* sender, const QString& groupName)>;

// The window that lists the library's open server connections.
class TvOPCExplorerForm : public TGuardedEvents<QDialog> {
    Q_OBJECT
public:
    explicit TvOPCExplorerForm(QWidget* parent = nullptr);
    // Rebuilt from the library; raises without it.
    void Refresh();
    QTreeWidget* Tree() const { return FTree; }

private:
    QTreeWidget* FTree;
};

// Holds named OPC groups and reports their update events; a small,
// normally invisible control of 28 x 28 pixels that opens the explorer.
class TvOPCManager : public TGuardedEvents<TPublishedWidget>, public IvOPCManagerCallback {
    Q_OBJECT
public:
    explicit TvOPCManager(QWidget* parent = nullptr);
    // Releases the groups and the library's manager mark; a library that
    // fails meanwhile is not allowed to escape.
    ~TvOPCManager() override;

    int GroupCount() const { return static_cast<int>(FGroupList.size()); }
    TvOPCGroupObject* Group(int index) const;
    int GroupAdd(const QString& name, const QString& computerName, const QString& opcServerName, int updateRate);
    void GroupDelete(int index);
    void GroupClear();
    // The first group of that name without regard to case; -1 when none.
    int GetGroupIndex(const QString& name) const;
    void CloseAllServerConnections();
    // The shared explorer, made once and refreshed; raises without the
    // library.
    void ExplorerShow();
    static TvOPCExplorerForm* Explorer();

    bool FirstInstance() const { return FFirstInstance; }
    void SetOnBeforeGroupUpdate(TGroupUpdateEvent value) { FOnBeforeGroupUpdate = std::move(value); }
    void SetOnAfterGroupUpdate(TGroupUpdateEvent value) { FOnAfterGroupUpdate = std::move(value); }

    void BeforeGroupUpdate(std::int32_t groupHandle) override;
    void AfterGroupUpdate(std::int32_t groupHandle) override;

    // The stored "Groups" collection, present when there are groups.
    bool DoWriteToStream() const { return !FGroupList.empty(); }
    void WriteToStream(TvWriter& writer) const;
    void ReadFromStream(TvReader& reader);

    // Always 28 x 28.
    void SetBounds(int left, int top, int width, int height) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString GroupName(std::int32_t handle) const;

    bool FFirstInstance = false;
    TGroupUpdateEvent FOnAfterGroupUpdate;
    TGroupUpdateEvent FOnBeforeGroupUpdate;
    std::vector<std::unique_ptr<TvOPCGroupObject>> FGroupList;
};

}  // namespace qv8::plot
