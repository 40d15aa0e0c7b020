// Opening a panel combo box's list as a program may drive it: with the
// list's delegate freed, beside a QComboBox given the same calls, and from
// a handler of the opening itself.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QTest>
#include <QWidget>

#include <initializer_list>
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

// Picks the item after the current one in the open list, by the keys.
void PickNextInList(QComboBox& combo) {
    QTest::keyClick(combo.view(), Qt::Key_Down);
    QTest::keyClick(combo.view(), Qt::Key_Return);
    QCoreApplication::processEvents();
}

// How the program frees the list's delegate.
enum class TFreeing { GivenToTheBox, GivenToTheList, TheListsOwn };

const std::pair<TFreeing, const char*> kFreeings[] = {{TFreeing::GivenToTheBox, "setItemDelegate, then freed"},
                                                      {TFreeing::GivenToTheList, "view()->setItemDelegate, then freed"},
                                                      {TFreeing::TheListsOwn, "the list's own delegate freed"}};

void FreeDelegate(QComboBox& combo, TFreeing freeing) {
    if (freeing == TFreeing::TheListsOwn) return delete combo.itemDelegate();
    auto* delegate = new QStyledItemDelegate;
    if (freeing == TFreeing::GivenToTheBox)
        combo.setItemDelegate(delegate);
    else
        combo.view()->setItemDelegate(delegate);
    delete delegate;
}

// A list whose delegate is gone opens and picks, in the box as in a
// QComboBox, however it is opened.
TEST(PbComboBoxListOpen, OpensAndPicksWithTheListsDelegateFreed) {
    for (const TBoxStyle style : {TBoxStyle::csDropDown, TBoxStyle::csDropDownList}) {
        for (const auto& [freeing, freed] : kFreeings) {
            for (const auto& [opening, opened] : kOpenings) {
                SCOPED_TRACE(std::string(style == TBoxStyle::csDropDown ? "drop-down, " : "drop-down list, ") +
                             freed + ", opened by " + opened);
                QWidget window;
                window.setGeometry(40, 40, 300, 80);
                TPbComboBox box(&window, style);
                box.setGeometry(10, 10, 120, box.height());
                QComboBox plain(&window);
                plain.setEditable(style == TBoxStyle::csDropDown);
                plain.setGeometry(150, 10, 120, box.height());
                window.show();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
                for (QComboBox* combo : std::initializer_list<QComboBox*>{&plain, &box}) {
                    SCOPED_TRACE(combo == &box ? "panel combo box" : "QComboBox");
                    combo->addItems({"LK -24", "BW -12", "LP"});
                    combo->setCurrentIndex(0);
                    FreeDelegate(*combo, freeing);
                    Open(*combo, opening);
                    ASSERT_TRUE(ListShown(*combo));
                    PickNextInList(*combo);
                    EXPECT_EQ(combo->currentIndex(), 1);
                    EXPECT_FALSE(combo->view()->window()->isVisible());
                }
            }
        }
    }
}

// The box's owner-draw delegate, freed by the program, is made again when
// the box next takes an owner-draw style.
TEST(PbComboBoxListOpen, DrawsItsItemsAgainAfterItsOwnerDrawDelegateWasFreed) {
    TPbComboBox box(nullptr, TBoxStyle::csOwnerDrawFixed);
    box.setGeometry(40, 40, 120, box.height());
    box.Add("LK -24");
    box.Add("BW -12");
    int drawn = 0;
    box.SetOnDrawItem([&drawn](QObject*, int, const TRect&, TOwnerDrawState) { ++drawn; });
    delete box.itemDelegate();
    box.SetStyle(TBoxStyle::csDropDownList);
    box.SetStyle(TBoxStyle::csOwnerDrawFixed);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    box.showPopup();
    ASSERT_TRUE(ListShown(box));
    drawn = 0;
    box.view()->viewport()->grab();
    EXPECT_GE(drawn, 2);
    box.hidePopup();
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
