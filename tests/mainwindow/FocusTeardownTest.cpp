#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <memory>
#include <vector>

#include "controls/TMyPEQ.h"
#include "controls/TMyPEQGain.h"
#include "mainwindow/TfmMain.h"
#include "mainwindow/ValueControls.h"
#include "qv8/platform/StdEdit.h"
#include "qv8/widgets/gdiplus/RoundControls.h"
#include "qv8/widgets/plot/editor/vEditorEdit.h"
#include "qv8/widgets/plot/editor/vEditorForm.h"

// Controls whose child edits run handlers when they lose the focus are
// destroyed while one of those edits holds the focus, typed into through
// the window: as a child of a shown window and as a top-level window of
// their own. Nothing may crash, and a focus-out handler that runs must
// find the control whole.
namespace qv8 {
namespace {

// What the handlers saw, kept apart from the controls so that it outlives
// them.
using TLog = std::shared_ptr<std::vector<QString>>;

struct TFocusCase {
    QWidget* Control = nullptr;  // destroyed by the test
    QWidget* Edit = nullptr;     // given the focus and typed into
};

// An editor window of the plot library's kit whose handlers read its own
// fields.
class TRecordingEditorForm : public plot::TvCustomEditorForm {
public:
    explicit TRecordingEditorForm(QWidget* parent, TLog log)
        : TvCustomEditorForm(parent), FLog(std::move(log)), FEdit(new plot::TvComponentEditorEdit(this)) {
        FEdit->setGeometry(10, 10, 100, 21);
        FEdit->SetOnUpdate([this](QObject*) { FLog->push_back(QStringLiteral("update ") + FEdit->text()); });
    }
    void UserChange() override { FLog->push_back(QStringLiteral("user change")); }
    plot::TvComponentEditorEdit* Edit() const { return FEdit; }

private:
    TLog FLog;
    plot::TvComponentEditorEdit* FEdit;
};

struct TFocusRow {
    const char* Name;
    std::function<TFocusCase(QWidget* parent, const TLog& log)> Make;
    // What the handlers must have seen once the control is gone: the
    // panels and the box commit the typed text while still whole; an
    // editor form's own part is gone before its base can act, so its
    // edits' handlers are let go and see nothing.
    std::vector<QString> Expected;
};

std::vector<TFocusRow> Rows() {
    return {
        {"GainPanel",
         [](QWidget* parent, const TLog& log) {
             auto* panel = new TMyPEQGain(parent);
             panel->SetChannelNumber(5);
             panel->SetOnChange([panel, log](QObject*) {
                 log->push_back(QStringLiteral("gain ") + QString::number(panel->GetGainValue(0)));
             });
             return TFocusCase{panel, panel->GainEdit(0)};
         },
         {QStringLiteral("gain 5")}},
        {"SinglePrecisionPanel",
         [](QWidget* parent, const TLog& log) {
             auto* panel = new TMyPEQ(parent);
             panel->SetOnChange([panel, log](QObject*) {
                 log->push_back(QStringLiteral("gain ") + QString::number(panel->GetGainValue(0)));
             });
             return TFocusCase{panel, panel->GainEdit(0)};
         },
         {QStringLiteral("gain 5")}},
        {"RoundedEditBox",
         [](QWidget* parent, const TLog& log) {
             auto* box = new gdiplus::TRoundEdit(parent);
             box->SetBounds(10, 10, 80, 24);
             box->OnExit = [box, log](QObject*) { log->push_back(QStringLiteral("exit ") + box->Text()); };
             return TFocusCase{box, &box->Edit()};
         },
         {QStringLiteral("exit 5")}},
        {"EditorKitEdit",
         [](QWidget* parent, const TLog& log) {
             auto* form = new TRecordingEditorForm(parent, log);
             return TFocusCase{form, form->Edit()};
         },
         {}},
        {"MainWindowLimitBox",
         [](QWidget* parent, const TLog&) {
             auto* window = new TfmMain;
             window->setParent(parent, parent == nullptr ? Qt::Window : Qt::Widget);
             auto* box = window->ControlAs<ValueBox>(QStringLiteral("cvdLimitBackupInB"));
             window->PageControl<QWidget>("grpParam", 6)->setVisible(true);
             return TFocusCase{window, box == nullptr ? nullptr : &box->Edit()};
         },
         {}},
    };
}

class FocusTeardown : public ::testing::TestWithParam<bool> {};

TEST_P(FocusTeardown, EachControlGoesWithTheFocusInsideAndCommitsWhole) {
    const bool topLevel = GetParam();
    for (const TFocusRow& row : Rows()) {
        SCOPED_TRACE(row.Name);
        const TLog log = std::make_shared<std::vector<QString>>();
        std::unique_ptr<QWidget> host;
        if (!topLevel) {
            host = std::make_unique<QWidget>();
            host->resize(1200, 800);
        }
        const TFocusCase made = row.Make(host.get(), log);
        ASSERT_NE(made.Edit, nullptr);
        if (host) host->show();
        // An editor form is a window of its own, also with a parent.
        QWidget* window = made.Edit->window();
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        made.Edit->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(made.Edit->hasFocus());
        QTest::keyClick(window->windowHandle(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(window->windowHandle(), '5');
        log->clear();

        delete made.Control;
        EXPECT_EQ(*log, row.Expected);
    }
}

INSTANTIATE_TEST_SUITE_P(AsChildAndTopLevel, FocusTeardown, ::testing::Bool(),
                         [](const auto& testInfo) { return testInfo.param ? "TopLevel" : "Child"; });

}  // namespace
}  // namespace qv8
