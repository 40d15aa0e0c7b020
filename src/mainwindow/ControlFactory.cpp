/*
 * Builds ready-styled controls: each function creates one under its parent, names and places it,
 * then sets its look, range and tag and returns it. Place, WindowFont and ApplySliderLook carry
 * what the functions share. Nothing is kept here, so the functions do not depend on each other's
 * order, but several steps within them do: orientation goes before pictures, geometry before
 * button faces, and a range before its position.
 */
#include "mainwindow/ControlFactory.h"

#include "controls/LMyFFTDraw.h"
#include "controls/LProgressBar.h"
#include "controls/TMyPEQGain.h"
#include "mainwindow/ButtonFaces.h"
#include "mainwindow/MainWindowStyle.h"
#include "mainwindow/ReadoutFit.h"
#include "mainwindow/ValueControls.h"
#include "qv8/platform/ControlTag.h"
#include "qv8/platform/Font.h"
#include "qv8/platform/StdContainers.h"
#include "qv8/platform/StdGraphics.h"
#include "qv8/platform/StdLabel.h"
#include "qv8/platform/StdUpDown.h"
#include "qv8/widgets/gdiplus/TrackBarThumbPictures.h"
#include "qv8/widgets/panels/PbBmpBtn.h"
#include "qv8/widgets/panels/PbCmboBx.h"
#include "qv8/widgets/panels/PbGroupBox.h"
#include "qv8/widgets/panels/PxButtons.h"
#include "qv8/widgets/plot/controls/vLed.h"

namespace qv8 {

namespace style = MainWindowStyle;

namespace {

// Returns the control in its own type, so creating and placing it fit in one expression. The name
// becomes the Qt object name and is read as Latin-1.
template <typename T>
T* Place(T* control, const char* name, ControlFactory::Rect r) {
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(r.left, r.top, r.width, r.height);
    return control;
}

// The colour travels inside the TFont. A QFont has no place for it, so code that converts with
// ToQFont must set the colour some other way, as StyleCaption does.
TFont WindowFont(TColor colour, int size, bool bold = false) {
    TFont font;
    font.SetName(QString::fromLatin1(style::kFace));
    font.SetSize(size);
    font.SetColor(colour);
    if (bold) font.SetStyle(TFontStyles::FromBits(static_cast<int>(TFontStyle::fsBold)));
    return font;
}

// Only the horizontal flags count: AlignRight with AlignVCenter gives taRightJustify, and a value
// with neither right nor centre falls back to left.
TAlignment ToAlignment(Qt::Alignment align) {
    if (align & Qt::AlignRight) return TAlignment::taRightJustify;
    if (align & Qt::AlignHCenter) return TAlignment::taCenter;
    return TAlignment::taLeftJustify;
}

// The corner of the read-out boxes: a box 58 wide has its edit at 6..50.
constexpr int kReadoutRounding = 6;
// The stored colour of a read-only value box: a very light cyan.
constexpr TColor kReadoutColour = 0xFFFFDF;

TFont TahomaSmall() {
    TFont font;
    font.SetName(QStringLiteral("Tahoma"));
    // A negative height is the character height in pixels, here 11, where SetSize takes points.
    font.SetHeight(-11);
    return font;
}

// Every slider of the windows looks alike: a fader cap drawn from pictures
// (normal, hot, pressed and disabled), a 3-pixel groove from white to black
// in a medium grey frame, no tick marks, no value label and no end buttons,
// and the dotted frame while it has the focus. Every bar gets the disabled
// cap, so a disabled slider always shows as one.
void ApplySliderLook(TrackBar& bar) {
    using namespace gdiplus;
    bar.SetShowFocus(true);
    bar.SetTransparent(true);
    TTrackBarThumb& thumb = bar.Thumb();
    thumb.SetShape(TThumbShape::tsPointer);
    // The pictures are chosen by orientation, so the bar must already be vertical or horizontal
    // when this look is applied; Slider sees to that.
    LoadStockThumbPictures(thumb, bar.Orientation(), true);
    TTrackBarSlider& groove = bar.Slider();
    groove.SetBorderColor(clMedGray);
    groove.SetColor(clWhite);
    groove.SetColorTo(clBlack);
    groove.SetDirection(gdiplus::TGradientDirection::gdHorizontal);  // the panel library names one too
    groove.SetSize(3);
    if (!bar.IsVertical()) groove.SetOffset(8);
    TTrackBarTick& ticks = bar.TickMark();
    ticks.SetStyle(TTickStyle::tsNone);
    ticks.SetColor(clBlack);
    ticks.SetColorDisabled(clBlack);
    ticks.SetFont(TahomaSmall());
    bar.Buttons().SetVisible(false);
    TTrackBarLabel& label = bar.TrackLabel();
    label.SetVisible(false);
    label.SetFormat(QStringLiteral("Pos: %d"));
    label.SetFont(TahomaSmall());
    bar.Loaded();
}

}  // namespace

// Sets the colour under two palette roles because widgets differ in the one they draw with: labels
// use WindowText, entry fields use Text. Starting from the control's own palette keeps its other
// colours.
void ControlFactory::StyleCaption(QWidget& control, TColor colour, int size) {
    QFont font = ToQFont(WindowFont(colour, size));
    control.setFont(font);
    QPalette palette = control.palette();
    palette.setColor(QPalette::WindowText, ToQColor(colour));
    palette.setColor(QPalette::Text, ToQColor(colour));
    control.setPalette(palette);
}

TPbGroupBox* ControlFactory::Group(QWidget* parent, const char* name, Rect r, TColor colour, const QString& caption) {
    auto* group = Place(new TPbGroupBox(parent), name, r);
    group->SetColor(colour);
    group->SetFont(WindowFont(style::kAccent, style::kFontSize, true));
    group->SetCaption(caption);
    // The style follows from the caption: a group with a title is flat, one without is gsCustom,
    // the style Section uses to go without a frame line.
    group->SetGroupStyle(caption.isEmpty() ? TPbGroupBoxStyle::gsCustom : TPbGroupBoxStyle::gsFlat);
    return group;
}

TPbGroupBox* ControlFactory::Section(QWidget* parent, const char* name, Rect r) {
    auto* group = Place(new TPbGroupBox(parent), name, r);
    group->SetColor(style::kSection);
    group->SetFont(WindowFont(style::kAccent, style::kFontSize, true));
    // No frame line of its own: the section's title is a label inside it,
    // and the filled box alone sets the section apart from its page.
    group->SetGroupStyle(TPbGroupBoxStyle::gsCustom);
    return group;
}

TLabel* ControlFactory::Label(QWidget* parent, const char* name, Rect r, const QString& caption, Qt::Alignment align,
                              TColor colour, int size) {
    auto* label = Place(new TLabel(parent), name, r);
    // Off before the font and caption are set, so that neither fits the label to its text.
    label->SetAutoSize(false);
    label->SetTransparent(true);
    label->SetAlignment(ToAlignment(align));
    label->SetFont(WindowFont(colour, size));
    label->SetCaption(caption);
    // Set again so that the label ends up at exactly r, whatever the setters above did to its
    // size; the alignment needs the full width to work in.
    label->setGeometry(r.left, r.top, r.width, r.height);
    return label;
}

gdiplus::TGpTrackBar* ControlFactory::Slider(QWidget* parent, const char* name, Rect r, int tag, int min, int max,
                                             int position, int pageSize) {
    auto* bar = Place(new TrackBar(parent), name, r);
    // The shape of r decides the direction: 20 wide and 150 high gives a vertical slider, while
    // 150 by 20, or a square, gives a horizontal one.
    SetTrackBarVertical(*bar, r.height > r.width);
    ApplySliderLook(*bar);
    bar->SetMin(min);
    bar->SetMax(max);
    // Follows the minimum and maximum, so the position is judged against the final range.
    bar->SetPosition(position);
    bar->SetPageSize(pageSize);
    bar->SetTag(tag);
    return bar;
}

gdiplus::TRoundEdit* ControlFactory::Readout(QWidget* parent, const char* name, Rect r, int tag, const QString& text,
                                             bool readOnly) {
    auto* box = Place(new ValueBox(parent), name, r);
    // A read-out on light cyan; an entry box white, taking digits only.
    box->SetReadOnly(readOnly);
    // The two flags are opposites: a box the user cannot edit may show any text, such as a value
    // with its unit, while an entry box is limited to digits.
    box->SetNumbersOnly(!readOnly);
    box->SetColor(readOnly ? kReadoutColour : clWhite);
    box->SetText(text);
    box->SetTag(tag);
    box->SetFont(WindowFont(0, style::kSmallFontSize));
    box->SetAlignment(TAlignment::taCenter);
    box->SetRounding(kReadoutRounding);
    // As every box of the windows is stored: Tab reaches it, its border is
    // the highlight text colour, the focus coming by Tab selects nothing and
    // a selection stays on view when the focus leaves.
    box->SetTabStop(true);
    box->SetBorderColor(clHighlightText);
    box->SetAutoSelect(false);
    box->SetHideSelection(false);
    // Comes last, when the text, font and rounding are settled.
    ReadoutFit::Keep(*box);
    return box;
}

TPbBmpButton* ControlFactory::Button(QWidget* parent, const char* name, Rect r, int tag, int groupIndex,
                                     bool allowAllUp, const QString& caption, bool down) {
    auto* button = Place(new TPbBmpButton(parent), name, r);
    button->SetTag(tag);
    button->SetGroupIndex(groupIndex);
    button->SetAllowAllUp(allowAllUp);
    button->SetFont(WindowFont(style::kWhite, style::kSmallFontSize));
    button->SetCaption(caption);
    // The faces are drawn for the button's current size, so this has to come after Place.
    ButtonFaces::Apply(*button);
    // Pressed last, once the group and the all-up rule that govern the down state are in place.
    if (down) button->SetDown(true);
    return button;
}

TPxDemoButton* ControlFactory::DemoButton(QWidget* parent, const char* name, Rect r, int tag, const QString& caption) {
    auto* button = Place(new TPxDemoButton(parent), name, r);
    SetTagOf(*button, tag);
    // TColor holds blue, green and red from the high byte down, so this is red 0x4C, green 0x52
    // and blue 0x5A, a dark bluish grey.
    button->SetColor(0x5A524C);
    // Two fonts that differ in colour alone, so the caption changes colour under the pointer
    // without changing size.
    button->SetFontLeave(WindowFont(style::kText, style::kSmallFontSize));
    button->SetFontEnter(WindowFont(style::kWhite, style::kSmallFontSize));
    button->SetCaption(caption);
    return button;
}

TPxPowerButton* ControlFactory::Lamp(QWidget* parent, const char* name, Rect r, int tag, const QString& caption,
                                     bool active) {
    auto* lamp = Place(new TPxPowerButton(parent), name, r);
    SetTagOf(*lamp, tag);
    lamp->SetColor(style::kSection);
    lamp->SetFont(WindowFont(style::kText, style::kSmallFontSize));
    lamp->SetCaption(caption);
    lamp->SetActive(active);
    return lamp;
}

TPbComboBox* ControlFactory::SlopeBox(QWidget* parent, const char* name, Rect r, int tag) {
    // csDropDownList lets the user pick an item but not type one. No items are added here; the
    // caller has to fill the box.
    auto* box = Place(new TPbComboBox(parent, TPbCustomComboBox::TComboBoxStyle::csDropDownList), name, r);
    SetTagOf(*box, tag);
    box->setFont(ToQFont(WindowFont(0, style::kSmallFontSize)));
    return box;
}

LMyFFTDraw* ControlFactory::CurveView(QWidget* parent, const char* name, Rect r, int tag) {
    auto* view = Place(new LMyFFTDraw(parent), name, r);
    SetTagOf(*view, tag);
    return view;
}

LProgressBar* ControlFactory::LevelMeter(QWidget* parent, const char* name, Rect r, bool outerBevel) {
    auto* meter = Place(new LProgressBar(parent), name, r);
    meter->SetFirstNum(1);
    meter->SetSecondNum(1);
    meter->SetThirdNum(7);
    meter->SetMin(0);
    meter->SetMax(10);
    meter->SetColor(0);
    meter->SetBevelInner(TPanelBevel::bvLowered);
    // The inner edge is sunken in either case; outerBevel adds a second sunken edge around it.
    meter->SetBevelOuter(outerBevel ? TPanelBevel::bvLowered : TPanelBevel::bvNone);
    meter->setGeometry(r.left, r.top, r.width, r.height);
    return meter;
}

plot::TvLedRectangle* ControlFactory::Led(QWidget* parent, const char* name, Rect r, int tag) {
    auto* led = Place(new plot::TvLedRectangle(parent), name, r);
    SetTagOf(*led, tag);
    // In blue, green, red order this is no blue with full green and red; the inactive colour has
    // the same two at 0x80, about half as bright.
    led->SetActiveColor(0x00FFFF);    // yellow
    led->SetInactiveColor(0x008080);  // olive
    return led;
}

TUpDown* ControlFactory::UpDown(QWidget* parent, const char* name, Rect r, int tag, int min, int max, int position) {
    auto* upDown = Place(new TUpDown(parent), name, r);
    upDown->SetMin(min);
    upDown->SetMax(max);
    upDown->SetPosition(position);
    upDown->SetTag(tag);
    // Made hidden: it still holds its range and position, and a caller that wants the arrows on
    // screen must show it.
    upDown->setVisible(false);
    return upDown;
}

TMyPEQGain* ControlFactory::EqPanel(QWidget* parent, const char* name, Rect r, int tag, int rows, int topSpace,
                                    bool transparent) {
    // Not passed straight to Place as elsewhere, because the row count and top space have to be
    // known before the geometry is set.
    auto* panel = new TMyPEQGain(parent);
    panel->SetChannelNumber(rows);  // before any layout, which lays out the shown rows only
    panel->SetTopBottomSpace(topSpace);
    Place(panel, name, r);
    SetTagOf(*panel, tag);
    panel->SetUpdownVisable(false);
    panel->SetTitleVisable(false);
    panel->SetLabelColor(clBackground);
    panel->SetEditBackColor(clWhite);
    panel->SetBypassBackColor(clSilver);
    panel->SetGroupStyle(TPbGroupBoxStyle::gsCustom);
    panel->SetTransparent(transparent);
    // The qualified name calls the group box's own setter, even if the panel class hides or
    // overrides SetColor.
    panel->TPbGroupBox::SetColor(style::kSection);
    TFont font = WindowFont(0, style::kSmallFontSize);
    // Replaces the point size WindowFont has just set with a fixed height of 13 pixels.
    font.SetHeight(-13);
    panel->SetFont(font);
    return panel;
}

TScrollBox* ControlFactory::ScrollBox(QWidget* parent, const char* name, Rect r, int tag) {
    auto* box = Place(new TScrollBox(parent), name, r);
    box->SetTag(tag);
    // Without a frame the scrolled contents get the whole of r.
    box->setFrameShape(QFrame::NoFrame);
    return box;
}

TImage* ControlFactory::Image(QWidget* parent, const char* name, Rect r) {
    auto* image = Place(new TImage(parent), name, r);
    // The picture is scaled to r, so its own size does not matter to the layout.
    image->SetStretch(true);
    return image;
}

}  // namespace qv8
