/*
 * Declares a check box that keeps press tracking apart from the checked state. The protected
 * handlers record presses, ToggleAsUser turns a finished one into a SetChecked call, and DoChange
 * reports the result. Caption, font and auto-size changes go through DoAutoSize, which may resize
 * the control.
 */
#pragma once

#include "qv8/platform/Font.h"
#include "qv8/platform/TabStop.h"
#include "qv8/widgets/plot/base/vComponent.h"

namespace qv8::plot {

// An owner-drawn check box: a sunken square with a three-pixel check mark
// and a caption, transparent over its parent. OnChange fires for every
// change, OnChangeUser only for changes made with the mouse or keyboard.
class TvCheckBox : public TvCustomComponent {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)
    Q_PROPERTY(qv8::plot::vEnums::TLeftRight Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
    Q_PROPERTY(qv8::TFont Font READ Font WRITE SetFont)
    Q_PROPERTY(qv8::TColor BackGroundColor READ BackGroundColor WRITE SetBackGroundColor)
    Q_PROPERTY(bool TabStop READ TabStop WRITE SetTabStop)
    Q_CLASSINFO("default Checked", "False")
    Q_CLASSINFO("default Alignment", "taRightJustify")
    Q_CLASSINFO("default AutoSize", "True")
    Q_CLASSINFO("default BackGroundColor", "0xFF00000F")
    Q_CLASSINFO("default TabStop", "True")
public:
    explicit TvCheckBox(QWidget* parent = nullptr);

    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& value);
    bool Checked() const { return FChecked; }
    // OnRequestEdit may refuse "Checked"; a change fires the change events
    // and goes to bound OPC items.
    void SetChecked(bool value);
    TLeftRight Alignment() const { return FAlignment; }
    void SetAlignment(TLeftRight value);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value);
    const TFont& Font() const { return FFont; }
    // Requests no resize or repaint itself; that is left to the callback the constructor sets on
    // FFont.
    void SetFont(const TFont& value) { FFont = value; }
    // Derived from the widget's focus policy, so there is no separate field to keep in step.
    bool TabStop() const { return TabStopOf(focusPolicy()); }
    void SetTabStop(bool value) { setFocusPolicy(FocusPolicyForTabStop(value)); }
    void SetOnChange(TNotifyEvent value) { FOnChange = std::move(value); }
    void SetOnChangeUser(TNotifyEvent value) { FOnChangeUser = std::move(value); }

    bool MouseIsDown() const { return FMouseDown; }
    bool KeyIsDown() const { return FKeyDown; }

    void vPaintTo(TCanvas& canvas) override;

protected:
    // Runs after FChecked has its new value. A handler may destroy the control, so a caller must
    // check that it still exists.
    virtual void DoChange();
    void DoAutoSize();
    void ToggleAsUser();

    void vDoSetFocus() override;
    void vDoKillFocus() override;
    void vKeyDown(int& key, TShiftState shift) override;
    void vKeyUp(int& key, TShiftState shift) override;
    void vMouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void vMouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

private:
    bool FMouseDown = false;
    // Set by Space; cleared by the release of any key or by losing focus.
    bool FKeyDown = false;
    // True only while ToggleAsUser is inside SetChecked; DoChange reads it to decide on
    // FOnChangeUser.
    bool FUserGenerated = false;
    bool FDoingAutoSize = false;
    bool FChecked = false;
    QString FCaption = QStringLiteral("Caption");
    bool FAutoSize = true;
    TNotifyEvent FOnChange;
    TNotifyEvent FOnChangeUser;
    TFont FFont;
    // Names the caption's side: taLeftJustify puts the text at the left and the box at the right
    // edge.
    TLeftRight FAlignment = taRightJustify;
};

}  // namespace qv8::plot
