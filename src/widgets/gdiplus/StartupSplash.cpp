/*
 * Puts one fixed set of values on a splash screen: closing rules, picture and fill, headings,
 * progress bar and list text. Nothing is shown from here; the component's Loaded() does that when
 * AutoShow is set, so these values have to be in place before it runs. The picture comes from a
 * compiled-in Qt resource, which is registered before it is opened.
 */
#include "qv8/widgets/gdiplus/StartupSplash.h"

#include <QFile>

// Outside any namespace, as the resource's initialiser is.
static void InitPictures() { Q_INIT_RESOURCE(gdiplus_pictures); }

namespace qv8::gdiplus {

namespace {

void SetHeading(TSplashHeadingText& heading, const QString& text, int x, int y, int height, bool bold) {
    heading.SetText(text);
    heading.Location = ilCustom;
    heading.PosX = x;
    heading.PosY = y;
    heading.Font().SetName(QStringLiteral("Tahoma"));
    heading.Font().SetHeight(height);
    heading.Font().SetStyle(bold ? TFontStyles(TFontStyle::fsBold) : TFontStyles());
    heading.Font().SetColor(clWhite);
    heading.ColorStart = clWhite;
    heading.ColorEnd = clWhite;
}

}  // namespace

void ConfigureStartupSplash(TGpSmoothSplashScreen& splash) {
    splash.AutoShow = true;
    splash.AutoAdaptPictureSize = true;
    splash.CloseOnTimeout = true;
    splash.TimeOut = 100;
    splash.DisplayStyle = dsNormal;

    // Has to come before the open below, since Qt finds only registered resources under a :/ path.
    // When the open fails, the fill keeps the picture it had and the remaining settings are still
    // applied.
    InitPictures();
    TGDIPFill& fill = splash.Fill();
    QFile picture(QStringLiteral(":/gdiplus/splash.png"));
    if (picture.open(QIODevice::ReadOnly)) fill.Picture()->LoadFromBytes(picture.readAll());
    fill.SetPicturePosition(ppBottomCenter);
    fill.SetOpacity(249);
    fill.SetColor(clNone);
    fill.SetColorTo(clNone);
    fill.SetColorMirror(clNone);
    fill.SetColorMirrorTo(clNone);
    fill.SetBorderColor(clNone);
    fill.SetRounding(0);
    fill.SetShadowOffset(0);
    fill.SetGlow(gmNone);

    TBasicProgramInfo& info = splash.BasicProgramInfo();
    SetHeading(info.ProgramName(), QStringLiteral("QV-8 Digital Karaoke Editor"), 85, 130, -29, true);
    SetHeading(info.ProgramVersion(), QStringLiteral("V1.0"), 495, 140, -19, false);
    info.CopyRightLocation = ilCustom;
    info.CopyRightPosX = 340;
    info.CopyRightPosY = 340;
    info.CopyRightFont().SetName(QStringLiteral("MS Sans Serif"));
    info.CopyRightFont().SetHeight(-11);

    TGDIPSplashProgress& progress = splash.ProgressBar();
    progress.SetLeft(160);
    progress.SetTop(220);
    progress.SetHeight(12);
    progress.SetStep(10);
    progress.SetMaximum(100);
    progress.BackGroundFill()->SetBorderColor(clGray);
    progress.BackGroundFill()->SetColor(clNone);
    progress.BackGroundFill()->SetColorTo(clNone);
    progress.ProgressFill()->SetColor(clWhite);
    // The low byte of a TColor is red, so this is red 99, green CC, blue FF: the bar runs from
    // white to a light blue.
    progress.ProgressFill()->SetColorTo(0xFFCC99);

    // Emptying the list first keeps a second call from adding the loading line twice.
    splash.ListItems().Clear();
    splash.ListItems().Add()->HTMLText =
        QStringLiteral("<FONT size=\"20\" color=\"clWhite\">Loading Program....</FONT><br>");
    TSplashListItemsSettings& list = splash.ListItemsSettings();
    list.Rect = {180, 210, 500, 250};
    list.HTMLFont.SetName(QStringLiteral("Tahoma"));
    list.HTMLFont.SetHeight(-11);
}

}  // namespace qv8::gdiplus
