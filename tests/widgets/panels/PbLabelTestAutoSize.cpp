// An auto-sized label takes the box of what it draws: its text turned to
// any angle, its frames, margin and shadow.

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <vector>

#include "qv8/widgets/panels/PbLabel.h"

namespace qv8 {
namespace {

TFont OutlineFont() {
    TFont font;
    font.SetName(QStringLiteral("Verdana"));
    font.SetHeight(-16);
    return font;
}

class PbLabelAutoSize : public testing::Test {
protected:
    // An auto-sized label with a flat frame, shaped by set before its
    // caption is given.
    TPbLabel* NewLabel(const std::function<void(TPbLabel&)>& set = {}) {
        auto* label = new TPbLabel(&FParent);
        label->SetFont(OutlineFont());
        label->SetBorderOuter(TFrameStyleEx::fsFlat);
        if (set) set(*label);
        label->SetCaption(QStringLiteral("Angle"));
        return label;
    }

    QWidget FParent;
};

// A text turned by a and by 180 - a (or 360 - a) stands in boxes of one
// size: the turn past a quarter mirrors the one before it.
TEST_F(PbLabelAutoSize, AtAnyAngleTakesTheBoxOfItsMirroredTurn) {
    for (int angle = 0; angle < 360; angle += 10) {
        const int withinHalf = angle % 180;
        const int mirrored = withinHalf > 90 ? 180 - withinHalf : withinHalf;
        const QSize size = NewLabel([&](TPbLabel& l) { l.SetAngle(angle); })->size();
        const QSize expected = NewLabel([&](TPbLabel& l) { l.SetAngle(mirrored); })->size();
        EXPECT_EQ(size, expected) << angle << " degrees stands like " << mirrored;
    }
    // At 80 (and so at 100) degrees a wide caption stands upright.
    const QSize upright = NewLabel([](TPbLabel& l) { l.SetAngle(100); })->size();
    EXPECT_GT(upright.height(), 3 * upright.width() / 2);
}

// Every property that changes how much the label draws re-sizes it at once:
// set after the caption, it gives the box it gives when set before.
TEST_F(PbLabelAutoSize, EveryPropertyThatChangesTheDrawnSizeResizesTheLabel) {
    struct Case {
        const char* What;
        std::function<void(TPbLabel&)> Before;  // the label's state before the change
        std::function<void(TPbLabel&)> Change;
    };
    const auto none = [](TPbLabel&) {};
    const auto shadowed = [](TPbLabel& l) { l.SetTextStyle(TTextStyle::tsShadow); };
    const auto turned = [](TPbLabel& l) { l.SetAngle(45); };
    const std::vector<Case> cases = {
        {"shadow depth", shadowed, [](TPbLabel& l) { l.SetShadowDepth(8); }},
        {"shadow depth of a turned text",
         [&](TPbLabel& l) {
             shadowed(l);
             turned(l);
         },
         [](TPbLabel& l) { l.SetShadowDepth(12); }},
        {"shadow style", none, shadowed},
        {"text margin", none, [](TPbLabel& l) { l.SetTextMargin(6); }},
        {"angle", none, turned},
        {"text on an arc", turned, [](TPbLabel& l) { l.SetRotation(TRotation::roCurve); }},
        {"border band", none, [](TPbLabel& l) { l.SetBorderWidth(5); }},
        {"inner frame", none, [](TPbLabel& l) { l.SetBorderInner(TFrameStyleEx::fsLowered); }},
    };
    for (const Case& c : cases) {
        TPbLabel* changedAfter = NewLabel(c.Before);
        const QSize before = changedAfter->size();
        c.Change(*changedAfter);
        TPbLabel* changedFirst = NewLabel([&](TPbLabel& l) {
            c.Before(l);
            c.Change(l);
        });
        EXPECT_NE(changedFirst->size(), before) << c.What << " changes the drawn size";
        EXPECT_EQ(changedAfter->size(), changedFirst->size()) << c.What;
    }
}

// Pictures to look at: the caption at every 30 degrees, each in its flat
// frame, and each text style straight and turned.
TEST_F(PbLabelAutoSize, PicturesOfEveryThirtyDegreesAndEachTextStyle) {
    QWidget window;
    window.resize(560, 300);
    window.setStyleSheet(QStringLiteral("background: #d4d0c8"));
    int x = 8;
    int y = 8;
    int rowHeight = 0;
    const auto place = [&](TPbLabel* label) {
        if (x + label->width() > window.width() - 8) {
            x = 8;
            y += rowHeight + 8;
            rowHeight = 0;
        }
        label->move(x, y);
        x += label->width() + 8;
        rowHeight = std::max(rowHeight, label->height());
    };
    for (int angle = 0; angle < 360; angle += 30) {
        auto* label = new TPbLabel(&window);
        label->SetFont(OutlineFont());
        label->SetBorderOuter(TFrameStyleEx::fsFlat);
        label->SetAngle(angle);
        label->SetCaption(QStringLiteral("Angle %1").arg(angle));
        place(label);
    }
    x = 8;
    y += rowHeight + 16;
    rowHeight = 0;
    for (const int angle : {0, 120}) {
        for (const TTextStyle style :
             {TTextStyle::tsNormal, TTextStyle::tsRaised, TTextStyle::tsRecessed, TTextStyle::tsShadow}) {
            auto* label = new TPbLabel(&window);
            label->SetFont(OutlineFont());
            label->SetBorderOuter(TFrameStyleEx::fsFlat);
            label->SetTextStyle(style);
            label->SetShadowDepth(4);
            label->SetAngle(angle);
            label->SetCaption(QStringLiteral("Style"));
            place(label);
        }
    }
    window.show();
    // Shown twice as large, pixel for pixel, so the copies of each style
    // can be told apart.
    const QImage shot = window.grab().toImage().scaled(window.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    EXPECT_TRUE(shot.save(QStringLiteral(QV8_SCREENSHOT_DIR "/label-angles-and-styles.png")));
    // Every label lies inside the window.
    const QList<TPbLabel*> labels = window.findChildren<TPbLabel*>();
    for (const TPbLabel* label : labels) {
        EXPECT_TRUE(window.rect().contains(label->geometry())) << label->Caption().toStdString();
    }
}

}  // namespace
}  // namespace qv8
