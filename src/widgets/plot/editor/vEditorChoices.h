#pragma once

#include "qv8/widgets/plot/controls/vCheckBox.h"
#include "qv8/widgets/plot/controls/vRadioGroup.h"

namespace qv8::plot {

// The editors' check box. AsBoolean written by code runs the check box's
// own change processing (OnChange, bound OPC items) but neither tells the
// editor form nor fires OnClick; any other change does both, form first.
class TvComponentEditorCheckBox : public TvCheckBox {
    Q_OBJECT

public:
    explicit TvComponentEditorCheckBox(QWidget* parent = nullptr) : TvCheckBox(parent) {}

    bool AsBoolean() const { return Checked(); }
    void SetAsBoolean(bool value);
    void Disable();
    void Enable();

    // Replaces the component's click event, which this box fires from its
    // change processing instead of from the mouse.
    void SetOnClick(TNotifyEvent value) { FOnClick = std::move(value); }
    bool BlockingEvents() const { return FBlockingEvents; }

protected:
    void DoChange() override;

private:
    bool FBlockingEvents = false;
    TNotifyEvent FOnClick;
};

// The editors' radio group. AsInteger written by code is silent. A change
// fires OnChange; a change the user makes also fires OnClick and then
// tells the editor form.
class TvComponentEditorRadioGroup : public TvRadioGroup {
    Q_OBJECT

public:
    explicit TvComponentEditorRadioGroup(QWidget* parent = nullptr) : TvRadioGroup(parent) {}

    int AsInteger() const { return ItemIndex(); }
    void SetAsInteger(int value);
    // Disabled with no item chosen.
    void Disable();
    void Enable();

    void SetOnClick(TNotifyEvent value) { FOnClick = std::move(value); }
    void SetOnChange(TNotifyEvent value) { FOnChange = std::move(value); }
    bool BlockingEvents() const { return FBlockingEvents; }

protected:
    void DoChange() override;

private:
    bool FBlockingEvents = false;
    TNotifyEvent FOnClick;
    TNotifyEvent FOnChange;
};

}  // namespace qv8::plot
