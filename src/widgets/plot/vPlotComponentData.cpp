// Data operations of the plot that span channels.

#include <algorithm>

#include <QPainter>

#include "qv8/platform/Color.h"
#include "qv8/platform/Exception.h"
#include "qv8/widgets/plot/vPlotComponent.h"
#include "qv8/widgets/plot/vPlotXYChannel.h"

namespace qv8::plot {
namespace {

// Values in these narrow bands stand for a null and an empty point.
bool IsNullMarker(double value) { return value > 1e-301 && value < 1e-300; }
// Both bands exclude their ends, so 5e-301 marks a null and 5e-302 an empty point, while 0,
// negative numbers and exactly 1e-301 stay ordinary values.
bool IsEmptyMarker(double value) { return value > 1e-302 && value < 1e-301; }

// The type must match exactly. A QStringList, though convertible, does not count as a list here.
bool IsList(const QVariant& value) { return value.typeId() == QMetaType::QVariantList; }

}  // namespace

// A flat list holds one value per channel, placed at the shared xValue. A nested list holds one
// inner list per channel, and xValue is then the step from that channel's last X.
void TvPlotComponent::AddDataArray(double xValue, const QVariant& values) {
    const QVariantList outer = IsList(values) ? values.toList() : QVariantList();
    const bool twoDimensional = !outer.isEmpty() && IsList(outer.front());
    // The shape is judged by the first element at each depth. An empty first inner list therefore
    // still passes as two-dimensional.
    const bool threeOrMore = twoDimensional && !outer.front().toList().isEmpty() &&
                             IsList(outer.front().toList().front());
    if (!IsList(values) || threeOrMore) throw Exception(QStringLiteral("Data Array must be 1 or 2 Dimensions"));
    if (!twoDimensional) {
        for (int k = 0; k < outer.size(); ++k) {
            TvPlotChannelCustom* channel = GetChannel(k);
            const double value = outer[k].toDouble();
            auto* xy = dynamic_cast<TvXYPlotChannel*>(channel);
            // An XY channel is marked through AddNull or AddEmpty, which take no X. Other channels
            // get a point at xValue with Y 0 and one flag set, null or empty.
            if (IsNullMarker(value))
                xy ? xy->AddNull() : channel->DoAddXY(xValue, 0, true, false);
            else if (IsEmptyMarker(value))
                xy ? xy->AddEmpty() : channel->DoAddXY(xValue, 0, false, true);
            else
                channel->AddXY(xValue, value);
        }
        CountLogRows(1);
        return;
    }
    int rows = 0;
    // Channels may differ in length, so the longest sets the loop and shorter ones drop out. An
    // element that is no list converts to an empty one and adds nothing.
    for (const QVariant& row : outer) rows = std::max(rows, static_cast<int>(row.toList().size()));
    for (int row = 0; row < rows; ++row) {
        for (int i = 0; i < outer.size(); ++i) {
            const QVariantList channelRows = outer[i].toList();
            if (row >= channelRows.size()) continue;
            TvPlotChannelCustom* channel = GetChannel(i);
            // XLast is read again before each point, so the step accumulates. With xValue 0.5 an
            // empty channel gets 0.5, 1.0, 1.5, and one ending at 10 goes on at 10.5.
            const double x = (channel->Count() > 0 ? channel->XLast() : 0) + xValue;
            channel->AddXY(x, channelRows[row].toDouble());
        }
    }
    // Rows are counted once across the channels: lists of 3 and 5 values count as 5.
    CountLogRows(rows);
}

// Copies the points from startIndex to stopIndex, both included. The range is checked before the
// first point is added, and a start above the stop copies nothing.
void TvPlotComponent::TransferChannelData(int sourceChannelIndex, int destinationChannelIndex, int startIndex,
                                          int stopIndex) {
    TvPlotChannelCustom* source = GetChannel(sourceChannelIndex);
    TvPlotChannelCustom* destination = GetChannel(destinationChannelIndex);
    if (startIndex < 0) throw Exception(QStringLiteral("Start Index Must be 0 or Greater"));
    if (stopIndex > source->Count() - 1) throw Exception(QStringLiteral("StopIndex Must Out Of Range"));
    for (int i = startIndex; i <= stopIndex; ++i) {
        // The flags go to the index AddXY returns, since the destination may already hold points
        // and its indexes then differ from the source's.
        const int added = destination->AddXY(source->GetXValue(i), source->GetYValue(i));
        destination->SetDataNull(added, source->GetDataNull(i));
        destination->SetDataEmpty(added, source->GetDataEmpty(i));
    }
}

// Adding and clearing go through this check and throw on a bad index. The count, width and drawing
// methods below test the index themselves and do not throw.
TCustomImageList& TvPlotComponent::ImageList(int imageListIndex) {
    if (imageListIndex < 0 || imageListIndex > 2) throw Exception(QStringLiteral("ImageList Index must be 0-2"));
    return FImageLists[imageListIndex];
}

void TvPlotComponent::ImageListAdd(int imageListIndex, const TBitmap& bitmap) {
    TCustomImageList& list = ImageList(imageListIndex);
    const TColor transparent = bitmap.TransparentColor();
    const int w = bitmap.Width();
    const int h = bitmap.Height();
    QImage picture = bitmap.Image();
    // The first picture fixes the size that later ones are measured against.
    if (list.Count() == 0) {
        list.SetSize(w, h);
    } else if (w < list.Width() && h < list.Height()) {
        // Centred on a picture of the list's size in the transparent colour.
        QImage centred(list.Width(), list.Height(), QImage::Format_RGB32);
        // The margin gets the transparent colour so that AddMasked below masks it out with the
        // picture's own background.
        centred.fill(ToQColor(transparent));
        QPainter painter(&centred);
        // Both halves round down: a picture 15 wide in a list 32 wide starts at 16 - 7 = 9,
        // leaving 9 columns on the left and 8 on the right.
        painter.drawImage(list.Width() / 2 - w / 2, list.Height() / 2 - h / 2, picture);
        painter.end();
        picture = centred;
    } else if (!(w >= list.Width() && h >= list.Height()) || (w != list.Width() && h != list.Height())) {
        throw Exception(QStringLiteral(
            "Image Width and Height must be the same as other images, or both smaller, or both larger"));
    }
    list.AddMasked(picture, transparent);
    InvalidateChange();
}

void TvPlotComponent::ImageListLoadFromResourceID(int imageListIndex, const QString& instance, int resID) {
    ImageListLoadFromResourceName(imageListIndex, instance, QString::number(resID));
}

void TvPlotComponent::ImageListLoadFromResourceName(int imageListIndex, const QString& instance,
                                                    const QString& resName) {
    // Instance "app" and name "12" give ":/app/12", and an empty instance gives ":/12".
    const QString folder = instance.isEmpty() ? QStringLiteral(":/") : QStringLiteral(":/") + instance + u'/';
    TBitmap bitmap;
    bitmap.LoadFromFile(folder + resName);
    ImageListAdd(imageListIndex, bitmap);
}

void TvPlotComponent::ImageListClear(int imageListIndex) {
    ImageList(imageListIndex).Clear();
    InvalidateChange();
}

int TvPlotComponent::ImageListCount(int imageListIndex) const {
    return imageListIndex >= 0 && imageListIndex <= 2 ? FImageLists[imageListIndex].Count() : 0;
}

int TvPlotComponent::ImageListWidth(int imageListIndex) const {
    return imageListIndex >= 0 && imageListIndex <= 2 ? FImageLists[imageListIndex].Width() : 0;
}

void TvPlotComponent::DrawImageListPicture(TCanvas& canvas, int imageListIndex, int index, int x, int y,
                                           bool enabled) {
    // A bad list index draws nothing. The picture index is passed on unchecked.
    if (imageListIndex < 0 || imageListIndex > 2) return;
    FImageLists[imageListIndex].Draw(canvas, x, y, index, enabled);
}

void TvPlotComponent::SetCustomizeLabelText(const QString& value) {
    // The text is taken only while FCustomizingLabel points at a string, and is dropped otherwise.
    if (FCustomizingLabel) *FCustomizingLabel = value;
}

}  // namespace qv8::plot
