/*
 * Exercises TPbPanel, along with the defaults of TPbGroupBox, from the outside: state goes in
 * through setters or property names and comes back as getters, child geometry or painted pixels.
 * Most painting tests share one path: PaintPanel grabs the control off screen, LetterRows turns
 * the image into rows of letters, and these are compared with a picture written in the source. The
 * later tests cover state that outlasts one call, such as the enabled state of children and the
 * link to a frame controller. Widgets on the stack are declared parent first, so a child is gone
 * before its parent would delete it.
 */
#include <gtest/gtest.h>

#include <QMetaProperty>
#include <QPointer>

#include <memory>
#include <string>
#include <vector>

#include "PbPanelTestWindow.h"
#include "PbTestPicture.h"
#include "qv8/platform/PublishedProperties.h"
#include "qv8/widgets/panels/PbGraphics.h"
#include "qv8/widgets/panels/PbGroupBox.h"
#include "qv8/widgets/panels/PbPanel.h"

namespace qv8 {
namespace {

// Every published property with a declared default holds it on a fresh
// control, so a stored layout writes only what differs.
void ExpectDeclaredDefaultsHold(const QObject& control) {
    const QMetaObject* meta = control.metaObject();
    int declared = 0;
    // propertyOffset() is where the object's own class starts in the property list, so inherited
    // properties are left out here.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const char* name = meta->property(i).name();
        if (!DeclaredDefault(control, name)) continue;
        ++declared;
        EXPECT_TRUE(IsDefaultPropValue(control, name)) << meta->className() << "::" << name;
    }
    // Guards against a vacuous pass: if no declared defaults were found, the loop would skip every
    // property and check nothing.
    EXPECT_GT(declared, 20) << meta->className();
}

TEST(PbPanelDefaults, FreshControlsHoldTheirDeclaredDefaultsAndSizes) {
    TPbPanel panel;
    ExpectDeclaredDefaultsHold(panel);
    EXPECT_EQ(panel.size(), QSize(185, 41));
    EXPECT_FALSE(IsStoredProp(panel, "About"));

    TPbGroupBox box;
    ExpectDeclaredDefaultsHold(box);
    EXPECT_EQ(box.size(), QSize(185, 105));
    EXPECT_EQ(box.GroupStyle(), TPbGroupBoxStyle::gsFlat);
    // The two classes differ here: a fresh panel is taCenter, a fresh group box is left-justified,
    // so neither may take over the other's default.
    EXPECT_EQ(box.Alignment(), TAlignment::taLeftJustify);
    EXPECT_EQ(box.AlignmentVertical(), TAlignmentVertical::avTop);
    EXPECT_FALSE(IsStoredProp(box, "CaptionFont"));
}

// setProperty() returns true only for a declared property whose value could be converted, so each
// assertion covers both the name and the conversion from an enumerator's text.
TEST(PbPanelDefaults, PropertiesAreWritableByName) {
    TPbPanel panel;
    ASSERT_TRUE(panel.setProperty("BorderOuter", QStringLiteral("fsFlatBold")));
    EXPECT_EQ(panel.BorderOuter(), TFrameStyleEx::fsFlatBold);
    ASSERT_TRUE(panel.setProperty("GridStyle", QStringLiteral("gsSolidLines")));
    EXPECT_EQ(panel.GridStyle(), TPbGridStyle::gsSolidLines);
}

// Expected is given by its edges, with right and bottom exclusive: Rect(2, 2, 98, 48) in a 100 x
// 50 panel is an inset of 2 on all four sides. QRect in the tests below takes a width and a height
// instead.
struct TInsetCase {
    TFrameStyleEx Outer;
    TFrameStyleEx Inner;
    TSides Sides;
    int BevelWidth;
    TRect Expected;  // the client rectangle of a 100 x 50 panel
};

TEST(PbPanelClientRect, FramesInsetTheSidesTheyAreDrawnOn) {
    const TSides all = TSides::All();
    // Both frames inset together: fsFlat alone takes 1, fsPopup around fsFlat takes 3. A side
    // missing from Sides keeps an inset of 0, so the fsBump row loses 2 on the left and 2 at the
    // bottom (50 - 2 = 48), while top stays 0 and right stays 100.
    const std::vector<TInsetCase> cases = {
        {TFrameStyleEx::fsRaised, TFrameStyleEx::fsNone, all, 1, Rect(2, 2, 98, 48)},
        {TFrameStyleEx::fsRaised, TFrameStyleEx::fsNone, TSides(), 1, Rect(0, 0, 100, 50)},
        {TFrameStyleEx::fsNone, TFrameStyleEx::fsNone, all, 1, Rect(0, 0, 100, 50)},
        {TFrameStyleEx::fsFlat, TFrameStyleEx::fsNone, all, 1, Rect(1, 1, 99, 49)},
        {TFrameStyleEx::fsStatus, TFrameStyleEx::fsNone, all, 3, Rect(3, 3, 97, 47)},
        {TFrameStyleEx::fsPopup, TFrameStyleEx::fsFlat, all, 2, Rect(3, 3, 97, 47)},
        {TFrameStyleEx::fsFlatRounded, TFrameStyleEx::fsGroove, all, 1, Rect(4, 4, 96, 46)},
        {TFrameStyleEx::fsBump, TFrameStyleEx::fsNone, TSide::sdLeft | TSide::sdBottom, 1, Rect(2, 0, 100, 48)},
    };
    for (const TInsetCase& c : cases) {
        TPbPanel panel;
        panel.resize(100, 50);
        panel.SetBorderOuter(c.Outer);
        panel.SetBorderInner(c.Inner);
        panel.SetBorderSides(c.Sides);
        panel.SetBevelWidth(c.BevelWidth);
        EXPECT_EQ(panel.GetClientRect(), c.Expected) << static_cast<int>(c.Outer) << "/" << static_cast<int>(c.Inner);
    }
}

TEST(PbPanelClientRect, AlignedChildrenStayInsideFramesAndBorder) {
    TPbPanel panel;
    panel.setAttribute(Qt::WA_DontShowOnScreen);
    panel.show();  // Qt passes resizes on to shown widgets only
    panel.resize(100, 50);
    panel.SetBorderWidth(3);
    TPbPanel top(&panel);
    // Just the height of 8 survives from this size: alTop stretches the width to what the client
    // area offers.
    top.resize(10, 8);
    top.SetAlign(TAlign::alTop);
    TPbPanel client(&panel);
    client.SetAlign(TAlign::alClient);
    // The default fsRaised frame insets 2 and the border width adds 3, so children start at 5 and
    // share 100 - 10 = 90 by 50 - 10 = 40 pixels. The top panel takes 8 rows, which leaves 32 to
    // the client panel from y = 13.
    EXPECT_EQ(top.geometry(), QRect(5, 5, 90, 8));
    EXPECT_EQ(client.geometry(), QRect(5, 13, 90, 32));

    panel.SetBorderOuter(TFrameStyleEx::fsNone);  // a frame change realigns
    // Without the frame the inset falls to 3: the width is 94 and the height 44 - 8 = 36. At 60 x
    // 40 the same sum gives 54 and 34 - 8 = 26.
    EXPECT_EQ(client.geometry(), QRect(3, 11, 94, 36));
    panel.resize(60, 40);
    EXPECT_EQ(client.geometry(), QRect(3, 11, 54, 26));
}

// A panel aligned to the bottom or right grows towards the inside of its parent: a new height or
// width moves the top or left edge and leaves the opposite one in place.
TEST(PbPanelBounds, EdgeAlignedPanelsKeepTheirOuterEdge) {
    TPbPanel bottom;
    bottom.setGeometry(10, 100, 50, 40);
    bottom.SetAlign(TAlign::alBottom);
    // The bottom edge lies at 100 + 40 = 140, so a height of 50 moves the top to 90 although 100
    // is passed in.
    bottom.SetBounds(10, 100, 50, 50);
    EXPECT_EQ(bottom.geometry(), QRect(10, 90, 50, 50));
    bottom.SetBounds(20, 0, 60, 50);  // same height: placed as asked
    EXPECT_EQ(bottom.geometry(), QRect(20, 0, 60, 50));

    TPbPanel right;
    right.setGeometry(100, 10, 40, 20);
    right.SetAlign(TAlign::alRight);
    // The right edge lies at 100 + 40 = 140, so a width of 30 puts the left edge at 110.
    right.SetBounds(100, 10, 30, 20);
    EXPECT_EQ(right.geometry(), QRect(110, 10, 30, 20));

    // With no alignment set there is no edge to hold, and the passed rectangle is taken unchanged.
    TPbPanel free;
    free.setGeometry(100, 10, 40, 20);
    free.SetBounds(100, 10, 30, 25);
    EXPECT_EQ(free.geometry(), QRect(100, 10, 30, 25));
}

// ---- Pictures ----

constexpr TColor kPanelFace = RGB(200, 200, 200);
// Blue and red cannot be mistaken for the grey face, so LetterRows can give each a letter of its
// own.
constexpr TColor kGrid = RGB(0, 0, 255);
constexpr TColor kFlat = RGB(255, 0, 0);

QImage PaintPanel(TPbCustomPanel& panel) {
    panel.setAttribute(Qt::WA_DontShowOnScreen);
    return GrabImage(panel);
}

// The picture gets the image's size and the panel face as its background, then its pixels are
// replaced by the grabbed ones. Colours are named before Rows() is called, because the rows are
// spelled with those names. In the expected rows a dot is the face colour.
std::vector<std::string> LetterRows(const QImage& image, const std::vector<std::pair<TColor, char>>& names) {
    TLetterPicture picture(image.width(), image.height(), kPanelFace);
    picture.Image() = image;
    for (const auto& [color, letter] : names) picture.Name(color, letter);
    return picture.Rows();
}

TEST(PbPanelPaint, GridStylesOnAFramelessPanel) {
    struct TCase {
        TPbGridStyle Style;
        std::vector<std::string> Rows;
    };
    // Cells are 4 x 3, and a line runs along the last column and row of a cell: x = 3 and 7, y = 2
    // and 5. gsDots marks just the crossings. gsDottedLines sets the odd positions along a line,
    // so row 2 has x = 1, 3, 5, 7 and column 3 has y = 1, 3, 5, plus y = 2 from the crossing row.
    const std::vector<TCase> cases = {
        {TPbGridStyle::gsDots,
         {".........", ".........", "...#...#.", ".........", ".........", "...#...#.", "........."}},
        {TPbGridStyle::gsSolidLines,
         {"...#...#.", "...#...#.", "#########", "...#...#.", "...#...#.", "#########", "...#...#."}},
        {TPbGridStyle::gsDottedLines,
         {".........", "...#...#.", ".#.#.#.#.", "...#...#.", ".........", ".#.#.#.#.", "........."}},
    };
    for (const TCase& c : cases) {
        TPbPanel panel;
        panel.resize(9, 7);
        panel.SetBorderOuter(TFrameStyleEx::fsNone);
        panel.SetColor(kPanelFace);
        panel.SetGridColor(kGrid);
        panel.SetGridSize(4, 3);
        panel.SetGridStyle(c.Style);
        panel.SetShowGrid(true);
        EXPECT_EQ(LetterRows(PaintPanel(panel), {{kGrid, '#'}}), c.Rows) << static_cast<int>(c.Style);
    }
}

TEST(PbPanelPaint, ZeroGridSizeDrawsNoLinesInThatDirection) {
    TPbPanel panel;
    panel.resize(6, 4);
    panel.SetBorderOuter(TFrameStyleEx::fsNone);
    panel.SetColor(kPanelFace);
    panel.SetGridColor(kGrid);
    // A cell height of 2 puts lines on rows 1 and 3. The width of 0 has to mean no vertical lines,
    // since a step of 0 would never get across the panel.
    panel.SetGridSize(0, 2);
    panel.SetGridStyle(TPbGridStyle::gsSolidLines);
    panel.SetShowGrid(true);
    EXPECT_EQ(LetterRows(PaintPanel(panel), {{kGrid, '#'}}),
              (std::vector<std::string>{"......", "######", "......", "######"}));
}

TEST(PbPanelPaint, FlatFrameAroundTheFace) {
    TPbPanel panel;
    panel.resize(5, 4);
    panel.SetBorderOuter(TFrameStyleEx::fsFlat);
    panel.SetFlatColor(kFlat);
    // An adjustment of 0 leaves the flat colour as given; a shifted colour would no longer match
    // kFlat.
    panel.SetFlatColorAdjustment(0);
    panel.SetColor(kPanelFace);
    EXPECT_EQ(LetterRows(PaintPanel(panel), {{kFlat, 'F'}}),
              (std::vector<std::string>{"FFFFF", "F...F", "F...F", "FFFFF"}));
    // Agrees with the picture: the face shows in columns 1 to 3 and rows 1 to 2, so the exclusive
    // edges are 4 and 3.
    EXPECT_EQ(panel.GetClientRect(), Rect(1, 1, 4, 3));
}

TEST(PbPanelPaint, GradientStyleFillsTheClientAreaWithTheGradient) {
    TPbPanel panel;
    panel.resize(40, 30);
    panel.SetBorderOuter(TFrameStyleEx::fsNone);
    panel.SetVisualStyle(TPbVisualStyle::vsGradient);
    panel.SetGradientColorStyle(TPbGradientColorStyle::gcsCustom);
    panel.SetGradientColorStart(RGB(10, 20, 30));
    panel.SetGradientColorStop(RGB(250, 200, 100));
    panel.SetGradientDirection(TGradientDirection::gdVerticalCenter);

    // Images of different formats compare unequal, so this one uses the RGB32 that GrabImage
    // converts to.
    QImage expected(40, 30, QImage::Format_RGB32);
    TCanvas canvas(expected);
    // The same library routine draws the expectation, so the test checks which rectangle,
    // direction and colours the panel uses, not the shading itself.
    FillGradientRect(canvas, Rect(0, 0, 40, 30), TGradientDirection::gdVerticalCenter, RGB(10, 20, 30),
                     RGB(250, 200, 100), 1);
    canvas.Release();
    EXPECT_EQ(PaintPanel(panel), expected);
}

TEST(PbPanelPaint, OnPaintRunsAfterThePanelsOwnDrawing) {
    TPbPanel panel;
    panel.resize(8, 8);
    int calls = 0;
    QObject* sender = nullptr;
    panel.SetOnPaint([&](QObject* s) {
        ++calls;
        sender = s;
    });
    PaintPanel(panel);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(sender, &panel);
}

// The main window's two host panels: no frame, transparent.
TEST(PbPanelTransparency, TransparentFramelessPanelShowsItsParentExactly) {
    TPictureWindow window(120, 90);
    TPbPanel panel(&window);
    panel.SetBorderOuter(TFrameStyleEx::fsNone);
    panel.SetTransparent(true);
    // Red would show up if the panel filled its background, because the whole grabbed window has
    // to equal the picture.
    panel.SetColor(clRed);
    panel.setGeometry(13, 17, 70, 50);
    window.setAttribute(Qt::WA_DontShowOnScreen);
    EXPECT_EQ(GrabImage(window), window.Picture());

    panel.SetTransparent(false);
    // The panel spans x 13 to 82 and y 17 to 66, so the window's pixel (40, 40) lies on it.
    EXPECT_EQ(PixelOf(GrabImage(window), 40, 40), ColorToRGB(clRed));
}

// ---- Enabled-state memory ----

TEST(PbPanelEnabled, DisablingRemembersEachChildsOwnState) {
    TPbPanel panel;
    auto* a = new QWidget(&panel);
    auto* b = new QWidget(&panel);
    // Disabled in its own right before the panel is, which is the state that has to survive the
    // panel's round trip.
    b->setEnabled(false);

    panel.setEnabled(false);
    EXPECT_FALSE(a->isEnabled());
    auto* added = new QWidget(&panel);  // comes while the panel is disabled
    panel.setEnabled(true);

    EXPECT_TRUE(a->isEnabled());
    EXPECT_FALSE(b->isEnabled());
    EXPECT_TRUE(added->isEnabled());
}

TEST(PbPanelEnabled, AFreedChildIsNeverConfusedWithANewOne) {
    TPbPanel panel;
    auto* disabled = new QWidget(&panel);
    disabled->setEnabled(false);
    // Kept for comparing addresses and never dereferenced, as the widget is deleted below.
    const QWidget* freedAddress = disabled;
    panel.setEnabled(false);
    delete disabled;

    // New children of the same size are likely to reuse the freed address.
    std::vector<QWidget*> newcomers;
    for (int i = 0; i < 8; ++i) newcomers.push_back(new QWidget(&panel));
    // Goes into the failure message alone. The expectation is the same either way: a state
    // remembered for the deleted child must not be applied to a newcomer at its address.
    const bool reused = std::find(newcomers.begin(), newcomers.end(), freedAddress) != newcomers.end();
    panel.setEnabled(true);
    for (QWidget* child : newcomers) EXPECT_TRUE(child->isEnabled()) << "address reused: " << reused;
}

// Here the panel is disabled through its parent and not by its own setEnabled(), so the child has
// to come back through Qt's propagation.
TEST(PbPanelEnabled, AnAncestorsDisablingLeavesTheChildrenToQt) {
    QWidget window;
    TPbPanel panel(&window);
    auto* child = new QWidget(&panel);
    window.setEnabled(false);
    EXPECT_FALSE(child->isEnabled());
    window.setEnabled(true);
    EXPECT_TRUE(child->isEnabled());
    EXPECT_TRUE(panel.isEnabled());
}

// ---- Frame controller ----

TEST(PbPanelFrameController, PushesItsLookOnlyWhenTheFrameIsVisible) {
    TPbFrameController controller;
    controller.SetFrameStyle(TFrameStyleEx::fsFlatBold);
    controller.SetFrameSides(TSide::sdTop | TSide::sdLeft);
    controller.SetFrameColor(RGB(1, 2, 3));
    controller.SetColor(RGB(100, 150, 200));
    TPbPanel panel;
    panel.SetFrameController(&controller);
    EXPECT_EQ(panel.BorderOuter(), TFrameStyleEx::fsRaised);  // FrameVisible is off

    // Turning visibility on pushes what was set earlier to the panel already attached; it need not
    // be attached again.
    controller.SetFrameVisible(true);
    EXPECT_EQ(panel.BorderOuter(), TFrameStyleEx::fsFlatBold);
    EXPECT_EQ(panel.BorderSides(), TSide::sdTop | TSide::sdLeft);
    EXPECT_EQ(panel.FlatColor(), RGB(1, 2, 3));
    EXPECT_EQ(panel.FlatColorAdjustment(), 0);
    EXPECT_EQ(panel.Color(), RGB(100, 150, 200));
    // The bevel colours are derived from the controller's Color, lighter by 100 and darker by 50.
    EXPECT_EQ(panel.BorderHighlight(), LighterColor(RGB(100, 150, 200), 100));
    EXPECT_EQ(panel.BorderShadow(), DarkerColor(RGB(100, 150, 200), 50));
}

TEST(PbPanelFrameController, NotificationsChooseWhatIsTaken) {
    TPbFrameController controller;
    controller.SetFrameVisible(true);
    controller.SetFrameStyle(TFrameStyleEx::fsLowered);
    controller.SetColor(RGB(9, 9, 9));
    TPbPanel panel;
    // A mask with one bit per fcp constant. It is set before the controller is attached, so the
    // first transfer already honours it and leaves the colours at their defaults.
    panel.SetFrameControllerNotifications(1u << fcpFrameStyle);
    panel.SetFrameController(&controller);
    EXPECT_EQ(panel.BorderOuter(), TFrameStyleEx::fsLowered);
    EXPECT_EQ(panel.Color(), clBtnFace);
    EXPECT_EQ(panel.BorderHighlight(), clBtnHighlight);
}

TEST(PbPanelFrameController, ControllerFreedFirstOrPanelFreedFirst) {
    auto controller = std::make_unique<TPbFrameController>();
    TPbPanel panel;
    panel.SetFrameController(controller.get());
    // Deleting the controller has to clear the panel's pointer, or the panel would be left with a
    // dangling one.
    controller.reset();
    EXPECT_EQ(panel.FrameController(), nullptr);

    TPbFrameController lasting;
    // The frame has to be visible, or the style change at the end would not be pushed to any panel
    // and would prove nothing.
    lasting.SetFrameVisible(true);
    {
        TPbPanel shortLived;
        shortLived.SetFrameController(&lasting);
    }
    lasting.SetFrameStyle(TFrameStyleEx::fsBump);  // must not reach the freed panel
}

TEST(PbPanelStoredForms, ObsoletePropertiesAreReadAndDropped) {
    TPbPanel panel;
    EXPECT_TRUE(panel.ReadObsoleteProperty(QStringLiteral("UseGradients"), true));
    EXPECT_EQ(panel.VisualStyle(), TPbVisualStyle::vsGradient);
    // The 3 is a value of the obsolete property and not a side byte: read as a byte it would be
    // sdLeft and sdTop, not all sides.
    EXPECT_TRUE(panel.ReadObsoleteProperty(QStringLiteral("FrameSides"), 3));
    EXPECT_EQ(panel.BorderSides(), TSides::All());
    EXPECT_TRUE(panel.ReadObsoleteProperty(QStringLiteral("ThemeAware"), true));
    EXPECT_FALSE(panel.ReadObsoleteProperty(QStringLiteral("Bogus"), true));

    // A second panel, because the first one has already been switched to vsGradient.
    TPbPanel plain;
    plain.ReadObsoleteProperty(QStringLiteral("UseGradients"), false);
    EXPECT_EQ(plain.VisualStyle(), TPbVisualStyle::vsWinXP);
}

}  // namespace
}  // namespace qv8
