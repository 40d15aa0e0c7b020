/*
 * Implements a single-line edit and a multi-line one over the Qt widgets, passing Qt's events on
 * to stored handlers. Keys reach the handler before the edit, while mouse presses and focus loss
 * are handled by the edit first. A validator limits typing, and colours are stored and then
 * applied together through the palette.
 */
#include "qv8/platform/StdEdit.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QValidator>

#include "qv8/platform/FontFromQt.h"

namespace qv8 {

namespace {

// MaxLength limits what the user types, not what code sets: a line edit's
// own limit would cut Text too, while a validator only sees typing.
class TLengthValidator : public QValidator {
public:
    // Holds a reference, not a copy, so a later SetMaxLength takes effect without a new validator.
    // The limit must outlive the validator's use.
    TLengthValidator(QObject* parent, const int& limit) : QValidator(parent), FLimit(limit) {}
    State validate(QString& input, int&) const override {
        // Invalid makes the line edit reject the change; a limit of 0 turns the check off.
        return FLimit > 0 && input.size() > FLimit ? Invalid : Acceptable;
    }

private:
    const int& FLimit;
};

Qt::Alignment QtAlignmentOf(TAlignment alignment) {
    switch (alignment) {
        case TAlignment::taRightJustify: return Qt::AlignRight | Qt::AlignVCenter;
        case TAlignment::taCenter: return Qt::AlignHCenter | Qt::AlignVCenter;
        default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}
}  // namespace

TEdit::TEdit(QWidget* parent) : TGuardedEvents(parent) {
    setValidator(new TLengthValidator(this, FMaxLength));
    ApplyColors();
    // A typed key changes the text in the middle of the edit's key handling.
    connect(this, &QLineEdit::textChanged, this,
            Guarded(this, [this] { AfterEvent([this] { static_cast<void>(FireSurvived(this, FOnChange)); }); }));
}

int TEdit::AutoSizeHeight() const {
    // The sunken border and the text's margins add 8 pixels to a line.
    constexpr int kBorderAndMargins = 8;
    return TextMetricsOf(FontFromQt(font(), FFontColor)).Height + kBorderAndMargins;
}

// Negative values count as 0, no limit. Text already present is left alone.
void TEdit::SetMaxLength(int value) { FMaxLength = value < 0 ? 0 : value; }

void TEdit::SetAlignment(TAlignment value) {
    FAlignment = value;
    setAlignment(QtAlignmentOf(value));
}

void TEdit::SetColor(TColor value) {
    FColor = value;
    ApplyColors();
}

void TEdit::SetFontColor(TColor value) {
    FFontColor = value;
    ApplyColors();
}

void TEdit::ApplyColors() {
    // Starts from the current palette so that its other colours survive.
    QPalette colors = palette();
    colors.setColor(QPalette::Base, ToQColor(FColor));
    colors.setColor(QPalette::Text, ToQColor(FFontColor));
    setPalette(colors);
}

void TEdit::keyPressEvent(QKeyEvent* event) {
    // A result of 0 means the handler swallowed the key. Accepting the event also keeps it from
    // travelling on to the parent widget.
    if (FOnKeyDown && FireKeyEvent(FOnKeyDown, this, *event) == 0) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    FireAfterCrossing(this, TCrossing::FocusLeave, FOnExit);
}

void TEdit::mousePressEvent(QMouseEvent* event) {
    // The edit handles the press first, so the handler already finds the cursor at the clicked
    // place.
    QLineEdit::mousePressEvent(event);
    if (FOnMouseDown) {
        const QPoint at = event->position().toPoint();
        FOnMouseDown(this, MouseButtonOf(event->button()), ShiftStateFrom(event->modifiers(), event->buttons()),
                     at.x(), at.y());
    }
}

TMemo::TMemo(QWidget* parent) : TGuardedEvents(parent) {
    // setPlainText emits this signal too, so SetLines also reaches OnChange.
    connect(this, &QPlainTextEdit::textChanged, this, Guarded(this, [this] {
        if (FOnChange) FOnChange(this);
    }));
}

QStringList TMemo::Lines() const {
    const QString text = toPlainText();
    // Splitting an empty text would give one empty line; an empty memo should report none. A list
    // holding a single empty string therefore reads back as an empty list.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void TMemo::SetLines(const QStringList& value) { setPlainText(value.join(QLatin1Char('\n'))); }

}  // namespace qv8
