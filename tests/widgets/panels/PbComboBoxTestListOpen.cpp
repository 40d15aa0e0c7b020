// Opening a panel combo box's list as a program may drive it: from a
// handler of the opening itself.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QWidget>

#include <string>
#include <utility>

#include "qv8/widgets/panels/PbCmboBx.h"

namespace qv8 {
namespace {

using TBoxStyle = TPbCustomComboBox::TComboBoxStyle;

enum class TOpening { ShowPopup, F4, AltDown, Click };

const std::pair<TOpening, const char*> kOpenings[] = {{TOpening::ShowPopup, "showPopup"},
                                                      {TOpening::F4, "F4"},
                                                      {TOpening::AltDown, "Alt+Down"},
                                                      {TOpening::Click, "a click"}};

void Open(QComboBox& combo, TOpening opening) {
    switch (opening) {
        case TOpening::ShowPopup: return combo.showPopup();
        case TOpening::F4: return QTest::keyClick(&combo, Qt::Key_F4);
        case TOpening::AltDown: return QTest::keyClick(&combo, Qt::Key_Down, Qt::AltModifier);
        case TOpening::Click: {
            QStyleOptionComboBox option;
            option.initFrom(&combo);
            option.editable = combo.isEditable();
            option.subControls = QStyle::SC_All;
            const QRect arrow =
                combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, &combo);
            return QTest::mouseClick(&combo, Qt::LeftButton, Qt::NoModifier, arrow.center());
        }
    }
}

bool ListShown(const QComboBox& combo) {
    QWidget* list = combo.view()->window();
    return QTest::qWaitFor([list] { return list->isVisible(); });
}

// An OnDropDown handler that opens the list again, however the list is
// opened, changes nothing: the list opens once.
TEST(PbComboBoxListOpen, IgnoresAnOpeningFromItsOwnOnDropDown) {
    for (const auto& [opening, opened] : kOpenings) {
        SCOPED_TRACE(opened);
        QWidget window;
        window.setGeometry(40, 40, 300, 80);
        TPbComboBox box(&window, TBoxStyle::csDropDownList);
        box.setGeometry(10, 10, 120, box.height());
        box.Add("LK -24");
        box.Add("BW -12");
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        int dropDowns = 0;
        // Bounded, so that a box that opens again stops before its stack ends.
        box.SetOnDropDown([&](QObject*) {
            if (++dropDowns < 4) box.showPopup();
        });
        Open(box, opening);
        ASSERT_TRUE(ListShown(box));
        EXPECT_EQ(dropDowns, 1);
        EXPECT_TRUE(box.DroppedDown());
        box.hidePopup();

        // The list opens again once the opening is over.
        box.showPopup();
        ASSERT_TRUE(ListShown(box));
        EXPECT_EQ(dropDowns, 2);
        box.hidePopup();
    }
}

}  // namespace
}  // namespace qv8
