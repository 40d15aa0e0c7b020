#pragma once

#include <QStringList>

#include "qv8/platform/Font.h"
#include "qv8/platform/TabStop.h"
#include "qv8/widgets/plot/base/vComponent.h"

namespace qv8::plot {

// An etched group frame with a caption and hand-drawn round buttons laid
// out in columns, transparent over its parent. The layout is computed by
// each paint; until the first paint (or when the group is too short for its
// rows) the hit test finds no item.
class TvRadioGroup : public TvCustomComponent {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(qv8::TFont Font READ Font WRITE SetFont)
    Q_PROPERTY(QStringList Items READ Items WRITE SetItems)
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex)
    Q_PROPERTY(int Columns READ Columns WRITE SetColumns)
    Q_PROPERTY(qv8::TColor BackGroundColor READ BackGroundColor WRITE SetBackGroundColor)
    Q_PROPERTY(bool TabStop READ TabStop WRITE SetTabStop)
    Q_CLASSINFO("default ItemIndex", "0")
    Q_CLASSINFO("default Columns", "1")
    Q_CLASSINFO("default BackGroundColor", "0xFF00000F")
    Q_CLASSINFO("default TabStop", "True")
public:
    explicit TvRadioGroup(QWidget* parent = nullptr);

    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& value);
    const TFont& Font() const { return FFont; }
    void SetFont(const TFont& value) { FFont = value; }
    const QStringList& Items() const { return FItems; }
    // Clamps ItemIndex to the new list, without a change event.
    void SetItems(const QStringList& value);
    int ItemIndex() const { return FItemIndex; }
    // Clamped to -1..Count - 1; a change fires the change events.
    void SetItemIndex(int value);
    int Columns() const { return FColumns; }
    // Values below 1 are ignored.
    void SetColumns(int value);
    bool TabStop() const { return TabStopOf(focusPolicy()); }
    void SetTabStop(bool value) { setFocusPolicy(FocusPolicyForTabStop(value)); }
    void SetOnChange(TNotifyEvent value) { FOnChange = std::move(value); }
    void SetOnChangeUser(TNotifyEvent value) { FOnChangeUser = std::move(value); }

    // The item under (x, y) by the last paint's layout, unclamped; -1
    // before the first paint or when the rows have no height.
    int ItemAt(int x, int y) const;
    // The centre of item i by the last paint's layout.
    QPoint ItemCenter(int index) const;
    int MouseDownIndex() const { return FMouseDownIndex; }

    void vPaintTo(TCanvas& canvas) override;

protected:
    virtual void DoChange();
    void vDoSetFocus() override;
    void vDoKillFocus() override;
    void vWantSpecialKey(int& charCode, int& result) override;
    void vKeyDown(int& key, TShiftState shift) override;
    void vKeyUp(int& key, TShiftState shift) override;
    void vMouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void vMouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void vMouseMove(TShiftState shift, int x, int y) override;

private:
    void ClampItemIndex();
    void PaintFrame(TCanvas& canvas, int halfHeight);
    void PaintItem(TCanvas& canvas, int index);

    bool FMouseDown = false;
    int FMouseDownIndex = -1;
    bool FKeyDown = false;
    bool FUserGenerated = false;
    int FItemsRowStart = 0;
    double FItemsRowSpacing = 0;
    int FItemsColStart = 0;
    double FItemsColSpacing = 0;
    int FMaxRows = 0;
    QString FCaption = QStringLiteral("Radio Group");
    TNotifyEvent FOnChange;
    TNotifyEvent FOnChangeUser;
    TFont FFont;
    QStringList FItems;
    int FItemIndex = 0;
    int FColumns = 1;
};

}  // namespace qv8::plot
