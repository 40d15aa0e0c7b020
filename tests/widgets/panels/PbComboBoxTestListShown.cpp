// The list a panel combo box opens, as it shows in each widget style Qt
// offers: the rows it shows and the text each item shows, read from what the
// list draws, also at screen scale factors 1.25 and 2; and the list and the
// box as the widget style changes.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QProxyStyle>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QWidget>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "qv8/widgets/panels/PbCmboBx.h"
#include "support/TextRecording.h"
#include "widgets/panels/PbComboBoxStyleName.h"

namespace qv8 {
namespace {

using TBoxStyle = TPbCustomComboBox::TComboBoxStyle;

using test::TDrawnText;
using test::TTextRecording;

// What a row of the list shows: the texts drawn on its line, left to right.
TDrawnText ShownInRow(const std::vector<TDrawnText>& texts, const QRect& row) {
    std::vector<TDrawnText> onRow;
    for (const TDrawnText& text : texts)
        if (text.Baseline >= row.top() && text.Baseline <= row.bottom() + 1) onRow.push_back(text);
    std::sort(onRow.begin(), onRow.end(), [](const auto& a, const auto& b) { return a.Left < b.Left; });
    TDrawnText shown{QString(), 1e9, -1e9, static_cast<double>(row.top()), QColor()};
    for (const TDrawnText& text : onRow) {
        shown.Text += text.Text;
        shown.Left = std::min(shown.Left, text.Left);
        shown.Right = std::max(shown.Right, text.Right);
    }
    return shown;
}

// The rows the list shows whole.
int RowsShown(const QAbstractItemView& view) {
    int rows = 0;
    for (int row = 0; row < view.model()->rowCount(); ++row)
        if (view.viewport()->rect().contains(view.visualRect(view.model()->index(row, 0)))) ++rows;
    return rows;
}

// Opens the box's list and waits until it shows; false if it does not.
bool OpenList(QComboBox& box) {
    box.showPopup();
    QWidget* list = box.view()->window();
    return QTest::qWaitFor([list] { return list->isVisible(); });
}

// Makes one of Qt's widget styles the application's for a while.
class TApplicationStyle {
public:
    explicit TApplicationStyle(const QString& key) : FBefore(QApplication::style()->name()) {
        QApplication::setStyle(key);
    }
    ~TApplicationStyle() { QApplication::setStyle(FBefore); }

private:
    QString FBefore;
};

// The scale factor the screen is run at.
double ScaleFactor() {
    return qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble() : 1.0;
}

const QStringList kItems = [] {
    QStringList items{"A rather long item text here", "LK -24", "Channel 1 output level", "Bypass", "W"};
    for (int i = 1; i <= 24; ++i) items.append(QStringLiteral("Output %1").arg(i));
    items.append(QStringLiteral("High shelf filter (Q 0.7)"));
    return items;
}();

struct TShownListCase {
    const char* Name;
    int Count;
    int DropDownCount;
    // A separator put before the item at this index, none where -1; the
    // last item is selected where there is one, and the list opens scrolled
    // to it.
    int SeparatorAt = -1;
};

const TShownListCase kShownListCases[] = {
    {"fewer items than DropDownCount", 3, 8},
    {"more items than DropDownCount", 30, 8},
    {"more items than a DropDownCount of 5", 12, 5},
    {"a separator among the first rows, the last item selected", 12, 5, 1},
};

class PbComboBoxListShown : public testing::TestWithParam<TBoxStyle> {};

// The list shows DropDownCount rows, and scrolls through the others; every
// item shows its whole text inside the list at the automatic width.
TEST_P(PbComboBoxListShown, ShowsDropDownCountRowsOfWholeItemsInEveryWidgetStyle) {
    for (const QString& widgetStyle : QStyleFactory::keys()) {
        const TApplicationStyle applicationStyle(widgetStyle);
        for (const TShownListCase& c : kShownListCases) {
            SCOPED_TRACE(widgetStyle.toStdString() + ", " + c.Name);
            QWidget window;
            window.setGeometry(40, 40, 300, 80);
            TPbComboBox box(&window, GetParam());
            box.setGeometry(10, 10, 60, box.height());
            box.SetDropDownCount(c.DropDownCount);
            for (const QString& item : kItems.mid(0, c.Count)) box.Add(item);
            if (c.SeparatorAt >= 0) {
                box.insertSeparator(c.SeparatorAt);
                box.SetItemIndex(box.count() - 1);
            }
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            ASSERT_TRUE(OpenList(box));
            QAbstractItemView* view = box.view();
            QWidget* list = view->window();
            EXPECT_DOUBLE_EQ(list->devicePixelRatioF(), ScaleFactor());
            EXPECT_EQ(list->width(), box.ActualDropDownWidth());

            QWidget* viewport = view->viewport();
            EXPECT_EQ(RowsShown(*view), std::min(box.count(), c.DropDownCount));
            int rowsHeight = 0;
            for (int row = 0; row < box.count(); ++row) {
                const QRect rect = view->visualRect(box.model()->index(row, 0));
                if (viewport->rect().contains(rect)) rowsHeight += rect.height();
            }
            EXPECT_EQ(viewport->height(), rowsHeight) << "a row shown in part";
            EXPECT_EQ(view->verticalScrollBar()->isVisible(), box.count() > c.DropDownCount);

            for (int row = 0; row < box.count(); ++row) {
                if (row == c.SeparatorAt) continue;
                const QModelIndex index = box.model()->index(row, 0);
                view->scrollTo(index);
                const QRect rect = view->visualRect(index);
                ASSERT_TRUE(viewport->rect().contains(rect)) << "row " << row << " scrolled to";
                const TDrawnText shown = ShownInRow(TTextRecording(*viewport).Texts(), rect);
                EXPECT_EQ(shown.Text.toStdString(), box.itemText(row).toStdString());
                EXPECT_GE(shown.Left, 0) << box.itemText(row).toStdString();
                EXPECT_LE(shown.Right, viewport->width()) << box.itemText(row).toStdString();
            }
            box.hidePopup();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(PbComboBox, PbComboBoxListShown,
                         testing::Values(TBoxStyle::csDropDown, TBoxStyle::csDropDownList,
                                         TBoxStyle::csOwnerDrawFixed, TBoxStyle::csOwnerDrawVariable),
                         ComboStyleName);

// ---- The widget style changing

QStringList Outputs(int count) {
    QStringList items;
    for (int i = 1; i <= count; ++i) items.append(QStringLiteral("Output %1").arg(i));
    return items;
}

QRect EditField(const QComboBox& box) {
    QStyleOptionComboBox option;
    option.initFrom(&box);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    return box.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &box);
}

// A box that lived through a change of the application's widget style draws
// as one made in the new style, and its list stays a list.
TEST(PbComboBoxListStyle, FollowsAChangeOfTheApplicationsStyle) {
    const QStringList styles = QStyleFactory::keys();
    for (const QString& from : styles) {
        for (const QString& to : styles) {
            if (from == to) continue;
            SCOPED_TRACE((from + " to " + to).toStdString());
            const TApplicationStyle before(from);
            QWidget window;
            window.setGeometry(40, 40, 300, 100);
            // Takes the focus, which would mark the first box.
            QLineEdit focused(&window);
            focused.setGeometry(10, 90, 60, 8);
            // An editable box and a list-only one, in the style of the moment.
            const auto makeBoxes = [&window](int left) {
                std::array<TPbComboBox*, 2> boxes{};
                for (int i = 0; i < 2; ++i) {
                    boxes[i] = new TPbComboBox(&window, i == 0 ? TBoxStyle::csDropDown : TBoxStyle::csDropDownList);
                    boxes[i]->setGeometry(left, 10 + i * 40, 120, boxes[i]->height());
                    boxes[i]->addItems(Outputs(20));
                    boxes[i]->setCurrentIndex(3);
                    boxes[i]->show();
                }
                return boxes;
            };
            const auto lived = makeBoxes(10);
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            QApplication::setStyle(to);
            const auto made = makeBoxes(150);
            for (int i = 0; i < 2; ++i) {
                SCOPED_TRACE(i == 0 ? "drop-down" : "drop-down list");
                EXPECT_EQ(lived[i]->size(), made[i]->size());
                EXPECT_TRUE(lived[i]->grab().toImage() == made[i]->grab().toImage()) << "drawn otherwise";
                ASSERT_TRUE(OpenList(*lived[i]));
                EXPECT_EQ(RowsShown(*lived[i]->view()), lived[i]->DropDownCount());
                lived[i]->hidePopup();
            }
        }
    }
}

// A style the program gives the box draws it, and the list, which keeps the
// application's style, stays a list with room for every item; so with the
// application's style back, and with another box's style.
TEST(PbComboBoxListStyle, FollowsAStyleTheProgramGivesTheBox) {
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
    const TApplicationStyle windows("Windows");
    QWidget window;
    window.setGeometry(40, 40, 300, 100);
    TPbComboBox box(&window, TBoxStyle::csDropDown);
    TPbComboBox other(&window, TBoxStyle::csDropDownList);
    box.setGeometry(10, 10, 120, box.height());
    other.setGeometry(10, 50, 120, other.height());
    for (TPbComboBox* combo : {&box, &other}) {
        combo->addItem(kItems.front());
        combo->addItems(Outputs(20));
    }
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QRect windowsField = EditField(box);

    box.setStyle(fusion.get());
    // Each box given the other's style: neither draws through itself.
    other.setStyle(box.style());
    box.setStyle(other.style());
    for (TPbComboBox* combo : {&box, &other}) {
        SCOPED_TRACE(combo == &box ? "the box given Fusion" : "the other box");
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.subControls = QStyle::SC_All;
        EXPECT_EQ(combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, combo),
                  fusion->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, combo));
        ASSERT_TRUE(OpenList(*combo));
        QAbstractItemView* view = combo->view();
        EXPECT_EQ(RowsShown(*view), combo->DropDownCount());
        // The list, in the application's style, has room for the widest item
        // beside its own scroll bar.
        const QRect widest = view->visualRect(combo->model()->index(0, 0));
        EXPECT_EQ(ShownInRow(TTextRecording(*view->viewport()).Texts(), widest).Text.toStdString(),
                  kItems.front().toStdString());
        combo->hidePopup();
    }
    EXPECT_EQ(box.lineEdit()->geometry(), EditField(box));
    EXPECT_NE(EditField(box), windowsField);

    box.setStyle(nullptr);
    EXPECT_EQ(EditField(box), windowsField);
    EXPECT_EQ(box.lineEdit()->geometry(), windowsField);
}

// Style sheets draw the box through its style, in every place they may be
// set: it draws, and its list opens and picks.
TEST(PbComboBoxListStyle, DrawsAndOpensUnderAStyleSheet) {
    const char* const places[] = {"the box", "its window", "the application"};
    for (const char* place : places) {
        SCOPED_TRACE(place);
        QWidget window;
        window.setGeometry(40, 40, 300, 80);
        TPbComboBox box(&window, TBoxStyle::csDropDownList);
        box.setGeometry(10, 10, 120, box.height());
        box.addItems(Outputs(3));
        const QString sheet = QStringLiteral("QComboBox { color: darkblue; }");
        const auto clearSheet = qScopeGuard([] { qApp->setStyleSheet(QString()); });
        if (place == places[0]) box.setStyleSheet(sheet);
        if (place == places[1]) window.setStyleSheet(sheet);
        if (place == places[2]) qApp->setStyleSheet(sheet);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_FALSE(box.grab().isNull());
        box.setCurrentIndex(0);
        ASSERT_TRUE(OpenList(box));
        QTest::keyClick(box.view(), Qt::Key_Down);
        QTest::keyClick(box.view(), Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(box.currentIndex(), 1);
    }
}

}  // namespace
}  // namespace qv8

// ---- What Qt programs do with a widget's style

namespace qv8 {
namespace {

// A style a program makes its own, passing everything to another.
QStyle* ProxyOf(QStyle* style) { return new QProxyStyle(style); }

std::unique_ptr<QComboBox> MakeBox(bool panel, QWidget* parent) {
    if (panel) return std::make_unique<TPbComboBox>(parent, TBoxStyle::csDropDownList);
    return std::make_unique<QComboBox>(parent);
}

// The box's style() is QWidget's: the application's, the one given, and the
// application's again once the program takes its own back.
TEST(PbComboBoxWidgetStyle, KeepsQWidgetsContractAsAQComboBoxDoes) {
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
    for (const bool panel : {false, true}) {
        SCOPED_TRACE(panel ? "panel box" : "QComboBox");
        const auto box = MakeBox(panel, nullptr);
        EXPECT_EQ(box->style(), QApplication::style());
        box->setStyle(fusion.get());
        EXPECT_EQ(box->style(), fusion.get());
        box->setStyle(nullptr);
        EXPECT_EQ(box->style(), QApplication::style());
    }
}

struct TStyleUse {
    const char* Name;
    // Done to a shown box and a second one beside it; the list opens after.
    std::function<void(QComboBox& box, QComboBox& other, QWidget& window)> Use;
    // Frees the box while its list is open, after the use.
    bool FreeWithListOpen = false;
};

const TStyleUse kStyleUses[] = {
    {"a proxy of its own style given to it", [](QComboBox& box, QComboBox&, QWidget&) {
         box.setStyle(ProxyOf(box.style()));
     }},
    {"its style given to the application", [](QComboBox& box, QComboBox&, QWidget&) {
         QApplication::setStyle(box.style());
     }},
    {"two boxes each given a proxy of the other's style", [](QComboBox& box, QComboBox& other, QWidget&) {
         box.setStyle(ProxyOf(QStyleFactory::create("Fusion")));
         other.setStyle(ProxyOf(box.style()));
         box.setStyle(ProxyOf(other.style()));
     }},
    {"freed with its list open under its own style sheet",
     [](QComboBox& box, QComboBox&, QWidget&) { box.setStyleSheet("QComboBox { color: darkblue; }"); }, true},
    {"freed with its list open under its window's style sheet",
     [](QComboBox&, QComboBox&, QWidget& window) { window.setStyleSheet("QComboBox { color: darkblue; }"); }, true},
    {"given Fusion under a style sheet, then freed with its list open",
     [](QComboBox& box, QComboBox&, QWidget&) {
         box.setStyleSheet("QComboBox { color: darkblue; }");
         box.setStyle(QStyleFactory::create("Fusion"));
     },
     true},
};

// Runs use in a process of its own, started afresh (a process forked from
// this one would inherit a painting thread pool without its threads): a use
// that crashes, or hangs and is ended after a minute, fails the test.
void ExpectSurvives(const std::function<bool()>& use) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    constexpr unsigned kSecondsAtMost = 60;
    EXPECT_EXIT(
        {
            alarm(kSecondsAtMost);
            std::_Exit(use() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(PbComboBoxWidgetStyle, WhatQtProgramsDoWithStylesNeitherHangsNorCrashes) {
    for (const TStyleUse& use : kStyleUses) {
        for (const bool panel : {false, true}) {
            SCOPED_TRACE(std::string(panel ? "panel box, " : "QComboBox, ") + use.Name);
            ExpectSurvives([&use, panel] {
                QWidget window;
                window.setGeometry(40, 40, 300, 100);
                auto box = MakeBox(panel, &window);
                const auto other = MakeBox(panel, &window);
                box->setGeometry(10, 10, 120, 24);
                other->setGeometry(10, 50, 120, 24);
                box->addItems(Outputs(20));
                window.show();
                if (!QTest::qWaitForWindowExposed(&window)) return false;
                use.Use(*box, *other, window);
                if (!OpenList(*box)) return false;
                if (use.FreeWithListOpen) box.reset();
                QCoreApplication::processEvents();
                return true;
            });
        }
    }
}

// Wherever a style comes from, a list-only box's list shows DropDownCount
// rows and a scroll bar for the others.
TEST(PbComboBoxWidgetStyle, TheListShowsDropDownCountRowsInEverySetup) {
    struct TSetup {
        const char* Name;
        const char* Application;
        const char* Given;
        bool Proxy;
        const char* SheetOn;
    };
    const TSetup setups[] = {
        {"the application's Fusion", "Fusion", nullptr, false, nullptr},
        {"the application's Windows", "Windows", nullptr, false, nullptr},
        {"Fusion given to the box", "Windows", "Fusion", false, nullptr},
        {"a proxy of Fusion given to the box", "Windows", "Fusion", true, nullptr},
        {"a sheet on the box, in Fusion", "Fusion", nullptr, false, "box"},
        {"a sheet on its window, then Fusion given", "Windows", "Fusion", false, "window"},
        {"a sheet on the application, in Fusion", "Fusion", nullptr, false, "application"},
    };
    const QString sheet = QStringLiteral("QComboBox { color: darkblue; }");
    for (const TSetup& setup : setups) {
        SCOPED_TRACE(setup.Name);
        const TApplicationStyle applicationStyle(setup.Application);
        const auto clearSheet = qScopeGuard([] { qApp->setStyleSheet(QString()); });
        // Outlives the box it is given to.
        std::unique_ptr<QStyle> given;
        QWidget window;
        window.setGeometry(40, 40, 300, 80);
        TPbComboBox box(&window, TBoxStyle::csDropDownList);
        box.setGeometry(10, 10, 120, box.height());
        box.addItems(Outputs(30));
        const QString sheetOn = setup.SheetOn != nullptr ? setup.SheetOn : "";
        if (sheetOn == "box") box.setStyleSheet(sheet);
        if (sheetOn == "window") window.setStyleSheet(sheet);
        if (sheetOn == "application") qApp->setStyleSheet(sheet);
        if (setup.Given != nullptr) {
            given.reset(QStyleFactory::create(setup.Given));
            if (setup.Proxy) given.reset(ProxyOf(given.release()));
            box.setStyle(given.get());
        }
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_TRUE(OpenList(box));
        EXPECT_EQ(RowsShown(*box.view()), box.DropDownCount());
        EXPECT_TRUE(box.view()->verticalScrollBar()->isVisible());
        box.hidePopup();
    }
}

// A style given while a sheet applies is the box's once the sheet goes, as
// it is a QComboBox's.
TEST(PbComboBoxWidgetStyle, KeepsAStyleGivenUnderASheetOnceTheSheetGoes) {
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
    for (const bool panel : {false, true}) {
        SCOPED_TRACE(panel ? "panel box" : "QComboBox");
        const auto box = MakeBox(panel, nullptr);
        box->setStyleSheet("QComboBox { color: darkblue; }");
        box->setStyle(fusion.get());
        box->setStyleSheet(QString());
        EXPECT_EQ(box->style(), fusion.get());
    }
}

}  // namespace
}  // namespace qv8
