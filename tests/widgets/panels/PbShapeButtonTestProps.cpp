/*
 * Checks how the shape button works with its surroundings: accelerator keys, the property system
 * that saves and loads layouts, palettes, system colours and the parent's font. SquareImage
 * supplies the picture for the tests that need one. Loading is imitated by setting the properties
 * between SetLoading and Loaded, and the palette failures come from TFaultyPalette, which
 * misreports what it holds. The system colour test changes the application's palette, which all
 * widgets share, and puts it back before it ends.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>
#include <QTest>

#include <optional>
#include <vector>

#include "qv8/platform/PublishedProperties.h"
#include "qv8/widgets/panels/PbShapeButton.h"

namespace qv8 {
namespace {

// A 7 x 7 picture in fuchsia (the transparent colour, bottom-left) with a
// 3 x 3 red square in the middle.
QImage SquareImage() {
    QImage image(7, 7, QImage::Format_RGB32);
    image.fill(ToQColor(clFuchsia));
    // Covers pixels 2 to 4 in both directions, leaving two fuchsia pixels on each side for a bevel
    // and a transparent rim.
    for (int y = 2; y < 5; ++y)
        for (int x = 2; x < 5; ++x) image.setPixelColor(x, y, ToQColor(clRed));
    return image;
}

// ---- Accelerator ----

TEST(PbShapeButtonAccelerator, DialogCharClicksAnEnabledButton) {
    TPbShapeButton button;
    int clicks = 0;
    button.SetOnClick([&](QObject*) { ++clicks; });
    button.SetCaption(QStringLiteral("&Preset"));
    // The marked letter is a capital P, so a lower-case match shows that case is ignored. The r
    // that follows is in the caption but not marked, and is refused.
    EXPECT_TRUE(button.DialogChar(QLatin1Char('p')));
    EXPECT_FALSE(button.DialogChar(QLatin1Char('r')));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button.State(), TButtonState::bsUp);
    button.setEnabled(false);
    // The refusal is reported by the return value as well as by the unchanged click count.
    EXPECT_FALSE(button.DialogChar(QLatin1Char('p')));
    EXPECT_EQ(clicks, 1);
}

TEST(PbShapeButtonAccelerator, AltWithTheLetterClicks) {
    QWidget form;
    form.resize(100, 100);
    TPbShapeButton button(&form);
    int clicks = 0;
    button.SetOnClick([&](QObject*) { ++clicks; });
    button.SetCaption(QStringLiteral("All &mute"));
    form.show();
    QApplication::setActiveWindow(&form);
    // Shortcuts are matched against the active window, so the key must not be sent until the form
    // has become active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // Sent to the form rather than to the button, so the letter has to find its way to the button
    // by the accelerator alone.
    QTest::keyClick(&form, Qt::Key_M, Qt::AltModifier);
    EXPECT_EQ(clicks, 1);
}

// ---- Stored pictures ----

TEST(PbShapeButtonProps, PicturesRoundTripThroughThePropertySystem) {
    TPbShapeButton source;
    source.SetBevelWidth(1);
    source.SetBorderStyle(TBorderStyle::bsNone);
    // With no bitmap there are no images, and nothing is written for them.
    EXPECT_FALSE(IsStoredProp(source, "BitmapUp"));
    EXPECT_FALSE(IsStoredProp(source, "BitmapDown"));
    // For a name that is not a declared property setProperty returns false, so the assertion also
    // proves that the property exists.
    ASSERT_TRUE(source.setProperty("Bitmap", SquareImage()));
    EXPECT_EQ(source.Bitmap().Image(), SquareImage());
    ASSERT_FALSE(source.BitmapUp().Empty());
    EXPECT_NE(source.BitmapUp().Image(), source.BitmapDown().Image());
    for (const char* name : {"Bitmap", "BitmapUp", "BitmapDown"}) EXPECT_TRUE(IsStoredProp(source, name)) << name;

    // A layout being read sets the properties and then Loaded: the stored
    // images are used as they are, even when they differ from what the
    // bitmap would build.
    QImage storedDown = source.property("BitmapDown").value<QImage>();
    // Marks a corner that building from the bitmap leaves transparent, so an image rebuilt during
    // loading could not pass for the stored one.
    storedDown.setPixelColor(0, 0, ToQColor(clBlue));
    TPbShapeButton loaded;
    loaded.SetLoading(true);
    for (const char* name : {"BevelWidth", "BorderStyle", "Bitmap", "BitmapUp"}) ASSERT_TRUE(loaded.setProperty(name, source.property(name)));
    ASSERT_TRUE(loaded.setProperty("BitmapDown", storedDown));
    loaded.Loaded();
    EXPECT_EQ(loaded.BitmapUp().Image(), source.BitmapUp().Image());
    EXPECT_EQ(loaded.BitmapDown().Image(), storedDown);
    EXPECT_TRUE(loaded.PtInMask(1, 1));  // the bevel of the stored raised image
    EXPECT_FALSE(loaded.PtInMask(6, 0));

    // Loading is over, so setting the bitmap acts on the images again: an empty one clears them,
    // and they are no longer stored.
    ASSERT_TRUE(loaded.setProperty("Bitmap", QImage()));
    EXPECT_TRUE(loaded.BitmapUp().Empty());
    EXPECT_FALSE(IsStoredProp(loaded, "BitmapUp"));
}

// ---- Palettes ----

std::vector<TPaletteEntry> ThreeEntries() { return {{255, 0, 0, 0}, {0, 255, 0, 0}, {0, 0, 255, 0}}; }

// A palette whose reading fails the way a broken handle would.
class TFaultyPalette : public TPalette {
public:
    // The base gets valid entries, but both reading methods are overridden, so a reader sees the
    // count and the result passed in here.
    TFaultyPalette(std::optional<int> count, int given) : TPalette(ThreeEntries()), FCount(count), FGiven(given) {}
    std::optional<int> EntryCount() const override { return FCount; }
    int GetEntries(int, int count, TPaletteEntry* out) const override {
        // Fills the whole buffer even when FGiven reports fewer entries, so the caller needs room
        // for count entries.
        for (int i = 0; i < count; ++i) out[i] = {};
        return FGiven;
    }

private:
    std::optional<int> FCount;
    int FGiven;
};

TEST(PbShapeButtonPalette, CopyPaletteCopiesTheEntriesIntoANewPalette) {
    // No palette and an empty palette both give null, not an error.
    EXPECT_EQ(CopyPalette(nullptr), nullptr);
    const TPalette empty({});
    EXPECT_EQ(CopyPalette(&empty), nullptr);

    const TPalette original(ThreeEntries());
    const HPALETTE copy = CopyPalette(&original);
    ASSERT_NE(copy, nullptr);
    // A separate object, so the copy does not depend on the lifetime of the original.
    EXPECT_NE(copy.get(), &original);
    ASSERT_EQ(copy->EntryCount(), 3);
    std::vector<TPaletteEntry> entries(3);
    EXPECT_EQ(copy->GetEntries(0, 3, entries.data()), 3);
    EXPECT_EQ(entries, ThreeEntries());
}

TEST(PbShapeButtonPalette, CopyPaletteFailuresRaiseTheirTexts) {
    struct TCase {
        std::optional<int> Count;
        int Given;
        const char* Message;
        bool OutOfResources;
    };
    // Each row fails at a later stage: no count or a negative one, then three entries promised but
    // two delivered, then 70000 promised and delivered, which passes both reading checks and fails
    // when the new palette is created.
    const std::vector<TCase> cases{
        {std::nullopt, 0, "Invalid palette in CopyPalette", false},
        {-1, 0, "Invalid palette in CopyPalette", false},
        {3, 2, "Cannot get palette entries in CopyPalette", false},
        {70000, 70000, "Cannot create palette in CopyPalette", true},
    };
    for (const TCase& test : cases) {
        const TFaultyPalette palette(test.Count, test.Given);
        try {
            CopyPalette(&palette);
            ADD_FAILURE() << test.Message << ": nothing raised";
        } catch (const EOutOfResources& error) {
            EXPECT_TRUE(test.OutOfResources) << test.Message;
            EXPECT_EQ(error.Message(), QString::fromLatin1(test.Message));
        } catch (const Exception& error) {
            EXPECT_FALSE(test.OutOfResources) << test.Message;
            EXPECT_EQ(error.Message(), QString::fromLatin1(test.Message));
        }
    }
}

TEST(PbShapeButtonPalette, AnIndexedBitmapLendsTheButtonItsColourTable) {
    TPbShapeButton button;
    EXPECT_EQ(button.GetPalette(), nullptr);
    const QImage indexed = SquareImage().convertToFormat(QImage::Format_Indexed8);
    button.SetBitmapImage(indexed);
    const HPALETTE palette = button.GetPalette();
    ASSERT_NE(palette, nullptr);
    // An assertion rather than an expectation, because the loop below relies on the two counts
    // being equal.
    ASSERT_EQ(palette->EntryCount(), indexed.colorCount());
    std::vector<TPaletteEntry> entries(static_cast<std::size_t>(indexed.colorCount()));
    palette->GetEntries(0, indexed.colorCount(), entries.data());
    for (int i = 0; i < indexed.colorCount(); ++i) {
        const QRgb rgb = indexed.color(i);
        EXPECT_EQ(entries[static_cast<std::size_t>(i)], (TPaletteEntry{static_cast<std::uint8_t>(qRed(rgb)),
                                                                       static_cast<std::uint8_t>(qGreen(rgb)),
                                                                       static_cast<std::uint8_t>(qBlue(rgb)), 0}));
    }
    EXPECT_EQ(button.Bitmap().Image(), SquareImage()) << "the picture itself is kept in full colour";

    TBitmap fullColour;
    fullColour.SetSize(4, 4);
    button.SetBitmap(fullColour);
    // A bitmap without a colour table takes the place of the indexed one, and the palette goes
    // with it.
    EXPECT_EQ(button.GetPalette(), nullptr);
}

// ---- System colours ----

TEST(PbShapeButtonSystemColors, AChangeRebuildsTheImages) {
    QWidget parent;
    TPbShapeButton button(&parent);
    button.SetBitmapImage(SquareImage());
    // Kept for comparison: after the stored image is replaced below, only a rebuild can bring this
    // picture back.
    const QImage built = button.BitmapUp().Image();
    button.SetBitmapUpImage(SquareImage());  // as if a layout had stored another image

    const QPalette original = QApplication::palette();
    QPalette changed = original;
    changed.setColor(QPalette::Window, Qt::darkCyan);
    QApplication::setPalette(changed);
    QApplication::processEvents();  // Qt posts the change
    // Restores the palette shared by the whole application before the comparison, so that later
    // tests are unaffected even if it fails.
    QApplication::setPalette(original);
    QApplication::processEvents();
    EXPECT_EQ(button.BitmapUp().Image(), built);

    // A palette set on the parent is no change of the system colours.
    button.SetBitmapUpImage(SquareImage());
    parent.setPalette(changed);
    QApplication::processEvents();
    // The stored image is still there, so nothing was rebuilt.
    EXPECT_EQ(button.BitmapUp().Image(), SquareImage());
}

// ---- Parent font ----

TEST(PbShapeButtonParentFont, FollowsTheParentUntilAFontIsSet) {
    QWidget parent;
    QFont qtFont(QStringLiteral("Courier"));
    qtFont.setPixelSize(13);
    parent.setFont(qtFont);
    TPbShapeButton button(&parent);
    EXPECT_TRUE(IsDefaultPropValue(button, "ParentFont"));
    EXPECT_EQ(button.Font().Name(), QStringLiteral("Courier"));
    // While the font comes from the parent there is nothing of the button's own to save.
    EXPECT_FALSE(IsStoredProp(button, "Font"));

    TFont own;
    own.SetName(QStringLiteral("Arial"));
    // Setting a font ends the link to the parent without a separate call, and from then on the
    // font is stored.
    button.SetFont(own);
    EXPECT_FALSE(button.ParentFont());
    EXPECT_TRUE(IsStoredProp(button, "Font"));
    // A different size makes this a real change of the parent's font, which the button must now
    // ignore.
    qtFont.setPixelSize(20);
    parent.setFont(qtFont);
    EXPECT_EQ(button.Font().Name(), QStringLiteral("Arial"));
}

}  // namespace
}  // namespace qv8
