#include <benchmark/benchmark.h>

#include <QImage>
#include <QMetaEnum>

#include "qv8/platform/Canvas.h"
#include "qv8/widgets/panels/PbGraphics.h"

namespace {

using qv8::TGradientDirection;

// The gradient fill of a window-sized rectangle, per direction (the benchmark
// argument is the direction's value).
void GradientFill1000x700(benchmark::State& state) {
    const auto direction = static_cast<TGradientDirection>(state.range(0));
    QImage image(1000, 700, QImage::Format_RGB32);
    qv8::TCanvas canvas(image);
    for (auto _ : state) {
        qv8::FillGradientRect(canvas, qv8::Rect(0, 0, 1000, 700), direction, qv8::RGB(227, 239, 255),
                              qv8::RGB(87, 127, 191), 1);
        benchmark::ClobberMemory();
    }
    state.SetLabel(QMetaEnum::fromType<TGradientDirection>().valueToKey(static_cast<int>(direction)));
}
BENCHMARK(GradientFill1000x700)->DenseRange(0, 9)->Unit(benchmark::kMicrosecond);

}  // namespace

#include <QPainter>

#include <vector>

#include "qv8/widgets/panels/PbGroupBox.h"
#include "qv8/widgets/panels/PbLabel.h"

namespace {

// A window with a skin picture, as the editor's windows have.
class TSkinWindow : public QWidget {
public:
    TSkinWindow() : FSkin(1125, 725, QImage::Format_RGB32) {
        for (int y = 0; y < FSkin.height(); ++y)
            for (int x = 0; x < FSkin.width(); ++x) FSkin.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, (x ^ y) & 0xFF));
        resize(FSkin.size());
        setAttribute(Qt::WA_DontShowOnScreen);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(0, 0, FSkin);
    }

private:
    QImage FSkin;
};

// 41 parameter blocks of four nested transparent group boxes each (164 in
// all), in the editor's configuration, with 150 transparent number labels.
void BuildEditorLikeWindow(QWidget& window) {
    int labels = 0;
    for (int block = 0; block < 41; ++block) {
        auto* outer = new qv8::TPbGroupBox(&window);
        outer->SetGroupStyle(qv8::TPbGroupBoxStyle::gsCustom);
        outer->SetTransparent(true);
        outer->setGeometry(5 + (block % 8) * 139, 5 + (block / 8) * 119, 134, 114);
        QWidget* parent = outer;
        for (int depth = 1; depth < 4; ++depth) {
            auto* inner = new qv8::TPbGroupBox(parent);
            inner->SetGroupStyle(qv8::TPbGroupBoxStyle::gsCustom);
            inner->SetTransparent(true);
            inner->setGeometry(6, 6, 122 - (depth - 1) * 12, 102 - (depth - 1) * 12);
            parent = inner;
        }
        for (int i = 0; i < 4 && labels < 150; ++i, ++labels) {
            auto* label = new qv8::TPbLabel(parent);
            label->SetAutoSize(false);
            label->SetTransparent(true);
            label->SetAlignment(qv8::TAlignment::taCenter);
            label->SetCaption(QString::number(labels * 3));
            label->setGeometry(4, 4 + i * 18, 60, 16);
        }
    }
}

// One frame of the editor's main window, painted off screen.
void RepaintNestedTransparentGroupBoxes(benchmark::State& state) {
    TSkinWindow window;
    BuildEditorLikeWindow(window);
    window.show();
    QImage frame(window.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        window.render(&frame);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(RepaintNestedTransparentGroupBoxes)->Unit(benchmark::kMillisecond);

}  // namespace

#include "qv8/widgets/panels/PbBmpBtn.h"

namespace {

// A 50 x 19 button picture with transparent corners, as the editor's skins
// have.
QImage BitmapButtonPicture(QRgb face) {
    QImage picture(50, 19, QImage::Format_RGB32);
    picture.fill(face);
    const QRgb transparent = qv8::ToQColor(qv8::clOlive).rgb();
    for (const QPoint corner : {QPoint(0, 0), QPoint(49, 0), QPoint(0, 18), QPoint(49, 18)})
        picture.setPixel(corner, transparent);
    return picture;
}

void SetUpBitmapButton(qv8::TPbBmpButton& button, int index, bool withCaption) {
    button.Bitmaps()->SetUpImage(BitmapButtonPicture(qRgb(90, 90, 120)));
    button.Bitmaps()->SetDownImage(BitmapButtonPicture(qRgb(60, 60, 90)));
    if (withCaption) button.SetCaption(QStringLiteral("Band %1").arg(index));
    button.SetGroupIndex(1 + index / 10);
    if (index % 10 == 0) button.SetDown(true);
}

// One paint of a bitmap button on its parent; the argument is 1 for a
// button with a caption over its picture.
void PaintBitmapButton(benchmark::State& state) {
    TSkinWindow window;
    auto* button = new qv8::TPbBmpButton(&window);
    SetUpBitmapButton(*button, 1, state.range(0) != 0);
    window.show();
    QImage frame(button->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        button->render(&frame);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(PaintBitmapButton)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One frame of a window holding 150 bitmap buttons (captions on every other
// one, one latched button per group of ten), painted off screen.
void RepaintWindowWith150BitmapButtons(benchmark::State& state) {
    TSkinWindow window;
    for (int i = 0; i < 150; ++i) {
        auto* button = new qv8::TPbBmpButton(&window);
        SetUpBitmapButton(*button, i, i % 2 == 0);
        button->move(10 + (i % 15) * 74, 10 + (i / 15) * 70);
    }
    window.show();
    QImage frame(window.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        window.render(&frame);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(RepaintWindowWith150BitmapButtons)->Unit(benchmark::kMillisecond);

}  // namespace

#include <QComboBox>
#include <QCoreApplication>
#include <QStringList>

#include <malloc.h>

#include "qv8/widgets/panels/PbCmboBx.h"

namespace {

using TComboBoxStyle = qv8::TPbCustomComboBox::TComboBoxStyle;

// The boxes side by side, list-only and editable: a QComboBox, and the panel
// box in the style that matches it.
QComboBox* MakeQComboBox(QWidget* window, bool editable) {
    auto* box = new QComboBox(window);
    box->setEditable(editable);
    return box;
}

QComboBox* MakePanelComboBox(QWidget* window, bool editable) {
    return new qv8::TPbComboBox(window, editable ? TComboBoxStyle::csDropDown : TComboBoxStyle::csDropDownList);
}

// Making a combo box with a few items, showing it in its window and freeing
// it, as a window of boxes does for each of them; the argument is 1 for an
// editable box.
template <QComboBox* (*Make)(QWidget*, bool)>
void MakeShowAndFreeComboBox(benchmark::State& state) {
    QWidget window;
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.resize(300, 100);
    window.show();
    const QStringList items{"Peak", "Low shelf", "High shelf", "Low pass", "High pass"};
    for (auto _ : state) {
        QComboBox* box = Make(&window, state.range(0) != 0);
        box->addItems(items);
        box->show();
        QCoreApplication::processEvents();
        delete box;
    }
    state.SetLabel(state.range(0) != 0 ? "editable" : "list-only");
}
BENCHMARK(MakeShowAndFreeComboBox<MakeQComboBox>)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(MakeShowAndFreeComboBox<MakePanelComboBox>)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The memory a shown box holds, beside a QComboBox's (the counter
// BytesPerBox, from the heap in use before and after making 100 boxes).
template <QComboBox* (*Make)(QWidget*, bool)>
void MemoryHeldByComboBox(benchmark::State& state) {
    constexpr int kBoxes = 100;
    QWidget window;
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.resize(300, 100);
    window.show();
    const QStringList items{"Peak", "Low shelf", "High shelf", "Low pass", "High pass"};
    double bytesPerBox = 0;
    for (auto _ : state) {
        std::vector<QComboBox*> boxes;
        QCoreApplication::processEvents();
        const auto before = mallinfo2().uordblks;
        for (int i = 0; i < kBoxes; ++i) {
            boxes.push_back(Make(&window, state.range(0) != 0));
            boxes.back()->addItems(items);
            boxes.back()->show();
        }
        QCoreApplication::processEvents();
        bytesPerBox = (static_cast<double>(mallinfo2().uordblks) - static_cast<double>(before)) / kBoxes;
        qDeleteAll(boxes);
    }
    state.counters["BytesPerBox"] = bytesPerBox;
    state.SetLabel(state.range(0) != 0 ? "editable" : "list-only");
}
BENCHMARK(MemoryHeldByComboBox<MakeQComboBox>)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(MemoryHeldByComboBox<MakePanelComboBox>)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
