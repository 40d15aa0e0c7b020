// The plot as a program's user meets it: a plain application object that
// catches nothing, mouse and keys through the window.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <memory>

#include "../../../support/ErrorBoxes.h"
#include "qv8/platform/Exception.h"
#include "qv8/platform/IntervalTimer.h"
#include "qv8/platform/MouseCapture.h"
#include "qv8/widgets/plot/base/vDialogs.h"
#include "qv8/widgets/plot/editor/vEditorEdit.h"
#include "qv8/widgets/plot/editor/vEditorListBox.h"
#include "qv8/widgets/plot/editor/vEditorPickers.h"
#include "qv8/widgets/plot/editor/vPlotEditor.h"
#include "qv8/widgets/plot/editor/vPlotLayoutViewer.h"
#include "qv8/widgets/plot/vPlotAxis.h"
#include "qv8/widgets/plot/vPlotChannel.h"
#include "qv8/widgets/plot/vPlotDataView.h"
#include "qv8/widgets/plot/vPlotLabel.h"
#include "qv8/widgets/plot/vPlotToolBar.h"
#include "qv8/widgets/plot/vXYPlot.h"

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
        if (form != nullptr) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(form));
        }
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

// A pick from the open list of column separators while the plot logs, by
// a click and by Enter: the refusal is shown, the plot keeps its separator
// and the list shows it again, so a later apply ("Deactivate") sets
// nothing either.
TEST_F(PlotUserInput, PickingAColumnSeparatorFromTheOpenListWhileLoggingIsRefusedAndShownUndone) {
    QTemporaryDir dir;
    plot->SetLogFileName(dir.filePath("plot.log"));
    TvPlotEditorForm* form = OpenEditorFromTheToolBar();
    ASSERT_NE(form, nullptr);
    form->PageControl->setCurrentIndex(0);
    qobject_cast<QTabWidget*>(form->FindWidget("ControlPageControl"))->setCurrentIndex(0);
    auto* separators = qobject_cast<QComboBox*>(form->FindWidget("FileColumnSeparatorComboBox"));
    ASSERT_NE(separators, nullptr);
    ASSERT_TRUE(separators->isVisible());
    ASSERT_EQ(separators->currentText(), "Tab");
    const auto separator = plot->DataFileColumnSeparator();

    const auto openList = [&] {
        ClickInto(*form, *separators);
        QWidget* list = separators->view()->window();
        EXPECT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }, 2000));
        // The list takes no release until the double-click time has passed
        // since it opened.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        return list;
    };
    const std::function<void(QWidget*)> picks[] = {
        [&](QWidget* list) {
            const QRect comma = separators->view()->visualRect(separators->model()->index(1, 0));
            QTest::mouseClick(list->windowHandle(), Qt::LeftButton, {},
                              separators->view()->viewport()->mapTo(list, comma.center()));
        },
        [&](QWidget* list) {
            QTest::keyClick(list->windowHandle(), Qt::Key_Down);
            QTest::keyClick(list->windowHandle(), Qt::Key_Return);
        },
    };
    const auto press = [&](const char* button) { qobject_cast<QPushButton*>(form->FindWidget(button))->click(); };
    for (const auto& pick : picks) {
        press("ControlLogActivateButton");
        ASSERT_TRUE(plot->LoggingActive());
        pick(openList());
        EXPECT_EQ(OpenErrorBoxTexts(),
                  QStringList{"Data File Column Seperator can not be changed while logging active"});
        EXPECT_TRUE(plot->LoggingActive());
        EXPECT_EQ(plot->DataFileColumnSeparator(), separator);
        EXPECT_EQ(separators->currentText(), "Tab");
        CloseErrorBoxes();
        press("ControlLogDeactivateButton");
        EXPECT_FALSE(plot->LoggingActive());
        EXPECT_EQ(plot->DataFileColumnSeparator(), separator);
        EXPECT_TRUE(OpenErrorBoxTexts().isEmpty());
    }
    form->close();
}

// "Delete" in the layout diagram's menu takes the axis out of the diagram
// at once: no block is left for it, and a right-click on its old place
// offers nothing to edit.
TEST_F(PlotUserInput, AnAxisDeletedFromTheLayoutDiagramLeavesIt) {
    plot->AddYAxis();
    TvPlotEditorForm* form = OpenEditorFromTheToolBar();
    ASSERT_NE(form, nullptr);
    TvPlotLayoutViewer* viewer = form->LayoutViewer();
    form->PageControl->setCurrentWidget(viewer->parentWidget());
    viewer->PaintedImage();
    TvPlotAxis* doomed = plot->GetYAxis(1);
    const TRect block = viewer->BlockRect(doomed);
    ASSERT_FALSE(block.IsEmpty());
    const QPoint place = viewer->mapTo(form, CentreOf(block));
    const std::size_t blocksBefore = viewer->Blocks().size();
    QMenu* menu = form->findChild<QMenu*>("LayoutPopupMenu");
    ASSERT_NE(menu, nullptr);

    QTest::mouseClick(form->windowHandle(), Qt::RightButton, {}, place);
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 2000));
    QAction* remove = menu->findChild<QAction*>("DeleteMenuItem");
    ASSERT_TRUE(remove->isEnabled());
    remove->trigger();
    menu->close();
    EXPECT_EQ(plot->YAxisCount(), 1);
    EXPECT_EQ(viewer->Blocks().size(), blocksBefore - 1);

    // What now lies on that place (the axis left, or the data view grown
    // into it) is what the menu offers.
    QTest::mouseClick(form->windowHandle(), Qt::RightButton, {}, place);
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 2000));
    TvPlotLayoutObject* there = viewer->ObjectAt(CentreOf(block).x(), CentreOf(block).y());
    EXPECT_TRUE(there == nullptr || there == plot->GetYAxis(0) || dynamic_cast<TvPlotDataView*>(there));
    EXPECT_EQ(menu->findChild<QAction*>("EditMenuItem")->isEnabled(), there != nullptr);
    menu->close();
    form->close();
}

// A properties file loaded from the editor makes the channels anew; the
// Channels page then shows the first of them, as when the editor opened.
TEST_F(PlotUserInput, AfterAPropertiesLoadTheChannelsPageShowsTheFirstChannel) {
    QTemporaryDir dir;
    const QString file = dir.filePath("plot.cfg");
    plot->AddChannel();
    plot->AddChannel();
    plot->SavePropertiesToFile(file);
    TvPlotEditorForm* form = OpenEditorFromTheToolBar();
    ASSERT_NE(form, nullptr);
    auto* open = form->findChild<TvComponentEditorOpenPicker*>("ControlPropertiesOpenPicker");
    ASSERT_NE(open, nullptr);
    open->SetFileName(file);
    class TAnswer : public TvDialogRunner {
    public:
        explicit TAnswer(QString name) : FName(std::move(name)) {}
        std::optional<TvFileAnswer> RunOpen(QWidget*, const TvFileRequest&) override { return TvFileAnswer{FName}; }

    private:
        QString FName;
    } answer(file);
    TvDialogRunnerOverride scope(answer);
    open->click();
    auto* channels = form->findChild<TvComponentEditorListBox*>("ChannelListBox");
    ASSERT_NE(channels, nullptr);
    ASSERT_EQ(channels->count(), 3);
    EXPECT_EQ(channels->ItemIndex(), 0);
    EXPECT_EQ(channels->Object(0), plot->GetChannel(0));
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

// The hint's pause on a clock the test moves, the desktop's own mouse
// capture; the plot is shown and active unless a test says otherwise.
class PlotHintInput : public ::testing::Test {
protected:
    PlotHintInput() {
        plot = std::make_unique<TvXYPlot>();
        plot->resize(480, 320);
        plot->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(plot.get()));
        plot->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(plot.get()));
        plot->PaintedImage();
    }
    ~PlotHintInput() override {
        CloseErrorBoxes();
        plot.reset();
    }

    // The pointer comes to rest on the Y axis and the hint's pause passes.
    void RestOnTheAxisForTheHintsPause() {
        const QPoint onAxis = CentreOf(plot->GetYAxis(0)->DrawRect());
        QTest::mouseMove(plot->windowHandle(), onAxis - QPoint(0, 4));
        QTest::mouseMove(plot->windowHandle(), onAxis);
        ASSERT_TRUE(plot->TimerActive());
        timers.Advance(plot->HintsPause());
        ASSERT_TRUE(plot->HintData().Visible);
    }

    TManualTimerSource timers;
    TTimerSourceOverride timerOverride{timers};
    std::unique_ptr<TvXYPlot> plot;
};

// Over the active plot the hint holds the mouse, so it hides when the
// pointer leaves, and lets go when it hides.
TEST_F(PlotHintInput, OverTheActivePlotTheHintHoldsTheMouseUntilItHides) {
    RestOnTheAxisForTheHintsPause();
    EXPECT_EQ(MouseCapture().Capture(), plot.get());
    timers.Advance(plot->HintsHidePause());
    EXPECT_FALSE(plot->HintData().Visible);
    EXPECT_EQ(MouseCapture().Capture(), nullptr);
}

// A modal box the program opens during the hint's pause takes the next
// click at once: the hint shows but leaves the mouse alone.
TEST_F(PlotHintInput, AModalBoxOpenedDuringTheHintsPauseTakesTheClick) {
    const QPoint onAxis = CentreOf(plot->GetYAxis(0)->DrawRect());
    QTest::mouseMove(plot->windowHandle(), onAxis - QPoint(0, 4));
    QTest::mouseMove(plot->windowHandle(), onAxis);
    ASSERT_TRUE(plot->TimerActive());
    QMessageBox box(QMessageBox::Information, "Plot", "Saved", QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    timers.Advance(plot->HintsPause());
    EXPECT_TRUE(plot->HintData().Visible);
    EXPECT_EQ(MouseCapture().Capture(), nullptr);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    QAbstractButton* ok = box.button(QMessageBox::Ok);
    QTest::mouseClick(box.windowHandle(), Qt::LeftButton, {}, ok->mapTo(&box, ok->rect().center()));
    EXPECT_FALSE(box.isVisible());
}

// With another window on top, a pointer passing over the plot's axis
// leaves the next click to that window.
TEST_F(PlotHintInput, WithAnotherWindowOnTopTheHintLeavesItTheClick) {
    QPushButton other("Apply");
    other.resize(120, 40);
    other.move(600, 0);
    int clicks = 0;
    QObject::connect(&other, &QPushButton::clicked, [&] { ++clicks; });
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    RestOnTheAxisForTheHintsPause();
    EXPECT_EQ(MouseCapture().Capture(), nullptr);
    QTest::mouseClick(other.windowHandle(), Qt::LeftButton, {}, other.rect().center());
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace qv8::plot
