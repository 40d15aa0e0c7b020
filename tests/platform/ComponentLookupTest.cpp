/*
 * Exercises the search for widgets by object name over a small tree built afresh for each test.
 * The search ignores case, descends through panels and prefers the shallower match. It stops at a
 * nested window, which can itself be found although its contents cannot.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QWidget>

#include "qv8/platform/ComponentLookup.h"

namespace qv8 {
namespace {

// A window with a panel holding a label, and a dialog window of its own
// placed inside it.
class ComponentLookup : public ::testing::Test {
protected:
    ComponentLookup() {
        FPanel->setObjectName(QStringLiteral("pnlMain"));
        FLabel->setObjectName(QStringLiteral("lblGainInA"));
        FDialog->setObjectName(QStringLiteral("dlgCompressor"));
        // A widget with a parent is no window without this flag, so the inner boundary would not
        // exist.
        FDialog->setWindowFlag(Qt::Window);
        FDialogEdit->setObjectName(QStringLiteral("isThreshold"));
    }

    // Must stay first: the widgets below take it as their parent, directly or through another, and
    // are deleted with it.
    QWidget FWindow;
    QWidget* FPanel = new QWidget(&FWindow);
    QLabel* FLabel = new QLabel(FPanel);
    QWidget* FDialog = new QWidget(&FWindow);
    QWidget* FDialogEdit = new QWidget(FDialog);
};

TEST_F(ComponentLookup, FindsNestedControlsWithoutRegardToCase) {
    EXPECT_EQ(FindComponent(FWindow, u"pnlMain"), FPanel);
    EXPECT_EQ(FindComponent(FWindow, u"LBLGAININA"), FLabel);
    EXPECT_EQ(FindComponentAs<QLabel>(FWindow, u"lblgaininA"), FLabel);
    EXPECT_EQ(FindComponent(*FPanel, u"lblGainInA"), FLabel);
}

TEST_F(ComponentLookup, AnswersNullWhenAbsentOfAnotherKindOrOwnedByAnInnerWindow) {
    EXPECT_EQ(FindComponent(FWindow, u"lblGainInB"), nullptr);
    EXPECT_EQ(FindComponent(FWindow, u""), nullptr);  // unnamed objects never match
    EXPECT_EQ(FindComponentAs<QLabel>(FWindow, u"pnlMain"), nullptr);
    EXPECT_EQ(FindComponent(FWindow, u"dlgCompressor"), FDialog);
    EXPECT_EQ(FindComponent(FWindow, u"isThreshold"), nullptr);
    EXPECT_EQ(FindComponent(*FDialog, u"isthreshold"), FDialogEdit);
}

TEST_F(ComponentLookup, NearerComponentsWinOverDeeperOnesOfTheSameName) {
    // Added after FPanel, so a depth-first walk in child order would reach FLabel first and fail
    // this test.
    auto* shallow = new QWidget(&FWindow);
    shallow->setObjectName(QStringLiteral("LBLGAININA"));
    EXPECT_EQ(FindComponent(FWindow, u"lblGainInA"), shallow);
}

}  // namespace
}  // namespace qv8
