// The program frees the plot while a dialog the plot opened is up: the
// dialog closes with it and the program goes on. A plain application object
// that catches nothing; the dialogs are the desktop's own, opened by clicks
// through the window.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <string>
#include <tuple>

#include "qv8/widgets/plot/editor/vEditorColorPicker.h"
#include "qv8/widgets/plot/editor/vEditorPickers.h"
#include "qv8/widgets/plot/editor/vPlotEditor.h"
#include "qv8/widgets/plot/vPlotToolBar.h"
#include "qv8/widgets/plot/vXYPlot.h"

namespace qv8::plot {
namespace {

// The enumerators serve as indices into the name tables of DialogAndRemovalName, so a new one must
// be added there at the same position.
enum class TDialog { ToolBarSave, ToolBarPrint, EditorFont, EditorColor, EditorDataLoad };
enum class TRemoval { Delete, DeleteLater, CloseWindowDeletingOnClose };

// Builds the suffix of each test's name from both parameters: ToolBarPrint with DeleteLater gives
// "ToolBarPrint_DeleteLater". The underscore keeps it a name that gtest accepts.
std::string DialogAndRemovalName(const ::testing::TestParamInfo<std::tuple<TDialog, TRemoval>>& info) {
    static const char* const kDialogs[] = {"ToolBarSave", "ToolBarPrint", "EditorFont", "EditorColor",
                                           "EditorDataLoad"};
    static const char* const kRemovals[] = {"Delete", "DeleteLater", "CloseWindowDeletingOnClose"};
    const auto [dialog, removal] = info.param;
    return std::string(kDialogs[static_cast<int>(dialog)]) + "_" + kRemovals[static_cast<int>(removal)];
}

QPoint MiddleOf(const TRect& rect) { return {(rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2}; }

// Brings every page the widget lies on to the front, so it can be clicked.
void BringToFront(QWidget* widget) {
    // The climb starts at the widget and ends at its top-level window, so nested stacks and tabs
    // are switched at every depth.
    for (QWidget* page = widget; page->parentWidget(); page = page->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget());
        if (!stack) continue;
        // A QTabWidget holds its pages in a stack of its own. The switch goes through the tab
        // widget there, which keeps its tab bar in step with the page shown.
        if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget())) tabs->setCurrentWidget(page);
        else stack->setCurrentWidget(page);
    }
}

class PlotFreedUnderDialog : public ::testing::TestWithParam<std::tuple<TDialog, TRemoval>> {
protected:
    PlotFreedUnderDialog() {
        // The window is on the heap because WA_DeleteOnClose has Qt delete it when it closes.
        window = new QWidget;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->resize(480, 320);
        plot = new TvXYPlot(window);
        plot->resize(480, 320);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        plot->PaintedImage();
    }
    ~PlotFreedUnderDialog() override {
        // After the closing case the pointer is already null and the delete does nothing. In the
        // other cases it frees the window, with the plot if that is still there.
        delete window.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void ClickToolBarButton(TvPlotToolBarButtonType type) {
        const QPoint at = plot->mapTo(window, MiddleOf(plot->GetToolBar(0)->Button(type).DrawRect()));
        // The click goes to the native window rather than to the plot, so Qt finds the receiver
        // itself and modality applies as for a user. The point must therefore be in window
        // coordinates.
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
    }

    // Clicks the editor's widget; a dialog it opens runs inside the click.
    void ClickInEditor(QWidget* widget) {
        BringToFront(widget);
        ASSERT_TRUE(widget->isVisible());
        QWidget* form = widget->window();
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, widget->mapTo(form, widget->rect().center()));
    }

    TvPlotEditorForm* OpenEditor() {
        ClickToolBarButton(iptbbtEdit);
        TvPlotEditorForm* form = plot->Master().EditorForm();
        if (form) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(form));
        }
        return form;
    }

    // Once a modal dialog of the class is up, the program frees the plot
    // the asked way, from a timer as a program's own code would.
    void RemoveThePlotWhenUp(const char* dialogClass, TRemoval removal) {
        // Call this before the click that opens the dialog: a dialog running inside the click
        // returns no control to the test, but its event loop still fires this timer. The timer has
        // no parent and removes itself once the dialog is found.
        auto* poll = new QTimer;
        poll->setInterval(20);
        QObject::connect(poll, &QTimer::timeout, [=, this] {
            QWidget* modal = QApplication::activeModalWidget();
            // No modal widget yet, or one of another class, leaves the timer running for another
            // try 20 ms later.
            if (!modal || !modal->inherits(dialogClass)) return;
            dialogSeen = true;
            // The timer is still emitting its timeout here, so it may not be deleted directly.
            poll->deleteLater();
            switch (removal) {
                // The three ways differ in timing. Delete frees the plot at once, beneath the
                // running dialog; DeleteLater waits until control is back in the event loop;
                // closing the window takes the plot along as its child.
                case TRemoval::Delete: delete plot.data(); break;
                case TRemoval::DeleteLater: plot->deleteLater(); break;
                case TRemoval::CloseWindowDeletingOnClose: window->close(); break;
            }
        });
        poll->start();
    }

    // Both are QPointers because the objects may be freed in mid-test; they turn null by
    // themselves, which the test and the destructor rely on.
    QPointer<QWidget> window;
    QPointer<TvXYPlot> plot;
    bool dialogSeen = false;
};

TEST_P(PlotFreedUnderDialog, TheDialogClosesAndTheProgramGoesOn) {
    const auto [dialog, removal] = GetParam();
    switch (dialog) {
        case TDialog::ToolBarSave:
            RemoveThePlotWhenUp("QFileDialog", removal);
            ClickToolBarButton(iptbbtSave);
            break;
        case TDialog::ToolBarPrint:
            RemoveThePlotWhenUp("QPrintDialog", removal);
            ClickToolBarButton(iptbbtPrint);
            break;
        case TDialog::EditorFont: {
            TvPlotEditorForm* form = OpenEditor();
            ASSERT_NE(form, nullptr);
            TvComponentEditorFontPicker* picker = nullptr;
            for (auto* candidate : form->findChildren<TvComponentEditorFontPicker*>())
                if (!picker && candidate->isEnabled()) picker = candidate;
            ASSERT_NE(picker, nullptr);
            RemoveThePlotWhenUp("qv8::plot::TvFontColorDialog", removal);
            ClickInEditor(picker);
            break;
        }
        case TDialog::EditorColor: {
            TvPlotEditorForm* form = OpenEditor();
            ASSERT_NE(form, nullptr);
            QPushButton* button = nullptr;
            for (auto* candidate : form->findChildren<TvComponentEditorColorPicker*>())
                if (!button && candidate->isEnabled()) button = candidate->findChild<QPushButton*>();
            ASSERT_NE(button, nullptr);
            RemoveThePlotWhenUp("QColorDialog", removal);
            ClickInEditor(button);
            break;
        }
        case TDialog::EditorDataLoad: {
            TvPlotEditorForm* form = OpenEditor();
            ASSERT_NE(form, nullptr);
            QWidget* load = form->FindWidget("ControlDataOpenPicker");
            ASSERT_NE(load, nullptr);
            RemoveThePlotWhenUp("QFileDialog", removal);
            ClickInEditor(load);
            break;
        }
    }
    // Waiting runs the event loop for up to 5 seconds, which lets a deferred delete happen and
    // lets the timer fire should the dialog come up after the click has returned.
    EXPECT_TRUE(QTest::qWaitFor([&] { return plot.isNull(); }, 5000));
    EXPECT_TRUE(dialogSeen);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // Freeing the plot must leave its window alone; the window is gone just in the case that
    // closed it.
    EXPECT_EQ(window.isNull(), removal == TRemoval::CloseWindowDeletingOnClose);
}

// Five dialogs times three removals make 15 tests.
INSTANTIATE_TEST_SUITE_P(
    EveryDialogEveryRemoval, PlotFreedUnderDialog,
    ::testing::Combine(::testing::Values(TDialog::ToolBarSave, TDialog::ToolBarPrint, TDialog::EditorFont,
                                                         TDialog::EditorColor, TDialog::EditorDataLoad),
                       ::testing::Values(TRemoval::Delete, TRemoval::DeleteLater,
                                         TRemoval::CloseWindowDeletingOnClose)),
    DialogAndRemovalName);

}  // namespace
}  // namespace qv8::plot
