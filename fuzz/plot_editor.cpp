#include <QApplication>
#include <QImage>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "GuiFuzzSupport.h"
#include "qv8/platform/Canvas.h"
#include "qv8/platform/Exception.h"
#include "qv8/platform/TextFile.h"
#include "qv8/widgets/plot/editor/vPlotEditor.h"
#include "qv8/widgets/plot/vPlot.h"
#include "qv8/widgets/plot/vXYPlot.h"

// The plot's property editor on a plot loaded from a hostile properties
// file: the editor is shown (every page refreshed from the objects), each
// kind's page is applied back onto the object its list selects and the
// general page onto the plot, and the plot then paints. The editor's
// controls hold what they show to their own ranges, so what they apply
// must leave the plot able to paint.
//
// The plots and their editors are made once, as a user loads file after
// file with the editor open: each input is loaded over the plot's first
// state, which is loaded back when the input is done, so inputs do not
// depend on each other. Making the editor's windows for every input took a
// second an input.
//
// The pages are refreshed once an input. The editor's refresh is held from
// the first state's load on, through the next input's load and the opening
// of the editor, as a load holds it over its own objects; the release shows
// the input's objects. Refreshing the pages for the first state, again for
// the input, at the opening and once more for each list click took most of
// each run. The first state holds no object a file can remove, so loading
// it back makes nothing only for the next input to remove it.
//
// The first byte's bit 0 chooses the plot (XY or time); the rest is the
// properties file.
namespace {

using qv8::fuzz::Check;

using namespace qv8;
using namespace qv8::plot;

constexpr std::size_t kMaxInput = 32 * 1024;

constexpr TvPlotEditorArea kKinds[] = {TvPlotEditorArea::ToolBar,    TvPlotEditorArea::Legend,
                                       TvPlotEditorArea::Table,      TvPlotEditorArea::XAxis,
                                       TvPlotEditorArea::YAxis,      TvPlotEditorArea::DataView,
                                       TvPlotEditorArea::Channel,    TvPlotEditorArea::DataCursor,
                                       TvPlotEditorArea::Limit,      TvPlotEditorArea::Label};

// The page is painted in one buffer kept for the whole run, grown to the
// largest plot so far: a new image for each size a file sets took a fresh
// allocation, zeroed pages and their release for every such input. Nothing
// is cleared, as the plot paints its whole area.
void Paint(TvPlotComponent& plot) {
    static std::vector<uchar> buffer;
    const int width = std::max(1, plot.width());
    const int height = std::max(1, plot.height());
    const std::size_t bytesPerLine = 4 * static_cast<std::size_t>(width);
    buffer.resize(std::max(buffer.size(), bytesPerLine * static_cast<std::size_t>(height)));
    QImage page(buffer.data(), width, height, static_cast<qsizetype>(bytesPerLine), QImage::Format_RGB32);
    TCanvas canvas(page);
    plot.vPaintTo(canvas);
    canvas.Release();
}

// Every event an input's windows caused is delivered before the next
// input: events left in a queue pile up over the run, and each widget
// destroyed later searches the whole queue for its own. The window
// system's events (a window moved, resized or activated) wait in a queue
// of their own that only the event loop empties. Timers are left out, as
// they fire by the clock.
void DeliverPostedEvents() {
    QCoreApplication::processEvents(QEventLoop::X11ExcludeTimers | QEventLoop::ExcludeSocketNotifiers);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Opens the editor and releases the refresh held since the first state
// was loaded, so the pages show the input's objects.
void OpenEditor(TvPlotComponent& plot) {
    try {
        plot.EditProperties();
    } catch (...) {
        plot.Master().ReleaseEditorRefresh();
        throw;
    }
    plot.Master().ReleaseEditorRefresh();
}

void EditAndApply(TvPlotComponent& plot) {
    OpenEditor(plot);
    TvPlotEditorForm* form = plot.Master().EditorForm();
    Check(form != nullptr);
    for (const TvPlotEditorArea kind : kKinds) form->KindChange(kind);
    form->GeneralChanged();
    DeliverPostedEvents();
}

// A plot with its editor open, and the properties of its first state. The
// plot stands on a window that is never shown, as on a form not opened
// yet: a file that makes it visible, moves or sizes it then shows or moves
// no window, and no input repaints it whole.
struct TEditedPlot {
    std::unique_ptr<QWidget> Window;
    TvPlotComponent* Plot = nullptr;
    QStringList FirstState;
};

// Each input starts from its plot's first state and leaves it there, with
// the objects it made freed within its own run; the pages keep showing
// them until the next input's objects are shown.
void RestoreFirstState(TEditedPlot& edited) {
    edited.Plot->Master().HoldEditorRefresh();
    edited.Plot->LoadPropertiesFromLines(edited.FirstState);
    DeliverPostedEvents();
}

TEditedPlot MakeEditedPlot(bool timePlot) {
    TEditedPlot edited;
    edited.Window = std::make_unique<QWidget>();
    if (timePlot) edited.Plot = new TvPlot(edited.Window.get());
    else edited.Plot = new TvXYPlot(edited.Window.get());
    edited.Plot->SetOptionSaveAllProperties(true);
    // A file of no objects removes all but the tool bar and the title.
    edited.Plot->LoadPropertiesFromLines({QStringLiteral("File Type = Plot Config")});
    // The editor, centred again at each opening, is shown as to a user but
    // kept off the screen, so no input repaints it whole: its pages and
    // lists still refresh.
    TvPlotComponent* plot = edited.Plot;
    plot->Events().OnAfterOpenEditor = [plot](QObject*) {
        plot->Master().EditorForm()->setAttribute(Qt::WA_DontShowOnScreen);
    };
    edited.FirstState = edited.Plot->PropertiesFileLines();
    EditAndApply(*edited.Plot);
    RestoreFirstState(edited);
    return edited;
}

TEditedPlot& EditedPlot(bool timePlot) {
    static TEditedPlot plots[2] = {MakeEditedPlot(false), MakeEditedPlot(true)};
    return plots[timePlot ? 1 : 0];
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qv8::fuzz::StartOffscreenApplication<QApplication>(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > kMaxInput) return 0;
    TEditedPlot& edited = EditedPlot(data[0] & 1);
    TvPlotComponent& plot = *edited.Plot;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    try {
        plot.LoadPropertiesFromLines(TextLinesFromBytes(bytes));
    } catch (const Exception&) {
    }
    try {
        EditAndApply(plot);
    } catch (const Exception&) {
        // A value the editor refuses is reported to the user, not a fault.
        DeliverPostedEvents();
    }
    Check(plot.Master().LayoutManager()->Enabled());
    Check(!plot.UpdateActive());
    Paint(plot);
    RestoreFirstState(edited);
    return 0;
}

// Recording the whole call stack of every allocation and every release, for
// the report of a freed or overrun block, took a tenth of each run, and
// handing freed memory back to the system another twentieth. A report
// shows where the block was allocated and freed by their two innermost
// calls; replaying the input with ASAN_OPTIONS=malloc_context_size=30
// shows the whole stacks.
extern "C" const char* __asan_default_options() {
    return "malloc_context_size=2:allocator_release_to_os_interval_ms=-1";
}

// The font library keeps its configuration for the whole process, which
// the leak check would report after the first text is measured.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }
