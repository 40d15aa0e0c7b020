#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>

#include <cstddef>
#include <cstdint>

#include "qv8/widgets/gdiplus/GdipObjects.h"
#include "qv8/widgets/gdiplus/GdipStartup.h"

// Decodes arbitrary bytes as a picture, asks its format and pixel format,
// and draws it on a 16 x 16 surface, directly, through a colour key and
// through recolouring settings of every kind.
//
// The decoder's allocation limit is lowered for the run: a GIF of a few dozen
// bytes may declare a logical screen of tens of megabytes, which the decoder
// clears whole, and a handful of such inputs would otherwise take most of the
// run's time in memset. Pictures over the limit still take the refusal path;
// below it, the conversion and drawing code runs the same loops, only over
// fewer pixels.
namespace {

constexpr int kFuzzDecodeLimitMegabytes = 4;

void EnsureApplication() {
    static int argc = 1;
    static char name[] = "fuzz_picture_bytes";
    static char* argv[] = {name, nullptr};
    if (QGuiApplication::instance() == nullptr) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static QGuiApplication application(argc, argv);
        qv8::gdiplus::GdiplusStartup();
        QImageReader::setAllocationLimit(kFuzzDecodeLimitMegabytes);
    }
}

// Recolouring settings taken from the input's last bytes (the picture
// decoder reads the same bytes from the front), drawn over a source part
// and a target that shrink, enlarge, leave the surface or flip.
void DrawRecoloured(qv8::gdiplus::TGPGraphics& graphics, const qv8::gdiplus::TGPImage& image, const std::uint8_t* data,
                    std::size_t size) {
    using namespace qv8::gdiplus;
    if (size < 8) return;
    const std::uint8_t* tail = data + size - 8;
    TGPImageAttributes attributes;
    ColorMatrix matrix;
    for (int i = 0; i < 25; ++i) matrix.m[i / 5][i % 5] = (static_cast<int>(data[i % size]) - 64) / 32.0f;
    const auto type = static_cast<ColorAdjustType>(tail[0] % 6);
    attributes.SetColorMatrices(&matrix, &matrix, static_cast<ColorMatrixFlags>(tail[1] % 4), type);
    if (tail[2] & 1) attributes.SetGamma(tail[3] / 64.0f, type);
    if (tail[2] & 2) attributes.SetThreshold(tail[3] / 200.0f);
    if (tail[2] & 4) attributes.SetOutputChannel(static_cast<ColorChannelFlags>(tail[4] % 5), type);
    if (tail[2] & 8) attributes.SetNoOp(type);
    const ColorMap map[] = {{0xFF000000u, 0xFFFFFFFFu}, {0u, 0xFF00FF00u}};
    if (tail[2] & 16) attributes.SetRemapTable(2, map, type);
    if (tail[2] & 32) attributes.SetColorKey(0xFF000000u, 0xFF808080u, type);
    const float w = static_cast<float>(image.GetWidth());
    const float h = static_cast<float>(image.GetHeight());
    const float shift = static_cast<std::int8_t>(tail[5]);
    const float scale = (tail[6] + 1) / 16.0f;
    const float sign = (tail[7] & 1) != 0 ? -1.0f : 1.0f;
    graphics.DrawImage(&image, TGPRectF{shift, -shift, sign * w * scale, h * scale}, shift / 4, 0, w / 2 + 1,
                       sign * (h + shift), UnitPixel, &attributes);
    ColorPalette palette;
    palette.Count = 1;
    palette.Entries[0] = 0x80FF8000u;
    attributes.GetAdjustedPalette(&palette, type);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    EnsureApplication();
    using namespace qv8::gdiplus;
    const TGPImage image(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    (void)image.GetFormat();
    (void)image.GetPixelDepth();
    (void)image.HasAlphaChannel();
    QImage surface(16, 16, QImage::Format_ARGB32_Premultiplied);
    surface.fill(Qt::white);
    TGPGraphics graphics(surface);
    graphics.DrawImageRect(&image, 0, 0, 16, 16);
    TGPImageAttributes attributes;
    attributes.SetColorKey(0xFFFF00FFu, 0xFFFF00FFu);
    graphics.DrawImage(&image, TGPRectF{0, 0, 16, 16}, 0, 0, static_cast<float>(image.GetWidth()),
                       static_cast<float>(image.GetHeight()), UnitPixel, &attributes);
    DrawRecoloured(graphics, image, data, size);
    return 0;
}
