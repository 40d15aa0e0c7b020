/*
 * Checks what an owner-draw combo box paints, and how tall and wide its list becomes. The
 * fixture's handler logs its arguments and fills the rectangle with the brush already on the
 * canvas, so the pixels show how the box prepared the call. List items are painted through the
 * view's delegate onto small images without opening a list, while the selection field is painted
 * by grabbing the widget. Tests of the default drawing remove the handler first. The last test
 * does without the fixture, because it opens a real list from a shown window.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QCoreApplication>
#include <QTest>

#include <string>
#include <vector>

#include "qv8/platform/FontFromQt.h"
#include "qv8/widgets/panels/PbCmboBx.h"
#include "support/ControlCharacterMeasure.h"
#include "support/TextRecording.h"
#include "widgets/panels/PbTestPicture.h"

namespace qv8 {
namespace {

using Rows = std::vector<std::string>;
using TComboBoxStyle = TPbCustomComboBox::TComboBoxStyle;

// Pictures start out filled with this colour, so a pixel that still has it was left unpainted.
constexpr TColor kOwnerDrawBackground = RGB(0, 128, 0);
// Given to the box as its own colour, which makes it the brush expected for items that are not
// selected.
constexpr TColor kOwnerDrawFace = RGB(255, 255, 200);

// A colour with every bit inverted, as the focus rectangle leaves it.
TColor Inverted(TColor color) { return ColorToRGB(color) ^ 0x00FFFFFF; }

// The handler receives the rectangle by reference; the log stores a copy, so an entry stays valid
// after the call returns.
struct TDrawCall {
    int Index;
    TRect Rect;
    TOwnerDrawState State;
};

// An owner-drawn combo box whose item drawing fills the item with the brush
// the item canvas was given, and logs every call.
class PbComboBoxOwnerDraw : public testing::Test {
protected:
    void SetUp() override {
        FBox.SetStyle(TComboBoxStyle::csOwnerDrawFixed);
        FBox.SetColor(kOwnerDrawFace);
        for (const char* item : {"LP", "HP", "PEQ"}) FBox.Add(QString::fromLatin1(item));
        FBox.SetOnDrawItem([this](QObject*, int index, const TRect& rect, TOwnerDrawState state) {
            FCalls.push_back({index, rect, state});
            FBox.Canvas()->FillRect(rect);
        });
    }

    // Paints one list item (or, at -1, the empty selection field) through the
    // list's delegate onto an 8 x 4 picture.
    Rows PaintListItem(int index, bool selected) {
        TLetterPicture picture(8, 4, kOwnerDrawBackground);
        picture.Name(kOwnerDrawFace, 'C');
        picture.Name(clHighlight, 'H');
        // X and Y can come only from the focus rectangle: X is the highlight fill inverted, Y the
        // bare background inverted where no fill came first.
        picture.Name(Inverted(clHighlight), 'X');
        picture.Name(Inverted(kOwnerDrawBackground), 'Y');
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 8, 4);
        option.state = QStyle::State_Enabled;
        if (selected) option.state |= QStyle::State_Selected;
        const QModelIndex item = index >= 0 ? FBox.model()->index(index, 0) : QModelIndex();
        {
            // The block ends the painter before the image is read back.
            QPainter painter(&picture.Image());
            FBox.view()->itemDelegate()->paint(&painter, option, item);
        }
        return picture.Rows();
    }

    int RowHeight(int row) { return FBox.view()->visualRect(FBox.model()->index(row, 0)).height(); }

    TPbComboBox FBox;
    std::vector<TDrawCall> FCalls;
};

// HandlerCalled is false for the empty selection field, which the box paints itself without asking
// the handler.
struct TListItemCase {
    int Index;
    bool Selected;
    Rows Expected;
    bool HandlerCalled;
};

TEST_F(PbComboBoxOwnerDraw, ListItemsTakeTheStateBrushAndASelectedOneTheFocusRectangle) {
    // The focus rectangle inverts the edge pixels whose x + y is even. In the 8 x 4 picture, row 0
    // inverts x = 0, 2, 4 and 6; row 1 inverts x = 7 (1 + 7 = 8) but not x = 0; row 2 inverts x =
    // 0; row 3 inverts x = 1, 3, 5 and 7.
    const TListItemCase cases[] = {
        {1, false, {"CCCCCCCC", "CCCCCCCC", "CCCCCCCC", "CCCCCCCC"}, true},
        {1, true, {"XHXHXHXH", "HHHHHHHX", "XHHHHHHH", "HXHXHXHX"}, true},
        // The selection field without a selection: filled, or only the focus
        // rectangle when it is selected.
        {-1, false, {"CCCCCCCC", "CCCCCCCC", "CCCCCCCC", "CCCCCCCC"}, false},
        {-1, true, {"Y.Y.Y.Y.", ".......Y", "Y.......", ".Y.Y.Y.Y"}, false},
    };
    for (const TListItemCase& c : cases) {
        FCalls.clear();
        EXPECT_EQ(PaintListItem(c.Index, c.Selected), c.Expected) << c.Index << c.Selected;
        // Has to be an ASSERT, since the checks below read FCalls[0].
        ASSERT_EQ(FCalls.size(), c.HandlerCalled ? 1u : 0u);
        if (!c.HandlerCalled) continue;
        EXPECT_EQ(FCalls[0].Index, c.Index);
        EXPECT_EQ(FCalls[0].Rect, Rect(0, 0, 8, 4));
        EXPECT_EQ(FCalls[0].State.Contains(TOwnerDrawStateItem::odSelected), c.Selected);
        EXPECT_FALSE(FCalls[0].State.Contains(TOwnerDrawStateItem::odComboBoxEdit));
    }
    // The item canvas exists for the handler during a draw call and is gone again afterwards.
    EXPECT_EQ(FBox.Canvas(), nullptr);
}

TEST_F(PbComboBoxOwnerDraw, WithoutAHandlerTheItemTextIsDrawnOnTheItemBrush) {
    FBox.SetOnDrawItem(nullptr);
    QImage image(40, 16, QImage::Format_RGB32);
    image.fill(ToQColor(kOwnerDrawBackground));
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 40, 16);
    option.state = QStyle::State_Enabled | QStyle::State_Selected;
    {
        QPainter painter(&image);
        FBox.view()->itemDelegate()->paint(&painter, option, FBox.model()->index(2, 0));
    }
    int text = 0;
    // The outermost pixels are skipped because the selected item has its focus rectangle there,
    // which would show inverted colours.
    for (int y = 1; y < 15; ++y)
        for (int x = 1; x < 39; ++x) {
            const TColor pixel = PixelAt(image, x, y);
            EXPECT_NE(pixel, kOwnerDrawBackground) << x << "," << y;
            // Adds 1 for a pixel in exactly the highlight text colour. Smoothed glyph edges may
            // blend into other colours, so the test asks for some such pixels and not for a
            // number.
            text += pixel == ColorToRGB(clHighlightText);
        }
    EXPECT_GT(text, 0);
    // The last pixel inside the focus rectangle, at the corner away from the text, shows the plain
    // item brush.
    EXPECT_EQ(PixelAt(image, 38, 14), ColorToRGB(clHighlight));
}

// Without a handler a disabled item is greyed and a separator is a line, as
// the box's other styles draw them, in both owner-draw styles.
TEST_F(PbComboBoxOwnerDraw, WithoutAHandlerADisabledItemIsGreyAndASeparatorALine) {
    FBox.SetOnDrawItem(nullptr);
    // The separator pushes the later items down: LP stays at row 0, the separator is row 1, HP
    // moves to row 2 and PEQ to row 3. The empty item added next becomes row 4.
    FBox.insertSeparator(1);
    FBox.Add(QString());
    qobject_cast<QStandardItemModel*>(FBox.model())->item(2)->setEnabled(false);
    for (const TComboBoxStyle style : {TComboBoxStyle::csOwnerDrawFixed, TComboBoxStyle::csOwnerDrawVariable}) {
        SCOPED_TRACE(static_cast<int>(style));
        FBox.SetStyle(style);
        FBox.view();
        // Lets anything the style change left in the event queue run before the delegate is used.
        QCoreApplication::processEvents();
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 40, 16);
        // Paints a row onto a recording device, which gives back the texts with their colours, so
        // no pixels need to be searched. The shared option keeps its rectangle and gets a new
        // state on each call.
        const auto textsOf = [&](int row, QStyle::State state) {
            test::TTextRecording recording(option.rect.size());
            QPainter painter(&recording);
            option.state = state;
            FBox.view()->itemDelegate()->paint(&painter, option, FBox.model()->index(row, 0));
            return recording.Texts();
        };
        const auto disabled = textsOf(2, QStyle::State_None);
        ASSERT_EQ(disabled.size(), 1u);
        EXPECT_EQ(disabled[0].Text.toStdString(), "HP");
        EXPECT_EQ(FromQColor(disabled[0].Color), ColorToRGB(clGrayText));
        const auto enabled = textsOf(0, QStyle::State_Enabled);
        ASSERT_EQ(enabled.size(), 1u);
        EXPECT_EQ(FromQColor(enabled[0].Color), ColorToRGB(clWindowText));
        EXPECT_TRUE(textsOf(1, QStyle::State_None).empty()) << "a separator shows no text";

        // A separator's row is not the blank row of an empty item.
        const auto rowPicture = [&](int row) {
            QImage image(option.rect.size(), QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            option.state = QStyle::State_Enabled;
            FBox.view()->itemDelegate()->paint(&painter, option, FBox.model()->index(row, 0));
            return image;
        };
        // Both rows are without text, so a difference between the pictures must come from the
        // separator's line.
        EXPECT_NE(rowPicture(1), rowPicture(FBox.count() - 1));
    }
}

TEST_F(PbComboBoxOwnerDraw, SelectionFieldIsDrawnAsTheSelectedItemOnceFocused) {
    FBox.resize(80, 22);
    FBox.SetItemIndex(2);
    FBox.grab();
    ASSERT_EQ(FCalls.size(), 1u);
    // A copy, because the next grab appends to FCalls and the log is cleared later on.
    const TDrawCall shown = FCalls[0];
    EXPECT_EQ(shown.Index, 2);
    EXPECT_TRUE(shown.State.Contains(TOwnerDrawStateItem::odComboBoxEdit));
    EXPECT_FALSE(shown.State.Contains(TOwnerDrawStateItem::odSelected));
    EXPECT_GT(shown.Rect.Width(), 0);
    EXPECT_LE(shown.Rect.Right, 80);
    // The middle of the field keeps the sampled pixel away from a focus rectangle along its edge.
    const int x = (shown.Rect.Left + shown.Rect.Right) / 2;
    const int y = (shown.Rect.Top + shown.Rect.Bottom) / 2;
    // Item 2 is the current one, yet the field keeps the box's colour until it has the focus.
    EXPECT_EQ(PixelAt(FBox.grab().toImage(), x, y), kOwnerDrawFace);

    // Sent straight to the box, so the test needs neither a shown window nor an active one.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(&FBox, &in);
    // Drops the call logged by the grab that sampled the pixel above, leaving the focused one to
    // be counted alone.
    FCalls.clear();
    const QImage focused = FBox.grab().toImage();
    ASSERT_EQ(FCalls.size(), 1u);
    EXPECT_TRUE(FCalls[0].State.Contains(TOwnerDrawStateItem::odSelected));
    EXPECT_TRUE(FCalls[0].State.Contains(TOwnerDrawStateItem::odFocused));
    EXPECT_EQ(PixelAt(focused, x, y), ColorToRGB(clHighlight));
}

TEST_F(PbComboBoxOwnerDraw, FixedStyleListsItemsAtItemHeight) {
    int measured = 0;
    // The measure handler is installed to prove that the fixed style does not call it.
    FBox.SetOnMeasureItem([&](QObject*, int, int&) { ++measured; });
    FBox.SetItemHeight(20);
    FBox.view()->doItemsLayout();
    EXPECT_EQ(FBox.ItemHeight(), 20);
    for (int row = 0; row < 3; ++row) EXPECT_EQ(RowHeight(row), 20) << row;
    EXPECT_EQ(measured, 0);
    FBox.SetItemHeight(24);
    // No layout is requested here: setting the height must itself bring the rows up to date.
    EXPECT_EQ(RowHeight(1), 24);
}

TEST_F(PbComboBoxOwnerDraw, VariableStyleMeasuresEachItemFromItemHeight) {
    FBox.SetStyle(TComboBoxStyle::csOwnerDrawVariable);
    FBox.SetItemHeight(10);
    std::vector<int> offered;
    FBox.SetOnMeasureItem([&](QObject*, int index, int& height) {
        offered.push_back(height);
        // The height comes in by reference and is changed in place: 10 + 5 * 1 gives 15 for row 1,
        // and 10 + 5 * 2 gives 20 for row 2.
        height += 5 * index;
    });
    FBox.view()->doItemsLayout();
    EXPECT_EQ(RowHeight(0), 10);
    EXPECT_EQ(RowHeight(1), 15);
    EXPECT_EQ(RowHeight(2), 20);
    // Without a single measurement the loop below would pass unnoticed. The number of calls is
    // left open; what matters is that each starts from 10 and not from a height returned earlier.
    ASSERT_FALSE(offered.empty());
    for (const int height : offered) EXPECT_EQ(height, 10);
}

TEST_F(PbComboBoxOwnerDraw, ItemHeightAndItemDrawingBelongToTheOwnerDrawStylesOnly) {
    FBox.SetStyle(TComboBoxStyle::csDropDownList);
    FBox.SetItemHeight(30);
    // The 30 set above does not show in a style that is not owner-drawn.
    EXPECT_EQ(FBox.ItemHeight(), 16);
    FBox.resize(80, 22);
    FBox.SetItemIndex(1);
    FBox.grab();
    FBox.view()->doItemsLayout();
    EXPECT_NE(RowHeight(0), 30);
    // The handler from SetUp is still installed, so the grab would have logged a call had the box
    // used it.
    EXPECT_TRUE(FCalls.empty());
}

// The list of an owner-draw box draws its item texts on the item canvas and
// opens as wide as they are measured there: control characters take no
// room, whichever fallback fonts earlier texts loaded.
TEST(PbComboBoxOwnerDrawList, IsAsWideAsItsItemsAreDrawn) {
    QWidget window;
    window.setGeometry(40, 40, 100, 60);
    TPbComboBox box(&window, TComboBoxStyle::csOwnerDrawFixed);
    // The box is 10 wide, narrower than the item text measured at the end, so that the list's
    // width has to come from its item.
    box.setGeometry(10, 10, 10, 20);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const auto listWidth = [&](const QString& text) {
        box.ClearItems();
        box.Add(text);
        box.showPopup();
        QWidget* list = box.view()->window();
        // An EXPECT, as an ASSERT cannot be used in a function that returns a value. The width is
        // read once the list is visible.
        EXPECT_TRUE(QTest::qWaitFor([list] { return list->isVisible(); }));
        const int width = list->width();
        box.hidePopup();
        return width;
    };
    test::ExpectControlCharactersTakeNoRoom(listWidth);
    const QString item = QStringLiteral("Parametric EQ");
    // The list is 8 pixels wider than its text: an extent of 70 would give a list of 78.
    EXPECT_EQ(listWidth(item), TextExtentOf(FontFromQt(box.font(), clWindowText), item).width() + 8);
}

}  // namespace
}  // namespace qv8
