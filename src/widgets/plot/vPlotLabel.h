/*
 * Declares a layout band that holds its content and margins as properties and derives its pixel
 * layout from them on demand. Margins are stored in characters, so they scale with the label's
 * font. A size query or a paint of a visible label refreshes the pixel values, using the canvas it
 * is given; changing a property here does not, so the pixel getters can lag behind the setters
 * until then.
 */
#pragma once

#include <QObject>
#include <QString>

#include <memory>

#include "qv8/platform/Bitmap.h"
#include "qv8/platform/Font.h"
#include "qv8/widgets/plot/base/vTypes.h"
#include "qv8/widgets/plot/vPlotObjects.h"

namespace qv8::plot {

// A band of the plot's layout showing one caption, or instead one picture:
// its own Image first, else a picture of one of the plot's image lists.
class TvPlotLabel : public TvPlotLayoutObject {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(qv8::plot::vEnums::TvAlignmentHorizontal Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(qv8::TFont Font READ Font WRITE SetFont)
    Q_PROPERTY(double MarginLeft READ MarginLeft WRITE SetMarginLeft)
    Q_PROPERTY(double MarginTop READ MarginTop WRITE SetMarginTop)
    Q_PROPERTY(double MarginRight READ MarginRight WRITE SetMarginRight)
    Q_PROPERTY(double MarginBottom READ MarginBottom WRITE SetMarginBottom)
    Q_PROPERTY(int ImageListIndex READ ImageListIndex WRITE SetImageListIndex)
    Q_PROPERTY(int ImageIndex READ ImageIndex WRITE SetImageIndex)
    Q_CLASSINFO("default Alignment", "iahCenter")
    Q_CLASSINFO("default MarginLeft", "0")
    Q_CLASSINFO("default MarginTop", "0")
    Q_CLASSINFO("default MarginRight", "0")
    Q_CLASSINFO("default MarginBottom", "0")
    Q_CLASSINFO("default ImageListIndex", "-1")
    Q_CLASSINFO("default ImageIndex", "0")
public:
    TvPlotLabel(IvPlotHost* owner, TNotifyEvent onChange, TNotifyEvent onInsert, TNotifyEvent onRemove,
                TNotifyEvent onRename);
    ~TvPlotLabel() override;

    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& value) { SetStringProperty(FCaption, value); }
    TvAlignmentHorizontal Alignment() const { return FAlignment; }
    void SetAlignment(TvAlignmentHorizontal value) { SetProperty(FAlignment, value); }
    const TFont& Font() const { return FFont; }
    void SetFont(const TFont& value) { FFont = value; }
    double MarginLeft() const { return FMarginLeft; }
    // Counted in widths of "0" in the label's font, as is the right margin; the top and bottom
    // margins count its height.
    void SetMarginLeft(double value) { SetCharactersProperty(FMarginLeft, value); }
    double MarginTop() const { return FMarginTop; }
    void SetMarginTop(double value) { SetCharactersProperty(FMarginTop, value); }
    double MarginRight() const { return FMarginRight; }
    void SetMarginRight(double value) { SetCharactersProperty(FMarginRight, value); }
    double MarginBottom() const { return FMarginBottom; }
    void SetMarginBottom(double value) { SetCharactersProperty(FMarginBottom, value); }
    int ImageListIndex() const { return FImageListIndex; }
    // Draw uses a list only for 0 to 2, so the default of -1 leaves the caption showing unless the
    // label has its own picture.
    void SetImageListIndex(int value) { SetIntegerProperty(FImageListIndex, value); }
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int value) { SetIntegerProperty(FImageIndex, value); }

    // The label keeps ownership; null means no picture of its own. Setting another picture reuses
    // the same bitmap object, while clearing it destroys the object and leaves earlier pointers
    // dangling.
    const TBitmap* Image() const { return FImage.get(); }
    // Copies the picture (none frees the label's own); always repaints.
    void SetImage(const TBitmap* value);
    void ImageClear();
    // Leaves the label as it was when the file cannot be loaded.
    void ImageLoadFromFile(const QString& fileName);

    // The derived layout, in pixels, from the last query or paint.
    int MarginTopPixels() const { return FTopPixels; }
    int MarginBottomPixels() const { return FBottomPixels; }
    int MarginLeftPixels() const { return FLeftPixels; }
    int MarginRightPixels() const { return FRightPixels; }

    // More than a getter: it recalculates the pixel margins and leaves the label's font set on the
    // canvas.
    int GetRequiredSize(TCanvas& canvas) override;
    void Draw(TCanvas& canvas, TColor backGroundColor) override;

private:
    // Must run before PictureLeft and DrawCaption, which read the pixel margins it stores.
    void CalcLayout(TCanvas& canvas);
    // The left edge of a picture of that width in the band.
    int PictureLeft(int width) const;
    // Relies on the canvas still carrying the font that CalcLayout set, since it measures the
    // caption again when the label is vertical.
    void DrawCaption(TCanvas& canvas, TColor backGroundColor);

    QString FCaption;
    TvAlignmentHorizontal FAlignment = iahCenter;
    // Its change handler points back at this label from construction until the destructor clears
    // it.
    TFont FFont;
    // On a vertical label this is the distance from the bottom edge, where the rotated caption
    // begins.
    double FMarginLeft = 0;
    double FMarginTop = 0;
    double FMarginRight = 0;
    double FMarginBottom = 0;
    int FImageListIndex = -1;
    int FImageIndex = 0;
    // Owned copy of the picture given to SetImage; while it is set, the image list and the caption
    // are not drawn.
    std::unique_ptr<TBitmap> FImage;
    // This and the fields below are results of CalcLayout, zero until it first runs.
    int FTopPixels = 0;
    int FBottomPixels = 0;
    int FLeftPixels = 0;
    int FRightPixels = 0;
    // Height of the caption plus the top and bottom margins, for a vertical label too, where it is
    // the band's thickness.
    int FRequiredSize = 0;
};

}  // namespace qv8::plot
