#pragma once

#include <QObject>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

#include "qv8/platform/Collection.h"
#include "qv8/platform/Font.h"
#include "qv8/platform/Rect.h"
#include "qv8/widgets/gdiplus/GDIPFill.h"
#include "qv8/widgets/gdiplus/GDIPPicture.h"
#include "qv8/widgets/gdiplus/SplashDrawing.h"

// What a splash screen shows: the program-name, version and copyright lines,
// free text items with pictures, a list of HTML lines that scrolls its
// oldest lines away, and top-layer panels with a fill and an HTML text.
namespace qv8::gdiplus {

namespace SplashContentEnums {
Q_NAMESPACE
enum TItemLocation { ilTopLeft, ilTopCenter, ilTopRight, ilBottomLeft, ilBottomCenter, ilBottomRight, ilCustom };
Q_ENUM_NS(TItemLocation)
enum TTopLayerAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
Q_ENUM_NS(TTopLayerAlign)
}  // namespace SplashContentEnums
using namespace SplashContentEnums;

using TSplashNotify = std::function<void(QObject* sender)>;

// What the content objects ask of the splash screen that owns their
// collections.
class ISplashContentOwner {
public:
    virtual ~ISplashContentOwner() = default;
    // Redraws the content now.
    virtual void Refresh() = 0;
    // Asks for a repaint (which a layered window shows at its next refresh).
    virtual void InvalidateWindow() = 0;
};

// One heading line, painted with the brush its colours describe (not in the
// font's colour).
class TSplashHeadingText : public QObject {
    Q_OBJECT
public:
    TSplashHeadingText();

    int Angle = 0;
    TItemLocation Location = ilTopLeft;
    int PosX = 10;
    int PosY = 100;
    HatchStyle Hatch = HatchStyleHorizontal;
    TColor ColorStart = 0;
    TColor ColorEnd = clNone;
    int OpacityStart = 255;
    int OpacityEnd = 255;
    TGpGradientType GradientType = gtVertical;
    TSplashNotify OnChange;

    const QString& Text() const { return FText; }
    // Fires OnChange when the text differs.
    void SetText(const QString& value);
    TFont& Font() { return FFont; }
    const TFont& Font() const { return FFont; }
    TGpGDIPPicture* Picture() const { return FPicture.get(); }
    void Assign(const TSplashHeadingText& source);
    TGradientTextStyle Style(TGpSmoothSplashScreenTextRenderingHint rendering) const;

private:
    QString FText;
    TFont FFont;
    std::unique_ptr<TGpGDIPPicture> FPicture;
};

class TBasicProgramInfo : public QObject {
    Q_OBJECT
public:
    TBasicProgramInfo();

    bool AutoLoad = true;
    QString CopyRight;
    TItemLocation CopyRightLocation = ilTopLeft;
    int CopyRightPosX = 10;
    int CopyRightPosY = 130;
    TSplashNotify OnChange;

    TSplashHeadingText& ProgramName() { return FProgramName; }
    const TSplashHeadingText& ProgramName() const { return FProgramName; }
    TSplashHeadingText& ProgramVersion() { return FProgramVersion; }
    const TSplashHeadingText& ProgramVersion() const { return FProgramVersion; }
    TFont& CopyRightFont() { return FCopyRightFont; }
    const TFont& CopyRightFont() const { return FCopyRightFont; }
    void Assign(const TBasicProgramInfo& source);

private:
    TSplashHeadingText FProgramName;
    TSplashHeadingText FProgramVersion;
    TFont FCopyRightFont;
};

class TSplashItem : public TCollectionItem {
public:
    TSplashItem();
    ~TSplashItem() override;

    QString Text;
    int ImageIndex = -1;
    int Tag = 0;
    int PosX = 80;
    int PosY = 130;
    bool Visible = true;
    TFont Font;
    TGpGDIPPicture* Picture() const { return FPicture.get(); }

    void BeginUpdate() { ++FUpdateCount; }
    // At the last end the splash window is invalidated.
    void EndUpdate();
    void Assign(const TCollectionItem& source) override;

private:
    std::unique_ptr<TGpGDIPPicture> FPicture;
    int FUpdateCount = 0;
};

class TSplashListItem : public TCollectionItem {
public:
    QString HTMLText;
    int Tag = 0;
    int ImageIndex = -1;
    // Where the last layout put the line; (-1, -1, -1, -1) when scrolled away.
    TRect DisplayRect{-1, -1, -1, -1};

    void BeginUpdate() { ++FUpdateCount; }
    // At the last end the component refreshes.
    void EndUpdate();
    void Assign(const TCollectionItem& source) override;

private:
    int FUpdateCount = 0;
};

// A collection that tells OnChange only when it has been emptied as a whole
// (cleared, or its last item deleted), not when items are added or changed.
template <class TItem>
class TSplashCollection : public TOwnedCollection<TItem> {
public:
    using TOwnedCollection<TItem>::TOwnedCollection;
    std::function<void()> OnChange;

protected:
    void Update(TCollectionItem* item) override {
        TOwnedCollection<TItem>::Update(item);
        if (item == nullptr && this->Count() == 0 && OnChange) OnChange();
    }
};

using TSplashItems = TSplashCollection<TSplashItem>;
using TSplashListItems = TSplashCollection<TSplashListItem>;

struct TListItemsRect {
    int Left = 30;
    int Top = 150;
    int Width = 300;
    int Height = 200;
    TRect GetRect() const { return {Left, Top, Left + Width, Top + Height}; }
};

struct TSplashListItemsSettings {
    TListItemsRect Rect;
    int Space = 8;
    TFont HTMLFont;
    TColor HTMLURLColor = 0xFF0000;
    TColor HTMLShadowColor = 0x808080;
    int HTMLShadowOffset = 5;
    TSplashListItemsSettings() { HTMLFont.SetName(QStringLiteral("Tahoma")); }
};

// The HTML text of a top-layer panel; every change invalidates the window.
class TGpSplashHTMLText {
public:
    QString Text;
    TGpSmoothSplashScreenLocation Location = cpTopLeft;
    int Top = 0;
    int Left = 0;
    TColor URLColor = 0xFF0000;
    TColor ShadowColor = 0x808080;
    int ShadowOffset = 5;
    TFont Font;
};

class TGpSplashTopLayerItem : public TCollectionItem {
public:
    TGpSplashTopLayerItem();
    bool Visible = true;
    int Top = 0;
    int Left = 0;
    int Width = 100;
    int Height = 100;
    // A panel without alignment is placed like a custom one.
    TTopLayerAlign Align = alCustom;
    TGpSplashHTMLText HTMLText;
    TGDIPFill* Fill() const { return FFill.get(); }
    void Assign(const TCollectionItem& source) override;

private:
    std::unique_ptr<TGDIPFill> FFill;
};

// The panels; adding, removing or changing one through the collection asks
// the owning splash screen for a repaint. Fields set directly show at the
// next refresh.
class TGpSplashTopLayerItems : public TOwnedCollection<TGpSplashTopLayerItem> {
public:
    using TOwnedCollection<TGpSplashTopLayerItem>::TOwnedCollection;

protected:
    void Update(TCollectionItem* item) override;
};

// The position of the program name, version and copyright in the text area
// (L, T, R, B) for their measured sizes.
struct THeadingLayout {
    int NameX = 0, NameY = 0, VersionX = 0, VersionY = 0, CopyX = 0, CopyY = 0;
};
struct THeadingSizes {
    int wN = 0, hN = 0, wV = 0, hV = 0, wC = 0, hC = 0;
};
THeadingLayout LayoutHeadings(const TBasicProgramInfo& info, const TRect& area, const THeadingSizes& sizes);
// The copyright's size for that layout (wC x hC), as a canvas measures the
// text that DrawGradientText draws of it (TextToLayOut): up to a null
// character, control characters taking no room and a tab a space's; 0 x 0
// when that is nothing.
QSize CopyRightExtent(const TBasicProgramInfo& info);

// Lays the list out in settings' rectangle from the measured height of each
// line (negative heights and spaces count as 0): the oldest lines scroll
// away when the last does not fit. Answers the first line shown, or -1
// when there is none.
int LayoutListItems(TSplashListItems& items, const TSplashListItemsSettings& settings,
                    const std::function<int(const TSplashListItem&)>& measuredHeight);

// The rectangle of a top-layer panel in the content area.
TGPRectF TopLayerItemRect(const TGpSplashTopLayerItem& item, const TGPRectF& area);

}  // namespace qv8::gdiplus
