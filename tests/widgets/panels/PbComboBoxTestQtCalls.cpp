// A program that drives the panel combo box through Qt's own calls, which
// remove or replace its edit part, its view or its list window behind the
// box's back: the box goes on as a QComboBox does.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

#include "qv8/widgets/panels/PbCmboBx.h"

namespace qv8 {
namespace {

using TBoxStyle = TPbCustomComboBox::TComboBoxStyle;

// An apple and banana box in a window of its own, shown and active.
class PbComboBoxQtCalls : public testing::Test {
protected:
    explicit PbComboBoxQtCalls(TBoxStyle style = TBoxStyle::csDropDown) : FBox(&FWindow, style) {
        FWindow.setGeometry(40, 40, 200, 80);
        FBox.setGeometry(10, 10, 120, FBox.height());
        FBox.Add("apple");
        FBox.Add("banana");
        FBox.SetOnSelEndOk([this](QObject*) { ++FPicks; });
        FBox.SetOnSelEndCancel([this](QObject*) { ++FCancels; });
    }

    void SetUp() override {
        FWindow.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&FWindow));
        QApplication::setActiveWindow(&FWindow);
        FBox.setFocus();
    }

    void Press(int key, const QString& text = QString()) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(&FBox, &event);
    }

    void OpenList() {
        FBox.showPopup();
        ASSERT_TRUE(QTest::qWaitFor([this] { return FBox.view()->isVisible(); }));
    }

    // The next item, picked by the keys in the open list.
    void PickNextInList() {
        QTest::keyClick(FBox.view(), Qt::Key_Down);
        QTest::keyClick(FBox.view(), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([this] { return !FBox.DroppedDown(); }));
        QCoreApplication::processEvents();
    }

    QWidget FWindow;
    TPbComboBox FBox;
    int FPicks = 0;
    int FCancels = 0;
};

// A handler of the selection makes the box list-only while the program's
// text is being completed: the completion ends on the item it selected.
TEST_F(PbComboBoxQtCalls, AHandlerMakingTheBoxListOnlyEndsTheCompletionOfAWrittenText) {
    const std::pair<const char*, std::function<void(TPbComboBox&)>> listOnly[] = {
        {"SetStyle(csDropDownList)", [](TPbComboBox& box) { box.SetStyle(TBoxStyle::csDropDownList); }},
        {"Qt's setEditable(false)", [](TPbComboBox& box) { box.setEditable(false); }}};
    for (const auto& [name, makeListOnly] : listOnly) {
        SCOPED_TRACE(name);
        FBox.SetStyle(TBoxStyle::csDropDown);
        FBox.SetItemIndex(0);
        const auto handler = [&, makeListOnly = makeListOnly](int index) {
            if (index == 1) makeListOnly(FBox);
        };
        const QMetaObject::Connection connection =
            QObject::connect(&FBox, &QComboBox::currentIndexChanged, &FBox, handler);
        FBox.setEditText("ban");
        QObject::disconnect(connection);
        EXPECT_EQ(FBox.ItemIndex(), 1);
        EXPECT_EQ(FBox.Style(), TBoxStyle::csDropDownList);
        EXPECT_EQ(FBox.lineEdit(), nullptr);
    }
}

// Handlers of the typing take the edit part away, or put another in its
// place, while the box handles the key: the key ends with the edit part the
// box has then.
TEST_F(PbComboBoxQtCalls, AHandlerChangingTheEditPartWhileTheUserTypesEndsTheKey) {
    FBox.SetItemIndex(0);
    FBox.SetOnKeyPress([this](QObject*, QChar&) { FBox.SetStyle(TBoxStyle::csDropDownList); });
    Press(Qt::Key_B, "b");
    EXPECT_EQ(FBox.Style(), TBoxStyle::csDropDownList);
    EXPECT_EQ(FBox.ItemIndex(), 0);

    FBox.SetOnKeyPress(nullptr);
    FBox.SetStyle(TBoxStyle::csDropDown);
    FBox.SetItemIndex(0);
    FBox.lineEdit()->deselect();
    FBox.lineEdit()->end(false);
    const QMetaObject::Connection handler =
        QObject::connect(&FBox, &QComboBox::currentIndexChanged, &FBox, [this](int index) {
            if (index < 0) FBox.setLineEdit(new QLineEdit);
        });
    Press(Qt::Key_X, "x");
    QObject::disconnect(handler);
    EXPECT_EQ(FBox.ItemIndex(), -1);
    ASSERT_NE(FBox.lineEdit(), nullptr);
    EXPECT_EQ(FBox.lineEdit()->text(), "applex");
}

// Qt's setEditable(false) on an editable box makes it list-only as SetStyle
// would: the letters are its search, Backspace and Delete find no edit part.
TEST_F(PbComboBoxQtCalls, QtsSetEditableFalseMakesTheBoxListOnly) {
    FBox.SetItemIndex(0);
    FBox.setEditable(false);
    EXPECT_EQ(FBox.Style(), TBoxStyle::csDropDownList);
    Press(Qt::Key_B, "b");
    EXPECT_EQ(FBox.ItemIndex(), 1);
    EXPECT_EQ(FBox.SearchString(), "b");
    Press(Qt::Key_Backspace, "\b");
    EXPECT_EQ(FBox.ItemIndex(), 0);
    Press(Qt::Key_Delete);
    EXPECT_EQ(FBox.ItemIndex(), 0);
}

// An edit part Qt puts in, by setEditable(true) or setLineEdit, is the
// box's own: without Qt's completer, and completed by the box, typed or
// written.
TEST_F(PbComboBoxQtCalls, AnEditPartQtPutsInIsTheBoxsOwn) {
    const std::pair<const char*, std::function<void(TPbComboBox&)>> puttingIn[] = {
        {"Qt's setEditable(true) on a list-only box",
         [](TPbComboBox& box) {
             box.SetStyle(TBoxStyle::csDropDownList);
             box.setEditable(true);
         }},
        {"setLineEdit on an editable box", [](TPbComboBox& box) { box.setLineEdit(new QLineEdit); }},
        {"setLineEdit on a list-only box", [](TPbComboBox& box) {
             box.SetStyle(TBoxStyle::csOwnerDrawFixed);
             box.setLineEdit(new QLineEdit);
         }}};
    for (const auto& [name, putIn] : puttingIn) {
        SCOPED_TRACE(name);
        FBox.SetStyle(TBoxStyle::csDropDown);
        FBox.SetItemIndex(-1);
        putIn(FBox);
        ASSERT_NE(FBox.lineEdit(), nullptr);
        EXPECT_EQ(FBox.Style(), TBoxStyle::csDropDown);
        EXPECT_EQ(FBox.lineEdit()->completer(), nullptr);
        FBox.setEditText("ban");
        EXPECT_EQ(FBox.ItemIndex(), 1);
        FBox.SetItemIndex(-1);
        FBox.setEditText(QString());
        Press(Qt::Key_A, "a");
        EXPECT_EQ(FBox.ItemIndex(), 0);
        EXPECT_EQ(FBox.lineEdit()->selectedText(), "pple");
    }
}

// A view the program gives the box once its list has opened is watched as
// the old one was: a pick in it is a pick. The old view, which Qt frees,
// is asked nothing as it goes.
TEST_F(PbComboBoxQtCalls, AViewGivenAfterTheListOpenedTakesTheOldOnesPlace) {
    for (const bool openWhileGiven : {false, true}) {
        SCOPED_TRACE(openWhileGiven ? "given while the list is open" : "given after the list closed");
        FBox.SetItemIndex(0);
        OpenList();
        if (!openWhileGiven) FBox.hidePopup();
        FBox.setView(new QListView);
        FBox.hidePopup();
        QCoreApplication::processEvents();
        FPicks = 0;
        FCancels = 0;
        OpenList();
        PickNextInList();
        EXPECT_EQ(FBox.ItemIndex(), 1);
        EXPECT_EQ(FPicks, 1);
        EXPECT_EQ(FCancels, 0);
    }
}

// The program took the view out of its list window: the list opens as it
// does in a QComboBox, which shows no items, and the box takes it as a list
// that did not open.
TEST_F(PbComboBoxQtCalls, AViewTakenOutOfItsListWindowOpensNoList) {
    std::unique_ptr<QAbstractItemView> takenOut;
    {
        TPbComboBox box(&FWindow, TBoxStyle::csDropDownList);
        box.Add("apple");
        box.show();
        takenOut.reset(box.view());
        takenOut->setParent(nullptr);
        box.showPopup();
        QCoreApplication::processEvents();
        EXPECT_FALSE(box.DroppedDown());
        box.hidePopup();
    }
}

}  // namespace
}  // namespace qv8
