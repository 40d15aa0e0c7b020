// A panel combo box and its list as the widget style changes: the
// application's, or the one a program gives the box.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScopeGuard>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QWidget>

#include <array>
#include <memory>

#include "qv8/widgets/panels/PbCmboBx.h"

namespace qv8 {
namespace {

using TBoxStyle = TPbCustomComboBox::TComboBoxStyle;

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

// A style the program gives the box draws it, and the list stays a list;
// so with the application's style back, and with another box's style.
TEST(PbComboBoxListStyle, FollowsAStyleTheProgramGivesTheBox) {
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
    const TApplicationStyle windows("Windows");
    QWidget window;
    window.setGeometry(40, 40, 300, 100);
    TPbComboBox box(&window, TBoxStyle::csDropDown);
    TPbComboBox other(&window, TBoxStyle::csDropDownList);
    box.setGeometry(10, 10, 120, box.height());
    other.setGeometry(10, 50, 120, other.height());
    for (TPbComboBox* combo : {&box, &other}) combo->addItems(Outputs(20));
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
        EXPECT_EQ(RowsShown(*combo->view()), combo->DropDownCount());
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
