#pragma once

#include <memory>

#include "qv8/widgets/plot/vPlotChannel.h"

namespace qv8::plot {

class TvOPCItem;
class TvOPCItemManager;
class TvOPCManager;

// The channel of the XY plot: free (X, Y) points drawn in the order they
// were added.
//
// Two OPC items can feed it, item 0 giving X and item 1 giving Y; every
// update of their group adds one point. The group manager is made only when
// the OPC library is present (it is a window of its own), so without the
// library the OPC properties are stored and nothing connects.
class TvXYPlotChannel : public TvPlotChannelCustom {
    Q_OBJECT
    Q_PROPERTY(QString OPCComputerName READ OPCComputerName WRITE SetOPCComputerName)
    Q_PROPERTY(QString OPCServerName READ OPCServerName WRITE SetOPCServerName)
    Q_PROPERTY(QString OPCItemName READ OPCItemName WRITE SetOPCItemName)
    Q_PROPERTY(QString OPCItem2Name READ OPCItem2Name WRITE SetOPCItem2Name)
    Q_PROPERTY(int OPCUpdateRate READ OPCUpdateRate WRITE SetOPCUpdateRate)
    Q_PROPERTY(double OPCScalar READ OPCScalar WRITE SetOPCScalar)
    Q_PROPERTY(double OPCOffset READ OPCOffset WRITE SetOPCOffset)
    Q_PROPERTY(double OPCScalar2 READ OPCScalar2 WRITE SetOPCScalar2)
    Q_PROPERTY(double OPCOffset2 READ OPCOffset2 WRITE SetOPCOffset2)
    Q_PROPERTY(bool OPCAutoConnect READ OPCAutoConnect WRITE SetOPCAutoConnect)
    Q_CLASSINFO("default OPCComputerName", "Local")
    Q_CLASSINFO("default OPCUpdateRate", "500")
    Q_CLASSINFO("default OPCScalar", "0")
    Q_CLASSINFO("default OPCOffset", "0")
    Q_CLASSINFO("default OPCScalar2", "0")
    Q_CLASSINFO("default OPCOffset2", "0")
    Q_CLASSINFO("default OPCAutoConnect", "True")
public:
    TvXYPlotChannel(IvPlotHost* owner, TNotifyEvent onChange, TNotifyEvent onInsert, TNotifyEvent onRemove,
                    TNotifyEvent onRename);
    ~TvXYPlotChannel() override;

    QString OPCComputerName() const;
    void SetOPCComputerName(const QString& value);
    QString OPCServerName() const;
    void SetOPCServerName(const QString& value);
    QString OPCItemName() const;
    void SetOPCItemName(const QString& value);
    QString OPCItem2Name() const;
    void SetOPCItem2Name(const QString& value);
    int OPCUpdateRate() const;
    void SetOPCUpdateRate(int value);
    double OPCScalar() const;
    void SetOPCScalar(double value);
    double OPCOffset() const;
    void SetOPCOffset(double value);
    double OPCScalar2() const;
    void SetOPCScalar2(double value);
    double OPCOffset2() const;
    void SetOPCOffset2(double value);
    bool OPCAutoConnect() const;
    void SetOPCAutoConnect(bool value);
    bool OPCActive() const;
    bool OPCQualityGood() const;

    void OPCActivate();
    void OPCActivateSuspend();
    void OPCDeactivate();
    void OPCUpdateSuspend();
    void OPCUpdateResume();
    void DoInsert() override;

    // A null or empty point at (0, 0), outside the statistics, tracking and
    // log.
    int AddNull();
    int AddEmpty();

    void PrepareDraw(TCanvas& canvas) override;
    void Draw(TCanvas& canvas, TColor backGroundColor) override;

    void CalcStartIndex() override;
    void CalcStopIndex() override;
    double GetZoomXMax() override;
    double GetZoomXMin() override;
    double GetZoomYMax() override;
    double GetZoomYMin() override;
    void UpdateDataCursor(IvPlotDataCursorTarget& dataCursor) override;

private:
    TvOPCItem& Item(int index) const;
    void OPCDataArrived();

    std::unique_ptr<TvOPCManager> FOPCManager;
    std::unique_ptr<TvOPCItemManager> FOPCItemManager;
    // The X values whose points can show, where the points are sorted by X
    // and the X axis is linear; false where every point is drawn.
    bool SortedViewRange(double& low, double& high);
    // The first index whose X satisfies the predicate, which holds from
    // some index on; Count() where it holds for none.
    template <typename TPredicate>
    int FirstIndexWhere(TPredicate predicate);
    // Recomputes the draw range; false when there is nothing to scan.
    bool ZoomRangeReady();
    template <typename TPick>
    double ZoomExtent(double none, TPick pick);
};

}  // namespace qv8::plot
