#pragma once

#include <QPalette>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <initializer_list>

#include "qv8/platform/Color.h"
#include "qv8/platform/ControlEvents.h"
#include "qv8/platform/EventGuard.h"

namespace qv8::plot {

// What closing a window does: nothing (the close is refused), hide it, or
// free it once the close has been processed.
enum class TCloseAction : std::uint8_t { caNone, caHide, caFree };
using TCloseEvent = std::function<void(QObject* sender, TCloseAction& action)>;

// The base of the library's editor windows. Its widgets call UserChange
// after every change the user commits, never after a value written by code.
//
// Windows are built in code, so OnCreate fires when the derived form calls
// DoCreate at the end of its construction. OnClose decides what a close
// does (hide by default); OnDestroy fires as the form is destroyed.
//
// An editor's handlers capture the editor itself, whose own part is gone
// by the time this base is destroyed; the widget base then takes the focus
// from an edit that may still hold it, and the edit would commit into the
// handlers. So the base lets go of its edits' handlers first: a value typed
// but not yet committed when the window is destroyed is dropped. An editor
// that wants it committed calls ReleaseFocusWithin(this) first in its own
// destructor.
class TvCustomEditorForm : public TGuardedEvents<QWidget> {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool AutoScroll READ AutoScroll WRITE SetAutoScroll)
    Q_CLASSINFO("default AutoScroll", "False")

public:
    explicit TvCustomEditorForm(QWidget* parent = nullptr);
    ~TvCustomEditorForm() override;

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& value) { setWindowTitle(value); }
    bool AutoScroll() const { return FAutoScroll; }
    void SetAutoScroll(bool value) { FAutoScroll = value; }

    virtual void UserChange() {}

    void SetOnCreate(TNotifyEvent value) { FOnCreate = std::move(value); }
    void SetOnDestroy(TNotifyEvent value) { FOnDestroy = std::move(value); }
    void SetOnClose(TCloseEvent value) { FOnClose = std::move(value); }

protected:
    void DoCreate();
    void closeEvent(QCloseEvent* event) override;

private:
    TNotifyEvent FOnCreate;
    TNotifyEvent FOnDestroy;
    TCloseEvent FOnClose;
    bool FAutoScroll = false;
};

// The editor form a widget lives on, or null when it is on none.
TvCustomEditorForm* OwnerEditorForm(const QWidget* widget);

// Calls UserChange of the editor form the widget lives on, when there is one.
void NotifyUserChange(const QWidget* widget);

// The face of an editor's field: the window colour, or the button face
// while the field is disabled.
TColor EditorFieldFace(const QWidget& field);
// Puts both faces in the field's palette, for the roles its face is drawn
// with, so that enabling and disabling restyle nothing: a refresh of the
// editor's pages enables and disables hundreds of fields, and each new
// palette restyled the field.
void SetEditorFieldFaces(QWidget& field, std::initializer_list<QPalette::ColorRole> roles);

}  // namespace qv8::plot
