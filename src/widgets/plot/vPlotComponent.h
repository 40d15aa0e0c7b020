#pragma once

#include <QMenu>
#include <QPicture>
#include <QPointer>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "qv8/platform/Bitmap.h"
#include "qv8/platform/Clock.h"
#include "qv8/platform/Font.h"
#include "qv8/platform/ImageList.h"
#include "qv8/widgets/plot/base/vComponent.h"
#include "qv8/widgets/plot/vPlotAnnotation.h"
#include "qv8/widgets/plot/vPlotAxis.h"
#include "qv8/widgets/plot/vPlotChannel.h"
#include "qv8/widgets/plot/vPlotDataCursor.h"
#include "qv8/widgets/plot/vPlotDataView.h"
#include "qv8/widgets/plot/vPlotEvents.h"
#include "qv8/widgets/plot/vPlotHost.h"
#include "qv8/widgets/plot/vPlotLabel.h"
#include "qv8/widgets/plot/vPlotLegend.h"
#include "qv8/widgets/plot/vPlotLimit.h"
#include "qv8/widgets/plot/vPlotMaster.h"
#include "qv8/widgets/plot/vPlotPrint.h"
#include "qv8/widgets/plot/vPlotTable.h"
#include "qv8/widgets/plot/vPlotToolBar.h"

class QIODevice;

namespace qv8::plot {

class TvPlotAxis;
class TvDataByteReader;
class TvDataTextReader;
class TvPlotXAxis;
class TvPlotYAxis;
class TvPlotChannelCustom;
class TvPlotDataView;
class TvPlotDataCursor;
class TvPlotLegend;
class TvPlotToolBar;
class TvPlotLabel;

namespace vPlotComponentEnums {
Q_NAMESPACE
enum TvPlotFormStyle : std::uint8_t { ipfsModal, ipfsStayOnTop };
Q_ENUM_NS(TvPlotFormStyle)
enum TvPlotExportFormat : std::uint8_t { ipefMetaFile, ipefBitmap, ipefJPEG };
Q_ENUM_NS(TvPlotExportFormat)
enum TvPlotDataFileColumnSeparator : std::uint8_t { ipdfcsTab, ipdfcsComma };
Q_ENUM_NS(TvPlotDataFileColumnSeparator)
enum TvPlotDataFileFormat : std::uint8_t { ipdffText, ipdffCompactInterval };
Q_ENUM_NS(TvPlotDataFileFormat)
enum TvPlotImageFormatStyle : std::uint8_t { ipifBitmap, ipifEnhancedMetaFile, ipifJPEG, ipifPNG };
Q_ENUM_NS(TvPlotImageFormatStyle)
enum TPrinterOrientation : std::uint8_t { poPortrait, poLandscape };
Q_ENUM_NS(TPrinterOrientation)
// The kinds of plot object, for the per-kind event families.
enum TvPlotObjectKind : std::uint8_t {
    ipokChannel,
    ipokXAxis,
    ipokYAxis,
    ipokDataView,
    ipokDataCursor,
    ipokLegend,
    ipokToolBar,
    ipokLabel,
    ipokTable,
    ipokLimit,
    ipokAnnotation,
    ipokCount
};
Q_ENUM_NS(TvPlotObjectKind)
}  // namespace vPlotComponentEnums
using namespace vPlotComponentEnums;

// The plot control: owns every plot object through its master manager,
// lays them out in bands around the data view and draws them off screen
// (vPlotComponentDraw.cpp), routes mouse and keys to them, shows their hints
// and copies the plot to the clipboard (vPlotComponentInput.cpp). It is the
// plot its objects see (IvPlotHost). The concrete plots (TvXYPlot) choose
// the channel class and create the default objects.
//
// Repaints requested by objects go through the component base's change
// repaint, throttled to UpdateFrameRate by the shared update timer; nothing
// is painted synchronously while data is added.
//
// EditProperties (the toolbar's "Properties" button, an object's "Edit...")
// opens the plot's property editor through the master manager.
//
// The mouse is captured through the platform's capture service while a hint
// shows and while the right button is down (released with it). The desktop
// tells a widget of no capture taken away by another window, so the classic
// reaction to a lost capture has no trigger here; a hint ends on its timer or
// the next move instead.
class TvPlotComponent : public TvCustomComponent, public IvPlotHost {
    Q_OBJECT
    Q_PROPERTY(int DataViewZHorz READ DataViewZHorz WRITE SetDataViewZHorz)
    Q_PROPERTY(int DataViewZVert READ DataViewZVert WRITE SetDataViewZVert)
    Q_PROPERTY(bool XYAxesReverse READ XYAxesReverse WRITE SetXYAxesReverse)
    Q_PROPERTY(bool UserCanEditObjects READ UserCanEditObjects WRITE SetUserCanEditObjects)
    Q_PROPERTY(bool UserCanAddRemoveChannels READ UserCanAddRemoveChannels WRITE SetUserCanAddRemoveChannels)
    Q_PROPERTY(int OuterMarginLeft READ OuterMarginLeft WRITE SetOuterMarginLeft)
    Q_PROPERTY(int OuterMarginTop READ OuterMarginTop WRITE SetOuterMarginTop)
    Q_PROPERTY(int OuterMarginRight READ OuterMarginRight WRITE SetOuterMarginRight)
    Q_PROPERTY(int OuterMarginBottom READ OuterMarginBottom WRITE SetOuterMarginBottom)
    Q_PROPERTY(int HintsPause READ HintsPause WRITE SetHintsPause)
    Q_PROPERTY(int HintsHidePause READ HintsHidePause WRITE SetHintsHidePause)
    Q_PROPERTY(bool HintsShow READ HintsShow WRITE SetHintsShow)
    Q_PROPERTY(qv8::TFont HintsFont READ HintsFont WRITE SetHintsFont)
    Q_PROPERTY(qv8::plot::vPlotComponentEnums::TvPlotFormStyle EditorFormStyle READ EditorFormStyle WRITE
                   SetEditorFormStyle)
    Q_PROPERTY(qv8::plot::vPlotComponentEnums::TvPlotExportFormat CopyToClipBoardFormat READ CopyToClipBoardFormat
                   WRITE SetCopyToClipBoardFormat)
    Q_PROPERTY(bool TitleVisible READ TitleVisible WRITE SetTitleVisible)
    Q_PROPERTY(QString TitleText READ TitleText WRITE SetTitleText)
    Q_PROPERTY(double TitleMargin READ TitleMargin WRITE SetTitleMargin)
    // Label 0 keeps and stores the title font.
    Q_PROPERTY(qv8::TFont TitleFont READ TitleFont WRITE SetTitleFont STORED false)
    Q_PROPERTY(bool ClipAnnotationsToAxes READ ClipAnnotationsToAxes WRITE SetClipAnnotationsToAxes)
    Q_PROPERTY(qv8::plot::vEnums::TvBevelStyle BorderStyle READ BorderStyle WRITE SetBorderStyle)
    Q_PROPERTY(qv8::TColor BackGroundColor READ BackGroundColor WRITE SetBackGroundColor)
    Q_PROPERTY(qv8::TFont AnnotationDefaultFont READ AnnotationDefaultFont WRITE SetAnnotationDefaultFont)
    Q_PROPERTY(int AnnotationDefaultBrushStlye READ AnnotationDefaultBrushStlyeOrdinal WRITE
                   SetAnnotationDefaultBrushStlyeOrdinal)
    Q_PROPERTY(qv8::TColor AnnotationDefaultBrushColor READ AnnotationDefaultBrushColor WRITE
                   SetAnnotationDefaultBrushColor)
    Q_PROPERTY(int AnnotationDefaultPenStlye READ AnnotationDefaultPenStlyeOrdinal WRITE
                   SetAnnotationDefaultPenStlyeOrdinal)
    Q_PROPERTY(qv8::TColor AnnotationDefaultPenColor READ AnnotationDefaultPenColor WRITE SetAnnotationDefaultPenColor)
    Q_PROPERTY(int AnnotationDefaultPenWidth READ AnnotationDefaultPenWidth WRITE SetAnnotationDefaultPenWidth)
    Q_PROPERTY(qv8::plot::vPlotAnnotationEnums::TvPlotReferenceType AnnotationDefaultReference READ
                   AnnotationDefaultReference WRITE SetAnnotationDefaultReference)
    Q_PROPERTY(qv8::plot::vPlotAnnotationEnums::TvPlotReferenceIndividual AnnotationDefaultReferencePositionX READ
                   AnnotationDefaultReferencePositionX WRITE SetAnnotationDefaultReferencePositionX)
    Q_PROPERTY(qv8::plot::vPlotAnnotationEnums::TvPlotReferenceIndividual AnnotationDefaultReferencePositionY READ
                   AnnotationDefaultReferencePositionY WRITE SetAnnotationDefaultReferencePositionY)
    Q_PROPERTY(qv8::plot::vPlotAnnotationEnums::TvPlotReferenceIndividual AnnotationDefaultReferenceSizeX READ
                   AnnotationDefaultReferenceSizeX WRITE SetAnnotationDefaultReferenceSizeX)
    Q_PROPERTY(qv8::plot::vPlotAnnotationEnums::TvPlotReferenceIndividual AnnotationDefaultReferenceSizeY READ
                   AnnotationDefaultReferenceSizeY WRITE SetAnnotationDefaultReferenceSizeY)
    Q_PROPERTY(bool BackGroundGradientEnabled READ BackGroundGradientEnabled WRITE SetBackGroundGradientEnabled)
    Q_PROPERTY(qv8::plot::vEnums::TvFillDirection BackGroundGradientDirection READ BackGroundGradientDirection WRITE
                   SetBackGroundGradientDirection)
    Q_PROPERTY(qv8::TColor BackGroundGradientStartColor READ BackGroundGradientStartColor WRITE
                   SetBackGroundGradientStartColor)
    Q_PROPERTY(qv8::TColor BackGroundGradientStopColor READ BackGroundGradientStopColor WRITE
                   SetBackGroundGradientStopColor)
    Q_PROPERTY(qv8::plot::vPlotComponentEnums::TvPlotDataFileColumnSeparator DataFileColumnSeparator READ
                   DataFileColumnSeparator WRITE SetDataFileColumnSeparator)
    Q_PROPERTY(bool DifferentialPropertySave READ DifferentialPropertySave WRITE SetDifferentialPropertySave)
    Q_PROPERTY(qv8::plot::vPlotComponentEnums::TvPlotDataFileFormat DataFileFormat READ DataFileFormat WRITE
                   SetDataFileFormat)
    Q_PROPERTY(QString DefaultSaveImageDirectory READ DefaultSaveImageDirectory WRITE SetDefaultSaveImageDirectory)
    Q_PROPERTY(qv8::plot::vPlotComponentEnums::TvPlotImageFormatStyle DefaultSaveImageFormat READ
                   DefaultSaveImageFormat WRITE SetDefaultSaveImageFormat)
    Q_PROPERTY(QString DefaultPropertyDirectory READ DefaultPropertyDirectory WRITE SetDefaultPropertyDirectory)
    Q_PROPERTY(QString DefaultDataDirectory READ DefaultDataDirectory WRITE SetDefaultDataDirectory)
    Q_PROPERTY(QString DefaultAnnotationDirectory READ DefaultAnnotationDirectory WRITE SetDefaultAnnotationDirectory)
    Q_PROPERTY(qv8::plot::vPlotComponentEnums::TPrinterOrientation PrintOrientation READ PrintOrientation WRITE
                   SetPrintOrientation)
    Q_PROPERTY(double PrintMarginLeft READ PrintMarginLeft WRITE SetPrintMarginLeft)
    Q_PROPERTY(double PrintMarginTop READ PrintMarginTop WRITE SetPrintMarginTop)
    Q_PROPERTY(double PrintMarginRight READ PrintMarginRight WRITE SetPrintMarginRight)
    Q_PROPERTY(double PrintMarginBottom READ PrintMarginBottom WRITE SetPrintMarginBottom)
    Q_PROPERTY(bool PrintShowDialog READ PrintShowDialog WRITE SetPrintShowDialog)
    Q_PROPERTY(QString PrintDocumentName READ PrintDocumentName WRITE SetPrintDocumentName)
    Q_PROPERTY(QString PrinterName READ PrinterName WRITE SetPrinterName)
    Q_PROPERTY(QString LogFileName READ LogFileName WRITE SetLogFileName)
    Q_PROPERTY(int LogBufferSize READ LogBufferSize WRITE SetLogBufferSize)
    Q_CLASSINFO("default AutoFrameRate", "True")
    Q_CLASSINFO("default DataViewZHorz", "1")
    Q_CLASSINFO("default DataViewZVert", "1")
    Q_CLASSINFO("default XYAxesReverse", "False")
    Q_CLASSINFO("default UserCanEditObjects", "True")
    Q_CLASSINFO("default UserCanAddRemoveChannels", "False")
    Q_CLASSINFO("default OuterMarginLeft", "5")
    Q_CLASSINFO("default OuterMarginTop", "5")
    Q_CLASSINFO("default OuterMarginRight", "5")
    Q_CLASSINFO("default OuterMarginBottom", "5")
    Q_CLASSINFO("default HintsPause", "500")
    Q_CLASSINFO("default HintsHidePause", "2500")
    Q_CLASSINFO("default HintsShow", "True")
    Q_CLASSINFO("default EditorFormStyle", "ipfsModal")
    Q_CLASSINFO("default CopyToClipBoardFormat", "ipefMetaFile")
    Q_CLASSINFO("default TitleVisible", "True")
    Q_CLASSINFO("default TitleMargin", "0")
    Q_CLASSINFO("default ClipAnnotationsToAxes", "True")
    Q_CLASSINFO("default BorderStyle", "ibsLowered")
    Q_CLASSINFO("default BackGroundColor", "0")
    Q_CLASSINFO("default AnnotationDefaultBrushStlye", "0")
    Q_CLASSINFO("default AnnotationDefaultBrushColor", "16777215")
    Q_CLASSINFO("default AnnotationDefaultPenStlye", "0")
    Q_CLASSINFO("default AnnotationDefaultPenColor", "16777215")
    Q_CLASSINFO("default AnnotationDefaultPenWidth", "1")
    Q_CLASSINFO("default AnnotationDefaultReference", "iprtDataView")
    Q_CLASSINFO("default AnnotationDefaultReferencePositionX", "ipriAuto")
    Q_CLASSINFO("default AnnotationDefaultReferencePositionY", "ipriAuto")
    Q_CLASSINFO("default AnnotationDefaultReferenceSizeX", "ipriAuto")
    Q_CLASSINFO("default AnnotationDefaultReferenceSizeY", "ipriAuto")
    Q_CLASSINFO("default BackGroundGradientEnabled", "False")
    Q_CLASSINFO("default BackGroundGradientDirection", "ifdTopBottom")
    Q_CLASSINFO("default BackGroundGradientStartColor", "16711680")
    Q_CLASSINFO("default BackGroundGradientStopColor", "0")
    Q_CLASSINFO("default DataFileColumnSeparator", "ipdfcsTab")
    Q_CLASSINFO("default DifferentialPropertySave", "False")
    Q_CLASSINFO("default DataFileFormat", "ipdffText")
    Q_CLASSINFO("default DefaultSaveImageDirectory", "")
    Q_CLASSINFO("default DefaultSaveImageFormat", "ipifBitmap")
    Q_CLASSINFO("default DefaultPropertyDirectory", "")
    Q_CLASSINFO("default DefaultDataDirectory", "")
    Q_CLASSINFO("default DefaultAnnotationDirectory", "")
    Q_CLASSINFO("default PrintOrientation", "poLandscape")
    Q_CLASSINFO("default PrintMarginLeft", "1")
    Q_CLASSINFO("default PrintMarginTop", "1")
    Q_CLASSINFO("default PrintMarginRight", "1")
    Q_CLASSINFO("default PrintMarginBottom", "1")
    Q_CLASSINFO("default PrintShowDialog", "True")
    Q_CLASSINFO("default PrintDocumentName", "Untitled")
    Q_CLASSINFO("default PrinterName", "")
    Q_CLASSINFO("default LogFileName", "")
    Q_CLASSINFO("default LogBufferSize", "0")
public:
    explicit TvPlotComponent(QWidget* parent = nullptr);
    // Detaches the master's callbacks and every object's own before the
    // objects are freed.
    ~TvPlotComponent() override;

    TvPlotMasterManager& Master() const { return *FMaster; }

    // ---- Collections ----
    int AddChannel() { return FMaster->AddChannel(); }
    int AddDataView() { return FMaster->AddDataView(); }
    int AddDataCursor() { return FMaster->AddDataCursor(); }
    int AddXAxis() { return FMaster->AddXAxis(); }
    int AddYAxis() { return FMaster->AddYAxis(); }
    int AddLegend() { return FMaster->AddLegend(); }
    int AddToolBar() { return FMaster->AddToolBar(); }
    int AddLabel() { return FMaster->AddLabel(); }
    int AddTable() { return FMaster->AddTable(); }
    int AddLimit() { return FMaster->AddLimit(); }
    // The new annotation takes the plot's annotation defaults.
    int AddAnnotation();
    int AddTranslation(const QString& originalString, const QString& replacementString);

    // Each frees the object at the index and repaints at once; an index
    // outside the kind raises the list index error and changes nothing.
    void DeleteChannel(int index);
    void DeleteDataView(int index);
    void DeleteDataCursor(int index);
    void DeleteXAxis(int index);
    void DeleteYAxis(int index);
    void DeleteLegend(int index);
    void DeleteToolBar(int index);
    void DeleteTable(int index);
    void DeleteLimit(int index);
    void DeleteAnnotation(int index);
    // Raises "Label Index 0 can not be Deleted (Resevered for Title)".
    void DeleteLabel(int index);
    void DeleteTranslation(int index);
    void RemoveAllChannels();
    void RemoveAllDataViews();
    void RemoveAllDataCursors();
    void RemoveAllXAxes();
    void RemoveAllYAxes();
    void RemoveAllLegends();
    void RemoveAllToolBars();
    void RemoveAllTables();
    void RemoveAllLimits();
    void RemoveAllAnnotations();
    // Keeps label 0, the title.
    void RemoveAllLabels();
    void RemoveAllTranslations();

    int ChannelCount() const { return FMaster->ChannelManager()->Count(); }
    int DataViewCount() const { return FMaster->DataViewManager()->Count(); }
    int DataCursorCount() const { return FMaster->DataCursorManager()->Count(); }
    int XAxisCount() const { return FMaster->XAxisManager()->Count(); }
    int YAxisCount() const { return FMaster->YAxisManager()->Count(); }
    int LegendCount() const { return FMaster->LegendManager()->Count(); }
    int ToolBarCount() const { return FMaster->ToolBarManager()->Count(); }
    int LabelCount() const { return FMaster->LabelManager()->Count(); }
    int TableCount() const { return FMaster->TableManager()->Count(); }
    int LimitCount() const { return FMaster->LimitManager()->Count(); }
    int AnnotationCount() const { return FMaster->AnnotationManager()->Count(); }
    int TranslationCount() const;

    TvPlotChannelCustom* GetChannel(int index) const { return FMaster->ChannelManager()->Get(index); }
    TvPlotXAxis* GetXAxis(int index) const { return FMaster->XAxisManager()->Get(index); }
    TvPlotYAxis* GetYAxis(int index) const { return FMaster->YAxisManager()->Get(index); }
    TvPlotDataView* GetDataView(int index) const { return FMaster->DataViewManager()->Get(index); }
    TvPlotDataCursor* GetDataCursor(int index) const { return FMaster->DataCursorManager()->Get(index); }
    TvPlotLegend* GetLegend(int index) const { return FMaster->LegendManager()->Get(index); }
    TvPlotToolBar* GetToolBar(int index) const { return FMaster->ToolBarManager()->Get(index); }
    TvPlotLabel* GetLabel(int index) const { return FMaster->LabelManager()->Get(index); }
    TvPlotTable* GetTable(int index) const { return FMaster->TableManager()->Get(index); }
    TvPlotLimit* GetLimit(int index) const { return FMaster->LimitManager()->Get(index); }
    TvPlotAnnotation* GetAnnotation(int index) const { return FMaster->AnnotationManager()->Get(index); }

    TvPlotChannelCustom* GetChannelByName(const QString& value) const;
    TvPlotXAxis* GetXAxisByName(const QString& value) const;
    TvPlotYAxis* GetYAxisByName(const QString& value) const;
    TvPlotDataView* GetDataViewByName(const QString& value) const;
    TvPlotDataCursor* GetDataCursorByName(const QString& value) const;
    TvPlotLegend* GetLegendByName(const QString& value) const;
    TvPlotToolBar* GetToolBarByName(const QString& value) const;
    TvPlotLabel* GetLabelByName(const QString& value) const;
    TvPlotTable* GetTableByName(const QString& value) const { return FMaster->TableManager()->GetByName(value); }
    TvPlotLimit* GetLimitByName(const QString& value) const { return FMaster->LimitManager()->GetByName(value); }
    TvPlotAnnotation* GetAnnotationByName(const QString& value) const {
        return FMaster->AnnotationManager()->GetByName(value);
    }
    int GetChannelIndexByName(const QString& value) const;
    int GetXAxisIndexByName(const QString& value) const;
    int GetYAxisIndexByName(const QString& value) const;
    int GetDataViewIndexByName(const QString& value) const;
    int GetDataCursorIndexByName(const QString& value) const;
    int GetLegendIndexByName(const QString& value) const;
    int GetToolBarIndexByName(const QString& value) const;
    int GetLabelIndexByName(const QString& value) const;
    int GetTableIndexByName(const QString& value) const { return FMaster->TableManager()->GetIndexByName(value); }
    int GetLimitIndexByName(const QString& value) const { return FMaster->LimitManager()->GetIndexByName(value); }
    int GetAnnotationIndexByName(const QString& value) const {
        return FMaster->AnnotationManager()->GetIndexByName(value);
    }
    QString GetTranslationOriginalString(int index) const;
    QString GetTranslationReplacementString(int index) const;
    void LoadTranslationsFromFile(const QString& fileName);
    void SaveTranslationsToFile(const QString& fileName) const;

    // ---- Stored window layout ----
    // The plot on the platform's component stream: the data-view z-orders,
    // the image lists, each kind's objects, the translation table, then the
    // OPC items. While a stream is read the layout manager is off and an
    // update bracket open; Loaded ends both, also after a failed read. The
    // objects of each kind are held to the properties file's limits, the
    // texts to limits of their own (vPlotStoredLimits.h), on reading and on
    // writing.
    void DefineProperties(TFiler& filer) override;
    void Loaded() override;
    qsizetype MaxTextLength() const override;
    qsizetype MaxTextsLength() const override;

    // ---- Layout and data ----
    void DisableLayoutManager();
    void EnableLayoutManager();
    void RefreshLayoutManager();
    // Paints once into a scratch bitmap so that every rectangle is known.
    void ReCalcLayout();
    // Ends the log first.
    void ClearAllData();
    // The current date and time as a day number (the platform's clock).
    double GetNow() const { return qv8::Now(); }
    void DisableAllTracking() override;
    void EnableAllTracking() override;
    // The values are a list of one value per channel (from channel 0), or a list
    // of one row list per channel: a value in 1e-301..1e-300 (exclusive) adds
    // a null point, in 1e-302..1e-301 an empty point; rows of the second form
    // step X on from each channel's last X by xValue. Raises "Data Array
    // must be 1 or 2 Dimensions" for anything else.
    void AddDataArray(double xValue, const QVariant& values);
    // Copies the points startIndex..stopIndex of one channel onto the end of
    // another, with their null and empty flags. Raises "Start Index Must be
    // 0 or Greater" and "StopIndex Must Out Of Range".
    void TransferChannelData(int sourceChannelIndex, int destinationChannelIndex, int startIndex, int stopIndex);
    // Sets the label text while an axis-label event runs (for handlers that
    // cannot write the label they are given).
    void SetCustomizeLabelText(const QString& value);
    // The three picture lists of channels and labels (0 to 2), 24 x 24
    // until the first picture sets their size. A picture smaller than the
    // list's in both directions is centred on the list's size; one of
    // another size raises "Image Width and Height must be the same as other
    // images, or both smaller, or both larger". A list index other than 0,
    // 1 or 2 raises "ImageList Index must be 0-2".
    void ImageListAdd(int imageListIndex, const TBitmap& bitmap);
    // A picture compiled into the program as a Qt resource: the module's
    // resources stand under ":/<instance>/" (":/" for an empty instance),
    // a numbered one under its decimal number. A missing resource raises
    // the picture loader's error.
    void ImageListLoadFromResourceID(int imageListIndex, const QString& instance, int resID);
    void ImageListLoadFromResourceName(int imageListIndex, const QString& instance, const QString& resName);
    void ImageListClear(int imageListIndex);
    int ImageListCount(int imageListIndex) const override;
    int ImageListWidth(int imageListIndex) const override;
    void DrawImageListPicture(TCanvas& canvas, int imageListIndex, int index, int x, int y,
                              bool enabled) override;
    bool GetSelectModeActive() const;
    void SetSelectModeActive(bool value);

    // ---- Properties ----
    int DataViewZHorz() const;
    void SetDataViewZHorz(int value);
    int DataViewZVert() const;
    void SetDataViewZVert(int value);
    bool XYAxesReverse() const;
    void SetXYAxesReverse(bool value);
    bool UserCanEditObjects() const { return FMaster->UserCanEditObjects(); }
    void SetUserCanEditObjects(bool value) { FMaster->SetUserCanEditObjects(value); }
    bool UserCanAddRemoveChannels() const { return FUserCanAddRemoveChannels; }
    void SetUserCanAddRemoveChannels(bool value) { FUserCanAddRemoveChannels = value; }
    // An outer margin is held to the largest plot: any more leaves no room.
    static int ClampOuterMargin(int value) { return std::clamp(value, -kMaxExtent, kMaxExtent); }
    int OuterMarginLeft() const { return FOuterMarginLeft; }
    void SetOuterMarginLeft(int value) { SetRepainting(FOuterMarginLeft, ClampOuterMargin(value)); }
    int OuterMarginTop() const { return FOuterMarginTop; }
    void SetOuterMarginTop(int value) { SetRepainting(FOuterMarginTop, ClampOuterMargin(value)); }
    int OuterMarginRight() const { return FOuterMarginRight; }
    void SetOuterMarginRight(int value) { SetRepainting(FOuterMarginRight, ClampOuterMargin(value)); }
    int OuterMarginBottom() const { return FOuterMarginBottom; }
    void SetOuterMarginBottom(int value) { SetRepainting(FOuterMarginBottom, ClampOuterMargin(value)); }
    int HintsPause() const { return FHintsPause; }
    void SetHintsPause(int value) { FHintsPause = value; }
    int HintsHidePause() const { return FHintsHidePause; }
    void SetHintsHidePause(int value) { FHintsHidePause = value; }
    bool HintsShow() const { return FHintsShow; }
    void SetHintsShow(bool value) { FHintsShow = value; }
    const TFont& HintsFont() const { return FHintsFont; }
    void SetHintsFont(const TFont& value) { FHintsFont = value; }
    TvPlotFormStyle EditorFormStyle() const { return FEditorFormStyle; }
    void SetEditorFormStyle(TvPlotFormStyle value) { FEditorFormStyle = value; }
    TvPlotExportFormat CopyToClipBoardFormat() const { return FCopyToClipBoardFormat; }
    void SetCopyToClipBoardFormat(TvPlotExportFormat value) { FCopyToClipBoardFormat = value; }
    // Forwarded to label 0 (the title); ignored without labels.
    bool TitleVisible() const;
    void SetTitleVisible(bool value);
    QString TitleText() const;
    void SetTitleText(const QString& value);
    TFont TitleFont() const;
    void SetTitleFont(const TFont& value);
    double TitleMargin() const;
    void SetTitleMargin(double value);
    bool ClipAnnotationsToAxes() const override { return FClipAnnotationsToAxes; }
    void SetClipAnnotationsToAxes(bool value) { SetRepainting(FClipAnnotationsToAxes, value); }
    // What AddAnnotation gives a new annotation (stored only).
    const TFont& AnnotationDefaultFont() const { return FAnnotationDefaultFont; }
    void SetAnnotationDefaultFont(const TFont& value) { FAnnotationDefaultFont = value; }
    TBrushStyle AnnotationDefaultBrushStlye() const { return FAnnotationDefaultBrushStyle; }
    void SetAnnotationDefaultBrushStlye(TBrushStyle value) { FAnnotationDefaultBrushStyle = value; }
    int AnnotationDefaultBrushStlyeOrdinal() const { return static_cast<int>(FAnnotationDefaultBrushStyle); }
    // Raises the conversion error for a value that is no brush style.
    void SetAnnotationDefaultBrushStlyeOrdinal(int value);
    TColor AnnotationDefaultBrushColor() const { return FAnnotationDefaultBrushColor; }
    void SetAnnotationDefaultBrushColor(TColor value) { FAnnotationDefaultBrushColor = value; }
    TPenStyle AnnotationDefaultPenStlye() const { return FAnnotationDefaultPenStyle; }
    void SetAnnotationDefaultPenStlye(TPenStyle value) { FAnnotationDefaultPenStyle = value; }
    int AnnotationDefaultPenStlyeOrdinal() const { return static_cast<int>(FAnnotationDefaultPenStyle); }
    // Raises the conversion error for a value that is no pen style.
    void SetAnnotationDefaultPenStlyeOrdinal(int value);
    TColor AnnotationDefaultPenColor() const { return FAnnotationDefaultPenColor; }
    void SetAnnotationDefaultPenColor(TColor value) { FAnnotationDefaultPenColor = value; }
    int AnnotationDefaultPenWidth() const { return FAnnotationDefaultPenWidth; }
    void SetAnnotationDefaultPenWidth(int value) { FAnnotationDefaultPenWidth = value; }
    TvPlotReferenceType AnnotationDefaultReference() const { return FAnnotationDefaultReference; }
    void SetAnnotationDefaultReference(TvPlotReferenceType value) { FAnnotationDefaultReference = value; }
    TvPlotReferenceIndividual AnnotationDefaultReferencePositionX() const { return FAnnotationDefaultReferencePositionX; }
    void SetAnnotationDefaultReferencePositionX(TvPlotReferenceIndividual value) {
        FAnnotationDefaultReferencePositionX = value;
    }
    TvPlotReferenceIndividual AnnotationDefaultReferencePositionY() const { return FAnnotationDefaultReferencePositionY; }
    void SetAnnotationDefaultReferencePositionY(TvPlotReferenceIndividual value) {
        FAnnotationDefaultReferencePositionY = value;
    }
    TvPlotReferenceIndividual AnnotationDefaultReferenceSizeX() const { return FAnnotationDefaultReferenceSizeX; }
    void SetAnnotationDefaultReferenceSizeX(TvPlotReferenceIndividual value) { FAnnotationDefaultReferenceSizeX = value; }
    TvPlotReferenceIndividual AnnotationDefaultReferenceSizeY() const { return FAnnotationDefaultReferenceSizeY; }
    void SetAnnotationDefaultReferenceSizeY(TvPlotReferenceIndividual value) { FAnnotationDefaultReferenceSizeY = value; }
    bool BackGroundGradientEnabled() const { return FBackGroundGradientEnabled; }
    void SetBackGroundGradientEnabled(bool value) { SetRepainting(FBackGroundGradientEnabled, value); }
    TvFillDirection BackGroundGradientDirection() const { return FBackGroundGradientDirection; }
    void SetBackGroundGradientDirection(TvFillDirection value) { SetRepainting(FBackGroundGradientDirection, value); }
    TColor BackGroundGradientStartColor() const { return FBackGroundGradientStartColor; }
    void SetBackGroundGradientStartColor(TColor value) { SetRepainting(FBackGroundGradientStartColor, value); }
    TColor BackGroundGradientStopColor() const { return FBackGroundGradientStopColor; }
    void SetBackGroundGradientStopColor(TColor value) { SetRepainting(FBackGroundGradientStopColor, value); }
    TvPlotDataFileColumnSeparator DataFileColumnSeparator() const { return FDataFileColumnSeparator; }
    // Refused while logging: "Data File Column Seperator can not be changed
    // while logging active".
    void SetDataFileColumnSeparator(TvPlotDataFileColumnSeparator value);
    bool DifferentialPropertySave() const override { return FDifferentialPropertySave; }
    void SetDifferentialPropertySave(bool value) { FDifferentialPropertySave = value; }
    TvPlotDataFileFormat DataFileFormat() const { return FDataFileFormat; }
    // Refused while logging, also for the current value: "Data File Format
    // can not be changed while logging active".
    void SetDataFileFormat(TvPlotDataFileFormat value);
    const QString& LogFileName() const { return FLogFileName; }
    // Refused while logging: "Log File Name can not be changed while
    // logging is active."
    void SetLogFileName(const QString& value);
    int LogBufferSize() const { return FLogBufferSize; }
    void SetLogBufferSize(int value) { FLogBufferSize = value; }
    bool LoggingActive() const { return FLoggingActive; }
    const QString& DefaultSaveImageDirectory() const { return FDefaultSaveImageDirectory; }
    void SetDefaultSaveImageDirectory(const QString& value) { FDefaultSaveImageDirectory = value; }
    TvPlotImageFormatStyle DefaultSaveImageFormat() const { return FDefaultSaveImageFormat; }
    void SetDefaultSaveImageFormat(TvPlotImageFormatStyle value) { FDefaultSaveImageFormat = value; }
    const QString& DefaultPropertyDirectory() const { return FDefaultPropertyDirectory; }
    void SetDefaultPropertyDirectory(const QString& value) { FDefaultPropertyDirectory = value; }
    const QString& DefaultDataDirectory() const { return FDefaultDataDirectory; }
    void SetDefaultDataDirectory(const QString& value) { FDefaultDataDirectory = value; }
    const QString& DefaultAnnotationDirectory() const { return FDefaultAnnotationDirectory; }
    void SetDefaultAnnotationDirectory(const QString& value) { FDefaultAnnotationDirectory = value; }
    TPrinterOrientation PrintOrientation() const { return FPrintOrientation; }
    void SetPrintOrientation(TPrinterOrientation value) { FPrintOrientation = value; }
    double PrintMarginLeft() const { return FPrintMarginLeft; }
    void SetPrintMarginLeft(double value) { FPrintMarginLeft = value; }
    double PrintMarginTop() const { return FPrintMarginTop; }
    void SetPrintMarginTop(double value) { FPrintMarginTop = value; }
    double PrintMarginRight() const { return FPrintMarginRight; }
    void SetPrintMarginRight(double value) { FPrintMarginRight = value; }
    double PrintMarginBottom() const { return FPrintMarginBottom; }
    void SetPrintMarginBottom(double value) { FPrintMarginBottom = value; }
    bool PrintShowDialog() const { return FPrintShowDialog; }
    void SetPrintShowDialog(bool value) { FPrintShowDialog = value; }
    const QString& PrintDocumentName() const { return FPrintDocumentName; }
    void SetPrintDocumentName(const QString& value) { FPrintDocumentName = value; }
    const QString& PrinterName() const { return FPrinterName; }
    void SetPrinterName(const QString& value) { FPrinterName = value; }
    bool PaintingActive() const { return FPaintingActive; }
    TColor BackGroundColor() const override { return TvComponent::BackGroundColor(); }

    // ---- Events ----
    TvPlotKindEvents& EventsOf(TvPlotObjectKind kind) { return FKindEvents[kind]; }
    TvPlotEvents& Events() { return FEvents; }
    void SetOnAddObject(TNotifyEvent value) { FOnObjectAdded = std::move(value); }

    // ---- Files (vPlotComponentFiles.cpp) ----
    // The "Plot Config" file: the object counts and the data-view z-orders,
    // one section of published properties per object (Channel0, XAxis0,
    // ...) and the plot's own properties. Written through a temporary file
    // that replaces the old one only when complete. Loading replaces every
    // object but the toolbars and the title label. Failures raise "Error
    // Saving Properties - " or "Error Loading Properties - " and the reason;
    // a failed load closes its update bracket and enables the layout again.
    void SavePropertiesToFile(const QString& fileName) override;
    void LoadPropertiesFromFile(const QString& fileName) override;
    QStringList PropertiesFileLines();
    void LoadPropertiesFromLines(QStringList lines);
    // The annotations file: "AnnotationCount = " and one section per
    // annotation. Loading replaces the plot's annotations, each new one with
    // the plot's annotation defaults. Failures raise "Error Saving
    // Annotations - " or "Error Loading Annotations - " and the reason.
    void SaveAnnotationsToFile(const QString& fileName);
    void LoadAnnotationsFromFile(const QString& fileName);
    // The points of every channel as text (pairs of columns per channel) or
    // as the binary "Compact Interval" file, by DataFileFormat. Numbers are
    // written with '.' as the system's files are; a reader takes a ',' in a
    // cell for it. Loading appends the points to the existing channels.
    // Failures raise "Error Saving Data - " or "Error Loading Data - " and
    // the reason, with the update bracket closed. A file is read as a
    // stream, cell by cell, up to the size it had when it was opened: the
    // memory a load takes is the points it adds, whatever the file holds.
    void SaveDataToFile(const QString& fileName);
    void LoadDataFromFile(const QString& fileName);
    QByteArray DataFileBytes() const;
    void LoadDataFromBytes(const QByteArray& bytes);
    // The log appends the rows AddDataArray adds to LogFileName, every
    // LogBufferSize rows (0: after every call), in the data file's format.
    // Without append the file is emptied and gets a header; with append it
    // must exist. Raises "Log File Name not Defined", "Logging Already
    // Active" and "Logging not Active".
    void LogActivate(bool append);
    // Writes the rows still buffered.
    void LogDeactivate();
    const QString& LastPropertiesFileName() const { return FLastPropertiesFileName; }
    // ---- Printing and picture export (vPlotComponentPrint.cpp) ----
    // Prints the plot scaled into the page inside the print margins, one
    // page for each span of X axis 0 from its Min up to its Max at the
    // start. Toolbars are left out; the axis, the plot's size, margins and
    // toolbars are restored afterwards, also after a failure, which raises
    // "Error Printing : " and the reason.
    void PrintChart() override;
    // Height to the paper's proportions of the last print (nothing before
    // the first print: no paper is known then).
    void PrintSizeToFillPage();
    void PrintAdjustXSpanToMinutesPerMillimeter(double minutesPerMillimeter);
    // Opens the print preview window modal to the plot's window and returns
    // at once; the window frees itself when it closes.
    void PreviewChart() override;
    // What PreviewChart opens in place of the preview window (tests record
    // the call); an empty opener brings the preview window back.
    using TvPlotPreviewOpener = std::function<void(TvPlotComponent& plot)>;
    void SetPreviewOpener(TvPlotPreviewOpener opener) { FPreviewOpener = std::move(opener); }
    // Asks for an image file name and saves the plot's picture by the
    // name's ending: "bmp", "emf", "jpg" or "png" as written. A name that
    // does not carry the chosen type's extension gets it appended; a file
    // that cannot be written raises. The plot may be freed while the dialog
    // is up: nothing more is done then.
    void Save();
    // The toolbar's Save: run from the event loop once the click is over,
    // so that no frame of the plot's mouse handling is left on the stack
    // when the program frees the plot while the dialog is up. Its errors
    // are shown as a handler's errors are.
    void SaveChart() override;
    // The plot's picture as recorded drawing commands at its size (toolbars
    // and selections as they are), kept by the plot until the next call.
    const QPicture& GetSnapShotPicture();
    // The printer used by PrintChart; the desktop's by default.
    void SetPrintDevice(std::shared_ptr<TvPlotPrintDevice> device) { FPrintDevice = std::move(device); }
    const std::shared_ptr<TvPlotPrintDevice>& PrintDevice();
    double PrintXStart() const { return FPrintXStart; }
    void SetPrintXStart(double value) { FPrintXStart = value; }
    double PrintXStop() const { return FPrintXStop; }
    void SetPrintXStop(double value) { FPrintXStop = value; }
    double PrinterPaperWidthInches() const { return FPrinterPaperWidthInches; }
    double PrinterPaperHeightInches() const { return FPrinterPaperHeightInches; }
    double PrinterPaperWidthCentimeters() const { return FPrinterPaperWidthCentimeters; }
    double PrinterPaperHeightCentimeters() const { return FPrinterPaperHeightCentimeters; }
    int PrinterPaperWidthPixels() const { return FPrinterPaperWidthPixels; }
    int PrinterPaperHeightPixels() const { return FPrinterPaperHeightPixels; }
    const QString& LastDataFileName() const { return FLastDataFileName; }

    // ---- Interaction (vPlotComponentInput.cpp) ----
    TvPlotObject* GetObjectAt(const TvPlotMouseData& mouseData);
    void HideHint();
    void HintTimerTick();
    bool HintMayHoldMouse() const;
    const TvHintData& HintData() const { return FHintData; }
    bool HintShowing() const { return FHintShowing; }
    // The interval the hint timer was last started with.
    int HintTimerInterval() const { return FHintTimerInterval; }
    TvPlotObject* MouseDownObject() const { return FMouseDownObject.data(); }
    TvPlotObject* LastMouseOverObject() const { return FLastMouseOverObject.data(); }
    TvPlotObject* LastMouseClickObject() const { return FLastMouseClickObject.data(); }
    TvPlotObject* LastHintObject() const { return FLastHintObject.data(); }
    QMenu& PopupMenuObject() { return *FPopupMenu; }
    // Puts the plot on the clipboard as a bitmap or as JPEG bytes
    // (image/jpeg); the metafile format is given as a bitmap, since the
    // desktop has no metafile clipboard format. Toolbars are left out and
    // every object is deselected.
    void CopyToClipBoard() override;

    // ---- IvPlotHost ----
    bool IsLoading() const override { return TvComponent::IsLoading(); }
    bool IsDesigning() const override { return TvComponent::IsDesigning(); }
    bool IsStripChart() const override { return false; }
    QString TranslateString(const QString& text) const override;
    TCanvas& MeasureCanvas() override;
    QChar DataFileColumnSeparatorChar() const override;
    void DoObjectMouseDown(TvPlotObject* object, TMouseButton button, TShiftState shift, int x, int y) override;
    void DoObjectMouseMove(TvPlotObject* object, TShiftState shift, int x, int y) override;
    void DoObjectMouseUp(TvPlotObject* object, TMouseButton button, TShiftState shift, int x, int y) override;
    void DoObjectMouseWheel(TvPlotObject* object, int wheelDelta, TShiftState shift, int x, int y) override;
    void DoObjectPopupMenu(TvPlotObject* object, bool& cancel, int screenX, int screenY) override;
    void DoObjectGotFocus(TvPlotObject* object) override;
    void DoObjectLostFocus(TvPlotObject* object) override;
    void DoObjectGetMouseCursor(TvPlotObject* object, TCursor& cursor) override;
    void DoObjectCustomizeHint(TvPlotObject* object, TvHintData& hint) override;
    void DoObjectClick(TvPlotObject* object) override;
    QPoint ClientToScreen(QPoint client) const override;
    void PopupMenu(QMenu& menu, QPoint screen) override;
    bool ToolbarSelectActive() const override;
    bool ToolbarZoomBoxActive() const override;
    void DoBeforeToolBarButtonClick(TvPlotObject* object, int type, bool& cancel) override;
    void DoToolBarButtonClick(TvPlotObject* object, int type) override;
    void DoToolBarCustomizeHint(TvPlotObject* object, TvHintData& hint) override;
    void DeselectAllObjects() override { FMaster->DeSelectAll(); }
    void SetDataCursorsVisible(bool value) override;
    void EditProperties() override { FMaster->EditProperties(); }
    void DoBeforeZoomBox(TvPlotObject* object, TRect& zoomRect, bool& cancel) override;
    void DoDataCursorChange(TvPlotObject* object) override;
    void DoBeforeDataCursorUpdate(TvPlotObject* object) override;
    void DoDataCursorCustomizeHint(TvPlotObject* object, QString& text) override;
    void RecalculateLayout() override { ReCalcLayout(); }
    TRect DataViewRect() const override;
    void DoDataPointMouseDown(TvPlotObject* object, int dataIndex, TMouseButton button, TShiftState shift, int x,
                              int y) override;
    void DoDataPointMouseMove(TvPlotObject* object, int dataIndex, TShiftState shift, int x, int y) override;
    void DoDataPointMouseUp(TvPlotObject* object, int dataIndex, TMouseButton button, TShiftState shift, int x,
                            int y) override;
    void DoDataPointClick(TvPlotObject* object, int dataIndex, bool doubleClick) override;
    void DoDataPointMoved(TvPlotObject* object, int dataIndex, double oldX, double oldY, double newX,
                          double newY) override;
    void DoDataPointCustomizeHint(TvPlotObject* object, int dataIndex, QString& text) override;
    void DoLimitLinePositionChange(TvPlotObject* object, int line, double oldValue, double newValue) override;
    void DoAnnotationCoordinatesChange(TvPlotObject* object) override;
    void DoAnnotationMoveUser(TvPlotObject* object) override;
    void DoAnnotationResizeUser(TvPlotObject* object) override;
    void DoAnnotationCoordinatesChangeFinished(TvPlotObject* object) override;
    // Final, as the axes ask the events in place.
    bool HearsAxisRangeChanges() const final { return FEvents.HearsAxisRangeChanges(); }
    const TvPlotEvents* AxisRangeEvents() const final { return &FEvents; }
    void DoAxisMinChange(TvPlotAxis* axis, double oldValue, double newValue) override;
    void DoAxisSpanChange(TvPlotAxis* axis, double oldValue, double newValue) override;
    void DoAxisMinSpanChange(TvPlotAxis* axis, double oldMin, double oldSpan, double newMin,
                             double newSpan) override;
    void DoAxisMinSpanChangeFinished(TvPlotAxis* axis, double oldMin, double oldSpan, double newMin,
                                     double newSpan) override;
    void DoAxisCustomizeLabel(TvPlotAxis* axis, double value, QString& label) override;
    TvPlotAxis* FindAxis(const QString& name, bool xAxis) const override;
    std::vector<TvPlotAxis*> AxesOfKind(bool xAxis) const override;
    std::vector<IvPlotChannelData*> Channels() const override;
    void RepeatAxisMouseLeft(TvPlotAxis* axis, const TvPlotMouseData& mouseData) override;
    void RepeatAxisMouseMove(TvPlotAxis* axis, const TvPlotMouseData& mouseData) override;
    void RepeatAxisMouseUp(TvPlotAxis* axis, const TvPlotMouseData& mouseData) override;
    void RepeatAxisMouseWheel(TvPlotAxis* axis, int wheelDelta, TShiftState shift, int x, int y) override;
    void RepeatAxisKeyDown(TvPlotAxis* axis, int key, TShiftState shift) override;
    void AddAxesCollision(const TRect& rect) override;
    bool CheckAxesCollision(const TRect& rect) override;

    // ---- Drawing (vPlotComponentDraw.cpp) ----
    void vPaintTo(TCanvas& canvas) override;
    // The bands around the data view, computed on the paint canvas.
    void CalcLayout(TCanvas& canvas);
    const std::vector<TRect>& AxesCollisionList() const { return FAxesCollisionList; }
    // How many paints ran (for tests and benchmarks of the throttle).
    int PaintCount() const { return FPaintCount; }
    // The objects drawn inside the data view, in the order a paint draws
    // them (valid after a paint or ReCalcLayout).
    std::vector<TvPlotObject*> DataViewLayers();

protected:
    // The default objects of the concrete plots, in their order: toolbar
    // (z-order 3), legend (2), X and Y axis, one channel, data view, data
    // cursor and the title label "Title" (z-order 2, caption "Untitled").
    // The layout manager is off meanwhile, so the z-orders set here stay,
    // and on again also when a step fails.
    void AddDefaultObjects();
    void vMouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void vMouseMove(TShiftState shift, int x, int y) override;
    void vMouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void vDoubleClick() override;
    bool vMouseWheel(int wheelDelta, TShiftState shift, QPoint mousePos) override;
    void vWantSpecialKey(int& charCode, int& result) override;
    void vKeyDown(int& key, TShiftState shift) override;
    // The capture taken from the plot (by a modal window, a deactivation):
    // the hint goes and the object under the mouse is left.
    void customEvent(QEvent* event) override;

    // Called by the master manager.
    friend class TvPlotMasterManager;
    virtual void DoObjectAdded(QObject* object);
    virtual void DoObjectRemoved(QObject* object);
    // Hears the first change of each frame: while the plot holds a repaint,
    // a change on the plot's own route stops at its object, since the
    // repaint will show it (a stream of added points then costs a flag test
    // a change). A handler set in the route's place hears every change.
    virtual void DoObjectChange();

private:
    template <typename T>
    void SetRepainting(T& field, const T& value) {
        if (field == value) return;
        field = value;
        InvalidateChange();
    }
    // The kind and index of an object; false for objects of no kind.
    bool KindOf(const TvPlotObject* object, TvPlotObjectKind& kind, int& index) const;
    TvPlotKindEvents* KindEventsOf(const TvPlotObject* object, int& index);
    void DeleteFrom(TvPlotObjectManagerCustom* manager, int index);
    TCustomImageList& ImageList(int imageListIndex);
    void DefineImageList(TFiler& filer, int imageListIndex);
    void DefineManager(TFiler& filer, const QString& name, TvPlotObjectManagerCustom* manager, int maxCount);
    void RaiseToolBarAboveTitle();
    void RemoveAllFrom(TvPlotObjectManagerCustom* manager);
    TvPlotLabel* TitleLabel() const;
    // Input helpers
    TvPlotMouseData MakeMouseData(TShiftState shift, int x, int y) const;
    void PassShiftState(TShiftState shift);
    void SelectOnPress(TvPlotObject* object, TShiftState shift);
    static bool DeliversAlone(TvPlotObject* object);
    void UpdateHint(TvPlotObject* object, const TvHintData& filled, int x, int y);
    void StartHintTimer(int interval);
    // Takes or releases the mouse through the platform's capture service.
    void SetCapture(bool value);
    bool HasCapture() const;
    template <typename F>
    void RepeatOnSiblings(TvPlotAxis* axis, F action);
    // Drawing helpers
    void PaintObjects(TCanvas& canvas);
    void BuildLayerList(std::vector<std::pair<QString, TvPlotObject*>>& layers);
    void DrawHint(TCanvas& canvas);
    // Fires a single event of the plot with the object's index in its kind.
    void FireIndexed(const TvPlotObjectEvent& event, TvPlotObject* object);
    void WriteLogBuffer();
    void CountLogRows(int rows);
    // Reads a data file; a text file is opened as text only once it is
    // known not to be binary.
    void LoadData(TvDataByteReader& bytes, const std::function<std::unique_ptr<TvDataTextReader>()>& openText);
    void WriteDataFile(QIODevice& out) const;
    // The text data file's rows after its header, rows of them.
    void WriteDataRows(QIODevice& out, int rows, char separator) const;
    // Printing helpers
    void PrintPages(TvPlotPrintDevice& device, const QPointF& resolution, const QPointF& offset);
    void PrintPage(TvPlotPrintDevice& device, const QPointF& resolution, const QPointF& offset);

    std::unique_ptr<TvPlotMasterManager> FMaster;
    TvHintData FHintData;
    int FLastHintX = 0;
    int FLastHintY = 0;
    TRect FLastHintShowRect;
    // This object, the popup menu's and the mouse's below may be parts of
    // others (the scroll buttons of a legend or table, the buttons of a
    // toolbar), which go with their object without a notice of their own:
    // guarded pointers let go of them, whatever frees them.
    QPointer<TvPlotObject> FLastHintObject;
    bool FHintShowing = false;
    // The shown hint holds the mouse, to see it leave; it lets go as the hint
    // goes.
    bool FHintHoldsCapture = false;
    TFont FHintsFont;
    std::vector<TRect> FAxesCollisionList;
    TShiftState FShiftState;
    QMenu* FPopupMenu = nullptr;
    QPointer<TvPlotObject> FPopupObject;
    bool FMasterAxisBlock = false;
    bool FUserCanAddRemoveChannels = false;
    bool FMouseDown = false;
    QPointer<TvPlotObject> FMouseDownObject;
    QPointer<TvPlotObject> FLastMouseOverObject;
    QPointer<TvPlotObject> FLastMouseClickObject;
    int FOuterMarginTop = 5;
    int FOuterMarginLeft = 5;
    int FOuterMarginRight = 5;
    int FOuterMarginBottom = 5;
    bool FSelectingActive = false;
    TvPlotFormStyle FEditorFormStyle = ipfsModal;
    TvPlotExportFormat FCopyToClipBoardFormat = ipefMetaFile;
    bool FClipAnnotationsToAxes = true;
    TFont FAnnotationDefaultFont;
    TBrushStyle FAnnotationDefaultBrushStyle = TBrushStyle::bsSolid;
    TColor FAnnotationDefaultBrushColor = clWhite;
    TPenStyle FAnnotationDefaultPenStyle = TPenStyle::psSolid;
    TColor FAnnotationDefaultPenColor = clWhite;
    int FAnnotationDefaultPenWidth = 1;
    TvPlotReferenceType FAnnotationDefaultReference = iprtDataView;
    TvPlotReferenceIndividual FAnnotationDefaultReferencePositionX = ipriAuto;
    TvPlotReferenceIndividual FAnnotationDefaultReferencePositionY = ipriAuto;
    TvPlotReferenceIndividual FAnnotationDefaultReferenceSizeX = ipriAuto;
    TvPlotReferenceIndividual FAnnotationDefaultReferenceSizeY = ipriAuto;
    bool FHintsShow = true;
    int FHintsPause = 500;
    int FHintsHidePause = 2500;
    int FHintTimerInterval = 0;
    bool FBackGroundGradientEnabled = false;
    TColor FBackGroundGradientStartColor = clBlue;
    TColor FBackGroundGradientStopColor = clBlack;
    TvFillDirection FBackGroundGradientDirection = ifdTopBottom;
    bool FPaintingActive = false;
    bool FDBLClickActive = false;
    TvPlotDataFileColumnSeparator FDataFileColumnSeparator = ipdfcsTab;
    TvPlotDataFileFormat FDataFileFormat = ipdffText;
    bool FDifferentialPropertySave = false;
    QString FDefaultSaveImageDirectory;
    TvPlotImageFormatStyle FDefaultSaveImageFormat = ipifBitmap;
    QString FDefaultPropertyDirectory;
    QString FDefaultDataDirectory;
    QString FDefaultAnnotationDirectory;
    TPrinterOrientation FPrintOrientation = poLandscape;
    double FPrintMarginLeft = 1.0;
    double FPrintMarginTop = 1.0;
    double FPrintMarginRight = 1.0;
    double FPrintMarginBottom = 1.0;
    bool FPrintShowDialog = true;
    QString FPrintDocumentName = QStringLiteral("Untitled");
    QString FPrinterName;
    QString FLastPropertiesFileName;
    bool FLoggingActive = false;
    int FLogBufferSize = 0;
    QString FLogFileName;
    int FLogBufferCount = 0;
    QString FLastDataFileName;
    std::shared_ptr<TvPlotPrintDevice> FPrintDevice;
    TvPlotPreviewOpener FPreviewOpener;
    QPicture FSnapShotPicture;
    double FPrintXStart = 0;
    double FPrintXStop = 0;
    double FPrinterPaperWidthInches = 0;
    double FPrinterPaperHeightInches = 0;
    double FPrinterPaperWidthCentimeters = 0;
    double FPrinterPaperHeightCentimeters = 0;
    int FPrinterPaperWidthPixels = 0;
    int FPrinterPaperHeightPixels = 0;
    int FPaintCount = 0;
    std::unique_ptr<TBitmap> FMeasureBitmap;
    TvPlotKindEvents FKindEvents[ipokCount];
    TvPlotEvents FEvents;
    TNotifyEvent FOnObjectAdded;
    QString* FCustomizingLabel = nullptr;
    TCustomImageList FImageLists[3] = {{24, 24}, {24, 24}, {24, 24}};
};

}  // namespace qv8::plot
