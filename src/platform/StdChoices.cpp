#include "platform/StdChoices.h"

#include <QPalette>

namespace qv8 {

TCheckBox::TCheckBox(QWidget* parent) : QCheckBox(parent) {
    connect(this, &QCheckBox::toggled, this, [this] {
        if (FOnClick) FOnClick(this);
    });
}

void TCheckBox::SetFontColor(TColor value) {
    FFontColor = value;
    QPalette colors = palette();
    colors.setColor(QPalette::WindowText, ToQColor(value));
    setPalette(colors);
}

TComboBox::TComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    connect(this, &QComboBox::activated, this, [this](int index) {
        Q_UNUSED(index);
        if (FOnChange) FOnChange(this);
    });
}

QStringList TComboBox::Items() const {
    QStringList items;
    for (int i = 0; i < count(); ++i) items.append(itemText(i));
    return items;
}

void TComboBox::SetItems(const QStringList& value) {
    clear();
    addItems(value);
}

void TComboBox::SetItemIndex(int value) { setCurrentIndex(value >= 0 && value < count() ? value : -1); }

}  // namespace qv8
