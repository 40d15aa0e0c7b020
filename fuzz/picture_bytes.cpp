#include <QByteArray>
#include <QGuiApplication>
#include <QImage>

#include <cstddef>
#include <cstdint>

#include "widgets/gdiplus/GdipObjects.h"
#include "widgets/gdiplus/GdipStartup.h"

// Decodes arbitrary bytes as a picture, asks its format and pixel format,
// and draws it on a 16 x 16 surface, directly and through a colour key.
namespace {

void EnsureApplication() {
    static int argc = 1;
    static char name[] = "fuzz_picture_bytes";
    static char* argv[] = {name, nullptr};
    if (QGuiApplication::instance() == nullptr) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static QGuiApplication application(argc, argv);
        qv8::gdiplus::GdiplusStartup();
    }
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
    return 0;
}
