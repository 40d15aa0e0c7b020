// The plot as a program's user meets it: a plain application object that
// catches nothing, mouse and keys through the window.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QWindow>

#include <memory>

#include "../../../support/ErrorBoxes.h"
#include "platform/Exception.h"
#include "widgets/plot/editor/vEditorEdit.h"
#include "widgets/plot/editor/vPlotEditor.h"
#include "widgets/plot/vPlotAxis.h"
#include "widgets/plot/vPlotLabel.h"
#include "widgets/plot/vPlotToolBar.h"
#include "widgets/plot/vXYPlot.h"

namespace qv8::plot {
namespace {

QPoint CentreOf(const TRect& rect) { return {(rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2}; }

class PlotUserInput : public ::testing::Test {
protected:
    PlotUserInput() {
        plot = std::make_unique<TvXYPlot>();
        plot->resize(480, 320);
        plot->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(plot.get()));
        plot->PaintedImage();
    }
    ~PlotUserInput() override {
        CloseErrorBoxes();
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        plot.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QPoint PropertiesButton() const { return CentreOf(plot->GetToolBar(0)->Button(iptbbtEdit).DrawRect()); }

    TvPlotEditorForm* OpenEditorFromTheToolBar() {
        QTest::mouseClick(plot->windowHandle(), Qt::LeftButton, {}, PropertiesButton());
        TvPlotEditorForm* form = plot->Master().EditorForm();
        if (form != nullptr) EXPECT_TRUE(QTest::qWaitForWindowExposed(form));
        return form;
    }

    void ClickInto(QWidget& form, QWidget& widget) {
        QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, widget.mapTo(&form, widget.rect().center()));
    }

    std::unique_ptr<TvXYPlot> plot;
};

// Moves without a button reach the plot, so a hint shows over a toolbar
// button; the hint's hold on the mouse ends when the editor opens modally,
// which then takes the clicks.
TEST_F(PlotUserInput, AHintShowsOverThePropertiesButtonAndTheEditorItOpensTakesClicks) {
    QTest::mouseMove(plot->windowHandle(), PropertiesButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return plot->HintData().Visible; }, 5000));
    EXPECT_EQ(plot->HintData().Text, "Properties");

    TvPlotEditorForm* form = OpenEditorFromTheToolBar();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_FALSE(plot->HintData().Visible);
    form->PageControl->setCurrentWidget(form->KindSheet(TvPlotEditorArea::Channel));
    auto* name = qobject_cast<TvComponentEditorEdit*>(form->FindWidget("ChannelNameEdit"));
    ASSERT_NE(name, nullptr);
    ClickInto(*form, *name);
    EXPECT_TRUE(name->hasFocus());
    form->close();
}

// "Activate" without a log file name: the library's error is shown over the
// editor and the program, the editor and the plot go on.
TEST_F(PlotUserInput, ActivatingTheLogWithoutAFileNameShowsTheErrorAndTheProgramGoesOn) {
    TvPlotEditorForm* form = OpenEditorFromTheToolBar();
    ASSERT_NE(form, nullptr);
    auto* controlPages = qobject_cast<QTabWidget*>(form->FindWidget("ControlPageControl"));
    ASSERT_NE(controlPages, nullptr);
    form->PageControl->setCurrentIndex(0);
    for (int i = 0; i < controlPages->count(); ++i)
        if (controlPages->tabText(i) == "File I/O") controlPages->setCurrentIndex(i);
    QWidget* activate = form->FindWidget("ControlLogActivateButton");
    ASSERT_NE(activate, nullptr);
    ASSERT_TRUE(activate->isVisible());

    ClickInto(*form, *activate);
    EXPECT_EQ(OpenErrorBoxTexts(), QStringList{"Log File Name not Defined"});
    EXPECT_FALSE(plot->LoggingActive());
    CloseErrorBoxes();
    EXPECT_EQ(plot->Master().EditorForm(), form);
    form->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(plot->Master().EditorForm(), nullptr);
}

// A step of the column separator while the plot logs: the setter's refusal
// is shown, and the plot keeps logging with its separator.
TEST_F(PlotUserInput, ChangingTheColumnSeparatorWhileLoggingShowsTheRefusal) {
    QTemporaryDir dir;
    plot->SetLogFileName(dir.filePath("plot.log"));
    plot->LogActivate(false);
    const auto separator = plot->DataFileColumnSeparator();
    TvPlotEditorForm* form = OpenEditorFromTheToolBar();
    ASSERT_NE(form, nullptr);
    form->PageControl->setCurrentIndex(0);
    qobject_cast<QTabWidget*>(form->FindWidget("ControlPageControl"))->setCurrentIndex(0);
    QWidget* separators = form->FindWidget("FileColumnSeparatorComboBox");
    ASSERT_NE(separators, nullptr);
    ASSERT_TRUE(separators->isVisible());
    separators->setFocus();
    QTest::keyClick(form->windowHandle(), Qt::Key_Down);
    EXPECT_EQ(OpenErrorBoxTexts(), QStringList{"Data File Column Seperator can not be changed while logging active"});
    EXPECT_TRUE(plot->LoggingActive());
    EXPECT_EQ(plot->DataFileColumnSeparator(), separator);
    CloseErrorBoxes();
    plot->LogDeactivate();
    form->close();
}

// The title adds nothing to the menu: no empty menu opens, and the axis's
// menu still opens on the next right-click.
TEST_F(PlotUserInput, ARightClickOnTheTitleLeavesTheAxisMenuWorking) {
    TvPlotLabel* title = plot->GetLabel(0);
    ASSERT_NE(title, nullptr);
    ASSERT_TRUE(title->Visible());
    QTest::mouseClick(plot->windowHandle(), Qt::RightButton, {}, CentreOf(title->DrawRect()));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);

    QTest::mouseClick(plot->windowHandle(), Qt::RightButton, {}, CentreOf(plot->GetXAxis(0)->DrawRect()));
    QMenu& menu = plot->PopupMenuObject();
    EXPECT_TRUE(QTest::qWaitFor([&] { return menu.isVisible(); }, 2000));
    EXPECT_EQ(QApplication::activePopupWidget(), &menu);
    EXPECT_FALSE(menu.actions().isEmpty());
    menu.close();
}

// A program's handler that the toolbar fires from a click raises: the error
// is shown, and the plot goes on taking clicks.
TEST_F(PlotUserInput, AnErrorInAToolBarClickHandlerIsShownAndThePlotGoesOn) {
    int clicks = 0;
    plot->Events().OnToolBarButtonClick = [&](QObject*, int, int) {
        ++clicks;
        throw Exception(QStringLiteral("Cannot create file \"plot.bmp\""));
    };
    const QPoint copy = CentreOf(plot->GetToolBar(0)->Button(iptbbtCopy).DrawRect());
    QTest::mouseClick(plot->windowHandle(), Qt::LeftButton, {}, copy);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(OpenErrorBoxTexts(), QStringList{"Cannot create file \"plot.bmp\""});
    CloseErrorBoxes();
    QTest::mouseClick(plot->windowHandle(), Qt::LeftButton, {}, copy);
    EXPECT_EQ(clicks, 2);
}

// Freed with its editor open, the plot fires OnAfterCloseEditor while it is
// still whole, so the handler can save its properties.
TEST_F(PlotUserInput, APlotFreedWithItsEditorOpenSavesItsPropertiesFromOnAfterCloseEditor) {
    QTemporaryDir dir;
    const QString file = dir.filePath("plot.cfg");
    int closed = 0;
    TvXYPlot* editedPlot = plot.get();
    plot->Events().OnAfterCloseEditor = [&](QObject*) {
        ++closed;
        editedPlot->SavePropertiesToFile(file);
    };
    ASSERT_NE(OpenEditorFromTheToolBar(), nullptr);
    plot.reset();
    EXPECT_EQ(closed, 1);
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readLine().startsWith("File Type = Plot Config"));
}

}  // namespace
}  // namespace qv8::plot
