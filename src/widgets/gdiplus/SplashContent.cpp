#include "qv8/widgets/gdiplus/SplashContent.h"

#include <algorithm>

#include "qv8/platform/Exception.h"
#include "qv8/widgets/gdiplus/GdipText.h"

namespace qv8::gdiplus {

namespace {
// Null for an item outside a collection, and also when the owner is missing or does not implement
// the interface, so callers have to test the result.
ISplashContentOwner* OwnerOf(const TCollectionItem& item) {
    return item.Collection() == nullptr ? nullptr : dynamic_cast<ISplashContentOwner*>(item.Collection()->Owner());
}

[[noreturn]] void ConversionError() { throw Exception(QStringLiteral("Cannot assign a different class")); }
}  // namespace

TSplashHeadingText::TSplashHeadingText() : FPicture(std::make_unique<TGpGDIPPicture>()) {
    FFont.SetName(QStringLiteral("Tahoma"));
}

void TSplashHeadingText::SetText(const QString& value) {
    // An equal text stops here, so a handler that sets the same text again does not loop.
    if (FText == value) return;
    FText = value;
    if (OnChange) OnChange(this);
}

// Writes FText directly and leaves OnChange alone, so copying notifies nobody and each heading
// keeps its own handler. FPicture is assigned into, not replaced, which keeps pointers obtained
// from Picture() valid.
void TSplashHeadingText::Assign(const TSplashHeadingText& source) {
    Angle = source.Angle;
    OpacityStart = source.OpacityStart;
    OpacityEnd = source.OpacityEnd;
    PosY = source.PosY;
    PosX = source.PosX;
    FText = source.FText;
    FPicture->Assign(source.FPicture.get());
    GradientType = source.GradientType;
    ColorEnd = source.ColorEnd;
    ColorStart = source.ColorStart;
    FFont = source.FFont;
    Hatch = source.Hatch;
    Location = source.Location;
}

TGradientTextStyle TSplashHeadingText::Style(TGpSmoothSplashScreenTextRenderingHint rendering) const {
    TGradientTextStyle style;
    style.Rendering = rendering;
    style.Angle = Angle;
    style.EndColor = ColorEnd;
    style.StartColor = ColorStart;
    // Clamping has to come before the cast: 300 becomes 255, whereas the bare cast would wrap it
    // to 44.
    style.EndOpacity = static_cast<std::uint8_t>(std::clamp(OpacityEnd, 0, 255));
    style.StartOpacity = static_cast<std::uint8_t>(std::clamp(OpacityStart, 0, 255));
    style.Hatch = Hatch;
    // The style only borrows the picture, so it must not be used after this heading is destroyed.
    style.Picture = FPicture.get();
    style.GradientType = GradientType;
    return style;
}

TBasicProgramInfo::TBasicProgramInfo() {
    FProgramName.Font().SetSize(14);
    FProgramName.Font().SetStyle(TFontStyle::fsBold);
    FProgramVersion.Font().SetSize(14);
    FProgramVersion.PosX = 80;
    // The lambda reads OnChange when it runs, so a handler attached after construction is still
    // reached, with this object as the sender in place of the heading. Giving a heading another
    // OnChange cuts that link.
    auto forward = [this](QObject*) {
        if (OnChange) OnChange(this);
    };
    FProgramName.OnChange = forward;
    FProgramVersion.OnChange = forward;
}

void TBasicProgramInfo::Assign(const TBasicProgramInfo& source) {
    AutoLoad = source.AutoLoad;
    FCopyRightFont = source.FCopyRightFont;
    CopyRightLocation = source.CopyRightLocation;
    CopyRightPosX = source.CopyRightPosX;
    CopyRightPosY = source.CopyRightPosY;
    CopyRight = source.CopyRight;
    // The headings' own Assign skips their OnChange, so the forwarders set in the constructor keep
    // pointing at this object.
    FProgramName.Assign(source.FProgramName);
    FProgramVersion.Assign(source.FProgramVersion);
}

TSplashItem::TSplashItem() : FPicture(std::make_unique<TGpGDIPPicture>()) {}
TSplashItem::~TSplashItem() = default;

// Two BeginUpdate calls need two EndUpdate calls, and only the second invalidates. An end without
// a begin is ignored, which keeps the count from going negative.
void TSplashItem::EndUpdate() {
    if (FUpdateCount == 0) return;
    if (--FUpdateCount > 0) return;
    if (ISplashContentOwner* owner = OwnerOf(*this)) owner->InvalidateWindow();
}

void TSplashItem::Assign(const TCollectionItem& source) {
    const auto* item = dynamic_cast<const TSplashItem*>(&source);
    // The class is checked before any field is written, so a failed assignment leaves this item as
    // it was.
    if (item == nullptr) ConversionError();
    Text = item->Text;
    Tag = item->Tag;
    ImageIndex = item->ImageIndex;
    FPicture->Assign(item->FPicture.get());
    PosX = item->PosX;
    PosY = item->PosY;
}

void TSplashListItem::EndUpdate() {
    if (FUpdateCount == 0) return;
    if (--FUpdateCount > 0) return;
    if (ISplashContentOwner* owner = OwnerOf(*this)) owner->Refresh();
}

// DisplayRect is not taken over; it stays as it is until LayoutListItems next runs over this
// item's collection.
void TSplashListItem::Assign(const TCollectionItem& source) {
    const auto* item = dynamic_cast<const TSplashListItem*>(&source);
    if (item == nullptr) ConversionError();
    HTMLText = item->HTMLText;
    Tag = item->Tag;
    ImageIndex = item->ImageIndex;
}

TGpSplashTopLayerItem::TGpSplashTopLayerItem() : FFill(std::make_unique<TGDIPFill>()) {}

void TGpSplashTopLayerItem::Assign(const TCollectionItem& source) {
    const auto* item = dynamic_cast<const TGpSplashTopLayerItem*>(&source);
    // A source of another class is ignored here, without the exception that the other items'
    // Assign throws.
    if (item == nullptr) return;
    HTMLText = item->HTMLText;
    Visible = item->Visible;
    Top = item->Top;
    Left = item->Left;
    Height = item->Height;
    Width = item->Width;
    FFill->Assign(item->FFill.get());
    Align = item->Align;
}

void TGpSplashTopLayerItems::Update(TCollectionItem* item) {
    TOwnedCollection<TGpSplashTopLayerItem>::Update(item);
    if (auto* owner = dynamic_cast<ISplashContentOwner*>(Owner())) owner->InvalidateWindow();
}

QSize CopyRightExtent(const TBasicProgramInfo& info) {
    const QString shown = TextToLayOut(info.CopyRight, -1);
    if (shown.isEmpty()) return {0, 0};
    return TextExtentOf(info.CopyRightFont(), shown);
}

THeadingLayout LayoutHeadings(const TBasicProgramInfo& info, const TRect& area, const THeadingSizes& s) {
    const int L = area.Left;
    const int T = area.Top;
    const int R = area.Right;
    const int B = area.Bottom;
    constexpr int gx = 1;
    constexpr int gy = 3;
    // A text wider than the area gets a negative offset and overhangs both sides: with L = 0 and R
    // = 400, a width of 120 gives 140 and a width of 500 gives -50.
    auto centre = [&](int w) { return L + (R - L - w) / 2; };
    const TItemLocation name = info.ProgramName().Location;
    const TItemLocation version = info.ProgramVersion().Location;
    const TItemLocation copy = info.CopyRightLocation;
    THeadingLayout p;

    switch (name) {
    case ilTopLeft: p.NameX = L; p.NameY = T; break;
    case ilTopCenter: p.NameX = centre(s.wN); p.NameY = T; break;
    case ilTopRight:
        // The version keeps the right edge and the name moves left of it. With R = 400, wN = 120
        // and wV = 50 the name starts at 229 and ends at 349, one pixel before the version at 350.
        p.NameX = R - s.wN - (version == ilTopRight && s.wV > 0 ? s.wV + gx : 0);
        p.NameY = T;
        break;
    case ilBottomLeft:
        p.NameX = L;
        p.NameY = B - s.hN - (copy == ilBottomLeft && s.hC > 0 ? s.hC + gy : 0);
        break;
    case ilBottomCenter:
        p.NameX = centre(s.wN);
        p.NameY = B - s.hN - (copy == ilBottomCenter ? s.hC + gy + s.hV : 0);
        break;
    case ilBottomRight:
        p.NameX = R - s.wN - (version == ilBottomRight && s.wV > 0 ? s.wV + gx : 0);
        p.NameY = B - s.hN - (copy == ilBottomRight && s.hC > 0 ? s.hC + gy : 0);
        break;
    // Custom coordinates are taken as they stand, without adding L or T.
    case ilCustom: p.NameX = info.ProgramName().PosX; p.NameY = info.ProgramName().PosY; break;
    }

    const int bottomVersionY = s.hN > 0 ? B - s.hN : B - s.hV;
    switch (version) {
    case ilTopLeft:
        if (name == ilTopLeft && s.wN > 0) {
            p.VersionX = L + s.wN + gx;
            // Centres the version on the name's height: hN = 24 and hV = 18 put it 3 below T.
            p.VersionY = T + (s.hN - s.hV) / 2;
        } else {
            p.VersionX = L;
            p.VersionY = T;
        }
        break;
    case ilTopCenter: p.VersionX = centre(s.wV); p.VersionY = T + (name == ilTopCenter ? s.hN + s.hV : 0); break;
    case ilTopRight: p.VersionX = R - s.wV; p.VersionY = T; break;
    case ilBottomLeft:
        if (name == ilBottomLeft && s.wN > 0) {
            p.VersionX = L + s.wN + gx;
            p.VersionY = B - s.hN;
        } else {
            p.VersionX = L;
            p.VersionY = B - s.hV;
        }
        if (copy == ilBottomLeft && s.hC > 0) p.VersionY -= s.hC + gy;
        break;
    case ilBottomCenter:
        p.VersionX = centre(s.wV);
        p.VersionY = bottomVersionY - (copy == ilBottomCenter && s.hC > 0 ? s.hC + gy : 0);
        break;
    case ilBottomRight:
        p.VersionX = R - s.wV;
        p.VersionY = bottomVersionY - (copy == ilBottomRight && s.hC > 0 ? s.hC + gy : 0);
        break;
    case ilCustom: p.VersionX = info.ProgramVersion().PosX; p.VersionY = info.ProgramVersion().PosY; break;
    }

    auto topCopyY = [&](TItemLocation at) {
        if (name == at && s.hN > 0) return T + s.hN + gy;
        if (version == at && s.hV > 0) return T + s.hV + gy;
        return T;
    };
    switch (copy) {
    case ilTopLeft: p.CopyX = L; p.CopyY = topCopyY(ilTopLeft); break;
    case ilTopCenter: p.CopyX = centre(s.wC); p.CopyY = topCopyY(ilTopCenter); break;
    case ilTopRight: p.CopyX = R - s.wC; p.CopyY = topCopyY(ilTopRight); break;
    case ilBottomLeft: p.CopyX = L; p.CopyY = B - s.hC; break;
    case ilBottomCenter: p.CopyX = centre(s.wC); p.CopyY = B - s.hC; break;
    case ilBottomRight: p.CopyX = R - s.wC; p.CopyY = B - s.hC; break;
    case ilCustom: p.CopyX = info.CopyRightPosX; p.CopyY = info.CopyRightPosY; break;
    }
    return p;
}

int LayoutListItems(TSplashListItems& items, const TSplashListItemsSettings& settings,
                    const std::function<int(const TSplashListItem&)>& measuredHeight) {
    const TRect r = settings.Rect.GetRect();
    const int space = std::max(settings.Space, 0);
    int bottom = r.Top;
    for (int i = 0; i < items.Count(); ++i) {
        TSplashListItem* item = items.Items(i);
        // An empty text has height 0 and is not measured, but the space after it is still added.
        const int height = item->HTMLText.isEmpty() ? 0 : std::max(measuredHeight(*item), 0);
        item->DisplayRect = {r.Left, bottom, r.Right, bottom + height};
        bottom = item->DisplayRect.Bottom + space;
    }
    const int count = items.Count();
    if (count == 0) return -1;
    int first = 0;
    const TRect last = items.Items(count - 1)->DisplayRect;
    if (last.Bottom > r.Bottom) {
        // Drop the oldest lines until the overflow is gone; the last line
        // stays even when it alone overflows.
        int excess = last.Bottom - r.Bottom;
        // Stands when the loop finds no earlier line that fits, and also for a single line, where
        // the loop does not run.
        first = count - 1;
        for (int i = 0; i < count - 1; ++i) {
            // Dropping a line frees its height and the space after it. In a rectangle from 150 to
            // 350 with space 8, four lines of 60 end at 414, an excess of 64; dropping the first
            // frees 68, so the second becomes the first shown.
            excess -= items.Items(i)->DisplayRect.Height() + space;
            if (excess <= 0) {
                first = i + 1;
                break;
            }
        }
        for (int i = 0; i < first; ++i) {
            items.Items(i)->DisplayRect.Top = -1;
            items.Items(i)->DisplayRect.Bottom = -1;
        }
        // Moves the remaining lines up so that the first one shown starts at the top. In the same
        // example the shift is 218 - 150 = 68, and the last line then ends at 346.
        const int shift = items.Items(first)->DisplayRect.Top - r.Top;
        for (int i = first; i < count; ++i) {
            items.Items(i)->DisplayRect.Top -= shift;
            items.Items(i)->DisplayRect.Bottom -= shift;
        }
    }
    return first;
}

TGPRectF TopLayerItemRect(const TGpSplashTopLayerItem& item, const TGPRectF& a) {
    const float w = static_cast<float>(item.Width);
    const float h = static_cast<float>(item.Height);
    switch (item.Align) {
    case alTop: return {a.X, a.Y, a.Width - a.X, h};
    case alBottom: return {a.X, a.Y + a.Height - h, a.Width - a.X, h};
    case alLeft: return {a.X, a.Y, w, a.Height};
    case alRight: return {a.Width - w, a.Y, w, a.Height};
    case alClient: return {a.X, a.Y, a.Width - a.X, a.Height};
    // Only these two use Left and Top, as offsets from the area's corner; the aligned cases above
    // ignore them.
    case alNone:
    case alCustom: break;
    }
    return {a.X + static_cast<float>(item.Left), a.Y + static_cast<float>(item.Top), w, h};
}

}  // namespace qv8::gdiplus
