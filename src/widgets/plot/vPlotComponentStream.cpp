// The plot's stored window layout.
//
// The system builds its windows in code and keeps no stored-layout format in
// general; the plot is the exception its users ask for: a plot can be written
// to and read from the platform's component stream (ComponentStream.h), the
// same stream the GDI+ fill is kept on, with the plot's own values defined
// after its published properties in this order: "DataViewZHorz",
// "DataViewZVert", "ImageList0".."ImageList2" (written when the list holds
// pictures, in the platform image list's own format), the ten object
// managers from "ToolBarManager" to "LabelManager" (written when they hold
// objects, in the collection format of vFiler.h), "TranslationManager"
// (written when the table is not empty), then the OPC items of the base.
//
// Only a read turns the layout manager off, opens an update bracket and
// moves a toolbar that shares the title's band and place outside it; a
// write leaves the plot as it was. Loaded turns the layout manager on again
// and closes the bracket, after a failed read too, so the plot stays usable.
//
// The stream holds at most the objects of each kind the properties file
// holds, and texts as long as real ones get (vPlotStoredLimits.h); the
// translation table's texts stand outside the total of all texts. A read
// refuses more with the stream's read error, and a write refuses a plot
// beyond them with the write error, so that every stream the plot writes
// reads back.
#include "qv8/widgets/plot/vPlotComponent.h"

#include "qv8/platform/Exception.h"
#include "qv8/widgets/plot/base/vFiler.h"
#include "qv8/widgets/plot/vPlotLabel.h"
#include "qv8/widgets/plot/vPlotLayoutManager.h"
#include "qv8/widgets/plot/vPlotMaster.h"
#include "qv8/widgets/plot/vPlotStoredLimits.h"
#include "qv8/widgets/plot/vPlotToolBar.h"
#include "qv8/widgets/plot/vPlotTranslation.h"

namespace qv8::plot {

void TvPlotComponent::DefineProperties(TFiler& filer) {
    if (filer.Reading()) {
        DisableLayoutManager();
        BeginUpdate();
    }
    filer.DefineProperty(
        QStringLiteral("DataViewZHorz"),
        [this](TComponentReader& reader) { SetDataViewZHorz(static_cast<int>(reader.ReadInteger())); },
        [this](TComponentWriter& writer) { writer.WriteInteger(DataViewZHorz()); }, true);
    filer.DefineProperty(
        QStringLiteral("DataViewZVert"),
        [this](TComponentReader& reader) { SetDataViewZVert(static_cast<int>(reader.ReadInteger())); },
        [this](TComponentWriter& writer) { writer.WriteInteger(DataViewZVert()); }, true);
    for (int index = 0; index < 3; ++index) DefineImageList(filer, index);
    DefineManager(filer, QStringLiteral("ToolBarManager"), FMaster->ToolBarManager(), kMaxStoredToolBars);
    DefineManager(filer, QStringLiteral("LegendManager"), FMaster->LegendManager(), kMaxStoredObjects);
    DefineManager(filer, QStringLiteral("TableManager"), FMaster->TableManager(), kMaxStoredObjects);
    DefineManager(filer, QStringLiteral("XAxisManager"), FMaster->XAxisManager(), kMaxStoredAxes);
    DefineManager(filer, QStringLiteral("YAxisManager"), FMaster->YAxisManager(), kMaxStoredAxes);
    DefineManager(filer, QStringLiteral("ChannelManager"), FMaster->ChannelManager(), kMaxStoredChannels);
    DefineManager(filer, QStringLiteral("DataViewManager"), FMaster->DataViewManager(), kMaxStoredDataViews);
    DefineManager(filer, QStringLiteral("DataCursorManager"), FMaster->DataCursorManager(), kMaxStoredObjects);
    DefineManager(filer, QStringLiteral("LimitManager"), FMaster->LimitManager(), kMaxStoredObjects);
    DefineManager(filer, QStringLiteral("LabelManager"), FMaster->LabelManager(), kMaxStoredObjects);
    TvPlotTranslationManager* translations = FMaster->TranslationManager();
    filer.DefineProperty(
        QStringLiteral("TranslationManager"),
        [translations](TComponentReader& reader) {
            const TUncountedTexts lookedUp(reader);
            TvComponentStreamReader table(reader);
            translations->ReadFromStream(table);
        },
        [translations](TComponentWriter& writer) {
            const TUncountedTexts lookedUp(writer);
            TvComponentStreamWriter table(writer);
            translations->WriteToStream(table);
        },
        translations->DoWriteToStream());
    TvCustomComponent::DefineProperties(filer);
    if (filer.Reading()) RaiseToolBarAboveTitle();
}

void TvPlotComponent::DefineImageList(TFiler& filer, int imageListIndex) {
    TCustomImageList& list = ImageList(imageListIndex);
    filer.DefineBinaryProperty(
        QStringLiteral("ImageList%1").arg(imageListIndex),
        [this, &list](QIODevice& device) {
            if (!list.Read(device)) throw EReadError(QStringLiteral("Failed to read ImageList data from stream"));
            InvalidateChange();
        },
        [&list](QIODevice& device) {
            if (!list.Write(device)) throw EWriteError(QStringLiteral("Failed to write ImageList data to stream"));
        },
        list.Count() > 0);
}

void TvPlotComponent::DefineManager(TFiler& filer, const QString& name, TvPlotObjectManagerCustom* manager,
                                    int maxCount) {
    filer.DefineProperty(
        name,
        [manager, maxCount](TComponentReader& reader) {
            TvComponentStreamReader objects(reader);
            manager->ReadFromStream(objects, maxCount);
        },
        [manager, maxCount, name](TComponentWriter& writer) {
            if (manager->Count() > maxCount)
                throw EWriteError(QStringLiteral("Error writing %1: a plot stores at most %2 objects of the kind")
                                      .arg(name)
                                      .arg(maxCount));
            TvComponentStreamWriter objects(writer);
            manager->WriteToStream(objects);
        },
        manager->DoWriteToStream());
}

qsizetype TvPlotComponent::MaxTextLength() const { return kMaxStoredTextLength; }

qsizetype TvPlotComponent::MaxTextsLength() const { return kMaxStoredTextsLength; }

// A toolbar in the title's band and place goes outside it: the title keeps
// the inner place.
void TvPlotComponent::RaiseToolBarAboveTitle() {
    if (ToolBarCount() == 0 || LabelCount() == 0) return;
    TvPlotToolBar* toolBar = GetToolBar(0);
    TvPlotLabel* title = GetLabel(0);
    if (toolBar->Horizontal() == title->Horizontal() && toolBar->ZOrder() == title->ZOrder())
        toolBar->SetZOrder(toolBar->ZOrder() + 1);
}

void TvPlotComponent::Loaded() {
    EnableLayoutManager();
    EndUpdate();
}

}  // namespace qv8::plot
