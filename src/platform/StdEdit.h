#pragma once

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>

#include "qv8/platform/Alignment.h"
#include "qv8/platform/Color.h"
#include "qv8/platform/ControlEvents.h"
#include "qv8/platform/EventGuard.h"

namespace qv8 {

// The classic single-line edit. OnKeyDown sees every key press first, as a
// virtual key it may change (0 swallows the key); OnExit fires when the focus
// leaves; OnMouseDown when a button goes down in it; OnChange when the text
// changes, from the user or from code.
class TEdit : public TGuardedEvents<QLineEdit> {
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(int MaxLength READ MaxLength WRITE SetMaxLength)
    Q_PROPERTY(qv8::TAlignment Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(qv8::TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(qv8::TColor FontColor READ FontColor WRITE SetFontColor)
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
    Q_CLASSINFO("default MaxLength", "0")
    Q_CLASSINFO("default Alignment", "taLeftJustify")
    Q_CLASSINFO("default Color", "0xFF000005")
    Q_CLASSINFO("default Tag", "0")

public:
    explicit TEdit(QWidget* parent = nullptr);

    QString Text() const { return text(); }
    void SetText(const QString& value) { setText(value); }
    // The most characters the user can type; 0: no limit. Text set by code
    // is not cut.
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);
    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    TColor FontColor() const { return FFontColor; }
    void SetFontColor(TColor value);
    int Tag() const { return FTag; }
    void SetTag(int value) { FTag = value; }
    int SelStart() const { return cursorPosition(); }
    void SetSelStart(int value) { setCursorPosition(value); }
    // The height the classic edit sizes itself to for its font: a line of
    // text inside the sunken border.
    int AutoSizeHeight() const;

    void SetOnKeyDown(TKeyEvent value) { FOnKeyDown = std::move(value); }
    void SetOnExit(TNotifyEvent value) { FOnExit = std::move(value); }
    void SetOnMouseDown(TMouseEvent value) { FOnMouseDown = std::move(value); }
    void SetOnChange(TNotifyEvent value) { FOnChange = std::move(value); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void ApplyColors();

    int FMaxLength = 0;
    TAlignment FAlignment = TAlignment::taLeftJustify;
    TColor FColor = clWindow;
    TColor FFontColor = clWindowText;
    int FTag = 0;
    TKeyEvent FOnKeyDown;
    TNotifyEvent FOnExit;
    TMouseEvent FOnMouseDown;
    TNotifyEvent FOnChange;
};

// The classic multi-line edit with its lines.
class TMemo : public TGuardedEvents<QPlainTextEdit> {
    Q_OBJECT
    Q_PROPERTY(QStringList Lines READ Lines WRITE SetLines)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
    Q_CLASSINFO("default ReadOnly", "False")
    Q_CLASSINFO("default Tag", "0")

public:
    explicit TMemo(QWidget* parent = nullptr);

    QStringList Lines() const;
    void SetLines(const QStringList& value);
    void Append(const QString& line) { appendPlainText(line); }
    void Clear() { clear(); }
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool value) { setReadOnly(value); }
    int Tag() const { return FTag; }
    void SetTag(int value) { FTag = value; }
    void SetOnChange(TNotifyEvent value) { FOnChange = std::move(value); }

private:
    int FTag = 0;
    TNotifyEvent FOnChange;
};

}  // namespace qv8
