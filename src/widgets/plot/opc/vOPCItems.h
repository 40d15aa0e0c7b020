#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

#include "qv8/platform/DateTime.h"
#include "qv8/platform/PropertyWalker.h"
#include "qv8/widgets/plot/opc/vOPCBinding.h"

namespace qv8::plot {

class TvOPCItemManager;
class TvReader;
class TvWinComponent;
class TvWriter;

// One binding of a published property of a component to an OPC item: a
// value arriving from the server is written into the property, and a
// change of the property by the user goes back to the server. Without the
// OPC library every operation does nothing.
class TvOPCItem : public QObject, public IvOPCItemCallback {
    Q_OBJECT
    Q_PROPERTY(QString PropertyName READ PropertyName WRITE SetPropertyName)
    Q_PROPERTY(QString GroupName READ GroupName WRITE SetGroupName)
    Q_PROPERTY(QString ComputerName READ ComputerName WRITE SetComputerName)
    Q_PROPERTY(QString ServerName READ ServerName WRITE SetServerName)
    Q_PROPERTY(QString ItemName READ ItemName WRITE SetItemName)
    Q_PROPERTY(double Scalar READ Scalar WRITE SetScalar)
    Q_PROPERTY(double Offset READ Offset WRITE SetOffset)
    Q_PROPERTY(int UpdateRate READ UpdateRate WRITE SetUpdateRate)
    Q_PROPERTY(bool AutoConnect READ AutoConnect WRITE SetAutoConnect)
    Q_PROPERTY(bool AutoError READ AutoError WRITE SetAutoError)
    Q_CLASSINFO("default UpdateRate", "500")
    Q_CLASSINFO("default AutoConnect", "True")
    Q_CLASSINFO("default AutoError", "False")
public:
    explicit TvOPCItem(TvOPCItemManager* owner);
    ~TvOPCItem() override;

    const QString& PropertyName() const { return FPropertyName; }
    void SetPropertyName(const QString& value);
    TTypeKind PropertyType() const { return FPropertyType; }
    const QString& GroupName() const { return FGroupName; }
    void SetGroupName(const QString& value);
    const QString& ComputerName() const { return FComputerName; }
    void SetComputerName(const QString& value);
    const QString& ServerName() const { return FServerName; }
    void SetServerName(const QString& value);
    const QString& ItemName() const { return FItemName; }
    void SetItemName(const QString& value);
    double Scalar() const { return FScalar; }
    void SetScalar(double value) { FScalar = value; }
    double Offset() const { return FOffset; }
    void SetOffset(double value) { FOffset = value; }
    int UpdateRate() const { return FUpdateRate; }
    void SetUpdateRate(int value);
    bool AutoConnect() const { return FAutoConnect; }
    void SetAutoConnect(bool value);
    bool AutoError() const { return FAutoError; }
    void SetAutoError(bool value);
    bool UpdateSuspended() const;

    const QVariant& Data() const { return FData; }
    // Sends the value to the server; Data keeps the last received value.
    void SetData(const QVariant& value);
    TDateTime TimeStamp() const { return FTimeStamp; }
    std::uint16_t Quality() const { return FQuality; }
    bool QualityGood() const { return (FQuality & 0xC0) == 0xC0; }
    bool Active() const;
    std::int32_t SignalHandle() const { return FSignalHandle; }
    TvOPCItemManager* Owner() const { return FOwner; }

    void Activate() { Connect(false); }
    void ActivateSuspend() { Connect(true); }
    void Deactivate();
    void UpdateResume();
    void UpdateSuspend();
    QVariant GetDataNow(std::uint16_t& quality);
    // After streaming in: connects when AutoConnect, swallowing failures.
    void Loaded();
    void UpdateError();

    void NewData(const QVariant& value, std::int32_t unused) override;

private:
    void Connect(bool suspended);
    void Reactivate();
    bool Designing() const;

    QString FPropertyName;
    TTypeKind FPropertyType = TTypeKind::tkUnknown;
    QString FGroupName;
    QString FServerName;
    QString FComputerName = QStringLiteral("Local");
    QString FItemName;
    bool FAutoConnect = true;
    int FUpdateRate = 500;
    double FScalar = 0;
    double FOffset = 0;
    std::int32_t FSignalHandle = 0;
    QVariant FData;
    TDateTime FTimeStamp = 0;
    std::uint16_t FQuality = 0;
    TvOPCItemManager* FOwner;
    bool FAutoError = false;
};

using TBeforeOPCNewDataEvent = std::function<void(int index, QVariant& data)>;
using TIndexObjectEvent = std::function<void(int index)>;

// A component's OPC items, and the traffic between them and the component's
// properties.
class TvOPCItemManager {
public:
    explicit TvOPCItemManager(TvWinComponent* owner) : FOwner(owner) {}
    ~TvOPCItemManager();
    TvOPCItemManager(const TvOPCItemManager&) = delete;
    TvOPCItemManager& operator=(const TvOPCItemManager&) = delete;

    TvWinComponent* Owner() const { return FOwner; }
    // The answer of OnGetDesigning when it is assigned, else the owning
    // component's design state (false without one).
    bool IsDesigning() const;
    void SetOnGetDesigning(std::function<bool()> value) { FOnGetDesigning = std::move(value); }
    int Count() const { return static_cast<int>(FList.size()); }
    int Add();
    // Indexes outside the list raise the list index error.
    TvOPCItem* Item(int index) const;
    void Delete(int index);
    void Clear();
    int FindIndex(const TvOPCItem* item) const;
    TTypeKind PropertyKind(const QString& propertyName) const;

    void SetOnBeforeNewOPCData(TBeforeOPCNewDataEvent value) { FOnBeforeNewOPCData = std::move(value); }
    void SetOnNewOPCData(TIndexObjectEvent value) { FOnNewOPCData = std::move(value); }
    bool IncomingActive() const { return FIncomingActive; }

    // A new value of an item reaches its property.
    void IncomingData(TvOPCItem& item);
    // A user change of a property goes to every active item bound to it,
    // unless the change itself came from OPC; true when any item took it.
    bool OutgoingData(const QString& propertyName, const QVariant& value);

    // The stored "OPCItems" collection, present when there are items.
    bool DoWriteToStream() const { return !FList.empty(); }
    void WriteToStream(TvWriter& writer) const;
    void ReadFromStream(TvReader& reader);

private:
    TvWinComponent* FOwner;
    std::vector<std::unique_ptr<TvOPCItem>> FList;
    TBeforeOPCNewDataEvent FOnBeforeNewOPCData;
    TIndexObjectEvent FOnNewOPCData;
    std::function<bool()> FOnGetDesigning;
    bool FIncomingActive = false;
};

}  // namespace qv8::plot
