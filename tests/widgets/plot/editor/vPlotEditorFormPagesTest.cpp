// The plot editor's pages as the real editor window shows them, for both
// kinds of plot: what a user sees on every tab and nested page.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QRegularExpression>
#include <QSet>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QWindow>

#include <map>
#include <memory>
#include <set>

#include "qv8/widgets/plot/editor/vEditorChoices.h"
#include "qv8/widgets/plot/editor/vEditorComboBox.h"
#include "qv8/widgets/plot/editor/vEditorContainers.h"
#include "qv8/widgets/plot/editor/vPlotEditor.h"
#include "qv8/widgets/plot/editor/vPlotEditorPageTables.h"
#include "qv8/widgets/plot/vPlot.h"
#include "qv8/widgets/plot/vPlotChannel.h"
#include "qv8/widgets/plot/vPlotMaster.h"
#include "qv8/widgets/plot/vXYPlot.h"

namespace qv8::plot {
namespace {
namespace real_form {

enum class PlotKind { XY, Time };

std::string KindName(PlotKind kind) { return kind == PlotKind::XY ? "xy" : "time"; }

constexpr TvPlotEditorArea kAreas[] = {
    TvPlotEditorArea::Control, TvPlotEditorArea::ToolBar,  TvPlotEditorArea::Legend,     TvPlotEditorArea::Table,
    TvPlotEditorArea::XAxis,   TvPlotEditorArea::YAxis,    TvPlotEditorArea::DataView,   TvPlotEditorArea::Channel,
    TvPlotEditorArea::DataCursor, TvPlotEditorArea::Limit, TvPlotEditorArea::Label,
};

// A sheet is a page of a page control: a widget in a tab widget's stack.
bool IsSheet(const QWidget* widget) {
    const QWidget* stack = widget->parentWidget();
    return stack && qobject_cast<const QStackedWidget*>(stack) && qobject_cast<const QTabWidget*>(stack->parentWidget());
}

QWidget* SheetOf(QWidget* widget) {
    for (QWidget* at = widget->parentWidget(); at; at = at->parentWidget())
        if (IsSheet(at)) return at;
    return nullptr;
}

QTabWidget* PagesOf(QWidget* sheet) { return qobject_cast<QTabWidget*>(sheet->parentWidget()->parentWidget()); }

// Shows the sheet by choosing it in its page control and every page control
// above it; false when one of those tabs is hidden from the user.
bool ShowSheet(QWidget* sheet) {
    for (QWidget* at = sheet; at; at = SheetOf(at)) {
        QTabWidget* pages = PagesOf(at);
        const int index = pages->indexOf(at);
        if (!pages->isTabVisible(index)) return false;
        pages->setCurrentIndex(index);
    }
    QCoreApplication::processEvents();
    return true;
}

// "Channels-High-Low-Open-Close" for the sheet's captions from the top.
QString SheetPath(QWidget* sheet) {
    QStringList captions;
    for (QWidget* at = sheet; at; at = SheetOf(at)) {
        QTabWidget* pages = PagesOf(at);
        captions.prepend(pages->tabText(pages->indexOf(at)));
    }
    QString path = captions.join('-');
    path.replace(QRegularExpression("[^A-Za-z0-9]+"), "-");
    return path;
}

QRect OnSheet(const QWidget* widget, QWidget* sheet) { return {widget->mapTo(sheet, QPoint(0, 0)), widget->size()}; }

QLabel* CaptionOf(const QWidget* form, const QWidget* field) {
    for (QLabel* label : form->findChildren<QLabel*>())
        if (label->buddy() == field) return label;
    return nullptr;
}

// The names of the bindings the editor never shows.
std::set<QString> HiddenBindings() {
    std::set<QString> names;
    for (TvPlotEditorArea area : kAreas)
        for (const TvEditorPage& page : PlotEditorPages(area))
            for (const TvPageBinding& binding : page.Bindings)
                if (binding.Hidden) names.insert(BindingWidgetName(area, binding).toLower());
    return names;
}

class PlotEditorForm : public ::testing::TestWithParam<PlotKind> {
protected:
    PlotEditorForm() {
        if (GetParam() == PlotKind::XY) plot = std::make_unique<TvXYPlot>();
        else plot = std::make_unique<TvPlot>();
        plot->resize(480, 320);
        plot->AddLimit();
        plot->AddTable();
    }
    ~PlotEditorForm() override {
        plot.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    TvPlotEditorForm& Open() {
        plot->EditProperties();
        TvPlotEditorForm* form = plot->Master().EditorForm();
        EXPECT_NE(form, nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form));
        return *form;
    }

    // Every sheet of the form, top-level and nested, in tab order.
    static QList<QWidget*> Sheets(const TvPlotEditorForm& form) {
        QList<QWidget*> sheets;
        for (QWidget* widget : form.findChildren<QWidget*>())
            if (IsSheet(widget)) sheets << widget;
        return sheets;
    }

    std::unique_ptr<TvPlotComponent> plot;
};

// At the window's fixed 576 x 272 every bound widget that its plot kind
// shows lies, with its caption, wholly inside its page and clear of the
// other rows; the widgets a kind hides take no row at all.
TEST_P(PlotEditorForm, EveryBoundWidgetAndItsCaptionLieWhollyInsideTheirPage) {
    TvPlotEditorForm& form = Open();
    ASSERT_EQ(form.size(), QSize(576, 272));
    const std::set<QString> hidden = HiddenBindings();
    const std::set<QString> timeOnly{"channelfastdrawenabledcheckbox", "channelinterpolationstylecombobox"};
    int checked = 0;
    for (TvPlotEditorArea area : kAreas) {
        TvPlotEditorAreaPages* pages = form.AreaPages(area);
        ASSERT_NE(pages, nullptr);
        std::map<QWidget*, std::vector<std::pair<QString, QRect>>> placed;
        for (QWidget* widget : pages->Widgets()) {
            const QString name = widget->objectName();
            SCOPED_TRACE(name.toStdString());
            QWidget* row = widget->parentWidget();
            if (hidden.count(name.toLower()) || hidden.count(QString(name).replace("UpDown", "Edit").toLower()))
                continue;
            QWidget* sheet = SheetOf(widget);
            ASSERT_NE(sheet, nullptr);
            if (!ShowSheet(sheet)) continue;  // a page this plot kind does not show
            if (GetParam() == PlotKind::XY && timeOnly.count(name.toLower())) {
                EXPECT_FALSE(row->isVisible());
                if (QLabel* caption = CaptionOf(&form, widget)) {
                    EXPECT_FALSE(caption->isVisible());
                }
                continue;
            }
            ++checked;
            ASSERT_TRUE(widget->isVisible()) << SheetPath(sheet).toStdString();
            const QRect rect = OnSheet(widget, sheet);
            EXPECT_TRUE(sheet->rect().contains(rect))
                << SheetPath(sheet).toStdString() << " " << rect.x() << "," << rect.y() << " " << rect.width() << "x"
                << rect.height() << " on " << sheet->width() << "x" << sheet->height();
            std::vector<std::pair<QString, QRect>>& onSheet = placed[sheet];
            if (widget == row->findChildren<QWidget*>().first()) {
                const QRect rowRect = OnSheet(row, sheet);
                for (const auto& [other, otherRect] : onSheet)
                    EXPECT_FALSE(otherRect.intersects(rowRect)) << "overlaps " << other.toStdString();
                onSheet.emplace_back(name, rowRect);
            }
            if (QLabel* caption = CaptionOf(&form, widget)) {
                ASSERT_TRUE(caption->isVisible());
                const QRect captionRect = OnSheet(caption, sheet);
                EXPECT_TRUE(sheet->rect().contains(captionRect)) << "caption " << caption->text().toStdString();
                for (const auto& [other, otherRect] : onSheet)
                    EXPECT_FALSE(otherRect.intersects(captionRect))
                        << "caption " << caption->text().toStdString() << " overlaps " << other.toStdString();
                onSheet.emplace_back(caption->text(), captionRect);
            }
            // A page control nested on the sheet stands clear of its rows.
            for (QTabWidget* nested : sheet->findChildren<QTabWidget*>(Qt::FindDirectChildrenOnly))
                EXPECT_FALSE(OnSheet(nested, sheet).intersects(rect)) << "under a nested page control";
        }
    }
    EXPECT_GT(checked, 400);
}

// No caption stands alone on a page: every label the user sees belongs to a
// widget that is shown.
TEST_P(PlotEditorForm, NoCaptionIsShownWithoutItsWidget) {
    TvPlotEditorForm& form = Open();
    for (QWidget* sheet : Sheets(form)) {
        if (!ShowSheet(sheet)) continue;
        for (QLabel* label : sheet->findChildren<QLabel*>()) {
            if (!label->isVisible() || !label->buddy()) continue;
            EXPECT_TRUE(label->buddy()->isVisible())
                << SheetPath(sheet).toStdString() << ": " << label->text().toStdString();
        }
    }
    form.PageControl->setCurrentWidget(form.KindSheet(TvPlotEditorArea::Channel));
    QWidget* interpolation = form.FindWidget("ChannelInterpolationStyleComboBox");
    ASSERT_NE(interpolation, nullptr);
    ASSERT_TRUE(ShowSheet(SheetOf(interpolation)));
    QLabel* caption = CaptionOf(&form, interpolation);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), "Interpolation Style");
    EXPECT_EQ(caption->isVisible(), GetParam() == PlotKind::Time);
    EXPECT_EQ(interpolation->isVisible(), GetParam() == PlotKind::Time);
}

// The caption a user reads beside or on a widget.
QString ShownCaption(QWidget* widget) {
    if (auto* box = qobject_cast<TvComponentEditorCheckBox*>(widget)) return box->Caption();
    if (auto* group = qobject_cast<TvComponentEditorRadioGroup*>(widget)) return group->Caption();
    if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
    return {};
}

QString FrameTitle(QWidget* widget, QWidget* sheet) {
    for (QWidget* at = widget->parentWidget(); at && at != sheet; at = at->parentWidget())
        if (auto* group = qobject_cast<TvComponentEditorGroupBox*>(at)) return group->title();
    return {};
}

// Captions that repeat on one page ("Enabled" of the data view and of its
// axes control, "Use Channel Color" of a pen and of a brush) stand in
// frames with different captions, so the user can tell them apart.
TEST_P(PlotEditorForm, RepeatedCaptionsOnAPageStandInDifferentFrames) {
    TvPlotEditorForm& form = Open();
    int framedRepeats = 0;
    for (QWidget* sheet : Sheets(form)) {
        if (!ShowSheet(sheet)) continue;
        std::map<QString, QStringList> framesOfCaption;
        for (QWidget* widget : sheet->findChildren<QWidget*>()) {
            if (!widget->isVisible() || SheetOf(widget) != sheet) continue;
            const QString caption = ShownCaption(widget);
            if (!caption.isEmpty()) framesOfCaption[caption] << FrameTitle(widget, sheet);
        }
        for (const auto& [caption, frames] : framesOfCaption) {
            if (frames.size() < 2) continue;
            EXPECT_EQ(frames.size(), QSet<QString>(frames.begin(), frames.end()).size())
                << SheetPath(sheet).toStdString() << ": \"" << caption.toStdString() << "\" in "
                << frames.join(", ").toStdString();
            ++framedRepeats;
        }
    }
    EXPECT_GT(framedRepeats, 5);
}

// Every channel clips by ClipToAxes, so its check box edits it on either
// kind of plot: ticked through the window, the channel clips.
TEST_P(PlotEditorForm, ClipToAxesIsShownAndWrittenForEveryChannel) {
    TvPlotEditorForm& form = Open();
    auto* clip = qobject_cast<TvComponentEditorCheckBox*>(form.FindWidget("ChannelClipToAxesCheckBox"));
    ASSERT_NE(clip, nullptr);
    ASSERT_TRUE(ShowSheet(SheetOf(clip)));
    TvPlotChannelCustom* channel = plot->GetChannel(0);
    EXPECT_FALSE(clip->AsBoolean());
    QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, clip->mapTo(&form, QPoint(6, clip->height() / 2)));
    EXPECT_TRUE(channel->ClipToAxes());
    channel->SetClipToAxes(false);
    form.UpdateChannelEdit();
    EXPECT_FALSE(clip->AsBoolean());
    channel->SetClipToAxes(true);
    form.UpdateChannelEdit();
    EXPECT_TRUE(clip->AsBoolean());
}

// Pictures of every tab and nested page the plot kind shows, for a person
// to look at.
TEST_P(PlotEditorForm, ScreenshotsOfEveryTabAndNestedPage) {
    const QString folder = qEnvironmentVariable("QV8_SCREENSHOT_DIR", QStringLiteral("plot-editor-screenshots"));
    QDir().mkpath(folder);
    TvPlotEditorForm& form = Open();
    int saved = 0;
    for (QWidget* sheet : Sheets(form)) {
        if (!ShowSheet(sheet)) continue;
        const QString file = QStringLiteral("%1/plot-editor-form-%2-%3.png")
                                 .arg(folder, QString::fromStdString(KindName(GetParam())), SheetPath(sheet));
        EXPECT_TRUE(form.grab().save(file)) << file.toStdString();
        ++saved;
    }
    EXPECT_GT(saved, 50);
}

INSTANTIATE_TEST_SUITE_P(BothKinds, PlotEditorForm, ::testing::Values(PlotKind::XY, PlotKind::Time),
                         [](const ::testing::TestParamInfo<PlotKind>& kind) {
                             return kind.param == PlotKind::XY ? "XYPlot" : "TimePlot";
                         });

}  // namespace real_form
}  // namespace
}  // namespace qv8::plot
