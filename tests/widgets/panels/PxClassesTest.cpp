/*
 * Checks how TPxPersistent objects announce changes, and how TPxPalette, one such object, keeps
 * and applies its two colours. ChangeCounter hooks into OnChange, and the tests compare its count
 * after single writes, nested update brackets and Assign. The later tests draw small bitmaps
 * letter by letter, let ToBMP recolour them and read the pixels back.
 */
#include <gtest/gtest.h>

#include <QImage>

#include <cstring>
#include <vector>

#include "qv8/platform/Bitmap.h"
#include "qv8/platform/Exception.h"
#include "qv8/platform/PublishedProperties.h"
#include "qv8/widgets/panels/Px3DText.h"
#include "qv8/widgets/panels/PxClasses.h"

namespace qv8 {
namespace {

// Counts the OnChange notifications of an object.
struct ChangeCounter {
    int Count = 0;
    // Stays null until the first notification arrives.
    QObject* LastSender = nullptr;
    // The handler keeps a pointer to this counter, so the counter must stay in place for as long
    // as the object may notify. An object has one such handler set here, and tests attach it after
    // their setup so that earlier writes do not count.
    void Attach(TPxPersistent& object) {
        object.SetOnChange([this](QObject* sender) {
            ++Count;
            LastSender = sender;
        });
    }
};

TEST(PxPersistent, BracketsTurnSeveralChangesIntoOneNotification) {
    TPxPalette palette;
    ChangeCounter changes;
    changes.Attach(palette);

    palette.SetLow(clRed);
    EXPECT_EQ(changes.Count, 1);
    EXPECT_EQ(changes.LastSender, &palette);

    // The count goes to 2, and both writes stay silent until it is back at 0. The two colour
    // changes then arrive as one notification, taking Count from 1 to 2.
    palette.BeginUpdate();
    palette.BeginUpdate();
    palette.SetLow(clBlue);
    palette.SetHigh(clYellow);
    palette.EndUpdate();  // still inside the outer bracket, so silent
    EXPECT_EQ(changes.Count, 1);
    palette.EndUpdate();
    EXPECT_EQ(changes.Count, 2);
    EXPECT_EQ(palette.UpdateCount(), 0);
}

TEST(PxPersistent, AnUnpairedEndUpdateStaysAtZeroAndStillNotifies) {
    TPxPalette palette;
    ChangeCounter changes;
    changes.Attach(palette);
    // With no bracket open the count stays at 0 and does not go to -1, and the notification comes
    // although nothing has changed.
    palette.EndUpdate();
    EXPECT_EQ(palette.UpdateCount(), 0);
    EXPECT_EQ(changes.Count, 1);
    palette.SetLow(clRed);  // a later change is not swallowed
    EXPECT_EQ(changes.Count, 2);
}

// A palette's colours have no declared default, so they are written out even while they still have
// their starting values.
TEST(PxPalette, StartsGreenAndLimeAndIsAlwaysStored) {
    const TPxPalette palette;
    EXPECT_EQ(palette.Low(), clGreen);
    EXPECT_EQ(palette.High(), clLime);
    for (const char* name : {"Low", "High"}) {
        EXPECT_FALSE(DeclaredDefault(palette, name).has_value()) << name;
        EXPECT_TRUE(ShouldWriteProp(palette, name)) << name;
    }
}

TEST(PxPalette, WritersNotifyOnlyOnARealChange) {
    TPxPalette palette;
    ChangeCounter changes;
    changes.Attach(palette);
    // Writes the colours that the palette already has, which must stay silent.
    palette.SetLow(clGreen);
    palette.SetHigh(clLime);
    EXPECT_EQ(changes.Count, 0);
    palette.SetHigh(clYellow);
    // Naming TColor fixes the type held by the variant, and the write notifies just as SetLow
    // does.
    palette.setProperty("Low", QVariant::fromValue<TColor>(clOlive));
    EXPECT_EQ(changes.Count, 2);
    EXPECT_EQ(palette.Low(), clOlive);
    EXPECT_EQ(palette.High(), clYellow);
}

// Any index above zero counts as on; zero and below count as off. The cases take both sides of
// that border and a value further out on each.
TEST(PxPalette, GetColorGivesLowForOffAndHighForOn) {
    TPxPalette palette;
    palette.SetLow(clOlive);
    palette.SetHigh(clYellow);
    const struct {
        int index;
        TColor color;
    } cases[] = {{-5, clOlive}, {0, clOlive}, {1, clYellow}, {7, clYellow}};
    for (const auto& c : cases) EXPECT_EQ(palette.GetColor(c.index), c.color) << c.index;
}

// Both colours differ from the target's, so copying them one by one without a bracket would give
// two notifications.
TEST(PxPalette, AssignCopiesBothColoursWithOneNotification) {
    TPxPalette source;
    source.SetLow(clOlive);
    source.SetHigh(clYellow);
    TPxPalette target;
    ChangeCounter changes;
    changes.Attach(target);
    target.Assign(source);
    EXPECT_EQ(target.Low(), clOlive);
    EXPECT_EQ(target.High(), clYellow);
    EXPECT_EQ(changes.Count, 1);
}

// The message names the source's class first and the target's second. The line after a successful
// Assign fails the test, so a silent return cannot pass.
TEST(PxPalette, AssignFromAnotherKindRaisesAndChangesNothing) {
    TPxPalette palette;
    const TPxFont3D font3D;
    try {
        palette.Assign(font3D);
        FAIL() << "no exception";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Cannot assign a TPxFont3D to a TPxPalette"));
    }
    EXPECT_EQ(palette.Low(), clGreen);
}

// A picture given row by row: 'd' dark, 'l' light, 'o' another colour.
TBitmap& FillPicture(TBitmap& bitmap, const std::vector<const char*>& rows, TColor dark, TColor light, TColor other) {
    // The first row sets the width, so there must be at least one row and none may be shorter than
    // the first. Letters other than 'd' and 'l' give the third colour.
    bitmap.SetSize(static_cast<int>(std::strlen(rows[0])), static_cast<int>(rows.size()));
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x) {
            const char kind = rows[static_cast<std::size_t>(y)][x];
            bitmap.Canvas().SetPixel(x, y, kind == 'd' ? dark : kind == 'l' ? light : other);
        }
    return bitmap;
}

// Releases the canvas before reading, then takes the pixel from the image itself. QColor::fromRgb
// ignores the alpha part, so just the colour is compared.
TColor BitmapPixelOf(TBitmap& bitmap, int x, int y) {
    bitmap.Canvas().Release();
    return FromQColor(QColor::fromRgb(bitmap.Image().pixel(x, y)));
}

TEST(PxPalette, ToBMPRecoloursTheDarkAndLightPixelsAndKeepsTheRest) {
    TBitmap bitmap;
    FillPicture(bitmap, {"dlo", "ldd"}, clBlack, clWhite, clRed);
    // A new palette, so dark pixels turn green and light ones lime, while the red pixel matches
    // neither and stays: "dlo" becomes "glr".
    const TPxPalette palette;
    palette.ToBMP(bitmap, clBlack, clWhite);
    const char* expected[] = {"glr", "lgg"};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            const char kind = expected[y][x];
            const TColor want = kind == 'g' ? clGreen : kind == 'l' ? clLime : clRed;
            EXPECT_EQ(BitmapPixelOf(bitmap, x, y), want) << x << "," << y;
        }
}

TEST(PxPalette, ToBMPJudgesBothColoursOnTheImageBeforeTheCall) {
    // Low equals the light colour: dark pixels turned Low must not then be
    // taken for light ones.
    TBitmap bitmap;
    FillPicture(bitmap, {"dl"}, clBlack, clWhite, clRed);
    TPxPalette palette;
    palette.SetLow(clWhite);
    palette.SetHigh(clBlue);
    palette.ToBMP(bitmap, clBlack, clWhite);
    // If light pixels were looked up after the dark ones had been recoloured, this pixel would go
    // from black to white and on to blue.
    EXPECT_EQ(BitmapPixelOf(bitmap, 0, 0), clWhite);
    EXPECT_EQ(BitmapPixelOf(bitmap, 1, 0), clBlue);
}

TEST(PxPalette, ToBMPResolvesSystemColoursAndLeavesAnEmptyBitmapAlone) {
    TBitmap bitmap;
    // The bitmap holds plain RGB values while ToBMP is given system colours, so they match just
    // when ToBMP resolves them first. The Low colour has to be resolved in the same way before it
    // is written.
    FillPicture(bitmap, {"dl"}, ColorToRGB(clBtnShadow), ColorToRGB(clBtnHighlight), clRed);
    TPxPalette palette;
    palette.SetLow(clBtnFace);
    palette.ToBMP(bitmap, clBtnShadow, clBtnHighlight);
    EXPECT_EQ(BitmapPixelOf(bitmap, 0, 0), ColorToRGB(clBtnFace));
    EXPECT_EQ(BitmapPixelOf(bitmap, 1, 0), clLime);

    // Has no pixels to recolour, and the call must not give it a size either.
    TBitmap empty;
    palette.ToBMP(empty, clBlack, clWhite);
    EXPECT_TRUE(empty.Empty());
}

}  // namespace
}  // namespace qv8
