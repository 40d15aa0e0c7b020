// The list a panel combo box opens, measured as the user sees it: the width
// and place of the list window shown, in every style that opens a list.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QImage>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QFontMetricsF>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "qv8/platform/FontFromQt.h"
#include "qv8/widgets/panels/PbCmboBx.h"
#include "widgets/panels/PbComboBoxStyleName.h"

namespace qv8 {
namespace {

using TListStyle = TPbCustomComboBox::TComboBoxStyle;

const QString kWideItem = QStringLiteral("Channel 1 output level");
// The wide item with twelve control characters, which an owner-drawn item
// is drawn without.
const QString kWideItemWithControlCharacters =
    QStringLiteral("Channel\x01\x02\x03 1\x04\x05\x06 output\x07\x08\x0b level\x0e\x0f\x1b");

// The width of the widest item text as the list draws it: on the item
// canvas in the owner-draw styles, in whole pixels of the list's font in
// the others.
int WidestDrawnText(const TPbComboBox& box, const QStringList& shownTexts) {
    int widest = 0;
    for (const QString& text : shownTexts) {
        const int width = box.IsOwnerDraw()
                              ? TextExtentOf(FontFromQt(box.font(), clWindowText), text).width()
                              : static_cast<int>(std::ceil(QFontMetricsF(box.view()->font()).horizontalAdvance(text)));
        widest = std::max(widest, width);
    }
    return widest;
}

// A box in a window of its own, whose list the test opens and measures.
class PbComboBoxListWindow : public testing::TestWithParam<TListStyle> {
protected:
    void SetUp() override {
        FWindow.setGeometry(40, 40, 300, 80);
        FBox = new TPbComboBox(&FWindow, GetParam());
        FBox->setGeometry(10, 10, 60, 22);
    }

    void Show() {
        FWindow.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&FWindow));
    }

    // The list window, once it is shown.
    QWidget* OpenList() {
        FBox->showPopup();
        QWidget* list = FBox->view()->window();
        EXPECT_TRUE(QTest::qWaitFor([list] { return list->isVisible(); }));
        return list;
    }

    int ShownListWidth() {
        const int width = OpenList()->width();
        FBox->hidePopup();
        return width;
    }

    QWidget FWindow;
    TPbComboBox* FBox = nullptr;
};

struct TListWidthCase {
    const char* Name;
    QStringList Items;
    // The texts of the items as they show.
    QStringList Shown;
    int BoxWidth;
    int DropDownWidth;
    bool ScrollBar;
    // A fixed width the list opens at; 0 for the automatic width.
    int FixedWidth;
};

TEST_P(PbComboBoxListWindow, OpensAtTheAutomaticWidthOrTheOneGiven) {
    ASSERT_NO_FATAL_FAILURE(Show());
    QStringList outputs;
    for (int i = 1; i <= 10; ++i) outputs.append(QStringLiteral("Output %1").arg(i));
    std::vector<TListWidthCase> cases{
        {"an item wider than the box", {kWideItem, "LP"}, {kWideItem, "LP"}, 60, 0, false, 0},
        {"more items than DropDownCount", outputs, outputs, 40, 0, true, 0},
        {"items narrower than the box", {"LP", "HP"}, {"LP", "HP"}, 120, 0, false, 120},
        {"DropDownWidth wider than the box", {kWideItem}, {kWideItem}, 60, 200, false, 200},
        // The list is never narrower than the box.
        {"DropDownWidth narrower than the box", {"LP"}, {"LP"}, 120, 50, false, 120},
    };
    if (FBox->IsOwnerDraw()) {
        cases.push_back({"an item with control characters", {kWideItemWithControlCharacters}, {kWideItem}, 60, 0,
                         false, 0});
    }
    for (const TListWidthCase& c : cases) {
        SCOPED_TRACE(c.Name);
        FBox->ClearItems();
        for (const QString& item : c.Items) FBox->Add(item);
        FBox->resize(c.BoxWidth, FBox->height());
        FBox->SetDropDownWidth(c.DropDownWidth);
        const int scrollBar = c.ScrollBar ? FBox->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, FBox) : 0;
        const int expected = c.FixedWidth > 0 ? c.FixedWidth : WidestDrawnText(*FBox, c.Shown) + scrollBar + 8;
        ASSERT_GE(expected, c.BoxWidth);
        EXPECT_EQ(ShownListWidth(), expected);
    }
}

// The styles whose items Qt draws, each with the words that name it.
const std::pair<TListStyle, const char*> kQtDrawnStyles[] = {{TListStyle::csDropDown, "drop-down"},
                                                             {TListStyle::csDropDownList, "drop-down list"}};

// Opens the box's list and waits until it shows.
QAbstractItemView* OpenedList(QComboBox& combo) {
    combo.showPopup();
    QAbstractItemView* view = combo.view();
    EXPECT_TRUE(QTest::qWaitFor([view] { return view->window()->isVisible(); }));
    return view;
}

// Every item shows whole in the widget style's list at the automatic width:
// the style needs no more room for it than the list has.
TEST(PbComboBoxListItems, ShowWholeAtTheAutomaticWidth) {
    for (const auto& [style, name] : kQtDrawnStyles) {
        SCOPED_TRACE(name);
        QWidget window;
        window.setGeometry(40, 40, 300, 80);
        TPbComboBox box(&window, style);
        box.setGeometry(10, 10, 60, 22);
        for (const char* item : {"Channel 1 output level", "LK -24", "Bypass", "High shelf (Q 0.7)"}) box.Add(item);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QAbstractItemView* view = OpenedList(box);
        for (int row = 0; row < box.count(); ++row) {
            QStyleOptionViewItem option;
            option.initFrom(view);
            const QSize needed = view->itemDelegate()->sizeHint(option, box.model()->index(row, 0));
            EXPECT_LE(needed.width(), view->viewport()->width()) << box.itemText(row).toStdString();
        }
        box.hidePopup();
    }
}

// What the list shows of the model beside the items, as in a QComboBox: a
// delegate the program gave stays the list's, and a separator shows as a
// line across its row.
TEST(PbComboBoxListItems, KeepAProgramsDelegateAndShowSeparatorsAsAQComboBoxDoes) {
    for (const auto& [style, name] : kQtDrawnStyles) {
        SCOPED_TRACE(name);
        QWidget window;
        window.setGeometry(40, 40, 300, 120);
        TPbComboBox box(&window, style);
        box.setGeometry(10, 10, 120, 22);
        QComboBox plain(&window);
        plain.setEditable(style == TListStyle::csDropDown);
        plain.setGeometry(150, 10, 120, 22);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        for (QComboBox* combo : std::initializer_list<QComboBox*>{&plain, &box}) {
            SCOPED_TRACE(combo == &box ? "panel combo box" : "QComboBox");
            combo->addItems({"LK -24", "BW -12"});
            combo->insertSeparator(1);
            QAbstractItemView* view = OpenedList(*combo);
            const QRect row = view->visualRect(combo->model()->index(1, 0));
            ASSERT_GT(row.height(), 0) << "the separator has a row";
            const QImage shown = view->viewport()->grab(row).toImage();
            const QRgb background = shown.pixel(0, 0);
            bool ink = false;
            for (int y = 0; y < shown.height() && !ink; ++y)
                for (int x = 0; x < shown.width() && !ink; ++x) ink = shown.pixel(x, y) != background;
            EXPECT_TRUE(ink) << "the separator's row is blank";
            combo->hidePopup();

            QStyledItemDelegate programs;
            combo->setItemDelegate(&programs);
            OpenedList(*combo);
            EXPECT_EQ(combo->itemDelegate(), &programs);
            EXPECT_EQ(view->itemDelegate(), &programs);
            combo->hidePopup();
            combo->setItemDelegate(new QStyledItemDelegate(combo));
        }
    }
}

// What the program does with a delegate of its own around the box's
// owner-draw style, and what the list has once the box leaves the style.
enum class TProgramsDelegate { None, Kept, FreedBefore, FreedDuring, GivenAndFreedDuring };

struct TDelegateCase {
    TProgramsDelegate Programs;
    const char* Name;
};

const TDelegateCase kDelegateCases[] = {
    {TProgramsDelegate::None, "none given: the box's own list delegate"},
    {TProgramsDelegate::Kept, "given before and kept: the program's"},
    {TProgramsDelegate::FreedBefore, "given and freed before: none"},
    {TProgramsDelegate::FreedDuring, "given before, freed in the owner-draw style: none"},
    {TProgramsDelegate::GivenAndFreedDuring, "given and freed in the owner-draw style, the list opened: none"},
};

// An owner-draw style draws the items itself for as long as the box has it;
// the delegate the program gave the box before comes back with the style,
// and where the program freed its delegate the list has none, as a
// QComboBox's list has none then.
TEST(PbComboBoxListItems, GetTheProgramsDelegateBackAfterAnOwnerDrawStyle) {
    for (const TDelegateCase& tested : kDelegateCases) {
        SCOPED_TRACE(tested.Name);
        TPbComboBox box(nullptr, TListStyle::csDropDownList);
        box.setGeometry(40, 40, 120, box.height());
        box.Add("LK -24");
        auto* programs = new QStyledItemDelegate(&box);
        const QPointer<QAbstractItemDelegate> given(programs);
        static_cast<void>(box.view());
        if (tested.Programs != TProgramsDelegate::None && tested.Programs != TProgramsDelegate::GivenAndFreedDuring)
            box.setItemDelegate(programs);
        if (tested.Programs == TProgramsDelegate::FreedBefore) delete programs;
        box.SetStyle(TListStyle::csOwnerDrawFixed);
        EXPECT_NE(box.itemDelegate(), nullptr);
        EXPECT_NE(box.itemDelegate(), given.data());
        if (tested.Programs == TProgramsDelegate::FreedDuring) delete programs;
        if (tested.Programs == TProgramsDelegate::GivenAndFreedDuring) {
            box.setItemDelegate(programs);
            delete programs;
            box.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
            box.showPopup();
            box.hidePopup();
        }
        box.SetStyle(TListStyle::csDropDownList);
        switch (tested.Programs) {
            case TProgramsDelegate::None:
                ASSERT_NE(box.itemDelegate(), nullptr);
                EXPECT_FALSE(box.itemDelegate()->inherits("QComboBoxDelegate"));
                break;
            case TProgramsDelegate::Kept: EXPECT_EQ(box.itemDelegate(), given.data()); break;
            default: EXPECT_EQ(box.view()->itemDelegate(), nullptr);
        }
    }
}

// The list opens where Qt places a list: from the box's left edge, in
// either layout direction, and moved back inside the screen where that
// edge is too near the screen's right edge.
TEST_P(PbComboBoxListWindow, OpensByTheBoxAndOnTheScreen) {
    FBox->Add(kWideItem);
    const QRect screen = FWindow.screen()->availableGeometry();
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        for (const bool byTheScreenEdge : {false, true}) {
            SCOPED_TRACE(std::string(direction == Qt::LeftToRight ? "left to right" : "right to left") +
                         (byTheScreenEdge ? ", by the screen's right edge" : ""));
            FWindow.setLayoutDirection(direction);
            // By the edge, the box's right edge is 20 pixels from the screen's.
            const int boxRight = FBox->x() + FBox->width() - 1;
            const int windowX = byTheScreenEdge ? screen.right() - 20 - boxRight : screen.left() + 200;
            FWindow.move(windowX, screen.top() + 100);
            ASSERT_NO_FATAL_FAILURE(Show());
            const QRect box(FBox->mapToGlobal(QPoint(0, 0)), FBox->size());

            const QRect list = OpenList()->geometry();
            FBox->hidePopup();
            FWindow.hide();
            EXPECT_EQ(list.width(), WidestDrawnText(*FBox, {kWideItem}) + 8);
            EXPECT_TRUE(screen.contains(list)) << list.x() << "," << list.y() << " " << list.width();
            if (byTheScreenEdge)
                EXPECT_EQ(list.right(), screen.right());
            else
                EXPECT_EQ(list.left(), box.left());
            // Over the box or beside it.
            EXPECT_LE(std::abs(list.center().y() - box.center().y()), (list.height() + box.height()) / 2 + 1);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(PbComboBox, PbComboBoxListWindow,
                         testing::Values(TListStyle::csDropDown, TListStyle::csSimple, TListStyle::csDropDownList,
                                         TListStyle::csOwnerDrawFixed, TListStyle::csOwnerDrawVariable),
                         ComboStyleName);

}  // namespace
}  // namespace qv8
