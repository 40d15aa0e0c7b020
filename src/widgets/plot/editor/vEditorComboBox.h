#pragma once

#include "qv8/platform/Color.h"
#include "qv8/platform/EventGuard.h"
#include "qv8/platform/StdChoices.h"

namespace qv8::plot {

// The editors' drop-down list. ItemIndex and text written by code through
// AsInteger and AsString are silent; a pick by the user tells the editor
// form through UserChange and then fires OnChange.
class TvComponentEditorComboBox : public TGuardedEvents<TComboBox> {
    Q_OBJECT
    Q_PROPERTY(bool Visible READ isVisible WRITE setVisible)
    Q_CLASSINFO("default Visible", "True")

public:
    explicit TvComponentEditorComboBox(QWidget* parent = nullptr);

    int AsInteger() const { return ItemIndex(); }
    void SetAsInteger(int value);
    // A drop-down list holds only its items: writing a text selects the
    // item with that text, or none. An editable list takes any text.
    QString AsString() const { return currentText(); }
    void SetAsString(const QString& value);
    // Editable, the items are suggestions: a typed text commits on Enter or
    // when the field loses the focus, once per change, as a pick does.
    void SetEditableText(bool value);

    // Disabled and greyed with nothing selected.
    void Disable();
    void Enable();

    // The window colour, or the button face while disabled.
    TColor Color() const;
    void SetOnChange(TNotifyEvent value) { FOnChange = std::move(value); }
    // Fires just before the list drops down, so its owner can refill it.
    void SetOnDropDown(TNotifyEvent value) { FOnDropDown = std::move(value); }
    void showPopup() override;
    bool BlockingEvents() const { return FBlockingEvents; }

private:
    void UserPicked();
    void TextCommitted();

    bool FBlockingEvents = false;
    TNotifyEvent FOnChange;
    TNotifyEvent FOnDropDown;
    QString FCommittedText;
};

}  // namespace qv8::plot
