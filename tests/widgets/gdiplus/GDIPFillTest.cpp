/*
 * Checks how TGDIPFill draws, reports changes and stores itself. The drawing tests fill a small
 * white picture in memory and then read single pixels or the returned body rectangle; the others
 * send a fill through an ini file, a stream or the clipboard and compare the copy. Where a test
 * reads pixels after a block, the block ends the graphics object first. The clipboard is shared by
 * the whole process, and its test leaves its own text there.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QClipboard>
#include <QImage>
#include <QTemporaryDir>

#include <functional>
#include <limits>
#include <tuple>

#include "PngBytes.h"
#include "qv8/platform/Clipboard.h"
#include "qv8/platform/ComponentStream.h"
#include "qv8/platform/IniFile.h"
#include "qv8/widgets/gdiplus/GDIPFill.h"

namespace qv8::gdiplus {
namespace {

// Opaque white reads back as exactly 0xFFFFFFFF, which the tests below take to mean that nothing
// was drawn on a pixel.
QImage WhiteFillPicture(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

TEST(GDIPFillDraw, ShadowOffsetShrinksTheBody) {
    // An offset of 4 on a 40 x 20 rectangle: right and bottom lose 4 each (36 x 16), a surrounding
    // shadow takes 4 from all four sides (32 x 12 at 4, 4), and a bottom one takes height only (40
    // x 16).
    const struct {
        TShadowType Type;
        TGPRectF Expected;
    } cases[] = {
        {stRightBottom, {0, 0, 36, 16}},
        {stSurround, {4, 4, 32, 12}},
        {stBottom, {0, 0, 40, 16}},
    };
    for (const auto& c : cases) {
        TGDIPFill fill;
        fill.SetShadowOffset(4);
        fill.SetShadowType(c.Type);
        QImage surface = WhiteFillPicture(40, 20);
        TGPGraphics graphics(surface);
        // Fill returns the body, which is what the shadow leaves of the rectangle passed in.
        const TGPRectF body = fill.Fill(&graphics, TGPRectF{0, 0, 40, 20});
        EXPECT_EQ(body.X, c.Expected.X) << c.Type;
        EXPECT_EQ(body.Y, c.Expected.Y) << c.Type;
        EXPECT_EQ(body.Width, c.Expected.Width) << c.Type;
        EXPECT_EQ(body.Height, c.Expected.Height) << c.Type;
    }
}

TEST(GDIPFillDraw, HeightOneDrawsOnlyTheDiagonal) {
    TGDIPFill fill;
    fill.SetColor(clRed);
    fill.SetColorTo(clNone);
    // Larger than the height of 1 used below, so taking the shadow off would leave a height of 1 -
    // 3 = -2.
    fill.SetShadowOffset(3);
    fill.SetBorderColor(clBlack);
    QImage surface = WhiteFillPicture(12, 4);
    {
        TGPGraphics graphics(surface);
        // With a red body and a black border, a pixel's colour tells which of them was drawn:
        // black blended into white is grey, red is not.
        fill.Fill(&graphics, TGPRectF{0, 1, 10, 1});
    }
    int changed = 0;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 12; ++x) {
            const QRgb pixel = surface.pixel(x, y);
            if (pixel == 0xFFFFFFFFu) continue;
            ++changed;
            EXPECT_EQ(qRed(pixel), qGreen(pixel)) << x << "," << y;  // grey, never red
        }
    // Without this, a fill that draws nothing at all would pass the loop above.
    EXPECT_GT(changed, 0);
}

TEST(GDIPFillDraw, MirroredHalvesOverlapByTwoPixels) {
    TGDIPFill fill;
    fill.SetColor(clRed);
    fill.SetColorTo(clNone);
    fill.SetColorMirror(clBlue);
    fill.SetColorMirrorTo(clNone);
    // Half opaque, so that the overlap can be seen: blue at 128 over red gives about (127, 0,
    // 128), and over white it leaves green at about 127. The limits of 100 below leave room for
    // rounding.
    fill.SetOpacityMirror(128);
    QImage surface = WhiteFillPicture(10, 10);
    {
        TGPGraphics graphics(surface);
        fill.Fill(&graphics, TGPRectF{0, 0, 10, 10});
    }
    // Of the ten rows, 3 is still pure red, 4 and 5 carry both halves, and 6 has only the mirrored
    // one, since its green comes from the white below.
    EXPECT_EQ(surface.pixel(5, 3), 0xFFFF0000u);          // top half only
    EXPECT_GT(qRed(surface.pixel(5, 4)), 100);            // both halves
    EXPECT_GT(qBlue(surface.pixel(5, 4)), 100);
    EXPECT_GT(qRed(surface.pixel(5, 5)), 100);
    EXPECT_GT(qGreen(surface.pixel(5, 6)), 100);          // bottom half over white
}

TEST(GDIPFillDraw, BodyKinds) {
    // The colour at the centre of a 10 x 10 fill on white.
    const auto centre = [](const std::function<void(TGDIPFill&)>& setUp, std::uint8_t opacity = 255) {
        // A new fill and picture for each call, so no setting carries over from one case to the
        // next.
        TGDIPFill fill;
        // Set before setUp runs, so a case may still replace it.
        fill.SetBorderColor(clBlack);
        setUp(fill);
        QImage surface = WhiteFillPicture(10, 10);
        {
            TGPGraphics graphics(surface);
            fill.Fill(&graphics, TGPRectF{0, 0, 10, 10}, 255, opacity);
        }
        // The second pixel lies on the left edge, where the border is drawn, and tells a missing
        // body from a fill that drew nothing.
        return std::make_pair(surface.pixel(5, 5), surface.pixel(0, 5));
    };
    // No start colour: no body, but the border.
    auto [body, edge] = centre([](TGDIPFill& f) { f.SetColor(clNone); });
    EXPECT_EQ(body, 0xFFFFFFFFu);
    EXPECT_NE(edge, 0xFFFFFFFFu);
    // No end colour: solid in the start colour.
    std::tie(body, edge) = centre([](TGDIPFill& f) {
        f.SetColor(clRed);
        f.SetColorTo(clNone);
    });
    EXPECT_EQ(body, 0xFFFF0000u);
    // A path kind paints no body.
    std::tie(body, edge) = centre([](TGDIPFill& f) { f.SetGradientType(gtPath); });
    EXPECT_EQ(body, 0xFFFFFFFFu);
    // 255 takes the property's opacity, 254 overrides it.
    std::tie(body, edge) = centre(
        [](TGDIPFill& f) {
            f.SetColor(clBlack);
            f.SetColorTo(clNone);
            f.SetOpacity(0);
        },
        255);
    EXPECT_EQ(body, 0xFFFFFFFFu);
    std::tie(body, edge) = centre(
        [](TGDIPFill& f) {
            f.SetColor(clBlack);
            f.SetColorTo(clNone);
            f.SetOpacity(0);
        },
        254);
    // Black at 254 of 255 lets through 255 * 1 / 255 = 1 of the white, so the result is close to
    // black but need not be 0.
    EXPECT_LT(qRed(body), 5);
}

TEST(GDIPFillDraw, SmallStretchedPictureKeepsItsSizeCentred) {
    TGDIPFill fill;
    // No body, so that any pixel that is not white belongs to the picture.
    fill.SetColor(clNone);
    fill.Picture()->LoadFromBytes(PngBytes(3, 2, Qt::blue));
    fill.SetPicturePosition(ppStretched);
    fill.SetPictureAspectRatio(true);
    fill.SetPictureAspectMode(pmNormal);
    QImage surface = WhiteFillPicture(11, 10);
    {
        TGPGraphics graphics(surface);
        fill.Fill(&graphics, TGPRectF{0, 0, 11, 10});
    }
    // Left = round((11 - 3) / 2) = 4, top = round((10 - 2) / 2) = 4.
    EXPECT_EQ(surface.pixel(4, 4), 0xFF0000FFu);
    // The picture is 3 x 2, so it covers columns 4 to 6 and rows 4 to 5. This is its last pixel;
    // the next two checks are the columns just outside it.
    EXPECT_EQ(surface.pixel(6, 5), 0xFF0000FFu);
    EXPECT_EQ(surface.pixel(7, 5), 0xFFFFFFFFu);
    EXPECT_EQ(surface.pixel(3, 4), 0xFFFFFFFFu);
}

TEST(GDIPFillDraw, RestoresTheCallersClipAndSmoothing) {
    TGDIPFill fill;
    // Radial gradient, glow, rounding and focus are all turned on, so that the check covers more
    // than a plain rectangle.
    fill.SetGradientType(gtRadial);
    fill.SetGlow(gmRadialGradient);
    fill.SetRounding(4);
    fill.SetFocus(true);
    QImage surface = WhiteFillPicture(40, 20);
    TGPGraphics graphics(surface);
    // Narrower than the fill's 40 pixels, so column 35 lies inside the filled rectangle but
    // outside the clip.
    graphics.SetClip(TGPRectF{0, 0, 30, 20});
    graphics.SetSmoothingMode(SmoothingModeNone);
    // Taken before Fill, to be compared with what the graphics object holds afterwards.
    const auto clip = graphics.GetClip();
    fill.Fill(&graphics, TGPRectF{0, 0, 40, 20});
    EXPECT_EQ(graphics.GetSmoothingMode(), SmoothingModeNone);
    // Asserted because the next line dereferences the clip.
    ASSERT_TRUE(graphics.GetClip());
    EXPECT_EQ(graphics.GetClip()->boundingRect(), clip->boundingRect());
    EXPECT_EQ(surface.pixel(35, 10), 0xFFFFFFFFu);  // nothing drawn outside the caller's clip
}

// The two Fill calls have no result to compare: they pass by returning. The values are chosen so
// that plain int arithmetic on them would overflow, which is undefined behaviour in C++.
TEST(GDIPFillDraw, ExtremeStoredPositionsStayInRange) {
    TGDIPFill fill;
    fill.Picture()->LoadFromBytes(PngBytes(3, 2, Qt::blue));
    fill.SetPicturePosition(ppCustom);
    fill.SetPictureLeft(std::numeric_limits<int>::max());
    fill.SetPictureTop(std::numeric_limits<int>::min());
    fill.SetPictureSize(psCustom);
    fill.SetPictureWidth(std::numeric_limits<int>::max());
    QImage surface = WhiteFillPicture(10, 10);
    TGPGraphics graphics(surface);
    fill.Fill(&graphics, TGPRectF{0, 0, 10, 10});
    fill.SetPicturePosition(ppStretched);
    fill.SetPictureAspectRatio(true);
    // The width of 4e9 is beyond the largest int, 2147483647, so it cannot be converted to one as
    // it stands.
    fill.Fill(&graphics, TGPRectF{-2e9f, 0, 4e9f, 10});
    EXPECT_EQ(TGDIPFill::GetAspectSize(4, 2, 100, 100, pmNormal), QSize(4, 2));
    // Stretched, 4 x 2 grows by 100 / 4 = 25 to 100 x 50. The case after it has a width of 0, by
    // which no ratio can be formed, and gives 0 x 0.
    EXPECT_EQ(TGDIPFill::GetAspectSize(4, 2, 100, 100, pmStretch), QSize(100, 50));
    EXPECT_EQ(TGDIPFill::GetAspectSize(0, 2, 100, 100, pmStretch), QSize(0, 0));
}

TEST(GDIPFillNotice, ChangesUpdatesAndAssign) {
    TGDIPFill fill;
    int changes = 0;
    fill.SetOnChange([&](QObject*) { ++changes; });
    // Silver is the colour a new fill already has, so setting it is no change and gives no notice.
    fill.SetColor(clSilver);
    EXPECT_EQ(changes, 0);
    fill.BeginUpdate();
    fill.SetColor(clRed);
    // A change made between BeginUpdate and EndUpdate is not reported, not even when the update
    // ends.
    fill.EndUpdate();
    EXPECT_EQ(changes, 0);
    // Out of range: the opacity stays at 255 and no notice is given, so the step to 254 below is
    // the first one counted.
    fill.SetOpacity(300);
    EXPECT_EQ(fill.Opacity(), 255);
    fill.SetOpacity(254);
    EXPECT_EQ(changes, 1);
    TGDIPFill copy;
    copy.Assign(&fill);
    EXPECT_EQ(copy.Color(), clRed);
    EXPECT_EQ(copy.Opacity(), 254);
}

// GoogleTest builds a new fixture for each test, so each has its own empty folder, removed
// afterwards with the ini file in it.
class GDIPFillIni : public ::testing::Test {
protected:
    QString Path() const { return FDir.filePath(QStringLiteral("fill.ini")); }
    QTemporaryDir FDir;
};

TEST_F(GDIPFillIni, RoundTripWithAPicture) {
    TGDIPFill fill;
    fill.SetColor(0x123456);
    fill.SetGradientType(gtHatch);
    fill.SetHatchStyle(HatchStyleWeave);
    fill.SetPictureSize(psCustom);
    fill.SetRounding(7);
    fill.Picture()->LoadFromBytes(PngBytes(3, 2, Qt::blue));
    fill.SaveToFile(Path(), QStringLiteral("Fill"));
    TIniFile ini(Path());
    // Reads the file directly to show that the enumeration is stored as its number; the default of
    // -1 makes a missing key fail.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Fill"), QStringLiteral("PictureSize"), -1), psCustom);

    TGDIPFill copy;
    int changes = 0;
    copy.SetOnChange([&](QObject*) { ++changes; });
    copy.LoadFromFile(Path(), QStringLiteral("Fill"));
    EXPECT_EQ(copy.Color(), 0x123456u);
    EXPECT_EQ(copy.Hatch(), HatchStyleWeave);
    EXPECT_EQ(copy.PictureSize(), psCustom);
    EXPECT_EQ(copy.Rounding(), 7);
    EXPECT_EQ(copy.Picture()->Data(), fill.Picture()->Data());
    // Equal bytes alone would not show that the picture was decoded again; its width does.
    EXPECT_EQ(copy.Picture()->Width(), 3);
    // Loading sets many properties but reports them as one change.
    EXPECT_EQ(changes, 1);
}

TEST_F(GDIPFillIni, BadValuesKeepTheCurrentOnes) {
    {
        // The block ends this object before the fill opens the same file.
        TIniFile ini(Path());
        // 99 is no gradient type, and 300 and -1 lie outside 0 to 255, so those three keep the
        // values of a new fill. The valid angle of 45 among them shows that a bad entry does not
        // stop the rest from loading.
        ini.WriteInteger(QStringLiteral("F"), QStringLiteral("GradientType"), 99);
        ini.WriteInteger(QStringLiteral("F"), QStringLiteral("Opacity"), 300);
        ini.WriteInteger(QStringLiteral("F"), QStringLiteral("OpacityTo"), -1);
        ini.WriteInteger(QStringLiteral("F"), QStringLiteral("Angle"), 45);
        ini.WriteString(QStringLiteral("F"), QStringLiteral("Picture"), QStringLiteral("89504e"));
        // Claims far more text than the six digits stored, which must still read as three bytes.
        ini.WriteInteger(QStringLiteral("F"), QStringLiteral("PictureTextLength"), std::numeric_limits<int>::max());
        ini.WriteInteger(QStringLiteral("F"), QStringLiteral("BackgroundPictureSize"), -5);
    }
    TGDIPFill fill;
    fill.LoadFromFile(Path(), QStringLiteral("F"));
    EXPECT_EQ(fill.GradientType(), gtVertical);
    EXPECT_EQ(fill.Opacity(), 255);
    EXPECT_EQ(fill.OpacityTo(), 255);
    EXPECT_EQ(fill.Angle(), 45);
    EXPECT_EQ(fill.Picture()->Data(), QByteArray("\x89PN"));  // lower case reads, the length bounds nothing more
    EXPECT_TRUE(fill.BackGroundPicture()->Empty());
}

TEST_F(GDIPFillIni, NonHexTextRaisesWithoutNotice) {
    {
        TIniFile ini(Path());
        ini.WriteInteger(QStringLiteral("F"), QStringLiteral("Angle"), 30);
        // G is no hex digit, so the text fails at its second byte, although its length of 4 is
        // right.
        ini.WriteString(QStringLiteral("F"), QStringLiteral("Picture"), QStringLiteral("89G0"));
        ini.WriteInteger(QStringLiteral("F"), QStringLiteral("PictureTextLength"), 4);
    }
    TGDIPFill fill;
    int changes = 0;
    fill.SetOnChange([&](QObject*) { ++changes; });
    // Caught by hand because the message is checked as well. FAIL() returns from the test and
    // throws nothing, so the handler cannot swallow it.
    try {
        fill.LoadFromFile(Path(), QStringLiteral("F"));
        FAIL() << "no error";
    } catch (const EConvertError& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("No Hex-Number"));
    }
    // The angle did change, yet a load that raises gives no notice.
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(fill.Angle(), 30);  // read before the fault
    EXPECT_TRUE(fill.Picture()->Empty());
}

TEST(GDIPFillClipboard, RoundTripAndDamage) {
    TGDIPFill fill;
    fill.SetColor(clRed);
    fill.SetGlow(gmRadial);
    fill.SetShadowType(stSurround);
    fill.Picture()->LoadFromBytes(PngBytes(3, 2, Qt::blue));
    fill.SaveToClipBoard();
    const auto bytes = GetClipboardData(FillClipboardFormat());
    ASSERT_TRUE(bytes);
    // The length is spelled out because the text ends in a zero byte, at which QByteArray would
    // otherwise stop: 4 for TPF0, 1 for the name's length (6), 6 for TSaver and 1 for the zero
    // make 12.
    EXPECT_TRUE(bytes->startsWith(QByteArray("TPF0\x06TSaver\x00", 12)));
    EXPECT_TRUE(bytes->contains("SaveObject.Picture.Data"));
    EXPECT_TRUE(bytes->contains("SaveObject.ColorMirror"));  // no declared default: always written
    // Left at its default, so it is not written.
    EXPECT_FALSE(bytes->contains("SaveObject.Opacity"));

    TGDIPFill copy;
    copy.LoadFromClipBoard();
    EXPECT_EQ(copy.Color(), clRed);
    EXPECT_EQ(copy.Glow(), gmRadial);
    EXPECT_EQ(copy.ShadowType(), stSurround);
    EXPECT_EQ(copy.Picture()->Data(), fill.Picture()->Data());

    TGDIPFill damaged;
    // Keeping 5 bytes past this point cuts the stream in the middle of the property's name, after
    // "SaveO". The colour stands earlier in the stream, so it has been read by then.
    const qsizetype cut = bytes->indexOf("SaveObject.Glow");
    EXPECT_THROW(damaged.LoadFromStream(bytes->left(cut + 5)), EReadError);
    EXPECT_EQ(damaged.Color(), clRed);  // read before the damage

    // With other data on the clipboard, loading neither raises nor changes anything: the new fill
    // stays silver.
    SetClipboardData(QStringLiteral("text/plain"), "x");
    TGDIPFill untouched;
    untouched.LoadFromClipBoard();
    EXPECT_EQ(untouched.Color(), clSilver);
}

}  // namespace
}  // namespace qv8::gdiplus
