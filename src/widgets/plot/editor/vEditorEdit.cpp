/*
 * Keeps a text field's shown text apart from its committed text, FOriginalText. Silent writes set
 * both under a blocker, typing changes only the shown text, and Commit brings the two together and
 * reports the difference. Enter, loss of focus and the writers with event all go through Commit,
 * while Escape copies the committed text back.
 */
#include "qv8/widgets/plot/editor/vEditorEdit.h"

#include <QKeyEvent>

#include "qv8/platform/DateTimeText.h"
#include "qv8/platform/NumberText.h"
#include "qv8/widgets/plot/editor/vEditorForm.h"
#include "qv8/widgets/plot/editor/vEventBlocker.h"

namespace qv8::plot {

TvComponentEditorEdit::TvComponentEditorEdit(QWidget* parent) : TGuardedEvents(parent) {
    setFrame(true);
    resize(width(), kDefaultHeight);
    SetEditorFieldFaces(*this, {QPalette::Base});
    TEdit::SetOnChange([this](QObject* sender) {
        if (!FBlockingEvents && FOnChange) FOnChange(sender);
    });
}

// A refresh writes every field of a page; one already showing the text
// keeps its cursor and selection, and costs no relayout.
void TvComponentEditorEdit::WriteSilently(const QString& text) {
    TvEventBlocker blocker(FBlockingEvents);
    if (text != this->text()) setText(text);
    // Set even when the shown text already matched, since the user may have typed that same text
    // without committing it.
    FOriginalText = text;
}

void TvComponentEditorEdit::WriteWithEvent(const QString& text) {
    setText(text);
    // The form is told here even when the value equals the committed text, in which case Commit
    // does nothing more.
    NotifyUserChange(this);
    Commit();
}

void TvComponentEditorEdit::SetAsString(const QString& value) { WriteSilently(value); }

int TvComponentEditorEdit::AsInteger() const {
    bool ok = false;
    // " 42 " gives 42, while "12.5" and a number too large for an int fail to convert and give 0.
    const int value = text().trimmed().toInt(&ok, 10);
    return ok ? value : 0;
}

void TvComponentEditorEdit::SetAsInteger(int value) { WriteSilently(QString::number(value)); }

double TvComponentEditorEdit::AsFloat() const {
    double value = 0;
    return TryStrToFloat(text().trimmed(), value) ? value : 0;
}

void TvComponentEditorEdit::SetAsFloat(double value) { WriteSilently(FloatToStr(value)); }

TDateTime TvComponentEditorEdit::AsDateTime() const { return StrToDateTime(text().trimmed()); }

void TvComponentEditorEdit::SetAsDateTime(TDateTime value) { WriteSilently(FormatDateTime(QString(), value)); }

void TvComponentEditorEdit::SetStringWithEvent(const QString& value) { WriteWithEvent(value); }

void TvComponentEditorEdit::SetIntegerWithEvent(int value) { WriteWithEvent(QString::number(value)); }

void TvComponentEditorEdit::SetDoubleWithEvent(double value) { WriteWithEvent(FloatToStr(value)); }

void TvComponentEditorEdit::Disable() {
    TvEventBlocker blocker(FBlockingEvents);
    setEnabled(false);
    setText(QString());
    // The committed text is emptied along with the shown one, so a later Commit sees no
    // difference.
    FOriginalText.clear();
}

void TvComponentEditorEdit::DisableNoClear() {
    TvEventBlocker blocker(FBlockingEvents);
    setEnabled(false);
}

void TvComponentEditorEdit::Enable() {
    TvEventBlocker blocker(FBlockingEvents);
    setEnabled(true);
}

void TvComponentEditorEdit::Commit() {
    if (text() == FOriginalText) return;
    // Updated before OnUpdate runs: if the handler opens a dialog, the field loses the focus and
    // Commit is entered again, and it must find nothing left to commit.
    FOriginalText = text();
    if (FOnUpdate) FOnUpdate(this);
    if (!FBlockingEvents) NotifyUserChange(this);
}

void TvComponentEditorEdit::DropHandlers() {
    // The forwarder the constructor gave to TEdit stays in place; it tests FOnChange and passes
    // nothing on once that is null.
    FOnChange = nullptr;
    FOnUpdate = nullptr;
    SetOnExit(nullptr);
    SetOnKeyDown(nullptr);
    SetOnMouseDown(nullptr);
}

void TvComponentEditorEdit::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Commit();
            selectAll();
            // Accepting the key keeps it from travelling on to the parent, where a dialog would
            // take Enter for its default button or Escape for cancel.
            event->accept();
            return;
        case Qt::Key_Escape:
            // With "5" committed and "57" typed, this shows "5" again, and leaving the field then
            // commits nothing.
            setText(FOriginalText);
            selectAll();
            event->accept();
            return;
        default:
            // Other keys go straight to the line edit: TEdit's OnKeyDown
            // hook is not offered them.
            QLineEdit::keyPressEvent(event);
    }
}

void TvComponentEditorEdit::focusOutEvent(QFocusEvent* event) {
    TEdit::focusOutEvent(event);
    // After Enter the text is already committed, so leaving the field does not fire OnUpdate a
    // second time.
    Commit();
}

TColor TvComponentEditorEdit::Color() const { return EditorFieldFace(*this); }

}  // namespace qv8::plot
