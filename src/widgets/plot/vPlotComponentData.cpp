// Data operations of the plot that span channels.

#include <algorithm>

#include "platform/Exception.h"
#include "widgets/plot/vPlotComponent.h"
#include "widgets/plot/vPlotXYChannel.h"

namespace qv8::plot {
namespace {

// Values in these narrow bands stand for a null and an empty point.
bool IsNullMarker(double value) { return value > 1e-301 && value < 1e-300; }
bool IsEmptyMarker(double value) { return value > 1e-302 && value < 1e-301; }

bool IsList(const QVariant& value) { return value.typeId() == QMetaType::QVariantList; }

}  // namespace

void TvPlotComponent::AddDataArray(double xValue, const QVariant& values) {
    const QVariantList outer = IsList(values) ? values.toList() : QVariantList();
    const bool twoDimensional = !outer.isEmpty() && IsList(outer.front());
    const bool threeOrMore = twoDimensional && !outer.front().toList().isEmpty() &&
                             IsList(outer.front().toList().front());
    if (!IsList(values) || threeOrMore) throw Exception(QStringLiteral("Data Array must be 1 or 2 Dimensions"));
    if (!twoDimensional) {
        for (int k = 0; k < outer.size(); ++k) {
            TvPlotChannelCustom* channel = GetChannel(k);
            const double value = outer[k].toDouble();
            auto* xy = dynamic_cast<TvXYPlotChannel*>(channel);
            if (IsNullMarker(value))
                xy ? xy->AddNull() : channel->DoAddXY(xValue, 0, true, false);
            else if (IsEmptyMarker(value))
                xy ? xy->AddEmpty() : channel->DoAddXY(xValue, 0, false, true);
            else
                channel->AddXY(xValue, value);
        }
        return;
    }
    int rows = 0;
    for (const QVariant& row : outer) rows = std::max(rows, static_cast<int>(row.toList().size()));
    for (int row = 0; row < rows; ++row) {
        for (int i = 0; i < outer.size(); ++i) {
            const QVariantList channelRows = outer[i].toList();
            if (row >= channelRows.size()) continue;
            TvPlotChannelCustom* channel = GetChannel(i);
            const double x = (channel->Count() > 0 ? channel->XLast() : 0) + xValue;
            channel->AddXY(x, channelRows[row].toDouble());
        }
    }
}

void TvPlotComponent::TransferChannelData(int sourceChannelIndex, int destinationChannelIndex, int startIndex,
                                          int stopIndex) {
    TvPlotChannelCustom* source = GetChannel(sourceChannelIndex);
    TvPlotChannelCustom* destination = GetChannel(destinationChannelIndex);
    if (startIndex < 0) throw Exception(QStringLiteral("Start Index Must be 0 or Greater"));
    if (stopIndex > source->Count() - 1) throw Exception(QStringLiteral("StopIndex Must Out Of Range"));
    for (int i = startIndex; i <= stopIndex; ++i) {
        const int added = destination->AddXY(source->GetXValue(i), source->GetYValue(i));
        destination->SetDataNull(added, source->GetDataNull(i));
        destination->SetDataEmpty(added, source->GetDataEmpty(i));
    }
}

void TvPlotComponent::SetCustomizeLabelText(const QString& value) {
    if (FCustomizingLabel) *FCustomizingLabel = value;
}

}  // namespace qv8::plot
