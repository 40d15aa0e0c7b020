// FormResize: the layout fitted to the window's size. Below the design size
// the window scrolls and keeps the design values in that direction; above it
// the extra height goes to the curve views and the extra width widens the
// page groups and spreads the volume page's three views.
#include <QEvent>
#include <QHash>
#include <QScrollArea>

#include <algorithm>

#include "links/LComm.h"
#include "mainwindow/PageParts.h"
#include "mainwindow/TfmMain.h"

namespace qv8 {

namespace {

constexpr const char* kMeterPages[5] = {"InA", "InB", "Out1", "Out2", "Out3"};
constexpr const char* kCurvePages[6] = {"InA", "InB", "Out1", "Out2", "Out3", "Out4"};
constexpr const char* kResizeScalePrefixes[9] = {"lbClip", "lb12", "lb5", "lb0", "lbN5", "lbN15", "lbN25", "lbN40", "lbN60"};
constexpr int kResizeScaleTops[9] = {33, 56, 80, 103, 127, 151, 174, 198, 222};

QString Join(const char* prefix, const char* suffix) { return QString::fromLatin1(prefix) + QString::fromLatin1(suffix); }

}  // namespace

// The page area fills the scroll area and, below the design size, is as much
// taller as the window lacks. It is measured from the scroll area itself: the
// space the menu bar takes is known only once the window has laid it out (its
// size hint before the window is shown can be a few pixels short, and the
// language the window is shown in can change it), and a page area a few
// pixels taller than its view would scroll at the design size.
void TfmMain::FitPageArea() {
    if (FClient == nullptr || FScroller == nullptr) return;
    FClient->resize(std::max(width(), kDesignWidth), FScroller->height() + std::max(0, kDesignHeight - height()));
}

bool TfmMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FScroller && event->type() == QEvent::Resize) FitPageArea();
    return QMainWindow::eventFilter(watched, event);
}

void TfmMain::FormResize() {
    if (FClient == nullptr || FControls.isEmpty()) return;
    const int W = width();
    const int H = height();
    ForgiveSerialDelay();

    // The page area fills the window and scrolls only below the design size.
    FAutoScroll = W < kDesignWidth || H < kDesignHeight;
    const Qt::ScrollBarPolicy bars = FAutoScroll ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    FScroller->setHorizontalScrollBarPolicy(bars);
    FScroller->setVerticalScrollBarPolicy(bars);
    FitPageArea();

    const int d = H >= kDesignHeight ? H - kDesignHeight : 0;
    const int q = W >= kDesignWidth ? W - kDesignWidth : 0;
    auto widget = [this](const QString& name) { return ControlAs<QWidget>(name); };
    // Each control's new geometry is gathered first and set once, so a curve
    // view lays out its pages once per resize, not once per side that moves.
    QHash<QWidget*, QRect> pending;
    auto target = [&](const QString& name) -> QRect* {
        QWidget* w = widget(name);
        if (w == nullptr) return nullptr;
        auto it = pending.find(w);
        if (it == pending.end()) it = pending.insert(w, w->geometry());
        return &*it;
    };
    auto setTop = [&](const QString& name, int top) {
        if (QRect* r = target(name)) r->moveTop(top);
    };
    auto setLeft = [&](const QString& name, int left) {
        if (QRect* r = target(name)) r->moveLeft(left);
    };
    auto setHeight = [&](const QString& name, int height) {
        if (QRect* r = target(name)) r->setHeight(height);
    };
    auto setWidth = [&](const QString& name, int width) {
        if (QRect* r = target(name)) r->setWidth(width);
    };
    auto apply = [&] {
        for (auto it = pending.cbegin(); it != pending.cend(); ++it) {
            if (it.key()->geometry() != it.value()) it.key()->setGeometry(it.value());
        }
        pending.clear();
    };
    // The scale labels of every meter page, or false when one is missing.
    auto forEachScaleLabel = [&](auto&& place) {
        for (const char* page : kMeterPages) {
            for (int i = 0; i < 9; ++i) {
                QRect* label = target(Join(kResizeScalePrefixes[i], page));
                if (label == nullptr) return false;
                place(*label, i);
            }
        }
        return true;
    };

    if (!forEachScaleLabel([&](QRect& label, int i) { label.moveTop(kResizeScaleTops[i] + i * (d / 8)); })) {
        apply();
        return;
    }

    setHeight(QStringLiteral("grpMain"), 629 + d);
    setHeight(QStringLiteral("grpFftGain"), 260 + d);
    for (const char* page : kCurvePages) {
        setHeight(Join("grpFft", page), 260 + d);
        setHeight(Join("fftDraw", page), 231 + d);
    }
    for (const char* view : {"fftGainInA", "fftGainInB", "fftGainOut4"}) setHeight(QString::fromLatin1(view), 231 + d);
    for (const char* page : kMeterPages) setHeight(Join("pbLevelBackup", page), 210 + d);
    setHeight(QStringLiteral("imRightUpBase"), 232 + d);
    setHeight(QStringLiteral("imLeftUpBase"), 232 + d);
    setTop(QStringLiteral("imRightDownBase"), 232 + d);
    setTop(QStringLiteral("imLeftDownBase"), 232 + d);
    setTop(QStringLiteral("grpParamGain"), 268 + d);
    for (const char* page : kCurvePages) setTop(Join("grpParam", page), 268 + d);
    setTop(QStringLiteral("grpPreset"), 558 + d);

    if (W >= kDesignWidth) setWidth(QStringLiteral("sHeadBase"), W - 8);
    if (!forEachScaleLabel([&](QRect& label, int) { label.moveLeft(1046 + q); })) {
        apply();
        return;
    }
    if (W >= kDesignWidth) setWidth(QStringLiteral("lbWorkingStatus"), 260 + q);

    setLeft(QStringLiteral("bmbMenuLink"), 1020 + q);
    setWidth(QStringLiteral("grpFunction"), 1112 + q);
    setWidth(QStringLiteral("grpMain"), 1112 + q);
    setWidth(QStringLiteral("grpFftGain"), 1112 + q);
    for (const char* page : kCurvePages) setWidth(Join("grpFft", page), 1112 + q);
    setLeft(QStringLiteral("lbFftGainInA"), 557 + (2 * q) / 3 - q / 7);
    setLeft(QStringLiteral("lbFftGainInB"), 203 + q / 3 - q / 7);
    setLeft(QStringLiteral("lbFftGainOut4"), 912 + q - q / 7);
    setLeft(QStringLiteral("fftGainInA"), 377 + q / 3);
    setLeft(QStringLiteral("fftGainInB"), 23);
    setLeft(QStringLiteral("fftGainOut4"), 732 + (2 * q) / 3);
    for (const char* view : {"fftGainInA", "fftGainInB", "fftGainOut4"}) setWidth(QString::fromLatin1(view), 360 + q / 3);
    for (int i = 0; i < 5; ++i) setWidth(Join("fftDraw", kCurvePages[i]), 1030 + q);
    setWidth(QStringLiteral("fftDrawOut4"), 1075 + q);
    for (const char* page : kMeterPages) setLeft(Join("pbLevelBackup", page), 1070 + q);
    for (int page = 0; page < 6; ++page) {
        const int shift = PageParts::EqButtonsShift(page);
        setLeft(Join("vrbEqReset", kCurvePages[page]), 847 + q + shift);
        setLeft(Join("vrbEqBypass", kCurvePages[page]), 772 + q + shift);
        setLeft(Join("vrbEqShowAll", kCurvePages[page]), 923 + q + shift);
    }
    setLeft(QStringLiteral("imRightUpBase"), 1077 + q);
    setLeft(QStringLiteral("imRightDownBase"), 1077 + q);
    setWidth(QStringLiteral("imLeftUpBase"), 1082 + q);
    setWidth(QStringLiteral("imLeftDownBase"), 1082 + q);
    setLeft(QStringLiteral("grpParamGain"), 20 + q / 2);
    for (const char* page : kCurvePages) setLeft(Join("grpParam", page), 20 + q / 2);
    setLeft(QStringLiteral("grpPreset"), 10 + q / 2);

    apply();

    // The whole page area is repainted. It is asked for directly rather than
    // by hiding and showing the area: that costs a hide and show of every
    // control in it on each resize, and hiding takes the keyboard focus away
    // from the control being edited.
    if (QWidget* main = widget(QStringLiteral("grpMain"))) main->update();
}

}  // namespace qv8
