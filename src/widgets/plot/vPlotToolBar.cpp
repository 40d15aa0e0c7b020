/*
 * Builds a plot's toolbar, paints it, and turns clicks on its buttons into calls on the host plot.
 * The constructor creates the row and hooks each picture button's callbacks to the toolbar; a
 * click then runs RunAction, which asks the host, performs DoAction and reports back. The down
 * state of the buttons is itself the state of the cursor, select and zoom box modes, and
 * DownChanged passes changes of it on to the host. Painting first runs UpdateButtons, which sets
 * the rectangles that both the drawing and the mouse hit test rely on. Pictures are loaded at a
 * button's first draw, from a cache shared by all toolbars into the image list of the one toolbar.
 */
#include "qv8/widgets/plot/vPlotToolBar.h"

#include <QImage>

#include <array>
#include <map>
#include <mutex>
#include <tuple>
#include <vector>

#include "qv8/platform/Canvas.h"
#include "qv8/platform/EventGuard.h"
#include "qv8/platform/Rounding.h"
#include "qv8/widgets/plot/base/vGeneral.h"
#include "qv8/widgets/plot/vPlotAxis.h"

// The pictures are a resource of this static library; its initialiser lies
// outside every namespace and runs once, before the first picture loads.
static void InitToolBarPicturesResource() { Q_INIT_RESOURCE(plot_toolbar); }

namespace qv8::plot {
namespace {

constexpr int kSpacerWidth = 10;
// Margin around the buttons. Twice this plus ButtonSize gives GetRequiredSize: 30 + 2 * 3 = 36, or
// 22 + 2 * 3 = 28 with small buttons, so the three must change together.
constexpr int kInset = 3;
constexpr TColor kPressedFace = 0xEFEFEF;
// The key colour of the button pictures (teal), transparent when drawn.
constexpr TColor kPictureMaskColor = 0x808000;

void InitToolBarPictures() {
    // A static local is initialised once even when several threads arrive together, so the
    // resource is registered a single time however often this is called.
    static const bool initialised = [] {
        InitToolBarPicturesResource();
        return true;
    }();
    Q_UNUSED(initialised);
}

// The pieces a masked add of the named picture gives a list of that size.
// Every toolbar of every plot shows the same few pictures, so each is
// decoded and masked once a run; they are resources of the program and
// never change, so nothing is ever dropped.
const std::vector<QImage>& MaskedPictures(const QString& name, int width, int height) {
    static std::mutex mutex;
    // The size is part of the key because the same picture is cut and masked for a list of that
    // size; a large and a small toolbar must not share an entry.
    static std::map<std::tuple<QString, int, int>, std::vector<QImage>> cache;
    // Held through the decoding too, so a second thread cannot find the entry while it is still
    // being filled.
    const std::lock_guard<std::mutex> lock(mutex);
    // Inserts an empty vector if the key is new. A picture that yields no pieces keeps that empty
    // vector and is not decoded again.
    const auto [entry, added] = cache.try_emplace({name, width, height});
    if (added) {
        InitToolBarPictures();
        TCustomImageList masked(width, height);
        masked.AddMasked(QImage(QStringLiteral(":/plot/toolbar/%1.bmp").arg(name)), kPictureMaskColor);
        for (int i = 0; i < masked.Count(); ++i) entry->second.push_back(masked.Picture(i));
    }
    // The reference stays valid after the lock is released: later insertions into a std::map do
    // not move its elements, and a filled entry is not changed again.
    return entry->second;
}

}  // namespace

// ---- Buttons ----

TvPlotToolBarButton::TvPlotToolBarButton(TvPlotToolBar* toolBar, TvPlotToolBarButtonStyle style,
                                         TvPlotToolBarButtonType type)
    : FToolBar(toolBar), FStyle(style), FType(type) {}

// Right and Bottom lie just outside the rectangle, hence the - 1: for 0, 0, 30, 30 the lines run
// from 0 to 29. One pen path goes up the left side and along the top in shadow, then down the
// right side and back along the bottom in highlight, which looks sunken.
void TvPlotToolBarButton::DrawLoweredEdge(TCanvas& canvas, const TRect& rect) {
    const int l = rect.Left, t = rect.Top, r = rect.Right - 1, b = rect.Bottom - 1;
    canvas.Pen().SetColor(clBtnShadow);
    canvas.MoveTo(l, b);
    canvas.LineTo(l, t);
    canvas.LineTo(r, t);
    canvas.Pen().SetColor(clBtnHighlight);
    canvas.LineTo(r, b);
    canvas.LineTo(l, b);
}

// Follows the same path as DrawLoweredEdge with the two colours swapped, so the light seems to
// fall on a raised face.
void TvPlotToolBarButton::DrawRaisedEdge(TCanvas& canvas, const TRect& rect) {
    const int l = rect.Left, t = rect.Top, r = rect.Right - 1, b = rect.Bottom - 1;
    canvas.Pen().SetColor(clBtnHighlight);
    canvas.MoveTo(l, b);
    canvas.LineTo(l, t);
    canvas.LineTo(r, t);
    canvas.Pen().SetColor(clBtnShadow);
    canvas.LineTo(r, b);
    canvas.LineTo(l, b);
}

TCustomImageList& TvPlotToolBarButton::ImageList() const { return FToolBar->ImageList(); }

// The picture of ImageName among the toolbar's pictures, its teal key colour
// masked out; a name without a picture leaves the button bare.
void TvPlotToolBarButton::LoadPicture() {
    // An index other than -1 means the picture is already in the list; adding it at each draw
    // would make the list grow without end.
    if (ImageIndex != -1 || ImageName.isEmpty()) return;
    TCustomImageList& images = ImageList();
    const std::vector<QImage>& pieces = MaskedPictures(ImageName, images.Width(), images.Height());
    if (pieces.empty()) return;
    // Must be read before the pieces are added: the count at this moment is the index the first of
    // them will get. With several pieces, Draw uses the first.
    ImageIndex = images.Count();
    for (const QImage& piece : pieces) images.Add(piece);
}

void TvPlotToolBarButton::Draw(TCanvas& canvas, TColor) {
    if (FStyle == iptbbsSpacer || !Visible()) return;
    LoadPicture();
    const TCustomImageList& images = ImageList();
    const TRect r = DrawRect();
    // Centres the picture: a 30-pixel button with a 24-pixel picture starts it 15 - 12 = 3 pixels
    // in, and a 22-pixel button with a 16-pixel one 11 - 8 = 3.
    int x = r.Left + Div(r.Width(), 2) - Div(images.Width(), 2);
    int y = r.Top + Div(r.Height(), 2) - Div(images.Height(), 2);
    // A button looks pressed while the mouse holds it as well as while it is latched down.
    const bool pressed = MouseDown() || Down();
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(kPressedFace);
    if (!Flat) {
        if (pressed) {
            canvas.FillRect(r);
            DrawBevelBorder(canvas, r, ibsLowered);
            // Shifting the picture one pixel right and down along with the lowered border makes
            // the button seem to sink.
            ++x;
            ++y;
        } else {
            DrawBevelBorder(canvas, r, ibsRaised);
        }
    } else {
        // A latched flat button is filled only while the mouse is elsewhere; under the mouse the
        // lowered edge alone marks it.
        if (pressed && !FMouseOver) canvas.FillRect(r);
        // A disabled flat button gets no edge, so it does not react visibly to the mouse.
        if (Enabled()) {
            if (pressed) {
                DrawLoweredEdge(canvas, r);
                ++x;
                ++y;
            } else if (FMouseOver) {
                DrawRaisedEdge(canvas, r);
            }
        }
    }
    images.Draw(canvas, x, y, ImageIndex, Enabled());
}

void TvPlotToolBarButton::vMouseMove(TvHintData& hintData, TShiftState shift, int x, int y, int screenX, int screenY,
                                     bool dblClickActive) {
    TvPlotButton::vMouseMove(hintData, shift, x, y, screenX, screenY, dblClickActive);
    FMouseOver = true;
    // Only the flat look depends on FMouseOver, so other buttons need no repaint here.
    if (Flat) DoChange();
}

void TvPlotToolBarButton::DoMouseNotOver() {
    TvPlotButton::DoMouseNotOver();
    FMouseOver = false;
    DoChange();
}

void TvPlotToolBarButton::DoMouseHint(const TvPlotMouseData&, TvHintData& hintData) {
    // Hint holds the untranslated text; translating at display time lets the toolbar supply the
    // wording in force at that moment.
    const QString text = FToolBar->TranslateString(Hint);
    hintData.Text = text;
    hintData.Top = Bottom + 3;
    hintData.Left = Left;
    // The size of the hint needs the host's canvas to measure the text; without a host, Width and
    // Height stay as the caller passed them.
    if (IvPlotHost* host = FToolBar->Owner()) {
        TCanvas& canvas = host->MeasureCanvas();
        hintData.Width = canvas.TextWidth(text) + 4;
        hintData.Height = canvas.TextHeight(text) + 4;
        // Called last, so the host is handed a hint whose text, place and size are already filled
        // in.
        host->DoToolBarCustomizeHint(FToolBar, hintData);
    }
}

// ---- Toolbar ----

TvPlotToolBar::TvPlotToolBar(IvPlotHost* owner, TNotifyEvent onChange, TNotifyEvent onInsert, TNotifyEvent onRemove,
                             TNotifyEvent onRename)
    : TvPlotLayoutObject(owner, onChange, std::move(onInsert), std::move(onRemove), std::move(onRename)) {
    // The order of the calls below is the order on screen from left to right, and the order of the
    // spacers must match the array in UpdateButtons. The second argument is the group: the axes
    // modes share 2, select and zoom box share -1.
    SetHorizontal(true);
    AddButton(iptbbtResume, 0, "Resume All (Tracking)", "AUTO");
    AddButton(iptbbtPause, 0, "Pause All (Tracking)", "PAUSE");
    AddSpacer();
    AddButton(iptbbtScrollAxesMode, 2, "Scroll (Axes)", "SCROLL");
    AddButton(iptbbtZoomAxesMode, 2, "Zoom (Axes)", "ZOOM");
    AddSpacer();
    AddButton(iptbbtZoomOut, 0, "Zoom Out All Axes", "ZOOMOUT");
    AddButton(iptbbtZoomIn, 0, "Zoom In All Axes", "ZOOMIN");
    AddSpacer();
    AddButton(iptbbtSelect, -1, "Select", "SELECT");
    AddButton(iptbbtZoomBox, -1, "Zoom Box", "SCROLLBOX");
    AddButton(iptbbtCursor, -2, "Cursor", "CURSOR");
    AddSpacer();
    AddButton(iptbbtEdit, 0, "Properties", "PROPERTIES");
    AddSpacer();
    AddButton(iptbbtCopy, 0, "Copy to Clipboard", "COPY");
    AddButton(iptbbtSave, 0, "Save to File", "SAVE");
    AddButton(iptbbtPrint, 0, "Print", "PRINTER");
    AddButton(iptbbtPreview, 0, "Preview", "PREVIEW");
    // onChange was copied to the base class rather than moved, because it is still needed here for
    // the buttons and spacers.
    for (const auto& button : FButtons) button->SetOnChange(onChange);
    // Scrolling starts as the latched axes mode. DownChanged ignores this button type, so the host
    // is not called from here.
    Button(iptbbtScrollAxesMode).SetDown(true);
    Button(iptbbtSelect).SetVisible(false);
    Button(iptbbtPreview).SetVisible(false);
}

TvPlotToolBar::~TvPlotToolBar() = default;

void TvPlotToolBar::AddButton(TvPlotToolBarButtonType type, int group, const char* hint, const char* image) {
    auto button = std::make_unique<TvPlotToolBarButton>(this, iptbbsButton, type);
    button->SetGroupIndex(group);
    button->Hint = QString::fromLatin1(hint);
    button->ImageName = QString::fromLatin1(image);
    // The lambdas need a pointer that outlives the move into FButtons; the unique_ptr moves, but
    // the button it owns stays where it is.
    TvPlotToolBarButton* raw = button.get();
    button->SetOnInvalidate([this](QObject*) { InvalidateNow(); });
    button->SetOnGroupClick([this, raw](QObject*) { GroupRelease(raw); });
    button->SetOnClick([this, type](QObject*) { RunAction(type); });
    button->SetOnDownChange([this, raw](QObject*) { DownChanged(raw); });
    FButtons.push_back(std::move(button));
}

// The type given to a spacer is only a filler. Button() compares the style first, so a spacer is
// not mistaken for the resume button.
void TvPlotToolBar::AddSpacer() {
    FButtons.push_back(std::make_unique<TvPlotToolBarButton>(this, iptbbsSpacer, iptbbtResume));
    FSpacers.push_back(FButtons.back().get());
}

TvPlotToolBarButton& TvPlotToolBar::Button(TvPlotToolBarButtonType type) const {
    for (const auto& button : FButtons)
        if (button->Style() == iptbbsButton && button->Type() == type) return *button;
    // The constructor adds a button for each enumerator, so this is reached only by a value
    // outside the enum. It needs a non-empty FButtons.
    return *FButtons.front();
}

void TvPlotToolBar::SetShowAxesModeButtons(bool value) {
    Button(iptbbtScrollAxesMode).SetVisible(value);
    Button(iptbbtZoomAxesMode).SetVisible(value);
}

void TvPlotToolBar::SetShowZoomInOutButtons(bool value) {
    Button(iptbbtZoomIn).SetVisible(value);
    Button(iptbbtZoomOut).SetVisible(value);
}

void TvPlotToolBar::SetFlatButtons(bool value) {
    FFlatButtons = value;
    // Each button draws by its own copy of the flag, so the value has to be handed to all of them.
    for (const auto& button : FButtons) button->Flat = value;
    DoChange();
}

void TvPlotToolBar::SetSmallButtons(bool value) {
    // Needed for more than speed: a second call with true would put the prefix in front again and
    // turn SMALLZOOM into SMALLSMALLZOOM.
    if (FSmallButtons == value) return;
    FSmallButtons = value;
    for (const auto& button : FButtons) {
        if (button->Style() != iptbbsButton) continue;
        if (value) button->ImageName = QStringLiteral("SMALL") + button->ImageName;
        else if (button->ImageName.startsWith(QLatin1String("SMALL"))) button->ImageName = button->ImageName.mid(5);
        // Forgets the old picture, so that the next draw loads the one of the new name at the new
        // size: ZOOM becomes SMALLZOOM, and mid(5) later strips those five letters again.
        button->ImageIndex = -1;
    }
    FImageList.SetSize(value ? 16 : 24, value ? 16 : 24);
    DoChange();
}

// ---- Actions ----

void TvPlotToolBar::RunAction(TvPlotToolBarButtonType type) {
    // Starts as false, so without a host, or with one that leaves it alone, the action goes ahead.
    // A cancelled action has no after-event either.
    bool cancel = false;
    if (Owner()) Owner()->DoBeforeToolBarButtonClick(this, type, cancel);
    if (cancel) return;
    DoAction(type);
    if (type != iptbbtEdit && Owner()) Owner()->DoToolBarButtonClick(this, type);
}

void TvPlotToolBar::SetAxesMode(TvPlotAxisMode mode) {
    // Both buttons are set explicitly, because DoButtonClickScrollAxesMode and its like get here
    // without a mouse click and so without GroupRelease.
    Button(iptbbtScrollAxesMode).SetDown(mode == ipamScroll);
    Button(iptbbtZoomAxesMode).SetDown(mode == ipamZoom);
    if (!Owner()) return;
    for (bool xAxis : {true, false})
        for (TvPlotAxis* axis : Owner()->AxesOfKind(xAxis)) axis->SetMode(mode);
}

void TvPlotToolBar::ZoomAll(bool in) {
    // Pausing runs as an action with events of its own. If the host cancels it, the zoom below
    // still takes place.
    RunAction(iptbbtPause);
    if (!Owner()) return;
    for (bool xAxis : {true, false})
        for (TvPlotAxis* axis : Owner()->AxesOfKind(xAxis)) {
            // Linear axes take a factor: with the default of 2, zooming in passes 0.5 and zooming
            // out 2. Other scales take a step of -1 or 1, whatever the factor is.
            if (axis->ScaleType() == ipstLinear) axis->Zoom(in ? 1 / FZoomInOutFactor : FZoomInOutFactor);
            else axis->Zoom(in ? -1 : 1);
        }
}

void TvPlotToolBar::DoAction(TvPlotToolBarButtonType type) {
    IvPlotHost* host = Owner();
    switch (type) {
    case iptbbtResume:
        // The cursor and select actions are toggles, so they run only when active; otherwise
        // resuming would switch them on. Each raises its own events.
        if (CursorActive()) RunAction(iptbbtCursor);
        if (SelectActive()) RunAction(iptbbtSelect);
        if (host) host->DeselectAllObjects();
        if (host) host->EnableAllTracking();
        break;
    case iptbbtPause:
        if (host) host->DisableAllTracking();
        break;
    case iptbbtScrollAxesMode: SetAxesMode(ipamScroll); break;
    case iptbbtZoomAxesMode: SetAxesMode(ipamZoom); break;
    case iptbbtZoomIn: ZoomAll(true); break;
    case iptbbtZoomOut: ZoomAll(false); break;
    case iptbbtSelect:
        // Toggles this mode and releases the other, so the two are not left active together, even
        // when called from code.
        Button(iptbbtSelect).SetDown(!SelectActive());
        Button(iptbbtZoomBox).SetDown(false);
        break;
    case iptbbtZoomBox:
        Button(iptbbtSelect).SetDown(false);
        Button(iptbbtZoomBox).SetDown(!ZoomBoxActive());
        break;
    // Only the latch changes here; showing the data cursors and stopping the tracking follow in
    // DownChanged.
    case iptbbtCursor: Button(iptbbtCursor).SetDown(!CursorActive()); break;
    case iptbbtEdit:
        if (host) host->EditProperties();
        break;
    case iptbbtCopy:
        if (host) host->CopyToClipBoard();
        break;
    case iptbbtSave:
        if (host) host->SaveChart();
        break;
    case iptbbtPrint:
        // From the event loop once the click is done, as Save: the print
        // dialog runs an event loop of its own, in which the program may
        // free the plot, and no mouse handling of the plot may then be left
        // to return into.
        if (host)
            QMetaObject::invokeMethod(this, Guarded(this, [this] {
                                          // The owner is looked up when the queued call runs, not
                                          // captured at the click. RunAction has by then reported
                                          // the after-event, which therefore does not mean that
                                          // printing is done.
                                          if (IvPlotHost* owner = Owner()) owner->PrintChart();
                                      }),
                                      Qt::QueuedConnection);
        break;
    case iptbbtPreview:
        if (host) host->PreviewChart();
        break;
    }
}

// Releases the other buttons with the sender's group index. Pressing zoom box thus releases
// select, while the cursor, alone in group -2, releases nothing.
void TvPlotToolBar::GroupRelease(TvPlotToolBarButton* sender) {
    for (const auto& button : FButtons)
        if (button.get() != sender && button->GroupIndex() == sender->GroupIndex()) button->SetDown(false);
}

// Hooked to the change of the down state rather than to the click, so a latch changed from code,
// as by TurnOffCursor, takes the same path. Switching the cursor or select on stops the tracking;
// switching them off does not resume it.
void TvPlotToolBar::DownChanged(TvPlotToolBarButton* sender) {
    IvPlotHost* host = Owner();
    if (!host) return;
    if (sender->Type() == iptbbtCursor) {
        host->SetDataCursorsVisible(sender->Down());
        if (sender->Down()) host->DisableAllTracking();
    } else if (sender->Type() == iptbbtSelect && sender->Down()) {
        host->DisableAllTracking();
    }
}

// ---- Layout and drawing ----

int TvPlotToolBar::GetRequiredSize(TCanvas&) { return FSmallButtons ? 28 : 36; }

void TvPlotToolBar::UpdateButtons() {
    const auto shown = [this](TvPlotToolBarButtonType type) { return Button(type).Visible(); };
    // Entry i decides about spacer i in the order the constructor added them: with resume and
    // pause both hidden, the first spacer goes too. A sixth spacer needs a sixth entry, as the
    // loop below runs over FSpacers and would read past the array.
    const std::array<bool, 5> spacers{shown(iptbbtResume) || shown(iptbbtPause),
                                      shown(iptbbtScrollAxesMode) || shown(iptbbtZoomAxesMode),
                                      shown(iptbbtZoomIn) || shown(iptbbtZoomOut),
                                      shown(iptbbtZoomBox) || shown(iptbbtCursor), shown(iptbbtEdit)};
    for (std::size_t i = 0; i < FSpacers.size(); ++i) FSpacers[i]->SetVisible(spacers[i]);
    bool anyTracking = false;
    bool anyPaused = false;
    // Each axis sets one of the two flags, so with mixed axes both buttons are enabled, and with
    // no axes or no host neither is.
    if (Owner())
        for (bool xAxis : {true, false})
            for (TvPlotAxis* axis : Owner()->AxesOfKind(xAxis)) (axis->TrackingEnabled() ? anyTracking : anyPaused) = true;
    Button(iptbbtResume).SetEnabled(anyPaused);
    Button(iptbbtPause).SetEnabled(anyTracking);
    const TRect r = DrawRect();
    int x = r.Left + kInset;
    for (const auto& button : FButtons) {
        // A hidden button takes no room and keeps its old rectangle, which is why Draw and
        // GetMouseOverObject test visibility first.
        if (!button->Visible()) continue;
        const int w = button->Style() == iptbbsSpacer ? kSpacerWidth : ButtonSize();
        // With Left at 0 and large buttons, resume spans 3 to 33, pause 33 to 63, the spacer 63 to
        // 73, and the next button starts at 73.
        button->SetDrawRect({x, r.Top + kInset, x + w, r.Top + kInset + ButtonSize()});
        x += w;
    }
}

void TvPlotToolBar::Draw(TCanvas& canvas, TColor backGroundColor) {
    TvPlotLayoutObject::Draw(canvas, backGroundColor);
    if (!Visible()) return;
    // Has to come before the buttons are drawn, since they paint into the rectangles and enabled
    // states set here.
    UpdateButtons();
    const TRect r = DrawRect();
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(clBtnFace);
    // The edge drawing of the buttons sets only the pen's colour and relies on this width.
    canvas.Pen().SetWidth(1);
    canvas.FillRect({r.Left, r.Top, r.Right + 1, r.Bottom});
    if (!FFlatBorder) DrawBevelBorder(canvas, r, ibsRaised);
    for (const auto& button : FButtons)
        if (button->Visible()) button->Draw(canvas, backGroundColor);
}

// Uses the rectangles of the last UpdateButtons. Spacers and gaps fall through to the base class,
// as parts of the toolbar itself; disabled buttons are still found.
TvPlotObject* TvPlotToolBar::GetMouseOverObject(int x, int y) {
    for (const auto& button : FButtons)
        if (button->Visible() && button->Style() == iptbbsButton && button->DrawRect().Contains(x, y))
            return button.get();
    return TvPlotLayoutObject::GetMouseOverObject(x, y);
}

void TvPlotToolBar::ClearPopupMenu(QMenu* popupMenu) {
    TvPlotLayoutObject::ClearPopupMenu(popupMenu);
    AddEditMenuItem(popupMenu);
}

void TvPlotToolBar::NotificationSetFocus(TvPlotObject* sender) {
    // The toolbar gives up its own selection once another object has been selected; a null sender
    // or the toolbar itself changes nothing.
    if (sender && sender != this && sender->UserSelected()) SetUserSelected(false);
}

}  // namespace qv8::plot
