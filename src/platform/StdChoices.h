#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QStringList>

#include "qv8/platform/Color.h"
#include "qv8/platform/ControlEvents.h"
#include "qv8/platform/EventGuard.h"

namespace qv8 {

// The classic check box. OnClick fires whenever Checked changes, from the
// user or from code (as the classic control does).
class TCheckBox : public TGuardedEvents<QCheckBox> {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)
    Q_PROPERTY(qv8::TColor FontColor READ FontColor WRITE SetFontColor)
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
    Q_CLASSINFO("default Checked", "False")
    Q_CLASSINFO("default Tag", "0")

public:
    explicit TCheckBox(QWidget* parent = nullptr);

    QString Caption() const { return text(); }
    void SetCaption(const QString& value) { setText(value); }
    bool Checked() const { return isChecked(); }
    void SetChecked(bool value) { setChecked(value); }
    TColor FontColor() const { return FFontColor; }
    void SetFontColor(TColor value);
    int Tag() const { return FTag; }
    void SetTag(int value) { FTag = value; }
    void SetOnClick(TNotifyEvent value) { FOnClick = std::move(value); }

private:
    TColor FFontColor = clWindowText;
    int FTag = 0;
    TNotifyEvent FOnClick;
};

// The classic drop-down list: only listed items can be chosen. OnChange fires
// when the user picks another item; writing ItemIndex from code fires
// nothing. An index outside the list selects nothing.
class TComboBox : public TGuardedEvents<QComboBox> {
    Q_OBJECT
    Q_PROPERTY(QStringList Items READ Items WRITE SetItems)
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex)
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
    Q_CLASSINFO("default ItemIndex", "-1")
    Q_CLASSINFO("default Tag", "0")

public:
    explicit TComboBox(QWidget* parent = nullptr);

    QStringList Items() const;
    void SetItems(const QStringList& value);
    void Add(const QString& item) { addItem(item); }
    void ClearItems() { clear(); }
    int ItemIndex() const { return currentIndex(); }
    void SetItemIndex(int value);
    int Tag() const { return FTag; }
    void SetTag(int value) { FTag = value; }
    void SetOnChange(TNotifyEvent value) { FOnChange = std::move(value); }
    // The height of the closed list, which it keeps whatever height it is
    // given, as the classic drop-down lists do (a height given to them
    // sizes only their list): a line of its font inside the field's border.
    int FieldHeight() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    int FTag = 0;
    TNotifyEvent FOnChange;
};

}  // namespace qv8
