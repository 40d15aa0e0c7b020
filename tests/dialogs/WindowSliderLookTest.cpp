// The sliders and read-out boxes as the program's windows build them: the
// main window's pages and the gate and compressor windows.
#include <QImage>
#include <QList>

#include "DynamicsTestSupport.h"
#include "dialogs/TfmComp.h"
#include "dialogs/TfmGate.h"
#include "mainwindow/ControlFactory.h"
#include "mainwindow/PageParts.h"
#include "qv8/widgets/gdiplus/TrackBarThumbPictures.h"

namespace qv8 {
namespace {

using namespace gdiplus;

class WindowSliderLook : public test::DynamicsWindowTest {
protected:
    // Every window that builds sliders, with its name for the messages.
    std::vector<std::pair<const char*, QWidget*>> Windows() {
        return {{"main", &main}, {"gate", &windows.Gate()}, {"compressor", &windows.Comp()}};
    }
};

TEST_F(WindowSliderLook, EverySliderDrawsTheCapPicturesOverAThinGrooveWithoutTicks) {
    for (const auto& [name, window] : Windows()) {
        const QList<TrackBar*> bars = window->findChildren<TrackBar*>();
        ASSERT_FALSE(bars.isEmpty()) << name;
        for (const TrackBar* bar : bars) {
            SCOPED_TRACE(std::string(name) + " " + bar->objectName().toStdString());
            const bool vertical = bar->IsVertical();
            const TTrackBarThumb& thumb = bar->Thumb();
            for (const TGDIPPicture* picture :
                 {&thumb.Picture(), &thumb.PictureHot(), &thumb.PictureDown(), &thumb.PictureDisabled()}) {
                EXPECT_EQ(QSize(picture->Width(), picture->Height()), vertical ? QSize(16, 29) : QSize(29, 16));
            }
            EXPECT_EQ(thumb.Width(), 29) << "along the track";
            EXPECT_EQ(thumb.Size(), 16) << "across the track";
            const TTrackBarSlider& groove = bar->Slider();
            EXPECT_EQ(groove.Size(), 3);
            EXPECT_EQ(groove.Color(), clWhite);
            EXPECT_EQ(groove.ColorTo(), clBlack);
            EXPECT_EQ(groove.BorderColor(), clMedGray);
            EXPECT_EQ(groove.Offset(), vertical ? 10 : 8);
            EXPECT_EQ(bar->TickMark().Style(), TTickStyle::tsNone);
            EXPECT_FALSE(bar->TrackLabel().Visible());
            EXPECT_FALSE(bar->Buttons().Visible());
            EXPECT_TRUE(bar->ShowFocus());
            EXPECT_TRUE(bar->Transparent());
        }
    }
}

// The picture: the cap where the thumb is, the groove's white-to-black
// bands beside it, and nothing in the column where automatic ticks were.
TEST_F(WindowSliderLook, ASliderShowsTheCapAndTheGroove) {
    TrackBar& bar = Slider(windows.Gate(), "isThreshold");
    bar.resize(24, 190);
    QImage image(bar.size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    bar.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);

    TTrackBarThumb cap;
    LoadStockThumbPictures(cap, TTrackBarOrientation::trVertical, false);
    QImage alone(16, 29, QImage::Format_RGB32);
    alone.fill(Qt::magenta);
    {
        TCanvas canvas(alone);
        cap.Picture().Draw(canvas, Rect(0, 0, 16, 29));
    }
    const QRect thumb = bar.GetThumbRect().ToQRect();
    ASSERT_EQ(thumb.size(), QSize(16, 29));
    EXPECT_EQ(image.copy(thumb), alone) << "the cap is the normal picture";

    const TRect groove = bar.GetSliderRect();
    EXPECT_EQ(groove.Right - groove.Left, 3);
    const int clear = thumb.top() > 40 ? 20 : thumb.bottom() + 20;  // a row away from the cap
    EXPECT_EQ(FromQColor(image.pixelColor(groove.Left, clear)), clMedGray) << "the groove's frame";
    // Nothing is drawn right of the groove (the tick column of the defaults).
    for (int x = groove.Right + 1; x < bar.width(); ++x)
        EXPECT_EQ(image.pixelColor(x, clear), QColor(Qt::magenta)) << x;
}

TEST_F(WindowSliderLook, ReadOutBoxesHaveTheRoundingOfSix) {
    for (const auto& [name, window] : Windows()) {
        const QList<ValueBox*> boxes = window->findChildren<ValueBox*>();
        ASSERT_FALSE(boxes.isEmpty()) << name;
        for (const ValueBox* box : boxes) {
            SCOPED_TRACE(std::string(name) + " " + box->objectName().toStdString());
            // Only boxes too narrow for the corner have the compact one, so
            // that their widest readings show whole.
            if (box->Rounding() == PageParts::kCompactRounding) {
                EXPECT_LT(box->width(), PageParts::kNarrowestRoundReadout);
            } else {
                EXPECT_EQ(box->Rounding(), 6);
            }
        }
    }
    QWidget parent;
    ValueBox* box = ControlFactory::Readout(&parent, "cvdProbe", {0, 0, 58, 24}, 0, QStringLiteral("+0.0dB"));
    parent.show();
    EXPECT_EQ(box->Edit().geometry(), QRect(6, 5, 44, 18)) << "a box 58 wide keeps its edit at left 6, width 44";
}

}  // namespace
}  // namespace qv8
