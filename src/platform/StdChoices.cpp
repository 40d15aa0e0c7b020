/*
 * Implements a check box and a drop-down list on top of the Qt widgets. Qt's signals are passed to
 * a single stored handler each, through the guarded wrapper, and an unset handler is skipped. The
 * list also ties its height to its font.
 */
#include "qv8/platform/StdChoices.h"

#include <QEvent>
#include <QPalette>

#include "qv8/platform/FontFromQt.h"

namespace qv8 {

TCheckBox::TCheckBox(QWidget* parent) : TGuardedEvents(parent) {
    connect(this, &QCheckBox::toggled, this, Guarded(this, [this] {
        if (FOnClick) FOnClick(this);
    }));
}

void TCheckBox::SetFontColor(TColor value) {
    FFontColor = value;
    QPalette colors = palette();
    colors.setColor(QPalette::WindowText, ToQColor(value));
    setPalette(colors);
}

TComboBox::TComboBox(QWidget* parent) : TGuardedEvents(parent) {
    setEditable(false);
    // Qt emits activated for a user's choice but not for setCurrentIndex, which keeps SetItemIndex
    // silent.
    connect(this, &QComboBox::activated, this, Guarded(this, [this] {
        if (FOnChange) FOnChange(this);
    }));
    setFixedHeight(FieldHeight());
}

int TComboBox::FieldHeight() const {
    // A pixel above and below the line, and the 3-pixel border round it.
    constexpr int kMarginsAndBorder = 8;
    return TextMetricsOf(FontFromQt(font(), clWindowText)).Height + kMarginsAndBorder;
}

void TComboBox::changeEvent(QEvent* event) {
    QComboBox::changeEvent(event);
    // The fixed height was computed from the old font and must be renewed.
    if (event->type() == QEvent::FontChange) setFixedHeight(FieldHeight());
}

QStringList TComboBox::Items() const {
    QStringList items;
    for (int i = 0; i < count(); ++i) items.append(itemText(i));
    return items;
}

void TComboBox::SetItems(const QStringList& value) {
    // The earlier choice is dropped, even if the same item is listed again.
    clear();
    addItems(value);
}

// With three items, 0 to 2 select; 3 or -5 becomes -1, no selection.
void TComboBox::SetItemIndex(int value) { setCurrentIndex(value >= 0 && value < count() ? value : -1); }

}  // namespace qv8
