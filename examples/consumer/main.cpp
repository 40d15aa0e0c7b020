// A program of its own built on the three control libraries: a plot, a panel
// button, a GDI+ track bar driving a progress bar and a dock site whose
// clients are floated and docked again, in one window. Once
// the window is up it checks that each library works here, the pictures
// compiled into the libraries included, prints what failed and exits: 0
// when everything did.
//
//   QT_QPA_PLATFORM=offscreen ./qv8_consumer

#include <QApplication>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <array>
#include <cstdio>
#include <cstring>
#include <limits>

#include "platform/ConsumerChecks.h"
#include "qv8/platform/FloatingDockHost.h"
#include "qv8/platform/Rounding.h"
#include "qv8/widgets/gdiplus/GpProgressBar.h"
#include "qv8/widgets/gdiplus/GpTrackBar.h"
#include "qv8/widgets/gdiplus/TrackBarThumbPictures.h"
#include "qv8/widgets/panels/PbButton.h"
#include "qv8/widgets/panels/PbDockManager.h"
#include "qv8/widgets/panels/PbPanel.h"
#include "qv8/widgets/plot/vPlotXYChannel.h"
#include "qv8/widgets/plot/vXYPlot.h"

using consumer::Check;
using consumer::Click;
using consumer::failures;

namespace {

// The plot keeps a point it cannot draw (a NaN or infinite coordinate) as an
// empty point that moves no axis, added one at a time or in one call, with
// this program compiled with -ffast-math (see the CMakeLists.txt files): its
// axes end where those of the drawable points alone do. The program's own
// code does not compare these values, as its flags let the compiler assume
// them away; the axes' ranges are compared by their bits.
void CheckPointsThatCannotBeDrawn() {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const QList<double> xs{0, 1, 2, nan, 4, 5, 6};
    const QList<double> ys{1, 3, inf, 2, 9, -inf, 4};
    const bool drawable[] = {true, true, false, false, true, false, true};
    qv8::plot::TvXYPlot each;
    qv8::plot::TvXYPlot whole;
    qv8::plot::TvXYPlot drawableOnly;
    for (qsizetype i = 0; i < xs.size(); ++i) {
        each.GetChannel(0)->AddXY(xs[i], ys[i]);
        if (drawable[i]) drawableOnly.GetChannel(0)->AddXY(xs[i], ys[i]);
    }
    whole.GetChannel(0)->AddXYArrays(QVariant::fromValue(xs), QVariant::fromValue(ys));
    bool empty = true;
    for (qsizetype i = 0; i < xs.size(); ++i)
        for (const qv8::plot::TvXYPlot* plot : {&each, &whole})
            empty = empty && plot->GetChannel(0)->GetDataEmpty(static_cast<int>(i)) == !drawable[i];
    Check(empty, "the plot keeps a point with a NaN or infinite coordinate as an empty point");
    const auto range = [](const qv8::plot::TvXYPlot& plot) {
        return std::array{plot.GetXAxis(0)->Min(), plot.GetXAxis(0)->Span(), plot.GetYAxis(0)->Min(),
                          plot.GetYAxis(0)->Span()};
    };
    const auto expected = range(drawableOnly);
    Check(std::memcmp(range(each).data(), expected.data(), sizeof expected) == 0 &&
              std::memcmp(range(whole).data(), expected.data(), sizeof expected) == 0,
          "points the plot cannot draw move no axis, added one at a time or in one call");
    // The libraries' inline code, compiled with this program's flags, still
    // takes a NaN pixel coordinate to 0.
    Check(qv8::Round(nan) == 0 && qv8::Trunc(nan) == 0, "the libraries' rounding takes NaN to 0");
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);

    QWidget window;
    window.resize(420, 360);

    // The plot library: namespace qv8::plot.
    auto* plot = new qv8::plot::TvXYPlot(&window);
    plot->setGeometry(10, 10, 400, 240);
    for (int i = 0; i <= 10; ++i) plot->GetChannel(0)->AddXY(i, i * i);

    // The panel library: namespace qv8. Its events are set through setters.
    auto* button = new qv8::TPbButton(&window);
    button->setGeometry(10, 260, 90, 28);
    button->SetCaption("Click me");
    int clicks = 0;
    button->SetOnClick([&clicks](QObject*) { ++clicks; });

    // The GDI+ library: namespace qv8::gdiplus. Its events are public members.
    auto* trackBar = new qv8::gdiplus::TGpTrackBar(&window);
    trackBar->setGeometry(110, 260, 300, 40);
    trackBar->SetMax(100);
    qv8::gdiplus::LoadStockThumbPictures(trackBar->Thumb(), trackBar->Orientation(), false);
    auto* progressBar = new qv8::gdiplus::TGpProgressBar(&window);
    progressBar->setGeometry(110, 310, 300, 20);
    progressBar->SetMax(100);
    trackBar->OnChange = [&](QObject*) { progressBar->SetPosition(trackBar->Position()); };

    // Docking, undocking and floating from code.
    auto* site = new qv8::TPbPanel(&window);
    site->setGeometry(10, 340, 400, 10);
    site->SetDockSite(true);
    auto* manager = qobject_cast<qv8::TPbPanelDockManager*>(site->DockManager());
    auto* tools = new QWidget;
    auto* log = new QWidget;
    manager->InsertControl(tools);
    manager->InsertControl(log, qv8::TDockSide::Bottom, tools);

    // A control takes a click only in the active window: the checks wait
    // for it.
    window.show();
    window.activateWindow();
    QTimer untilActive;
    QObject::connect(&untilActive, &QTimer::timeout, [&] {
        if (!window.isActiveWindow()) return;
        untilActive.stop();
        plot->PaintedImage();
        Check(plot->GetChannel(0)->Count() == 11, "the plot's channel holds its 11 points");
        Check(QFile::exists(":/plot/toolbar/ZOOM.bmp"), "the plot's toolbar pictures are in the program");
        CheckPointsThatCannotBeDrawn();

        Click(*button);
        Check(clicks == 1, "a click on the panel button fires its OnClick");

        trackBar->SetPosition(40);
        Check(progressBar->Position() == 40, "the track bar's OnChange moves the progress bar");
        Check(!trackBar->Thumb().Picture().Empty(), "the track bar's thumb pictures are in the program");

        manager->RemoveControl(log);
        auto* floating = qv8::TFloatingDockHost::Float(
            *log, QRect(QPoint(400, 300), qv8::TFloatingDockHost::FrameSizeFor(log->size())));
        Check(qv8::TFloatingDockHost::HostOf(log) == floating && manager->Clients().size() == 1,
              "a client taken out of its dock site floats in a window of its own");
        manager->InsertControl(log, qv8::TDockSide::Right, tools);
        Check(qv8::TFloatingDockHost::HostOf(log) == nullptr && manager->Clients().size() == 2,
              "a floating control docks again");

        std::printf("%s\n", failures == 0 ? "all three libraries work" : "some checks failed");
        application.exit(failures == 0 ? 0 : 1);
    });
    untilActive.start(10);
    return application.exec();
}
