#pragma once

#include <QString>

#include "qv8/platform/ControlEvents.h"
#include "qv8/platform/DateTime.h"
#include "qv8/platform/EventGuard.h"
#include "qv8/platform/StdEdit.h"

namespace qv8::plot {

// The editors' text field. Values written by code (the As... writers,
// Disable) are silent: OnChange does not fire and the text becomes the
// committed one. A change the user commits (Enter, leaving the field, a
// Set...WithEvent call) fires OnUpdate, the event editors bind to apply a
// value, and tells the editor form through UserChange. Escape returns to
// the committed text.
class TvComponentEditorEdit : public TGuardedEvents<TEdit> {
    Q_OBJECT
    Q_PROPERTY(bool ReadOnly READ isReadOnly WRITE setReadOnly)
    Q_CLASSINFO("default ReadOnly", "False")

public:
    static constexpr int kDefaultHeight = 21;

    explicit TvComponentEditorEdit(QWidget* parent = nullptr);

    QString AsString() const { return text(); }
    void SetAsString(const QString& value);
    // 0 when the trimmed text is empty or no integer.
    int AsInteger() const;
    void SetAsInteger(int value);
    // 0 when the trimmed text is empty or no number.
    double AsFloat() const;
    void SetAsFloat(double value);
    // Raises EConvertError when the trimmed text is no date and time.
    TDateTime AsDateTime() const;
    void SetAsDateTime(TDateTime value);

    // As if the user had typed the value: OnChange fires, the editor form
    // hears of it, and the text is committed.
    void SetStringWithEvent(const QString& value);
    void SetIntegerWithEvent(int value);
    void SetDoubleWithEvent(double value);

    // The face the field shows: the window colour, or the button face
    // while disabled.
    TColor Color() const;

    // Disabled and greyed, with the text emptied; DisableNoClear keeps it.
    void Disable();
    void DisableNoClear();
    void Enable();

    // Replaces TEdit's handler: the edit forwards changes only while no
    // code write runs.
    void SetOnChange(TNotifyEvent value) { FOnChange = std::move(value); }
    void SetOnUpdate(TNotifyEvent value) { FOnUpdate = std::move(value); }
    const QString& OriginalText() const { return FOriginalText; }
    bool BlockingEvents() const { return FBlockingEvents; }

    // Commits the text when it differs from the committed one.
    void Commit();
    // Forgets every handler bound to the edit: the form that bound them is
    // going, and a later focus-out must reach none of them.
    void DropHandlers();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void WriteSilently(const QString& text);
    void WriteWithEvent(const QString& text);

    bool FBlockingEvents = false;
    QString FOriginalText;
    TNotifyEvent FOnChange;
    TNotifyEvent FOnUpdate;
};

}  // namespace qv8::plot
