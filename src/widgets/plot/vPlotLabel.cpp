/*
 * Measures and paints a one-line-up or rotated label band. GetRequiredSize and Draw both start
 * with CalcLayout, which turns margins given in characters into pixels and leaves the label's font
 * on the canvas. Draw then paints the label's own picture, a picture from the owner's image lists
 * or the caption, placed with those pixel margins. Picture and font changes end in DoChange.
 */
#include "qv8/widgets/plot/vPlotLabel.h"

#include "qv8/platform/Canvas.h"
#include "qv8/platform/Rounding.h"
#include "qv8/widgets/plot/base/vGeneral.h"

namespace qv8::plot {

TvPlotLabel::TvPlotLabel(IvPlotHost* owner, TNotifyEvent onChange, TNotifyEvent onInsert, TNotifyEvent onRemove,
                         TNotifyEvent onRename)
    : TvPlotLayoutObject(owner, std::move(onChange), std::move(onInsert), std::move(onRemove),
                         std::move(onRename)) {
    SetHorizontal(true);
    FFont.SetName(QStringLiteral("Arial"));
    FFont.SetSize(14);
    FFont.SetStyle(TFontStyle::fsBold);
    FFont.SetColor(clWhite);
    // Hooked up after the defaults above, so setting them does not call DoChange through this
    // handler.
    FFont.SetOnChange([this] { DoChange(); });
}

// The handler captures this, so it is removed before the members are destroyed.
TvPlotLabel::~TvPlotLabel() { FFont.SetOnChange(nullptr); }

void TvPlotLabel::SetImage(const TBitmap* value) {
    if (value) {
        if (!FImage) FImage = std::make_unique<TBitmap>();
        FImage->Assign(*value);
    } else {
        FImage.reset();
    }
    DoChange();
}

// Unlike SetImage with null, this raises no change when there is no picture.
void TvPlotLabel::ImageClear() {
    if (!FImage) return;
    FImage.reset();
    DoChange();
}

// FImage is touched only after LoadFromFile has returned, because the file is read into a local
// bitmap that SetImage then copies.
void TvPlotLabel::ImageLoadFromFile(const QString& fileName) {
    TBitmap loaded;
    loaded.LoadFromFile(fileName);
    SetImage(&loaded);
}

// Margins are multiples of the size of "0": if it measures 8 by 20, a left margin of 2 gives 16
// pixels and a top margin of 0.5 gives 10. The required size counts the caption's height, not a
// picture's.
void TvPlotLabel::CalcLayout(TCanvas& canvas) {
    canvas.Font() = FFont;
    const QString zero = QStringLiteral("0");
    const int w0 = GetMultiLineTextWidth(canvas, zero);
    const int h0 = GetMultiLineTextHeight(canvas, zero);
    FTopPixels = Round(h0 * FMarginTop);
    FBottomPixels = Round(h0 * FMarginBottom);
    FLeftPixels = Round(w0 * FMarginLeft);
    FRightPixels = Round(w0 * FMarginRight);
    FRequiredSize = GetMultiLineTextHeight(canvas, FCaption) + FTopPixels + FBottomPixels;
}

int TvPlotLabel::GetRequiredSize(TCanvas& canvas) {
    CalcLayout(canvas);
    return FRequiredSize;
}

int TvPlotLabel::PictureLeft(int width) const {
    const TRect r = DrawRect();
    switch (FAlignment) {
    case iahLeft: return r.Left + FLeftPixels;
    case iahRight: return r.Right - FRightPixels - width;
    case iahCenter: break;
    }
    // Centring ignores the margins: in a band from 100 to 300, a picture 50 wide starts at 175.
    return (r.Left + r.Right) / 2 - width / 2;
}

void TvPlotLabel::Draw(TCanvas& canvas, TColor backGroundColor) {
    if (!Visible()) return;
    CalcLayout(canvas);
    const TRect r = DrawRect();
    if (FImage) {
        // The bottom-left pixel gives the transparent colour.
        FImage->SetTransparentMode(TTransparentMode::tmAuto);
        FImage->SetTransparent(true);
        canvas.Draw(PictureLeft(FImage->Width()), r.Top + FTopPixels, *FImage);
        return;
    }
    // The caption is the fallback when there is no owner or either index is out of range.
    if (Owner() && FImageListIndex >= 0 && FImageListIndex <= 2 && FImageIndex >= 0 &&
        FImageIndex < Owner()->ImageListCount(FImageListIndex)) {
        Owner()->DrawImageListPicture(canvas, FImageListIndex, FImageIndex,
                                      PictureLeft(Owner()->ImageListWidth(FImageListIndex)), r.Top + FTopPixels,
                                      Enabled());
        return;
    }
    DrawCaption(canvas, backGroundColor);
}

void TvPlotLabel::DrawCaption(TCanvas& canvas, TColor backGroundColor) {
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    const TRect r = DrawRect();
    if (Horizontal()) {
        const std::uint16_t align = FAlignment == iahLeft    ? TextFlags::Left
                                    : FAlignment == iahRight ? TextFlags::Right
                                                             : TextFlags::HCenter;
        TRect area{r.Left + FLeftPixels, r.Top + FTopPixels, r.Right - FRightPixels, r.Bottom - FBottomPixels};
        DrawTextWithFlags(canvas, FCaption, area, backGroundColor, true, align | TextFlags::VCenter);
        return;
    }
    // The caption runs upwards here, so the top and bottom margins apply from the left and right
    // edges, and the left margin from the bottom.
    const int x = (r.Left + FTopPixels + r.Right - FBottomPixels) / 2;
    const int half = canvas.TextWidth(FCaption) / 2;
    int y = (r.Top + r.Bottom) / 2;
    // y is the text's centre: with the bottom at 200, a text 60 long and a left margin of 10, it
    // is 160 and the text spans 130 to 190.
    if (FAlignment == iahLeft) y = r.Bottom - half - FLeftPixels;
    else if (FAlignment == iahRight) y = r.Top + half + FRightPixels;
    TRect occupied;
    DrawRotatedText(canvas, FCaption, {x, y, x, y}, occupied, backGroundColor, true, iahCenter, ira090);
}

}  // namespace qv8::plot
