#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include <cstdlib>
#include <vector>

#include "PngBytes.h"
#include "qv8/widgets/gdiplus/GdipObjects.h"

namespace qv8::gdiplus {
namespace {

// Every alpha with 52 colours: the primaries and their mixes, greys, and
// values that premultiplying at a low alpha rounds away.
std::vector<ARGB> ColourTable() {
    const std::vector<ARGB> rgb = {
        0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF, 0x808080, 0x7F7F7F,
        0x010101, 0xFEFEFE, 0xC86432, 0xFF8040, 0x123456, 0x654321, 0xABCDEF, 0xFEDCBA, 0x0A141E, 0x336699,
        0x996633, 0x808000, 0x008080, 0x800080, 0xC0C0C0, 0x404040, 0x202020, 0xE0E0E0, 0x01FF01, 0xFF01FF,
        0x7F0000, 0x007F00, 0x00007F, 0x817F7D, 0x030507, 0xFDFBF9, 0x5A5AA5, 0xA55A5A, 0x0F0F0F, 0xF0F0F0,
        0x1E90FF, 0xFF4500, 0x2E8B57, 0xDAA520, 0x4B0082, 0xFFC0CB, 0x8B4513, 0x00CED1, 0x9400D3, 0xB22222,
        0x6B8E23, 0x708090,
    };
    std::vector<ARGB> table;
    for (ARGB alpha = 0; alpha < 256; ++alpha)
        for (const ARGB color : rgb) table.push_back(alpha << 24 | color);
    return table;
}

constexpr int kTableWidth = 104;  // 13,312 colours in 128 rows

std::unique_ptr<TGPBitmap> TableBitmap(const std::vector<ARGB>& table, int format, int block = 1) {
    const int rows = static_cast<int>(table.size()) / kTableWidth;
    auto bitmap = std::make_unique<TGPBitmap>(kTableWidth * block, rows * block, format);
    for (int i = 0; i < static_cast<int>(table.size()); ++i)
        for (int dy = 0; dy < block; ++dy)
            for (int dx = 0; dx < block; ++dx)
                bitmap->SetPixel(i % kTableWidth * block + dx, i / kTableWidth * block + dy, table[i]);
    return bitmap;
}

// The bytes of the picture saved in the format.
QByteArray Saved(TGPImage& image, TGPImageFormat format, const EncoderParameters* parameters = nullptr) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_EQ(image.Save(buffer, format, parameters), Ok);
    return bytes;
}

int ChannelDistance(ARGB a, ARGB b) {
    int distance = 0;
    for (const int shift : {24, 16, 8, 0})
        distance = std::max(distance, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    return distance;
}

// A colour set in a straight ARGB format is the colour read back, whatever
// its alpha; only the PARGB formats premultiply, and lose the colour of what
// is transparent.
TEST(PixelStorage, StraightFormatsGiveBackEveryColourSet) {
    const std::vector<ARGB> table = ColourTable();
    ASSERT_EQ(table.size(), 13312u);
    for (const int format : {PixelFormat32bppARGB, PixelFormat64bppARGB}) {
        const auto bitmap = TableBitmap(table, format);
        int changed = 0;
        for (int i = 0; i < static_cast<int>(table.size()); ++i) {
            ARGB color = 0;
            ASSERT_EQ(bitmap->GetPixel(i % kTableWidth, i / kTableWidth, color), Ok);
            if (color != table[i] && ++changed <= 3)
                ADD_FAILURE() << std::hex << table[i] << " came back " << color << " in format " << format;
        }
        EXPECT_EQ(changed, 0) << std::hex << format;
    }
    for (const int format : {PixelFormat32bppPARGB, PixelFormat64bppPARGB}) {
        TGPBitmap bitmap(1, 1, format);
        ARGB color = 1;
        bitmap.SetPixel(0, 0, 0x00FF8040u);
        bitmap.GetPixel(0, 0, color);
        EXPECT_EQ(color, 0u) << std::hex << format;
        bitmap.SetPixel(0, 0, 0x80C86432u);
        bitmap.GetPixel(0, 0, color);
        EXPECT_LE(ChannelDistance(color, 0x80C86432u), 1) << std::hex << format;
    }
}

// Saved and loaded, every colour comes back within what the file holds: a
// PNG all of it, a BMP and a JPEG the colour without its alpha (a JPEG a few
// levels off), never the colour darkened by its alpha.
TEST(PixelStorage, SavedColoursComeBackWithinTheFilesPrecision) {
    const std::vector<ARGB> table = ColourTable();
    std::uint32_t quality = 100;
    EncoderParameters best;
    best.Count = 1;
    best.Parameter[0] = {EncoderQuality, 1, EncoderParameterValueTypeLong, &quality};
    const struct {
        TGPImageFormat Format;
        int Block;  // a JPEG keeps each colour apart in its own 16 x 16 block
        bool KeepsAlpha;
        int Tolerance;
    } cases[] = {{ifPNG, 1, true, 0}, {ifBMP, 1, false, 0}, {ifJPEG, 16, false, 3}};
    for (const auto& c : cases) {
        const auto bitmap = TableBitmap(table, PixelFormat32bppARGB, c.Block);
        TGPBitmap loaded(Saved(*bitmap, c.Format, &best));
        ASSERT_EQ(loaded.GetLastStatus(), Ok) << c.Format;
        int worst = 0;
        for (int i = 0; i < static_cast<int>(table.size()); ++i) {
            ARGB color = 0;
            const int centre = c.Block / 2;
            loaded.GetPixel(i % kTableWidth * c.Block + centre, i / kTableWidth * c.Block + centre, color);
            const ARGB expected = c.KeepsAlpha ? table[i] : table[i] | 0xFF000000u;
            const int distance = ChannelDistance(color, expected);
            if (distance > c.Tolerance && distance > worst)
                ADD_FAILURE() << std::hex << table[i] << " came back " << color << " from format " << c.Format;
            worst = std::max(worst, distance);
        }
        EXPECT_LE(worst, c.Tolerance) << c.Format;
    }
}

TEST(PixelStorage, AMalformedQualityIsRefused) {
    TGPBitmap bitmap(2, 2);
    std::uint32_t tooHigh = 101;
    EncoderParameters parameters;
    parameters.Count = 1;
    parameters.Parameter[0] = {EncoderQuality, 1, EncoderParameterValueTypeLong, &tooHigh};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_EQ(bitmap.Save(buffer, ifJPEG, &parameters), InvalidParameter);
    parameters.Parameter[0].Value = nullptr;
    EXPECT_EQ(bitmap.Save(buffer, ifJPEG, &parameters), InvalidParameter);
    EXPECT_TRUE(bytes.isEmpty());
    // A lower quality makes a smaller file.
    std::uint32_t low = 5;
    parameters.Parameter[0].Value = &low;
    TGPBitmap noisy(64, 64, PixelFormat24bppRGB);
    for (int i = 0; i < 64 * 64; ++i) noisy.SetPixel(i % 64, i / 64, 0xFF000000u | (i * 2654435761u >> 8));
    EXPECT_LT(Saved(noisy, ifJPEG, &parameters).size(), Saved(noisy, ifJPEG).size());
}

QImage Filled(QImage::Format format, QRgb color) {
    QImage image(4, 3, format);
    if (format == QImage::Format_Indexed8) {
        image.setColorTable({color, 0xFF000000u});
        image.fill(0);
    } else {
        image.fill(QColor::fromRgba(color));
    }
    return image;
}

// A decoded picture answers the constant of its file's pixel format, not a
// number made up of its depth and flags.
TEST(PixelStorage, DecodedPicturesAnswerTheirFilesPixelFormat) {
    const struct {
        const char* Name;
        QByteArray Bytes;
        int Format;
    } cases[] = {
        {"RGBA PNG", Encoded(Filled(QImage::Format_ARGB32, 0x80FF0000u), "PNG"), PixelFormat32bppARGB},
        {"RGB PNG", Encoded(Filled(QImage::Format_RGB32, 0xFF102030u), "PNG"), PixelFormat24bppRGB},
        {"palette PNG", Encoded(Filled(QImage::Format_Indexed8, 0xFF102030u), "PNG"), PixelFormat8bppIndexed},
        {"16-bit RGBA PNG", Encoded(Filled(QImage::Format_RGBA64, 0x80FF0000u), "PNG"), PixelFormat64bppARGB},
        {"16-bit RGB PNG", Encoded(Filled(QImage::Format_RGBX64, 0xFF102030u), "PNG"), PixelFormat48bppRGB},
        {"JPEG", Encoded(Filled(QImage::Format_RGB32, 0xFF102030u), "JPEG"), PixelFormat24bppRGB},
        {"24-bit BMP", Encoded(Filled(QImage::Format_RGB32, 0xFF102030u), "BMP"), PixelFormat24bppRGB},
        // Two colours are written in four bits a pixel.
        {"palette BMP", Encoded(Filled(QImage::Format_Indexed8, 0xFF102030u), "BMP"), PixelFormat4bppIndexed},
    };
    for (const auto& c : cases) {
        const TGPImage image(c.Bytes);
        ASSERT_EQ(image.GetWidth(), 4u) << c.Name;
        EXPECT_EQ(image.GetPixelFormat(), c.Format) << c.Name << std::hex << " answered " << image.GetPixelFormat();
        EXPECT_EQ(image.GetPixelDepth(), (c.Format >> 8) & 0xFF) << c.Name;
        EXPECT_EQ(image.HasAlphaChannel(), (c.Format & PixelFormatAlpha) != 0) << c.Name;
        EXPECT_EQ(image.HasPalette(), (c.Format & PixelFormatIndexed) != 0) << c.Name;
    }
}

}  // namespace
}  // namespace qv8::gdiplus
